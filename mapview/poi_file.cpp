/*
 * Lets the user pick a POI file, takes a category from its name, reads it as GPX or as a plain POI
 * file and appends the result to poiFiles. The room left under the point caps is worked out before
 * the read and handed to the reader.
 */
#include "mapview/poi_file.h"

#include <utility>

#include "mapview/poi_records.h"
#include "mapmodel/file_browser.h"
#include "mapview/gpx_files.h"
#include "mapview/gpx_reader.h"
#include "mapview/poi_categories.h"
#include "mapview/poi_layer.h"
#include "mapview/poi_reader.h"
#include "mapview/point_caps.h"
#include "platform/win.h"

void PoiCategoryKey(const wchar_t *fileName, wchar_t key[20]) {
    int n = 0;
    // Stopping at 19 keeps key[19] for the terminator. "Bank.old.txt" gives "Bank".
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
    wchar_t key[20];
    PoiCategoryKey(name, key);
    // A GPX waypoint without a category of its own takes the file's.
    file.iconIndex = FindPoiCategory(key);
    const int read = IsGpxName(path) ? ReadGpxPoiFile(window, path, &file, PoiRoomForNextFile())
                                     : ReadPoiFile(window, path, &file, PoiRoomForNextFile());
    if (read) {
        // Its points move into the list; nothing is copied.
        Append(&poiFiles, std::move(file));
    }
    return 1;
}

int PoiRoomForNextFile() {
    long long held = 0;
    for (const PointNode<PoiFile> *file = poiFiles.head; file; file = file->next) held += file->payload.count;
    const long long left = POI_ALL_POINT_CAP - held;
    if (left <= 0) return 0;
    // The cast is reached only when left is below the per-file cap, so the value fits an int.
    return left < POI_FILE_POINT_CAP ? static_cast<int>(left) : POI_FILE_POINT_CAP;
}
