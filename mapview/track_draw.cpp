#include "mapview/track_draw.h"

#include <cstdlib>

#include "mapview/track_lists.h"
#include "gps/serial_link.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/track_log.h"
#include "platform/win.h"

namespace {

// Where a square may go: the frame's pixels within the map area, below the coordinate bar.
struct SquareBounds {
    int64_t left, right, top, bottom;
};

SquareBounds BoundsOf(const TrackPixels &pixels, const RECT &area, int layoutUnit) {
    if (!pixels.bits || pixels.width <= 0 || pixels.height <= 0) return SquareBounds{0, 0, 0, 0};
    const int64_t top = static_cast<int64_t>(area.top) + layoutUnit;
    return SquareBounds{area.left > 0 ? area.left : 0, area.right < pixels.width ? area.right : pixels.width,
                        top > 0 ? top : 0, area.bottom < pixels.height ? area.bottom : pixels.height};
}

// The six by six square from (x0, y0) wholly inside the bounds, as nearly every square is.
inline int WhollyInside(const SquareBounds &b, int64_t x0, int64_t y0) {
    return x0 >= b.left && x0 + 6 <= b.right && y0 >= b.top && y0 + 6 <= b.bottom;
}

inline void FillWholeSquare(const TrackPixels &pixels, int64_t x0, int64_t y0, uint32_t colour) {
    for (int64_t k = y0; k < y0 + 6; k++) {
        uint32_t *row = pixels.bits + static_cast<int64_t>(pixels.height - 1 - k) * pixels.width + x0;
        for (int j = 0; j < 6; j++) row[j] = colour;
    }
}

void MarkSquareWithin(const TrackPixels &pixels, const SquareBounds &b, int x, int y, uint32_t colour) {
    const int64_t x0 = static_cast<int64_t>(x) - 3, y0 = static_cast<int64_t>(y) - 3;
    if (WhollyInside(b, x0, y0)) {
        FillWholeSquare(pixels, x0, y0, colour);
        return;
    }
    // The square's rows and columns held to the bounds once, then whole row runs.
    const int64_t k0 = y0 > b.top ? y0 : b.top, k1 = y0 + 6 < b.bottom ? y0 + 6 : b.bottom;
    const int64_t j0 = x0 > b.left ? x0 : b.left, j1 = x0 + 6 < b.right ? x0 + 6 : b.right;
    for (int64_t k = k0; k < k1; k++) {
        uint32_t *row = pixels.bits + static_cast<int64_t>(pixels.height - 1 - k) * pixels.width;
        for (int64_t j = j0; j < j1; j++) row[j] = colour;
    }
}

}  // namespace

void MarkTrackSquare(const TrackPixels &pixels, const RECT &area, int layoutUnit, int x, int y, uint32_t colour) {
    MarkSquareWithin(pixels, BoundsOf(pixels, area, layoutUnit), x, y, colour);
}

POINT WorldTrackToScreen(int32_t x, int32_t y) {
    double sx = (x - screenMetrics.ViewCentre.x) / mapModel.WorldExtent.cx * mapModel.WorldExtentShown.cx + mapModel.WorldOrigin.viewX;
    double sy = (y - screenMetrics.ViewCentre.y) / mapModel.WorldExtent.cy * mapModel.WorldExtentShown.cy + mapModel.WorldOrigin.viewY;
    return POINT{TruncToPixel(sx), TruncToPixel(sy)};
}

POINT MapTrackToScreen(int32_t x, int32_t y) {
    PointD v = MapImageToView(PointD{static_cast<double>(x), static_cast<double>(y)});
    return POINT{TruncToPixel(v.x), TruncToPixel(v.y)};
}

