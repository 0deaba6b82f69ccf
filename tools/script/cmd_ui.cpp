// UI commands: softkey 1|2, menu PATH, dialog check|select|type|press.
//
//   softkey 2                       the right soft key, as its hardware key presses it
//   menu Menu>Track>Enable Logger   a soft key's text, then item texts (each up to its tab)
//   dialog check 1106 1             a check box of the open dialog to checked (1) or not (0)
//   dialog select 1107 2            entry 2 of a drop-down list, or row 2 of a list view
//   dialog type 1003 47.5           focus an edit (its text selected) and type; "quoted" text
//                                   may hold blanks and C escapes, \b is Backspace
//   dialog press IDOK               the Done button; IDCANCEL the Back key; a control's id
//                                   presses a button or activates a list's focused row
#include <string>
#include <vector>

#include "platform/strings.h"
#include "platform/ui/ui_script.h"
#include "tools/script/script_registry.h"

namespace {

std::wstring Wide(const std::string &utf8) {
    if (utf8.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

bool ParseId(const std::string &word, int &id, std::string &error) {
    if (word == "IDOK") id = 1;
    else if (word == "IDCANCEL") id = 2;
    else if (!ScriptParseInt(word, id)) {
        error = "\"" + word + "\" is no control id (a number, IDOK or IDCANCEL)";
        return false;
    }
    return true;
}

// The raw text after the first `words` words of the arguments.
std::string RawAfterWords(int words) {
    const std::string &raw = ScriptRawArguments();
    size_t at = 0;
    for (int w = 0; w < words; ++w) {
        at = raw.find_first_not_of(" \t", at);
        if (at == std::string::npos) return std::string();
        at = raw.find_first_of(" \t", at);
        if (at == std::string::npos) return std::string();
    }
    at = raw.find_first_not_of(" \t", at);
    return at == std::string::npos ? std::string() : raw.substr(at);
}

bool RunSoftkey(const std::vector<std::string> &args, std::string &error) {
    int which = 0;
    if (args.size() != 1 || !ScriptParseInt(args[0], which)) {
        error = "softkey needs 1 (left) or 2 (right)";
        return false;
    }
    return PlatformUiPressSoftKey(which, error);
}

bool RunMenu(const std::vector<std::string> &, std::string &error) {
    return PlatformUiChooseMenu(Wide(ScriptRawArguments()), error);
}

bool RunDialog(const std::vector<std::string> &args, std::string &error) {
    const char *usage = "dialog needs check ID 0|1, select ID N, type ID TEXT or press ID";
    if (args.size() < 2) {
        error = usage;
        return false;
    }
    int id = 0;
    if (!ParseId(args[1], id, error)) return false;
    const std::string &verb = args[0];
    if (verb == "press" && args.size() == 2) return PlatformUiDialogPress(id, error);
    if ((verb == "check" || verb == "select") && args.size() == 3) {
        int n = 0;
        if (!ScriptParseInt(args[2], n) || (verb == "check" && n != 0 && n != 1)) {
            error = verb == "check" ? "dialog check needs 0 or 1" : "dialog select needs an entry number";
            return false;
        }
        return verb == "check" ? PlatformUiDialogCheck(id, n == 1, error) : PlatformUiDialogSelect(id, n, error);
    }
    if (verb == "type" && args.size() >= 3) {
        std::string text = RawAfterWords(2);
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            std::string bytes;
            if (!ScriptDecodeEscapes(text.substr(1, text.size() - 2), bytes, error)) return false;
            text = bytes;
        }
        return PlatformUiDialogType(id, Wide(text), error);
    }
    error = usage;
    return false;
}

ScriptCommandRegistration softkeyCommand("softkey", RunSoftkey);
ScriptCommandRegistration menuCommand("menu", RunMenu);
ScriptCommandRegistration dialogCommand("dialog", RunDialog);

}  // namespace
