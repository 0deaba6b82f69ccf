/*
 * Keeps the loaded map's names in shared buffers, where an empty string means no map, so clearing
 * writes just the first character.
 */
#include "mapmodel/map_names.h"

#include <cwchar>

#include "shell/text_copy.h"

wchar_t mapFilePath[MAP_NAME_CHARS];
wchar_t mapFileName[MAP_NAME_CHARS];
wchar_t mapName[MAP_NAME_CHARS];

void ClearMapNames() {
    mapFilePath[0] = L'\0';
    mapFileName[0] = L'\0';
    mapName[0] = L'\0';
}

void MapNameOf(const wchar_t *fileName, wchar_t *out, size_t size) {
    CopyText(out, size, fileName, std::wcscspn(fileName, L"."));
}
