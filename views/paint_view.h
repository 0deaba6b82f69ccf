// The paints of views 0 to 3, each drawn into an off-screen frame and copied to the screen in one
// step. The main window's paint (app/paint_view.h) picks one of them or the Map view's.
#pragma once
#include "platform/types.h"

// `viewRect` is the drawing rectangle of views 0 to 3; `layoutUnit` is LayoutUnit.
void PaintGpsInfoView(HWND window, HDC dc, RECT viewRect, int layoutUnit);
void PaintSatelliteView(HWND window, HDC dc, RECT viewRect, int radius, int cx, int cy, int layoutUnit);
void PaintCompassView(HWND window, HDC dc, RECT viewRect, int radius, int cx, int cy, int layoutUnit);
void PaintSpeedView(HWND window, HDC dc, RECT viewRect, int radius, int cx, int cy, int alarmLimit,
                    int layoutUnit);
