#include "mapview/track_timer_hooks.h"

// FIXME: stand-ins until the track log exists.
void EnterTrackLock() {}

void LeaveTrackLock() {}

void ClearTrackLogPath() {}

void StartTrackLog(HWND) {}

void RecordTrackSample(HWND, const MapPoint &, const MapPoint &) {}

void TrackTimerTick(HWND) {}
