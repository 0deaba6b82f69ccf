// The world map's grid: a frame from latitude 80 to -80 and longitude -180 to 180, the equator
// and prime meridian, and lines every 30 degrees, one pixel wide in light grey.
#pragma once
#include "shell/map_point.h"
#include "platform/types.h"

constexpr COLORREF kGraticuleColour = RGB(221, 221, 223);
// Prime meridian, equator, the parallels +-30 and +-60 and the meridians +-30 .. +-150.
constexpr int kGraticuleLineCount = 16;

struct GraticuleLayout {
    POINT frame[5];                        // a closed path: move to frame[0], lines to the rest
    POINT lines[kGraticuleLineCount][2];   // from, to
};

// Where the grid's lines lie on the world map anchored at `origin`, at scale s, in the order
// they are drawn: frame, prime meridian, equator, parallels 30 (north, south) and 60, then for
// each meridian 30..150 its east line and its mirror image about the prime meridian.
GraticuleLayout LayOutGraticule(const MapPoint &origin, double scale);

// Draws the grid into dc with its own pen, restoring the previous pen.
void DrawGraticule(HDC dc, const MapPoint &origin, double scale);
