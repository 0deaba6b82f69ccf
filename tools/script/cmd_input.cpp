// Input commands: key VK, tap X Y, down X Y, move X Y, up [X Y], wheel X Y NOTCHES.
#include <string>
#include <vector>

#include "platform/internal/backend.h"
#include "tools/script/script_keys.h"
#include "tools/script/script_registry.h"

namespace {

// Where the stylus is: `up` without a point lifts it where it last was.
POINT stylus = {0, 0};
// True between a down and its up, within a tap as well as across commands; `up` is refused while
// it is false, whereas `move` does not look at it.
bool stylusDown = false;

// Reads args[first] and args[first + 1] without checking the count, so callers must have checked
// it. `point` is written only on success.
bool ParsePoint(const std::vector<std::string> &args, size_t first, POINT &point,
                std::string &error) {
    int x = 0, y = 0;
    if (!ScriptParseInt(args[first], x) || !ScriptParseInt(args[first + 1], y)) {
        error = "X and Y must be whole numbers, not \"" + args[first] + " " + args[first + 1] + "\"";
        return false;
    }
    int w = PlatformScreenWidth(), h = PlatformScreenHeight();
    // Coordinates count from 0, so on a 240x320 screen 239,319 is the last point accepted and
    // 240,0 is refused.
    if (x < 0 || y < 0 || x >= w || y >= h) {
        error = "point " + std::to_string(x) + "," + std::to_string(y) + " is off the " +
                std::to_string(w) + "x" + std::to_string(h) + " screen";
        return false;
    }
    point = {x, y};
    return true;
}

bool NeedPoint(const char *name, const std::vector<std::string> &args, POINT &point,
               std::string &error) {
    if (args.size() != 2) {
        error = std::string(name) + " needs X Y";
        return false;
    }
    return ParsePoint(args, 0, point, error);
}

bool RunKey(const std::vector<std::string> &args, std::string &error) {
    UINT vk = 0;
    if (args.size() != 1) {
        error = "key needs one key name or code (ENTER, LEFT, F8, 0x30 ...)";
        return false;
    }
    if (!ScriptParseKey(args[0], vk)) {
        error = "unknown key \"" + args[0] + "\"";
        return false;
    }
    // The program sees the down (and what TranslateMessage makes of it) before the up.
    PlatformInjectKey(vk, true);
    // False means the program is ending, which is no error of this command; the up is then left
    // out.
    if (!ScriptSettle()) return true;
    PlatformInjectKey(vk, false);
    return true;
}

bool RunTap(const std::vector<std::string> &args, std::string &error) {
    POINT p;
    if (!NeedPoint("tap", args, p, error)) return false;
    stylus = p;
    PlatformInjectStylusDown(p.x, p.y);
    stylusDown = true;
    // The down must be handled before the up is injected, as with a key. If the program ends here,
    // stylusDown stays true because no up was sent.
    if (!ScriptSettle()) return true;
    PlatformInjectStylusUp(p.x, p.y);
    stylusDown = false;
    return true;
}

bool RunDown(const std::vector<std::string> &args, std::string &error) {
    POINT p;
    if (!NeedPoint("down", args, p, error)) return false;
    stylus = p;
    stylusDown = true;
    PlatformInjectStylusDown(p.x, p.y);
    return true;
}

bool RunMove(const std::vector<std::string> &args, std::string &error) {
    POINT p;
    if (!NeedPoint("move", args, p, error)) return false;
    // Remembered so that a later `up` without a point lifts here: down 10 10, move 50 60, up lifts
    // at 50,60.
    stylus = p;
    PlatformInjectStylusMove(p.x, p.y);
    return true;
}

bool RunUp(const std::vector<std::string> &args, std::string &error) {
    POINT p = stylus;
    // With arguments, both coordinates are required and replace the remembered point. A bad point
    // fails before any state changes, so the stylus stays down where it was.
    if (!args.empty() && !NeedPoint("up", args, p, error)) return false;
    if (!stylusDown) {
        error = "up without a down before it";
        return false;
    }
    stylus = p;
    stylusDown = false;
    PlatformInjectStylusUp(p.x, p.y);
    return true;
}

// The wheel turned NOTCHES (positive away from the user) with the pointer at X Y.
bool RunWheel(const std::vector<std::string> &args, std::string &error) {
    POINT p;
    int notches = 0;
    // The count is tested first, which makes args[2] here and the two coordinates read by
    // ParsePoint safe to index.
    if (args.size() != 3 || !ScriptParseInt(args[2], notches) || notches == 0 || notches < -100 || notches > 100) {
        error = "wheel needs X Y NOTCHES (a whole number from -100 to 100 but 0; up is positive)";
        return false;
    }
    if (!ParsePoint(args, 0, p, error)) return false;
    // One notch is WHEEL_DELTA, 120 in Windows, so -2 notches become -240. The stylus position is
    // left alone.
    PlatformInjectWheel(p.x, p.y, notches * WHEEL_DELTA);
    return true;
}

ScriptCommandRegistration keyCommand("key", RunKey);
ScriptCommandRegistration wheelCommand("wheel", RunWheel);
ScriptCommandRegistration tapCommand("tap", RunTap);
ScriptCommandRegistration downCommand("down", RunDown);
ScriptCommandRegistration moveCommand("move", RunMove);
ScriptCommandRegistration upCommand("up", RunUp);

}  // namespace
