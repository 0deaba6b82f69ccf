#include "mapview/track_hooks.h"

// FIXME: stand-ins until the track log exists; no track is recorded or viewed yet.
int viewedLogLoaded = 0;

int RebuildRecordedTrackOnMap(HWND) { return 0; }

int ReadViewedLog(HWND) { return 0; }

void ClearRecordedTrackMap() {}
