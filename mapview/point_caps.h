// How many points a file may bring in. No real POI file or track log comes near these numbers;
// they keep a hostile or broken file (megabytes of empty lines) from taking all memory. A file
// that reaches its cap keeps the points before it, and one message tells where it was cut.
#pragma once
#include "platform/types.h"

enum : int {
    POI_FILE_POINT_CAP = 1000000,  // points one POI file may add
    POI_ALL_POINT_CAP = 2000000,   // points of all added POI files together
    TRACK_FILE_POINT_CAP = 2000000,  // points one track log may give each of its lists
};

// "%ls was cut at line %d: only the %d points before that line were loaded.\n\nPress OK to
// continue..." with the file's name (the part of its path after the last '\').
inline constexpr wchar_t kFileCutFormat[] =
    L"%ls was cut at line %d: only the %d points before that line were loaded.\n\nPress OK to continue...";

// The part of a device path after its last '\'.
const wchar_t *FileNameOfPath(const wchar_t *path);

// The message for a file cut at `line` (1-based) after `kept` points, into text[size].
void FormatFileCutMessage(wchar_t *text, int size, const wchar_t *path, int line, int kept);

// A reader that cut a file notes it; the command that read the file shows the notes once its
// own steps are done, so the message comes after everything the command does. A few notes are
// kept (a map load reads two logs); more are dropped.
void NoteFileCut(const wchar_t *path, int line, int kept);
// Shows each noted cut in turn (caption "Satrova", warning icon) and forgets them.
void ShowNotedFileCuts(HWND owner);

