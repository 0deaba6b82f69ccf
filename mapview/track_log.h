// Recording the track: trackLock and the state of the log being written and the log being
// viewed, one sample (a line in the file while the logger is enabled, a point in each recorded
// list), the start of a new log file and the track timer's procedure.
//
// Everything runs on the user-interface thread; trackLock still guards every touch of the four
// track lists (mapview/track_lists.h).
#pragma once
#include "shell/map_point.h"
#include "mapview/track_point.h"
#include "platform/types.h"

// Full path of the log being written, "" when none.
extern wchar_t trackLogPath[MAX_PATH];
// A log file is open for viewing; its full path and the name the file browser gave it.
extern int viewedLogLoaded;
extern wchar_t viewedLogPath[MAX_PATH];
extern wchar_t viewedLogTitle[MAX_PATH];
// The form the viewed log was read from, and the points a GPX file gave without usable
// coordinates (0 for a log).
enum : int { TRACK_SOURCE_LOG = 0, TRACK_SOURCE_GPX = 1 };
extern int viewedLogSource;
extern long viewedLogSkipped;

// trackLock: created when the main window is created, deleted at Exit. Before it exists and
// after it is gone the calls do nothing (no other thread runs then). It is recursive.
void CreateTrackLock();
void DeleteTrackLock();
void EnterTrackLock();
void LeaveTrackLock();

// Empties trackLogPath (under trackLock).
void ClearTrackLogPath();
// Empties recordedTrackMap (under trackLock).
void ClearRecordedTrackMap();

// The current local time (system time converted through file times).
void LocalSampleTime(SYSTEMTIME *local);
// A position in base world pixels: projected at WorldBaseScale from longitude 0 at ViewCentre,
// truncated toward zero.
TrackPoint BaseWorldPoint(double latitude, double longitude, const SYSTEMTIME &time);

// Builds trackLogPath from the local time (folder of the chosen storage + \YYYYMMDDhhmmss.log;
// unchanged when the storage card is chosen but absent) and records one sample at once.
void StartTrackLog(HWND window);
// Appends a line to trackLogPath while the logger is enabled and the fix is valid, a point to
// recordedTrackMap while a calibrated map is loaded and fixOnMap is valid, and one to
// recordedTrackWorld when fixOnWorld is valid. A failed write loses only that line.
void RecordTrackSample(HWND window, const MapPoint &fixOnMap, const MapPoint &fixOnWorld);
// The track timer's procedure, every trackIntervalMs: with the link no longer running the
// recorded track is dropped, the timer stopped and the logger switched off; else a sample of a
// valid fix. The Map view is repainted.
void TrackTimerTick(HWND window);
