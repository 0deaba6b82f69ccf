/*
 * Works out where the views draw and rescales the stored tracks when that changes.
 * ComputeScreenMetrics sets the layout unit from the screen's density, LayOutRects uses the unit
 * for the two view rectangles, and FinishLayout derives the centre, world fit and row padding from
 * those rectangles, so the three must run in that order. Relayout repeats the last two under the
 * track lock and uses the ratio that FinishLayout returns to move the track points. The results
 * stay in globals that the window procedure and the views share.
 */
#include "app/layout.h"

#include "mapview/track_lists.h"

#include "mapmodel/map_state.h"
#include "shell/screen_metrics.h"
#include "mapview/map_zoom.h"
#include "mapview/track_log.h"
#include "platform/win.h"
#include "views/view_geometry.h"
#include "shell/view_state.h"

int rowPadding = 0;
int clientWidth = 0;
int clientHeightLessMenuBar = 0;

namespace {

// The screen's dots per inch, measured once.
int screenDpiX = 0;
int screenDpiY = 0;

}  // namespace

LayoutPanels LayoutPanelsFor(int layoutUnit) {
    if (layoutUnit == 15) return LayoutPanels{28, 21, 66};
    return LayoutPanels{52, 42, 129};
}

int IsLandscapeClient(RECT client) { return client.bottom - client.top < client.right - client.left; }

// With unit 15 and a menu bar of 26, a 240 x 320 client loses 7 + 66 and then 26 from the bottom,
// which leaves 221. A 320 x 240 client runs from 7 + 28 = 35 to 320 - (7 + 21) = 292, with its
// bottom at 214.
void ComputeLayoutRects(RECT client, int layoutUnit, int menuBarHeight, RECT *view, RECT *map) {
    LayoutPanels panels = LayoutPanelsFor(layoutUnit);
    *view = client;
    *map = client;
    if (IsLandscapeClient(client)) {
        view->left += layoutUnit / 2 + panels.launcherWidth;
        map->left += layoutUnit / 2 + panels.launcherWidth;
        view->right -= layoutUnit / 2 + panels.alarmColumnWidth;
        map->right -= layoutUnit / 2 + panels.alarmColumnWidth;
    } else {
        view->bottom -= layoutUnit / 2 + panels.stripHeight;
        map->bottom -= layoutUnit / 2 + panels.stripHeight;
    }
    view->bottom -= menuBarHeight;
    map->bottom -= menuBarHeight;
}

// A width of 240 makes 30 bytes, 2 past a whole word, so 2 are added. A width of 320 makes 40
// bytes; the inner difference is then 4 and the outer remainder turns it into 0.
int RowPaddingForWidth(int width) { return (4 - ((width / 8) % 4)) % 4; }

int MenuBarHeightOf(HWND window) {
    HWND bar = SHFindMenuBar(window);
    RECT r = {0, 0, 0, 0};
    if (!bar || !GetWindowRect(bar, &r)) return 0;
    return r.bottom - r.top;
}

void ComputeScreenMetrics() {
    // Zero marks the density as not yet measured, so later calls reuse the first reading.
    if (screenDpiY == 0) {
        HDC screen = GetDC(nullptr);
        screenDpiX = GetDeviceCaps(screen, LOGPIXELSX);
        screenDpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    screenMetrics.LayoutUnit = LayoutUnitForDpi(screenDpiY);
    screenMetrics.OverviewLength = OverviewLengthForDpi(screenDpiX);
    screenMetrics.ScaleBarLength = ScaleBarLengthForDpi(screenDpiX);
}

void LayOutRects(HWND window) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    viewRect = client;
    screenMetrics.MapViewRect = client;
    // The menu bar must already exist here, or its height counts as 0 and the views reach under
    // it. WM_SIZE reads the stored height too.
    menuBarHeight = MenuBarHeightOf(window);
    ComputeLayoutRects(client, screenMetrics.LayoutUnit, menuBarHeight, &viewRect, &screenMetrics.MapViewRect);
}

double FinishLayout(HWND window, HDC dc) {
    screenMetrics.ViewCentre = ViewCentreOf(screenMetrics.MapViewRect, screenMetrics.LayoutUnit);
    double ratio = FitWorld(screenMetrics.MapViewRect);
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    // The padding follows the full client width, not the narrower map rectangle of a landscape
    // screen.
    rowPadding = RowPaddingForWidth(client.right - client.left);
    ComputeViewGeometry(window, dc, viewRect);
    return ratio;
}

namespace {

// Changes the points in place and marks the list once, after the last of them. The caller must
// hold the track lock.
void RescaleWorldTrack(PointList<TrackPoint> *list, PointD oldCentre, PointD newCentre, double ratio) {
    for (PointNode<TrackPoint> *node = list->head; node; node = node->next) {
        node->payload.x = RescaledWorldCoordinate(node->payload.x, oldCentre.x, newCentre.x, ratio);
        node->payload.y = RescaledWorldCoordinate(node->payload.y, oldCentre.y, newCentre.y, ratio);
    }
    MarkRewritten(list);
}

}  // namespace

int RescaledWorldCoordinate(int value, double oldCentre, double newCentre, double ratio) {
    // A value of 150 with centres 100 and 120 and ratio 2 lies 50 from the old centre, so 25 from
    // the new one: 145. The ratio must not be 0.
    return static_cast<int>((value - oldCentre) * (1 / ratio) + newCentre);
}

void Relayout(HWND window) {
    EnterTrackLock();
    // Copied now because FinishLayout overwrites ViewCentre, and the rescaling needs both centres.
    const PointD oldCentre = screenMetrics.ViewCentre;
    LayOutRects(window);
    HDC dc = GetDC(window);
    const double ratio = FinishLayout(window, dc);
    ReleaseDC(window, dc);
    if (MapImageLoaded()) FitLoadedMap(screenMetrics.MapViewRect);
    ResetMapViews(MapImageLoaded(), 1);
    // The first fit has nothing to compare with (ratio 0); no track exists before it.
    if (ratio > 0) {
        RescaleWorldTrack(&recordedTrackWorld, oldCentre, screenMetrics.ViewCentre, ratio);
        RescaleWorldTrack(&viewedLogWorld, oldCentre, screenMetrics.ViewCentre, ratio);
    }
    // Both maps have just been fitted afresh, so the step counts and the zoom histories of the old
    // layout go together.
    mapModel.WorldZoomSteps = 0;
    mapModel.MapZoomSteps = 0;
    ClearWorldZoomHistory();
    ClearMapZoomHistory();
    LeaveTrackLock();
}
