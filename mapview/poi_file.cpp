/*
 * Turns a file the user picks into one element of poiFiles. The name up to its first dot selects
 * the icon category, the entries are parsed into a local PoiFile, and Append copies both into the
 * shared list.
 */
#include "mapview/poi_file.h"

#include "app/global_objects.h"
#include "mapmodel/file_browser.h"
#include "mapview/poi_categories.h"
#include "mapview/poi_layer.h"
#include "mapview/poi_reader.h"
#include "platform/win.h"

void PoiCategoryKey(const wchar_t *fileName, wchar_t key[20]) {
    int n = 0;
    // Stopping at 19 leaves key[19] for the terminator; "shops.old.csv" gives "shops".
    while (fileName[n] != 0 && fileName[n] != L'.' && n < 19) {
        key[n] = fileName[n];
        n++;
    }
    key[n] = 0;
}

int AddPoiFile(HWND window) {
    LoadPoiIcons(window);
    wchar_t path[MAX_PATH] = {}, name[MAX_PATH] = {};
    wchar_t caption[64];
    LoadStringW(GetModuleHandleW(nullptr), IDS_OPEN_FILE, caption, 64);
    browseMode = BROWSE_POI_FILES;
    if (!BrowseForFile(window, caption, path, name)) return 0;
    PoiFile file;
    if (ReadPoiFile(window, path, &file.entries)) {
        wchar_t key[20];
        PoiCategoryKey(name, key);
        file.iconIndex = FindPoiCategory(key);
        Append(&poiFiles, file);
    }
    return 1;
}
