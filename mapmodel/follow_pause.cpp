/*
 * Each start restarts the countdown, and the timer's first tick ends the pause through the same
 * function that other callers use.
 */
#include "mapmodel/follow_pause.h"

#include "mapmodel/map_state.h"
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

// SetTimer timers repeat, so it is the KillTimer in EndFollowPause that makes this one fire once.
void FollowPauseTimerProc(HWND window, UINT, UINT_PTR, DWORD) { EndFollowPause(window); }

}  // namespace

void StartFollowPause(HWND window) {
    mapModel.FollowPaused = 1;
    KillTimer(window, FOLLOW_PAUSE_TIMER);
    if (!SetTimer(window, FOLLOW_PAUSE_TIMER, FOLLOW_PAUSE_MS, FollowPauseTimerProc))
        MessageBoxW(window, L"Create Track Move Timer failed!", kProgramCaption, MB_OK | MB_ICONERROR);
}

void EndFollowPause(HWND window) {
    mapModel.FollowPaused = 0;
    KillTimer(window, FOLLOW_PAUSE_TIMER);
}
