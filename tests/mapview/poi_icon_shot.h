// What a shot test of the POI layer compares: a drawn icon against its cell of the icon strip.
#pragma once
#include "mapview/poi_layer.h"
#include "platform/win.h"
#include "tests/views/view_screen.h"

// Pixels of the strip's cell `icon` that `screen` shows at (x - 8, y - 8) unchanged: 256 where
// the icon stands whole on p.
inline int PoiIconPixelsShown(const ViewScreen &screen, POINT p, int icon) {
    HDC strip = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(strip, poiIcons);
    int same = 0;
    for (int j = 0; j < 16; j++)
        for (int i = 0; i < 16; i++)
            same += screen.At(p.x - 8 + i, p.y - 8 + j) == Pixel(GetPixel(strip, 16 * icon + i, j));
    SelectObject(strip, old);
    DeleteDC(strip);
    return same;
}
