// FIXME: stand-ins for the Satellite graph and Map views until they are written:
// each shows its frame (status icons, strip, map buttons) on a plain white background.
#include "mapmodel/screen_metrics.h"
#include "views/paint_view.h"
#include "views/view_bitmaps.h"
#include "views/view_frame.h"

namespace {

void PaintPlainView(HWND window, HDC dc, RECT view, int u) {
    ViewFrame frame;
    if (!BeginViewFrame(window, dc, &frame)) return;
    const int I = statusIconSize;
    DrawFrameStatusIcons(&frame, view.right - u / 3 - I, view.top + 4 * u / 3, view.right - u / 3 - I,
                         view.top + 4 * u / 3 + u / 5 + I);
    EndViewFrame(&frame, u);
}

}  // namespace

void PaintSatelliteView(HWND window, HDC dc, RECT view, int, int, int, int u) { PaintPlainView(window, dc, view, u); }

void PaintMapView(HWND window, HDC dc, int left, int top, int right, int bottom, int u) {
    PaintPlainView(window, dc, RECT{left, top, right, bottom}, u);
}