namespace {

// One layer: the points of `list` mapped, an optional last vertex, the line, then the squares.
void DrawLayer(HDC dc, const RECT &area, PointList<TrackPoint> *list, bool world, const POINT *extra,
               uint32_t colour, const TrackPixels &pixels) {
    const int stored = list->count;
    if (stored <= 0) return;
    const int total = stored + (extra ? 1 : 0);
    POINT *vertices = static_cast<POINT *>(std::malloc(sizeof(POINT) * static_cast<size_t>(total)));
    if (!vertices) return;
    int n = 0;
    if (world) {
        for (PointNode<TrackPoint> *node = list->head; node && n < stored; node = node->next)
            vertices[n++] = WorldTrackToScreen(node->payload.x, node->payload.y);
    } else {
        // MapImageToView's arithmetic, operation for operation, with the map's state read once.
        const double imageW = mapModel.MapImageSize.cx, imageH = mapModel.MapImageSize.cy;
        const double shownW = mapModel.MapShownSize.cx, shownH = mapModel.MapShownSize.cy;
        const double anchorX = mapModel.MapCentreImagePoint.x, anchorY = mapModel.MapCentreImagePoint.y;
        const double viewX = screenMetrics.ViewCentre.x, viewY = screenMetrics.ViewCentre.y;
        for (PointNode<TrackPoint> *node = list->head; node && n < stored; node = node->next) {
            const double x = ((static_cast<double>(node->payload.x) - anchorX) / imageW) * shownW + viewX;
            const double y = ((static_cast<double>(node->payload.y) - anchorY) / imageH) * shownH + viewY;
            vertices[n++] = POINT{TruncToPixel(x), TruncToPixel(y)};
        }
    }
    const int marked = n;
    if (extra) vertices[n++] = *extra;

    if (n >= 2) {
        // The line keeps to the map like the squares: off the coordinate bar above it.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top + screenMetrics.LayoutUnit, area.right, area.bottom);
        Polyline(dc, vertices, n);
        if (saved) RestoreDC(dc, saved);
    }
    // Every square has the same colour and comes after the line, so a point on the same pixel
    // as the one before it would only write the same square again.
    // The bounds are the same for every square: worked out once.
    const SquareBounds bounds = BoundsOf(pixels, area, screenMetrics.LayoutUnit);
    for (int i = 0; i < marked; i++) {
        if (i > 0 && vertices[i].x == vertices[i - 1].x && vertices[i].y == vertices[i - 1].y) continue;
        MarkSquareWithin(pixels, bounds, vertices[i].x, vertices[i].y, colour);
    }
    std::free(vertices);
}

}  // namespace

void DrawRecordedTrack(HWND, HDC dc, const RECT &mapViewRect, const MapPoint &fixOnMap, const MapPoint &fixOnWorld,
                       const TrackPixels &pixels) {
    EnterTrackLock();
    if (recordedTrackWorld.count > 0) {
        const bool live = LinkRunning() && LinkValidFix();
        if (mapModel.MapMode == MAP_MODE_WORLD) {
            POINT fix = {TruncToPixel(fixOnWorld.viewX), TruncToPixel(fixOnWorld.viewY)};
            DrawLayer(dc, mapViewRect, &recordedTrackWorld, true, live ? &fix : nullptr, kRecordedTrackColour, pixels);
        } else if (mapModel.MapMode == MAP_MODE_LOADED && calibration.Calibrated && recordedTrackMap.count > 0) {
            POINT fix = {TruncToPixel(fixOnMap.viewX), TruncToPixel(fixOnMap.viewY)};
            DrawLayer(dc, mapViewRect, &recordedTrackMap, false, live ? &fix : nullptr, kRecordedTrackColour, pixels);
        }
    }
    LeaveTrackLock();
}

void DrawViewedLog(HWND, HDC dc, const RECT &mapViewRect, const TrackPixels &pixels) {
    EnterTrackLock();
    if (viewedLogLoaded && viewedLogWorld.count > 0) {
        if (mapModel.MapMode == MAP_MODE_WORLD)
            DrawLayer(dc, mapViewRect, &viewedLogWorld, true, nullptr, kViewedLogColour, pixels);
        else if (mapModel.MapMode == MAP_MODE_LOADED && calibration.Calibrated && viewedLogMap.count > 0)
            DrawLayer(dc, mapViewRect, &viewedLogMap, false, nullptr, kViewedLogColour, pixels);
    }
    LeaveTrackLock();
}
