// `await`: the only commands that wait in real time, for what another process does. Each prints
// "awaiting WHAT" first, so whoever drives that process knows when to act, and gives up after
// SECONDS (default 30). The virtual clock stands still meanwhile.
//
//   await raise [SECONDS]         until another process has asked the program to raise its window
//                                 (a second instance started meanwhile finds it)
//   await input BYTES [SECONDS]   until BYTES more bytes have come in on the open ports that are
//                                 not script ports (a tty, a pty) and the program has read every
//                                 one and waits again; a port that loses its device ends it too
//   await input end [SECONDS]     until such a port has lost its device (a pty whose far end
//                                 closed) or was closed, and the program has settled
//   await file PATH [SECONDS]     until PATH exists (a link repointed at a receiver that is back)
//
// Bytes on a tty arrive on the kernel's time; counting them is what lines them up with the
// script, since a pause in the input says nothing about whether more is on its way.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal/backend.h"
#include "platform/internal/serial_script.h"
#include "tools/script/script_registry.h"

namespace {

// Polls `done` between settles until it holds or `seconds` have passed (then `error` says so).
template <typename Done>
bool AwaitRealTime(int seconds, const std::string &what, std::string &error, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (!ScriptSettle()) return true;  // the program is ending: the runner reports that
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) {
            error = "no " + what + " within " + std::to_string(seconds) + " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool AwaitInput(const std::string &amount, int seconds, std::string &error) {
    int bytes = 0;
    const bool untilEnd = amount == "end";
    if (!untilEnd && (!ScriptParseInt(amount, bytes) || bytes <= 0)) {
        error = "await input needs a number of bytes or \"end\"";
        return false;
    }
    const PlatformPortInput start = PlatformDevicePortInput();
    if (start.ports == 0) {
        error = "no port other than a script port is open";
        return false;
    }
    ScriptPrintLine("awaiting input");
    return AwaitRealTime(seconds, untilEnd ? "end of input" : "input of " + amount + " bytes", error, [&] {
        const PlatformPortInput now = PlatformDevicePortInput();
        const bool ended = now.vanished > start.vanished || now.ports < start.ports;
        if (untilEnd || ended) return ended;
        // Read by the program means gone from the queue; the settle after it (the next round, or
        // this one's) lets the reader run on to its next wait and the program handle what it read.
        return now.received - start.received >= static_cast<uint64_t>(bytes) && now.queued == 0 && ScriptSettle();
    });
}

bool RunAwait(const std::vector<std::string> &args, std::string &error) {
    const std::string usage = "await needs: raise [SECONDS], input BYTES|end [SECONDS] or file PATH [SECONDS]";
    const std::string what = args.empty() ? "" : args[0];
    const size_t fixed = what == "raise" ? 1 : 2;
    int seconds = 30;
    if ((what != "raise" && what != "input" && what != "file") || args.size() < fixed || args.size() > fixed + 1 ||
        (args.size() == fixed + 1 && (!ScriptParseInt(args[fixed], seconds) || seconds <= 0))) {
        error = usage;
        return false;
    }
    if (what == "input") return AwaitInput(args[1], seconds, error);
    if (what == "file") {
        const std::string path = ScriptInputPath(args[1]);
        ScriptPrintLine("awaiting file");
        return AwaitRealTime(seconds, "\"" + path + "\"", error, [&] {
            std::error_code ignored;
            return std::filesystem::exists(path, ignored);
        });
    }
    ScriptPrintLine("awaiting raise");
    return AwaitRealTime(seconds, "raise", error, [] { return PlatformRemoteRaiseCount() > 0; });
}

ScriptCommandRegistration awaitCommand("await", RunAwait);

}  // namespace
