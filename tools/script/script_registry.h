// The script runner's extension points. Each command and each `dump` section lives in its own
// file under tools/script/ and registers itself with a static object, e.g.
//
//   static bool RunSoftkey(const std::vector<std::string> &args, std::string &error) { ... }
//   static ScriptCommandRegistration softkeyCommand("softkey", RunSoftkey);
//   static void WriteMenu(JsonWriter &out) { out.BeginObject(); ...; out.EndObject(); }
//   static DumpSectionRegistration menuSection("menu", WriteMenu);
//
// Commands run on the UI thread from the idle hook: the program is settled (no message pending,
// every background thread at its settle point) when a command starts, and the runner settles
// again after it returns, before the next command. A command that needs the program to react in
// between (a key and then a look at the result) calls ScriptSettle() itself.
#pragma once
#include <string>
#include <vector>

#include "tools/script/json_writer.h"

// args: the words after the command name, split at blanks; a word in double quotes may hold
// blanks and C escapes (\" \\ \n \r \t \xHH), which are decoded. For the raw text after the
// command name (menu paths, typed text), see ScriptRawArguments(). Returns false with `error`
// set for a bad argument; the runner then reports the line and exits with code 2.
typedef bool (*ScriptCommandFn)(const std::vector<std::string> &args, std::string &error);
// Writes exactly one JSON value (an object, a number, ...) for its key.
typedef void (*DumpSectionFn)(JsonWriter &out);

// A name may be registered once; a second registration is a programming error (aborts).
void RegisterScriptCommand(const char *name, ScriptCommandFn run);
// Sections appear in `dump` sorted by key, so the line is the same in every build.
void RegisterDumpSection(const char *key, DumpSectionFn write);

struct ScriptCommandRegistration {
    ScriptCommandRegistration(const char *name, ScriptCommandFn run) { RegisterScriptCommand(name, run); }
};
struct DumpSectionRegistration {
    DumpSectionRegistration(const char *key, DumpSectionFn write) { RegisterDumpSection(key, write); }
};

// Lookup (used by the runner). Null when unknown.
ScriptCommandFn FindScriptCommand(const std::string &name);
// The whole dump line: {"key":value,...} in key order.
std::string ScriptDumpLine();

// --- services for commands -------------------------------------------------------------------
// The text after the command name on the current line, blanks at both ends removed.
const std::string &ScriptRawArguments();
// The line number of the command being run (1-based).
int ScriptCurrentLine();
// A path for a file the script writes (`shot`): relative paths are taken from --out (default:
// the current folder).
std::string ScriptOutputPath(const std::string &file);
// A path for a file the script reads (`feed`): relative paths are taken from the script's folder.
std::string ScriptInputPath(const std::string &file);
// One line of runner output (stdout, flushed), e.g. a message box or a dump. No newline needed.
void ScriptPrintLine(const std::string &line);
// Lets the program handle what the command caused (messages, paints, background threads)
// without moving the clock. False when the program has posted its quit.
bool ScriptSettle();

// --- argument helpers --------------------------------------------------------------------------
// Decimal or 0x hexadecimal integer, optional sign; false on anything else or overflow of int.
bool ScriptParseInt(const std::string &text, int &value);
// Decodes C escapes: \\ \" \' \n \r \t \0 \a \b \f \v \xHH (one or two hex digits) \NNN (octal).
// False (with `error`) on a bad or unfinished escape.
bool ScriptDecodeEscapes(const std::string &text, std::string &bytes, std::string &error);
// The opposite, for output: printable ASCII as is (\" and \\ escaped), \n \r \t, other bytes
// below 0x20 and 0x7F as \xHH; bytes from 0x80 (UTF-8) are kept.
std::string ScriptEscapeText(const std::string &text);
