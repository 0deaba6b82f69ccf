/*
 * Keeps one table of bitmap handles and sizes, filled from the low or high columns of a constant
 * table. A single index serves both tables, so the rows must stand in the order of the
 * VIEW_BITMAP_ values.
 */
#include "views/view_bitmaps.h"

#include "platform/gdi.h"
#include "platform/image.h"
#include "resources/failure_texts.h"

ViewBitmap viewBitmaps[VIEW_BITMAP_COUNT] = {};

void ResetViewBitmapTable() {
    for (ViewBitmap &bitmap : viewBitmaps) bitmap = ViewBitmap{};
}

namespace {

struct BitmapRow {
    int lowResource, highResource;
    int failureCode;
    SIZE lowSize, highSize;
};

// The order in which they load, and so which failure is reported first.
const BitmapRow kRows[VIEW_BITMAP_COUNT] = {
    {121, 181, FAIL_STATUS_ICONS, SIZE{17, 17}, SIZE{32, 32}},
    {116, 122, FAIL_WORLD_THUMB, SIZE{32, 22}, SIZE{44, 30}},
    {119, 123, FAIL_WORLD_PICTURE, SIZE{91, 52}, SIZE{118, 67}},
    {124, 125, FAIL_ZOOM_ICON, SIZE{23, 23}, SIZE{32, 32}},
    {190, 189, FAIL_MAP_BUTTONS, SIZE{16, 101}, SIZE{30, 200}},
    {178, 188, FAIL_MAP_BUTTONS, SIZE{240, 66}, SIZE{480, 129}},
    {175, 187, FAIL_LAUNCHER, SIZE{28, 168}, SIZE{52, 332}},
    {176, 173, FAIL_ALARM_COLUMN, SIZE{21, 169}, SIZE{42, 337}},
};

}  // namespace

int LoadViewBitmaps(HINSTANCE instance, int layoutUnit) {
    DeleteViewBitmaps();
    bool low = layoutUnit == 15;
    // All sizes are set before the first load, so they hold even when a load fails.
    for (int i = 0; i < VIEW_BITMAP_COUNT; i++) viewBitmaps[i].size = low ? kRows[i].lowSize : kRows[i].highSize;
    for (int i = 0; i < VIEW_BITMAP_COUNT; i++) {
        int id = low ? kRows[i].lowResource : kRows[i].highResource;
        viewBitmaps[i].handle = LoadBitmapW(instance, MAKEINTRESOURCEW(id));
        // Bitmaps loaded so far stay in the table and the later handles stay null: a failure at
        // row 4 leaves rows 0 to 3 for DeleteViewBitmaps.
        if (!viewBitmaps[i].handle) return kRows[i].failureCode;
    }
    return 0;
}

void DeleteViewBitmaps() {
    for (ViewBitmap &bitmap : viewBitmaps) {
        if (bitmap.handle) DeleteObject(bitmap.handle);
        // Nulled so that a second call deletes nothing twice; the size is kept.
        bitmap.handle = nullptr;
    }
}
