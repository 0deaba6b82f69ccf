// The file browser's rules on names and folders: which files a mode lists, the top line's text
// for a folder, the bottom line of a mode, and the parent of a folder.
//
// Folders are device paths that end with "\"; the root is "\".
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

// Browse modes, set by the caller before the browser opens.
enum : int { BROWSE_MAP_IMAGES = 1, BROWSE_TRACK_LOGS = 2, BROWSE_POI_FILES = 3 };

// Longest folder the top line shows whole; a longer one is "..." and its last 27 characters.
enum : int { BROWSER_TOP_LINE_CHARS = 30, BROWSER_TOP_LINE_TAIL = 27 };

// 1 when the last four characters of `name` are one of the mode's extensions, compared without
// regard to case (".BMP" ".JPG" ".PNG" ".GIF"; ".log" ".gpx"; ".csv" ".gpx"), or, for map images, when it ends
// in ".mbtiles" (a tileset). A name shorter than four never matches, nor does any name in
// another mode.
int BrowseModeListsFile(int mode, const wchar_t *name);
// The text of the bottom line in a mode ("" for a mode without one).
void BrowseModeText(int mode, wchar_t *out, int size);
// The top line for `folder`.
void BrowserTopLineText(const wchar_t *folder, wchar_t out[MAX_PATH]);
// Splits a folder other than the root into its parent (up to and including the "\" before the
// last component) and the name of the last component. 0 for the root.
int SplitParentFolder(const wchar_t *folder, wchar_t parent[MAX_PATH], wchar_t left[MAX_PATH]);
// Compares two names without regard to case (<0, 0, >0).
int CompareNamesNoCase(const wchar_t *a, const wchar_t *b);
