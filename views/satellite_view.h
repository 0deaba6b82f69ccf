// View 1, Satellite graph: the satellites in view on a sky plot seen from above, north up, each
// a dot of its SNR colour labelled with its PRN, with the 30- and 60-degree rings, the compass
// letters, the count of satellites in view and an SNR colour legend along the bottom.
#pragma once
#include "platform/types.h"

// Which end the satellites are drawn from (0 first entry first, 1 last entry first). It flips at
// every paint of the view, so dots at one place take turns on top. Kept apart from the strip's
// mini sky plot, which flips on its own.
extern int satelliteViewOrder;

// The paint routine of view 1 (PaintView calls it) for the sky plot of radius `radius` about
// (cx, cy).
void PaintSatelliteView(HWND window, HDC dc, RECT viewRect, int radius, int cx, int cy, int layoutUnit);
