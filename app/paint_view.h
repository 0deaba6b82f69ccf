// The main window's paint: one view per ViewId (views/paint_view.h, mapview/map_view.h).
#pragma once
#include "platform/types.h"
#include "views/paint_view.h"

// WM_PAINT of the main window: begins painting, draws the current view (a ViewId outside 0 to 4
// paints the whole client area white) and ends painting.
void PaintView(HWND window);
