// satrova-script: plays a script against the program on the headless backend.
//
//   satrova-script [--device FILE.ini] [--out DIR] [--demo] SCRIPT
//
// The program runs as it would on the device; whenever its user-interface thread has nothing to
// do and every background thread waits, the runner plays the script's next command (see
// script_registry.h). --demo plays the script against the platform demo window instead (the
// runner's own tests use it, so they do not depend on what the program shows).
//
// Output on stdout: message boxes as they appear, `dump` lines, and a final "exit N".
// Exit status: the program's exit code; 0 when the script ended while the program still ran (the
// runner then posts the quit); 2 for a usage error, an unreadable script or profile, an unknown
// command or a bad argument (reported on stderr as SCRIPT:LINE: message); 3 when the program does
// not end after the script.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry.h"
#include "platform/internal/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/internal/platform_demo.h"
#include "platform/internal/profile.h"
#include "platform/window.h"
#include "tools/script/script_context.h"
#include "tools/script/script_msgbox.h"
#include "tools/script/script_parse.h"
#include "tools/script/script_registry.h"

namespace {

const int kExitScriptError = 2;

struct Runner {
    std::string scriptPath;
    std::vector<ScriptLine> lines;
    size_t next = 0;
    bool failed = false;        // a command failed: exit 2
    bool completed = false;     // every command played; the runner ends the program
    int quitRequests = 0;       // idle calls after the end (a nested loop that ate the quit)
} runner;

void Usage(FILE *to) {
    std::fprintf(to,
                 "usage: satrova-script [--device FILE.ini] [--out DIR] [--demo] SCRIPT\n"
                 "  key VK | tap X Y | down X Y | move X Y | up [X Y] | wheel X Y NOTCHES | wait MS\n"
                 "  shot FILE.png | rotate | answer IDOK|IDCANCEL|IDYES|IDNO | dump | close | # comment\n");
}

void ReportLineError(int line, const std::string &message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: %s\n", runner.scriptPath.c_str(), line, message.c_str());
}

bool MakeFolders(const std::string &path) {
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void ScriptFail(int line, const std::string &message) {
    if (runner.failed) return;
    ReportLineError(line, message);
    runner.failed = true;
    PostQuitMessage(kExitScriptError);
}

namespace {

// The idle hook: the program is settled, play one command.
void PlayNextCommand() {
    if (runner.completed || runner.failed) {
        // The quit is posted already; a nested loop that swallowed it gets it again.
        if (++runner.quitRequests > 1000) {
            std::fflush(stdout);
            std::fprintf(stderr, "satrova-script: the program does not end after the script\n");
            std::_Exit(3);
        }
        PostQuitMessage(runner.failed ? kExitScriptError : 0);
        return;
    }
    if (runner.next >= runner.lines.size()) {
        runner.completed = true;
        PostQuitMessage(0);
        return;
    }
    const ScriptLine &line = runner.lines[runner.next++];
    ScriptContext &context = ScriptContextState();
    context.line = line.number;
    context.raw = line.raw;
    std::string error;
    ScriptCommandFn run = FindScriptCommand(line.command);
    if (!run(line.args, error)) ScriptFail(line.number, line.command + ": " + (error.empty() ? "failed" : error));
}

bool ReadScriptText(const std::string &path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

}  // namespace

int main(int argc, char **argv) {
    const char *device = nullptr;
    std::string outDir;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--device" || arg == "--out") && i + 1 < argc) {
            if (arg == "--device") device = argv[++i];
            else outDir = argv[++i];
        } else if (arg.rfind("--device=", 0) == 0) {
            device = argv[i] + 9;
        } else if (arg.rfind("--out=", 0) == 0) {
            outDir = arg.substr(6);
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "-h" || arg == "--help") {
            Usage(stdout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::fprintf(stderr, "satrova-script: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return kExitScriptError;
        } else if (runner.scriptPath.empty()) {
            runner.scriptPath = arg;
        } else {
            std::fprintf(stderr, "satrova-script: only one script may be given\n");
            Usage(stderr);
            return kExitScriptError;
        }
    }
    if (runner.scriptPath.empty()) {
        Usage(stderr);
        return kExitScriptError;
    }

    std::string text;
    if (!ReadScriptText(runner.scriptPath, text)) {
        std::fprintf(stderr, "satrova-script: cannot read %s: %s\n", runner.scriptPath.c_str(),
                     std::strerror(errno));
        return kExitScriptError;
    }
    int errorLine = 0;
    std::string error;
    if (!ParseScript(text, runner.lines, errorLine, error)) {
        ReportLineError(errorLine, error);
        return kExitScriptError;
    }
    // Every name is checked before anything runs, so a typo costs no half-played script.
    for (const ScriptLine &line : runner.lines) {
        if (!FindScriptCommand(line.command)) {
            ReportLineError(line.number, "unknown command \"" + line.command + "\"");
            return kExitScriptError;
        }
    }

    ScriptContext &context = ScriptContextState();
    size_t slash = runner.scriptPath.rfind('/');
    context.scriptDir = slash == std::string::npos ? "" : runner.scriptPath.substr(0, slash);
    if (context.scriptDir.empty() && slash == 0) context.scriptDir = "/";
    context.outDir = outDir;
    if (!outDir.empty() && !MakeFolders(outDir)) {
        std::fprintf(stderr, "satrova-script: cannot make the output folder %s: %s\n",
                     outDir.c_str(), std::strerror(errno));
        return kExitScriptError;
    }

    if (!PlatformLoadProfile(device)) {
        std::fprintf(stderr, "satrova-script: cannot read the device profile %s\n",
                     device ? device : "(SATROVA_DEVICE)");
        return kExitScriptError;
    }
    // Scripts run side by side (tests); unless the profile names its own runtime folder, each
    // run gets a private one so no run finds another's single-instance mutex or window.
    std::string privateRuntime;
    if (PlatformProfile().runtime == PlatformDefaultProfile().runtime) {
        char pattern[] = "/tmp/satrova-script-XXXXXX";
        if (mkdtemp(pattern)) {
            privateRuntime = pattern;
            PlatformMutableProfile().runtime = privateRuntime;
        }
    }
    PlatformHeadlessSetIdleHook(PlayNextCommand);
    PlatformSetBackend(PlatformHeadlessBackend());
    if (!PlatformStart()) {
        std::fprintf(stderr, "satrova-script: the platform did not start\n");
        return kExitScriptError;
    }
    ScriptInstallMessageBoxLog();

    HINSTANCE instance = GetModuleHandleW(nullptr);
    wchar_t cmdLine[1] = {0};
    int code = demo ? PlatformDemoMain(instance, SW_SHOW)
                    : SatrovaWinMain(instance, nullptr, cmdLine, SW_SHOW);
    if (runner.failed) {
        code = kExitScriptError;
    } else if (runner.completed) {
        code = 0;
    } else if (runner.next < runner.lines.size()) {
        std::fflush(stdout);
        if (runner.next == 0)
            std::fprintf(stderr, "satrova-script: the program ended before the script's first command\n");
        else
            std::fprintf(stderr, "satrova-script: the program ended after line %d; %zu commands not played\n",
                         context.line, runner.lines.size() - runner.next);
    }
    if (!runner.failed && ScriptPendingAnswers() > 0) {
        std::fflush(stdout);
        std::fprintf(stderr, "satrova-script: %zu queued answers were not used by a message box\n",
                     ScriptPendingAnswers());
    }
    if (!runner.failed) ScriptPrintLine("exit " + std::to_string(code));
    ScriptRemoveMessageBoxLog();
    PlatformStop();
    if (!privateRuntime.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(privateRuntime, ignored);
    }
    return code;
}
