#include "app/paint_view.h"

#include "shell/settings.h"
#include "shell/screen_metrics.h"
#include "platform/gdi.h"
#include "mapview/map_view.h"
#include "platform/window.h"
#include "views/view_geometry.h"
#include "shell/view_state.h"

void PaintView(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc) return;
    const int u = screenMetrics.LayoutUnit;
    switch (ViewId) {
    case VIEW_GPS_INFO: PaintGpsInfoView(window, dc, viewRect, u); break;
    case VIEW_SATELLITE:
        PaintSatelliteView(window, dc, viewRect, viewGeometry.skyPlot.radius, viewGeometry.skyPlot.x,
                           viewGeometry.skyPlot.y, u);
        break;
    case VIEW_COMPASS:
        PaintCompassView(window, dc, viewRect, viewGeometry.compassRose.radius, viewGeometry.compassRose.x,
                         viewGeometry.compassRose.y, u);
        break;
    case VIEW_SPEED:
        PaintSpeedView(window, dc, viewRect, viewGeometry.speedDial.radius, viewGeometry.speedDial.x,
                       viewGeometry.speedDial.y, settings.speedAlarmLimit, u);
        break;
    case VIEW_MAP:
        PaintMapView(window, dc, screenMetrics.MapViewRect.left, screenMetrics.MapViewRect.top, screenMetrics.MapViewRect.right, screenMetrics.MapViewRect.bottom, u);
        break;
    default: {
        RECT client = {0, 0, 0, 0};
        GetClientRect(window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        break;
    }
    }
    EndPaint(window, &ps);
}
