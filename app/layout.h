// The main window's layout: where views 0 to 3 and the Map view draw, given the client area,
// the menu bar and the button strip, which runs along the bottom on a portrait screen and
// down both sides (view buttons left, alarm values right) on a landscape one.
//
// Start-up computes it once; a rotation (WM_WININICHANGE 0x3002) computes it again.
#pragma once
#include "platform/types.h"

// Sizes of the strip bitmaps the layout leaves room for; LayoutUnit 15 takes the small set.
struct LayoutPanels {
    int launcherWidth;     // the view-button column (landscape): 28 / 52
    int alarmColumnWidth;  // the alarm column (landscape): 21 / 42
    int stripHeight;       // the combined strip (portrait): 66 / 129
};
LayoutPanels LayoutPanelsFor(int layoutUnit);

// A client area is landscape when it is wider than high; a square one is portrait.
int IsLandscapeClient(RECT client);

// viewRect and MapViewRect for a client rectangle: landscape takes U/2 + the launcher from the
// left and U/2 + the alarm column from the right; portrait takes U/2 + the strip from the
// bottom; both then take the menu bar's height from the bottom. Integer arithmetic.
void ComputeLayoutRects(RECT client, int layoutUnit, int menuBarHeight, RECT *view, RECT *map);

// Padding of a one-bit row of W pixels to whole 32-bit words, in bytes:
// (4 - ((W / 8) mod 4)) mod 4. The Map view's masks use it.
int RowPaddingForWidth(int clientWidth);

// The current layout's values that have no other home.
extern int rowPadding;               // RowPaddingForWidth of the client width
extern int clientWidth;              // kept by WM_SIZE
extern int clientHeightLessMenuBar;  // WM_SIZE's client height less menuBarHeight

// Height of the menu bar made for `window` (its window rectangle), 0 when it has none.
int MenuBarHeightOf(HWND window);

// Measures the screen's dots per inch once, from a screen device context, and sets
// LayoutUnit, OverviewLength and ScaleBarLength from it.
void ComputeScreenMetrics();

// viewRect and MapViewRect from `window`'s client area and its menu bar; keeps menuBarHeight.
void LayOutRects(HWND window);
// What follows from the rectangles: ViewCentre, the world fit, the row padding and the view
// geometry. `dc` is a device context of the window, for measuring text. Returns the world
// fit's old-to-new size ratio.
double FinishLayout(HWND window, HDC dc);

// After a rotation or a resize (setting change 0x3002), under trackLock: the rectangles, the
// view geometry, both maps fitted again at zoom 0, and the world track lists rescaled so that
// their points stay on the same places of the world.
void Relayout(HWND window);

// A base world pixel coordinate moved with the world fit: about the old centre to the new one,
// shrunk by `ratio` (old size to new, from FitWorld), truncated toward zero.
int RescaledWorldCoordinate(int value, double oldCentre, double newCentre, double ratio);
