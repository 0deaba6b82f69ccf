// Add POI: a POI file picked with the file browser, read, and kept in poiFiles with the
// category its name selects. Files are only read, never written.
#pragma once
#include "platform/types.h"

// Loads the icon strip if needed, opens the browser on POI files and reads the chosen one. 0
// when the user cancelled the browser; 1 otherwise, also when the file could not be opened
// (then after its message, with nothing added).
int AddPoiFile(HWND window);

// How many points the next added file may bring: POI_FILE_POINT_CAP, or less when all files
// together would pass POI_ALL_POINT_CAP (mapview/point_caps.h).
int PoiRoomForNextFile();

// The part of a file name that picks the category: up to, not including, the first '.', at most
// 19 characters.
void PoiCategoryKey(const wchar_t *fileName, wchar_t key[20]);
