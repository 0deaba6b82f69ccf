/*
 * Turns a key name into a virtual-key code by trying four forms in turn: a name from the table, a
 * single digit or letter, F1 to F12, then a plain number. The first form that fits wins, so "5" is
 * the digit key, 0x35, and not code 5. vk is written only when the result is true.
 */
#include "tools/script/script_keys.h"

#include <cctype>

#include "tools/script/script_registry.h"

namespace {

struct KeyName {
    const char *name;
    UINT vk;
};

const KeyName kKeyNames[] = {
    {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
    {"BACK", VK_BACK},    {"BACKSPACE", VK_BACK}, {"TAB", VK_TAB},      {"SPACE", VK_SPACE},
    {"LEFT", VK_LEFT},    {"UP", VK_UP},          {"RIGHT", VK_RIGHT},  {"DOWN", VK_DOWN},
    {"SOFT1", VK_TSOFT1}, {"SOFT2", VK_TSOFT2},   {"MULTIPLY", VK_MULTIPLY},
    {"PRIOR", VK_PRIOR},  {"PAGEUP", VK_PRIOR},   {"NEXT", VK_NEXT},    {"PAGEDOWN", VK_NEXT},
    {"HOME", VK_HOME},    {"END", VK_END},
};

}  // namespace

bool ScriptParseKey(const std::string &name, UINT &vk) {
    if (name.empty()) return false;
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const KeyName &k : kKeyNames) {
        if (upper == k.name) {
            vk = k.vk;
            return true;
        }
    }
    if (upper.size() == 1 && (std::isdigit(static_cast<unsigned char>(upper[0])) ||
                              (upper[0] >= 'A' && upper[0] <= 'Z'))) {
        vk = static_cast<UINT>(upper[0]);
        return true;
    }
    if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F') {
        int n = 0;
        // ScriptParseInt accepts a sign, so without the two sign tests "F+5" would pass as F5. F12
        // gives n = 12 and VK_F1 + 11.
        if (ScriptParseInt(upper.substr(1), n) && n >= 1 && n <= 12 && upper[1] != '+' &&
            upper[1] != '-') {
            vk = VK_F1 + static_cast<UINT>(n - 1);
            return true;
        }
    }
    int code = 0;
    // The leading digit test refuses signed numbers; "13" gives 13, the code of VK_RETURN.
    if (std::isdigit(static_cast<unsigned char>(upper[0])) && ScriptParseInt(upper, code) &&
        code > 0 && code <= 0xFE) {
        vk = static_cast<UINT>(code);
        return true;
    }
    return false;
}
