// The bitmaps the views and the Map view draw, loaded once when the main window is created and
// kept for the program's life. One set per resolution: LayoutUnit 15 takes the small one.
#pragma once
#include "platform/types.h"

// Status icons: nine square cells side by side (0 receiver on, 1 receiver off, 2 logging on,
// 3 logging off, 4..8 the reference-point digits 1..5).
extern HBITMAP statusIconsBitmap;
extern int statusIconSize;            // 17 / 32, one cell's side
// Small world picture of the Map view's locator inset.
extern HBITMAP worldThumbBitmap;
extern SIZE worldThumbSize;           // 32 x 22 / 44 x 30
// World map picture of the GPS Info view.
extern HBITMAP worldPictureBitmap;
extern SIZE worldPictureSize;         // 91 x 52 / 118 x 67
extern HBITMAP zoomIconBitmap;
extern SIZE zoomIconSize;             // 23 x 23 / 32 x 32
// Map navigation buttons in a column: up, down, left, right, zoom in, zoom out.
extern HBITMAP mapButtonsBitmap;
extern SIZE mapButtonsSize;           // 16 x 101 / 30 x 200
// Horizontal strip of portrait screens: alarm values above the view buttons.
extern HBITMAP buttonStripBitmap;
extern SIZE buttonStripSize;          // 240 x 66 / 480 x 129
// Vertical view-button column of landscape screens.
extern HBITMAP launcherBitmap;
extern SIZE launcherSize;             // 28 x 168 / 52 x 332
// Vertical alarm column of landscape screens.
extern HBITMAP alarmColumnBitmap;
extern SIZE alarmColumnSize;          // 21 x 169 / 42 x 337

// Records the sizes for `layoutUnit` and loads the eight bitmaps in this order: status icons,
// world thumbnail, world picture, zoom icon, map buttons, button strip, launcher, alarm column
// (a set loaded before is deleted first).
// Returns 0, or the failure code of the first that fails: 0x08200a15, 0x08200a16, 0x08200a17,
// 0x08200a18, 0x08200a28 (map buttons and button strip alike), 0x08200a29, 0x08200a2a.
int LoadViewBitmaps(HINSTANCE instance, int layoutUnit);
// Deletes whatever is loaded (Exit).
void DeleteViewBitmaps();
