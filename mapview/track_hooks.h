// The track-log operations the map model calls after a recalibration.
//
// FIXME: the track log (recording, file reader, the four track lists under trackLock) is not
// written yet; track_hooks.cpp holds do-nothing stand-ins that it replaces.
#pragma once
#include "platform/types.h"

// Re-reads the log being recorded into recordedTrackMap; 1 on success, 0 silently if the file
// cannot be opened.
int RebuildRecordedTrackOnMap(HWND window);
// Reads the viewed log into viewedLogWorld and viewedLogMap; 1 on success, 0 (after its
// message) if the file cannot be opened.
int ReadViewedLog(HWND window);
// Empties recordedTrackMap under trackLock.
void ClearRecordedTrackMap();
// A log file is open for viewing.
extern int viewedLogLoaded;
