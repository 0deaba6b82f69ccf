/*
 * Keeps at most one track timer: starting it kills the one before, and each tick hands the window
 * kept at the start to TrackTimerTick.
 */
#include "mapview/track_timer.h"

#include "mapview/track_log.h"
#include "platform/win.h"
#include "shell/settings.h"

UINT_PTR trackTimer = 0;

namespace {

HWND trackWindow = nullptr;

void TrackTimerProc(HWND, UINT, UINT_PTR, DWORD) { TrackTimerTick(trackWindow); }

}  // namespace

UINT_PTR StartTrackTimer(HWND window) {
    KillTrackTimer();
    trackWindow = window;
    // With no window SetTimer returns an id of its own choosing, which KillTimer needs.
    trackTimer = SetTimer(nullptr, TRACK_TIMER_REQUEST, static_cast<UINT>(ValidTrackIntervalMs(settings.trackIntervalMs)),
                          TrackTimerProc);
    return trackTimer;
}

void KillTrackTimer() {
    if (trackTimer != 0) KillTimer(nullptr, trackTimer);
    trackTimer = 0;
}
