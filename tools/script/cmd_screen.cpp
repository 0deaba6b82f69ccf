// Clock and screen commands: wait MS, shot FILE.png, rotate, dump.
#include <string>
#include <vector>

#include "platform/internal/backend.h"
#include "tools/script/script_png.h"
#include "tools/script/script_registry.h"

namespace {

bool RunWait(const std::vector<std::string> &args, std::string &error) {
    int ms = 0;
    if (args.size() != 1 || !ScriptParseInt(args[0], ms) || ms < 0) {
        error = "wait needs a number of milliseconds (0 or more)";
        return false;
    }
    // Steps through every timer and timed wait on the way; stops early when the program quits.
    PlatformAdvanceClock(static_cast<uint64_t>(ms));
    return true;
}

bool RunShot(const std::vector<std::string> &args, std::string &error) {
    if (args.size() != 1) {
        error = "shot needs one file name";
        return false;
    }
    const std::string &name = args[0];
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0) {
        error = "shot writes PNG files: the name must end in .png";
        return false;
    }
    PlatformPresentScreen();
    int w = PlatformScreenWidth(), h = PlatformScreenHeight();
    return WriteScreenPng(ScriptOutputPath(name), PlatformScreenPixels(), w, h, w, error);
}

// Turns the device a quarter: the screen's width and height swap, full-screen windows follow and
// every top-level window gets the setting change, as when the user rotates the handheld.
bool RunRotate(const std::vector<std::string> &args, std::string &error) {
    if (!args.empty()) {
        error = "rotate takes no arguments";
        return false;
    }
    PlatformRotateScreen();
    return true;
}

bool RunDump(const std::vector<std::string> &args, std::string &error) {
    if (!args.empty()) {
        error = "dump takes no arguments";
        return false;
    }
    ScriptPrintLine(ScriptDumpLine());
    return true;
}

ScriptCommandRegistration waitCommand("wait", RunWait);
ScriptCommandRegistration shotCommand("shot", RunShot);
ScriptCommandRegistration rotateCommand("rotate", RunRotate);
ScriptCommandRegistration dumpCommand("dump", RunDump);

}  // namespace
