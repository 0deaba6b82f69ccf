// What Start GPS and Stop GPS need of the track log: trackLock, trackLogPath, starting a log and
// the track timer's procedure.
//
// FIXME: the track log is not written yet; track_timer_hooks.cpp holds stand-ins that it
// replaces: there is no lock to take, no path, and the timer records nothing.
#pragma once
#include "mapmodel/map_point.h"
#include "platform/types.h"

// trackLock: guards the four track lists.
void EnterTrackLock();
void LeaveTrackLock();
// Empties trackLogPath (under trackLock).
void ClearTrackLogPath();
// Builds trackLogPath from the local time and records one sample at once.
void StartTrackLog(HWND window);
// Appends a line to the log (while the logger is enabled) and a point to each recorded list.
void RecordTrackSample(HWND window, const MapPoint &fixOnMap, const MapPoint &fixOnWorld);
// The track timer's procedure, every trackIntervalMs while the GPS runs.
void TrackTimerTick(HWND window);
