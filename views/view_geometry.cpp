/*
 * Derives the centres and radii of three round figures by integer arithmetic from the view
 * rectangle, the layout unit and a measured text size, and stores them in viewGeometry.
 */
#include "views/view_geometry.h"

#include <algorithm>

#include "shell/screen_metrics.h"
#include "shell/view_font.h"

ViewGeometry viewGeometry = {};

ViewGeometry ViewGeometryFor(RECT view, int u, int textWidth, int textHeight) {
    const int L = view.left, T = view.top, R = view.right, B = view.bottom;
    ViewGeometry g;

    g.skyPlot.x = (L + R) / 2;
    g.skyPlot.y = (T + B - u) / 2;
    // For a 240 x 268 view and u = 15: min(223, 210) / 2 = 105.
    g.skyPlot.radius = std::min(B - 3 * u - T, R - 2 * u - L) / 2;

    g.compassRose.x = (L + R) / 2;
    g.compassRose.y = (T + B + u) / 2;
    g.compassRose.radius = std::min(B - T + u / 3 - 4 * u, R - L + u / 3 - 4 * u) / 2 - 1;

    const int w = textWidth, h = textHeight;
    // Halved again because the dial fits in the lower right quarter, with text room around it: 240
    // x 268, u = 15, w = 18 gives min(88, 74) / 2 = 37.
    const int r = std::min((B - T) / 2 - 2 * w - 2 * u / 3, (R - L) / 2 - 2 * w - 2 * u / 3) / 2;
    g.speedDial.radius = r;
    g.speedDial.x = R - u / 3 - r - w;
    g.speedDial.y = (T + B) / 2 + u / 3 + r + h;
    return g;
}

void ComputeViewGeometry(HWND, HDC dc, RECT view) {
    const int u = screenMetrics.LayoutUnit;
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, 2 * u / 3, 400, &previous);
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, L"200", 3, &extent);
    ReleaseViewFont(dc, font, previous);
    viewGeometry = ViewGeometryFor(view, u, extent.cx, extent.cy);
}
