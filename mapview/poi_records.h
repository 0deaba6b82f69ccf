// Points of interest as the program keeps them: one PoiEntry per point, one PoiFile per added
// file (its entries and the category icon its name selected). poiFiles lists the files in the
// order they were added.
#pragma once
#include "app/point_list.h"

enum { POI_TEXT_CHARS = 20 };  // name and comment: at most 19 characters and the NUL

struct PoiEntry {
    double latitude;                  // degrees, north positive (second column of the file)
    double longitude;                 // degrees, east positive (first column)
    wchar_t name[POI_TEXT_CHARS];     // third column, drawn beside the icon
    wchar_t comment[POI_TEXT_CHARS];  // fourth column, kept but not shown
};

// The handheld kept 16-bit characters (96 bytes); wide characters are 32-bit here.
static_assert(sizeof(PoiEntry) == 16 + 2 * POI_TEXT_CHARS * sizeof(wchar_t) && alignof(PoiEntry) == 8,
              "a POI entry is two doubles and two 20-character texts");

struct PoiFile {
    PointList<PoiEntry> entries;  // in file order
    int iconIndex;                // 0..30, the category found for the file's name; 0 none

    PoiFile() : iconIndex(0) {}
    // A PoiFile owns its entries: copies are made only by Append (see app/point_list.h).
    PoiFile(const PoiFile &) = delete;
    PoiFile &operator=(const PoiFile &) = delete;
};

// Appending a file copies it deeply: the new element gets its own entry list holding every
// entry of `file` in order (its cursor ends on the last one) and the same iconIndex, so the
// caller may clear `file` afterwards. (Clear on poiFiles empties each file's entries first: a
// node's PoiFile clears its own list as it goes.)
void Append(PointList<PoiFile> *list, const PoiFile &file);
