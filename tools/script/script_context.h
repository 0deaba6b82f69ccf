// Runner-internal: the state the runner keeps for the registry's services.
#pragma once
#include <string>

struct ScriptContext {
    std::string scriptDir;  // folder of the script file (for relative input files)
    std::string outDir;     // --out (for relative output files), "" = current folder
    std::string raw;        // text after the command name on the current line
    int line = 0;           // current line number
};

ScriptContext &ScriptContextState();

// UTF-8 of a wide string (invalid code points become U+FFFD).
std::string ScriptUtf8(const wchar_t *text);

// Ends the script as failed (exit code 2): prints "SCRIPT:LINE: message" and ends the program.
// For mistakes noticed after their line ran (an answer that does not fit its message box).
void ScriptFail(int line, const std::string &message);
