// View Log File and its Close: an older track log picked with the file browser and read for
// showing beside the live track, until it is closed.
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

// Picks a log in the browser's track-log mode into *path and *title. 1 when one was chosen; 0
// when cancelled, and 0 after the warning when it is the file being recorded.
int OpenTrackLogForViewing(HWND window, wchar_t path[MAX_PATH], wchar_t title[MAX_PATH]);
// The whole pick and read: on success viewedLogPath and viewedLogTitle name the new log and its
// points fill viewedLogWorld and viewedLogMap; 1 then. Otherwise the log viewed before (if any)
// stays as it was.
int ViewTrackLogFile(HWND window);
// Close: viewedLogLoaded 0, both viewed lists emptied, path and title cleared.
void CloseViewedLog();
