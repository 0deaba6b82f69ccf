// The bitmaps the views and the Map view draw, loaded once when the main window is created and
// kept for the program's life. One set per resolution: LayoutUnit 15 takes the small one.
#pragma once
#include "platform/types.h"

// One row per bitmap: its handle (null until loaded) and its size in pixels.
enum : int {
    // Status icons: nine square cells side by side (0 receiver on, 1 receiver off, 2 logging
    // on, 3 logging off, 4..8 the reference-point digits 1..5); size.cx is one cell's side,
    // 17 / 32.
    VIEW_BITMAP_STATUS_ICONS,
    VIEW_BITMAP_WORLD_THUMB,    // small world picture of the locator inset, 32 x 22 / 44 x 30
    VIEW_BITMAP_WORLD_PICTURE,  // world map picture of the GPS Info view, 91 x 52 / 118 x 67
    VIEW_BITMAP_ZOOM_ICON,      // 23 x 23 / 32 x 32
    // Map navigation buttons in a column: up, down, left, right, zoom in, zoom out;
    // 16 x 101 / 30 x 200.
    VIEW_BITMAP_MAP_BUTTONS,
    // Horizontal strip of portrait screens: alarm values above the view buttons;
    // 240 x 66 / 480 x 129.
    VIEW_BITMAP_BUTTON_STRIP,
    VIEW_BITMAP_LAUNCHER,       // view-button column of landscape screens, 28 x 168 / 52 x 332
    VIEW_BITMAP_ALARM_COLUMN,   // alarm column of landscape screens, 21 x 169 / 42 x 337
    VIEW_BITMAP_COUNT
};

struct ViewBitmap {
    HBITMAP handle;
    SIZE size;
};
extern ViewBitmap viewBitmaps[VIEW_BITMAP_COUNT];

// Back to the values of process start: nothing loaded, no sizes. Forgets the handles without
// deleting them (a new session of the window system starts with none).
void ResetViewBitmapTable();

// Records the sizes for `layoutUnit` and loads the eight bitmaps in this order: status icons,
// world thumbnail, world picture, zoom icon, map buttons, button strip, launcher, alarm column
// (a set loaded before is deleted first).
// Returns 0, or the failure code of the first that fails: 0x08200a15, 0x08200a16, 0x08200a17,
// 0x08200a18, 0x08200a28 (map buttons and button strip alike), 0x08200a29, 0x08200a2a.
int LoadViewBitmaps(HINSTANCE instance, int layoutUnit);
// Deletes whatever is loaded (Exit).
void DeleteViewBitmaps();
