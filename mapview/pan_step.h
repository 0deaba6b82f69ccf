// One pan step of the Map view: the world map, the loaded map or, while a reference point is
// picked, the cursor over the loaded map, moved by panStep pixels in a direction (1 up, 2 down,
// 3 left, 4 right). The paint applies it for a pending panRequest; dragging applies it directly.
#pragma once
#include "shell/map_point.h"
#include "platform/types.h"

// Moves the map (or the reference-point cursor) by panStep pixels. left..bottom is MapViewRect.
void PanStep(HWND window, int left, int top, int right, int bottom, int direction, int layoutUnit);

// ---- the arithmetic, pure ---------------------------------------------------------------------

// A move of s pixels toward a limit `room` pixels away: s, shortened to the room, never negative.
double ShortenedStep(double s, double room);

// The world centre already at the edge in that direction (latitude 80 up, -80 down, longitude
// -180 left, 180 right): the step is refused.
int WorldPanAtLimit(int direction, double latitude, double longitude);

// The loaded map's on-screen shift for one step of s, with its corners at topLeft and
// bottomRight (view pixels) in area r: the image moves opposite to the direction shown, stopping
// with its edge at the area's edge. *dropped is set (and the shift is 0) when that axis does not
// scroll because the image fits inside the area on it.
PointD LoadedMapPanShift(int direction, double s, RECT r, int layoutUnit, PointD topLeft, PointD bottomRight,
                         int fitByHeight, int *dropped);

// The reference-point cursor's shift for one step of s: it moves in the direction, up to the map
// area's edge or, on the axis where the image does not fill the area, the image's edge.
PointD PickCursorShift(int direction, double s, RECT r, int layoutUnit, PointD cursor, PointD topLeft,
                       PointD bottomRight, int fitByHeight);
