/*
 * Loads one resolution's bitmaps by walking a table whose rows tie a global handle to two resource
 * numbers and a failure code. A load deletes the old set, records the sizes, then fills the
 * handles in row order and stops at the first failure. Drawing code reads handles and sizes
 * directly, so both must come from the same layoutUnit.
 */
#include "views/view_bitmaps.h"

#include "platform/gdi.h"
#include "platform/image.h"
#include "resources/failure_texts.h"

HBITMAP statusIconsBitmap = nullptr;
int statusIconSize = 0;
HBITMAP worldThumbBitmap = nullptr;
SIZE worldThumbSize = {0, 0};
HBITMAP worldPictureBitmap = nullptr;
SIZE worldPictureSize = {0, 0};
HBITMAP zoomIconBitmap = nullptr;
SIZE zoomIconSize = {0, 0};
HBITMAP mapButtonsBitmap = nullptr;
SIZE mapButtonsSize = {0, 0};
HBITMAP buttonStripBitmap = nullptr;
SIZE buttonStripSize = {0, 0};
HBITMAP launcherBitmap = nullptr;
SIZE launcherSize = {0, 0};
HBITMAP alarmColumnBitmap = nullptr;
SIZE alarmColumnSize = {0, 0};

namespace {

// Holds the address of the global handle, so one loop can fill or clear the whole set.
struct BitmapRow {
    HBITMAP *bitmap;
    int lowResource, highResource;
    int failureCode;
};

// The order in which they load, and so which failure is reported first.
const BitmapRow kRows[] = {
    {&statusIconsBitmap, 121, 181, FAIL_STATUS_ICONS},
    {&worldThumbBitmap, 116, 122, FAIL_WORLD_THUMB},
    {&worldPictureBitmap, 119, 123, FAIL_WORLD_PICTURE},
    {&zoomIconBitmap, 124, 125, FAIL_ZOOM_ICON},
    {&mapButtonsBitmap, 190, 189, FAIL_MAP_BUTTONS},
    {&buttonStripBitmap, 178, 188, FAIL_MAP_BUTTONS},
    {&launcherBitmap, 175, 187, FAIL_LAUNCHER},
    {&alarmColumnBitmap, 176, 173, FAIL_ALARM_COLUMN},
};

// The sizes are fixed here, not read from the bitmaps, so a resource redrawn at another size needs
// its pair changed too.
void RecordSizes(int layoutUnit) {
    bool low = layoutUnit == 15;
    statusIconSize = low ? 17 : 32;
    worldThumbSize = low ? SIZE{32, 22} : SIZE{44, 30};
    worldPictureSize = low ? SIZE{91, 52} : SIZE{118, 67};
    zoomIconSize = low ? SIZE{23, 23} : SIZE{32, 32};
    mapButtonsSize = low ? SIZE{16, 101} : SIZE{30, 200};
    buttonStripSize = low ? SIZE{240, 66} : SIZE{480, 129};
    launcherSize = low ? SIZE{28, 168} : SIZE{52, 332};
    alarmColumnSize = low ? SIZE{21, 169} : SIZE{42, 337};
}

}  // namespace

int LoadViewBitmaps(HINSTANCE instance, int layoutUnit) {
    DeleteViewBitmaps();
    RecordSizes(layoutUnit);
    bool low = layoutUnit == 15;
    for (const BitmapRow &row : kRows) {
        int id = low ? row.lowResource : row.highResource;
        *row.bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(id));
        // Earlier rows stay loaded and later ones stay null; DeleteViewBitmaps handles that
        // mixture.
        if (!*row.bitmap) return row.failureCode;
    }
    return 0;
}

void DeleteViewBitmaps() {
    for (const BitmapRow &row : kRows) {
        if (*row.bitmap) DeleteObject(*row.bitmap);
        *row.bitmap = nullptr;
    }
}
