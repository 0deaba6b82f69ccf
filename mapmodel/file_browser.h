// The program's own file-open window: one folder of the device at a time, starting at "\",
// folders and the calling feature's files, walking down into folders and back up ("..", the Up
// soft key, the Back key). It is a modeless full-screen dialog over its owner; BrowseForFile
// runs the thread's messages itself until a file is chosen or the window is cancelled, so the
// program's timers, fix updates and paints go on meanwhile.
#pragma once
#include "mapmodel/browser_text.h"
#include "platform/types.h"

// The kind of files listed (BROWSE_MAP_IMAGES, BROWSE_TRACK_LOGS, BROWSE_POI_FILES), set by the
// caller before BrowseForFile.
extern int browseMode;

// 1 with the chosen file's full path and its name (as listed); 0 when cancelled or when the
// window cannot be made ("Create Open File Dialog failed." under `caption`), both outputs then
// empty.
int BrowseForFile(HWND owner, const wchar_t *caption, wchar_t fullPath[MAX_PATH], wchar_t name[MAX_PATH]);

