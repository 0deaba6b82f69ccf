// The names of the loaded map: its full path, its file name (for the View > Map item) and its
// map name, the file name up to its first full stop (for the reference-point file). Empty while
// no map is loaded; start-up clears them.
#pragma once
#include <cstddef>

enum { MAP_NAME_CHARS = 1024 };  // the handheld's 2048-byte text buffers

extern wchar_t mapFilePath[MAP_NAME_CHARS];
extern wchar_t mapFileName[MAP_NAME_CHARS];
extern wchar_t mapName[MAP_NAME_CHARS];

void ClearMapNames();

// The file name up to its first full stop, the whole name when it has none: "harbour.old.jpg"
// gives "harbour".
void MapNameOf(const wchar_t *fileName, wchar_t *out, size_t size);
