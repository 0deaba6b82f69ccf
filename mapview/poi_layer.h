// The POI layer of the Map view: each point's category icon, a plain 16 x 16 copy centred on
// the point, and its name right of the icon with the label's bottom on the icon's bottom edge.
// Later files and entries are drawn over earlier ones; the frame's clipping keeps them on it.
#pragma once
#include "platform/types.h"

// The icon strip (bitmap 120, 31 cells side by side), null until the first Add POI loads it.
extern HBITMAP poiIcons;

// Loads the strip unless it is loaded; on failure says "Load POI Icons failed: 0x08200a19..."
// and the points are drawn without icons. 1 when the strip is there.
int LoadPoiIcons(HWND window);
// Exit: deletes the strip.
void DeletePoiIcons();

// Height of the label font: U * 2 / 3 + 1 (11 at 96 dpi, 21 at 192).
int PoiLabelFontHeight(int layoutUnit);
// The label of a point drawn at (x, y) whose name measures `text`: from (x + 9, y + 8 - h) to
// (x + 9 + w, y + 8).
RECT PoiLabelRect(int x, int y, SIZE text);

// Draws every point of poiFiles: on the world map in world map mode, on the loaded map only
// while it is calibrated, nothing in any other case.
// Points that cannot reach the DC's clip box are passed over before they are measured, and of
// each icon and label only the part no later point covers is drawn: the pixels are those of
// DrawPoisPlainly, which draws every point whole, one after the other.
void DrawPois(HWND window, HDC dc, RECT mapViewRect, int layoutUnit);
void DrawPoisPlainly(HWND window, HDC dc, RECT mapViewRect, int layoutUnit);
