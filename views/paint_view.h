// The main window's paint: one view per ViewId, each drawn into an off-screen frame and copied
// to the screen in one step.
#pragma once
#include "platform/types.h"

// WM_PAINT of the main window: begins painting, draws the current view (a ViewId outside 0 to 4
// paints the whole client area white) and ends painting.
void PaintView(HWND window);

// The paint routines PaintView dispatches to. `viewRect` is the drawing rectangle of views 0 to
// 3; `layoutUnit` is LayoutUnit.
void PaintGpsInfoView(HWND window, HDC dc, RECT viewRect, int layoutUnit);
void PaintSatelliteView(HWND window, HDC dc, RECT viewRect, int radius, int cx, int cy, int layoutUnit);
void PaintCompassView(HWND window, HDC dc, RECT viewRect, int radius, int cx, int cy, int layoutUnit);
void PaintSpeedView(HWND window, HDC dc, RECT viewRect, int radius, int cx, int cy, int alarmLimit,
                    int layoutUnit);
// The Map view, drawn in MapViewRect.
void PaintMapView(HWND window, HDC dc, int left, int top, int right, int bottom, int layoutUnit);
