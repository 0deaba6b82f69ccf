// The track timer (requested number 1027, every trackIntervalMs): each tick samples the fix into
// the recorded track and the track log (TrackTimerTick, mapview/track_log.h). Start GPS starts it;
// Stop GPS, Exit and the track log kill it; a new interval or the logger switched on restart it.
#pragma once
#include "platform/types.h"

enum : UINT { TRACK_TIMER_REQUEST = 1027 };

// 0 when none.
extern UINT_PTR trackTimer;
// (Re)creates the timer with trackIntervalMs; its ticks sample for `window`. 0 if it could not be
// made (the caller says so).
UINT_PTR StartTrackTimer(HWND window);
void KillTrackTimer();
