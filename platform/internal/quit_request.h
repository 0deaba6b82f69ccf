// Platform-internal: the desktop's request that the program end (the window's close button,
// SIGTERM, SIGINT, SIGHUP, the script runner's `close`), and how it reaches the program.
//
// The first request ends every modal loop of the UI thread as Cancel would, and once that thread
// is back in its own message loop it gets WM_CLOSE for its first top-level window (WM_QUIT when
// it has none). From then on any modal loop started ends at once, so nothing waits for a user who
// has already left. Later requests are ignored, unless two follow each other within
// PLATFORM_QUIT_FORCE_WINDOW_MS: then the process ends at once (a shutdown that is stuck).
#pragma once
#include <cstdint>

enum PlatformQuitAction { PLATFORM_QUIT_BEGIN, PLATFORM_QUIT_IGNORE, PLATFORM_QUIT_FORCE };

const uint64_t PLATFORM_QUIT_FORCE_WINDOW_MS = 5000;

struct PlatformQuitCount {
    int requests = 0;
    uint64_t lastIgnoredMs = 0;  // when the last ignored request came
};

// What a request at nowMs does, given the ones before it (counted into *count).
PlatformQuitAction PlatformCountQuitRequest(PlatformQuitCount *count, uint64_t nowMs);

// Any thread. A forced end leaves the process with forcedExitCode.
void PlatformRequestQuit(int forcedExitCode);
// True from the first request until the platform is started again.
bool PlatformQuitRequested();
// PlatformStart: no request yet, and the calling thread is the one a request goes to while no
// window exists.
void PlatformResetQuitRequest();

// The UI kit's part, run on the UI thread outside any modal loop before WM_CLOSE is delivered:
// posts Cancel to the dialogs still open (a modeless one in its own loop, as the file browser
// runs). True when it posted anything; those messages then come before the WM_CLOSE.
typedef bool (*PlatformQuitCanceller)();
void PlatformSetQuitCanceller(PlatformQuitCanceller canceller);

// The UI kit's modal loops bracket themselves with these (a WM_CLOSE is not delivered inside).
void PlatformEnterModalLoop();
void PlatformLeaveModalLoop();

// SIGTERM, SIGINT and SIGHUP become quit requests (exit code 128 + the signal when forced).
// Stop restores the default handling.
bool PlatformWatchQuitSignals();
void PlatformStopWatchingQuitSignals();
