// One pan step of the Map view, which the paint applies for a pending panRequest.
//
// FIXME: the map interaction (the pan step on the world map, the loaded map and the
// reference-point cursor) is not written yet; pan_hooks.cpp holds a do-nothing stand-in that it
// replaces.
#pragma once
#include "platform/types.h"

// Moves the map (or the reference-point cursor) by panStep pixels in a direction: 1 up, 2 down,
// 3 left, 4 right.
void PanStep(HWND window, int left, int top, int right, int bottom, int direction, int layoutUnit);
