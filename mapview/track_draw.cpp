#include "mapview/track_draw.h"

#include <cstdlib>
#include <cstring>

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
    double sx = (x - ViewCentre.x) / WorldExtent.cx * WorldExtentShown.cx + WorldOrigin.viewX;
    double sy = (y - ViewCentre.y) / WorldExtent.cy * WorldExtentShown.cy + WorldOrigin.viewY;
    return POINT{TruncToPixel(sx), TruncToPixel(sy)};
}

POINT MapTrackToScreen(int32_t x, int32_t y) {
    PointD v = MapImageToView(PointD{static_cast<double>(x), static_cast<double>(y)});
    return POINT{TruncToPixel(v.x), TruncToPixel(v.y)};
}

namespace {

// What a layer's last paint worked out from its list, kept from paint to paint: every stored
// point on the screen, and the same without the repeats of a point on the pixel before it (all
// the squares and a thin line need). Made again when the list, the transform or the map area
// changes; after appends only the new nodes are mapped. Used under trackLock, like the lists.
struct KeptPoints {
    const PointList<TrackPoint> *list;
    uint64_t version;     // the list's stamps when the points were mapped
    uint64_t rewritten;
    const PointNode<TrackPoint> *last;  // the last node mapped
    int world;
    double transform[8];  // every value the mapping reads
    RECT area;
    POINT *all;           // room for one more each: the line's last vertex, the fix
    POINT *distinct;
    int allCount, distinctCount, room;
};

KeptPoints keptRecorded, keptViewed;

void Forget(KeptPoints *kept) {
    std::free(kept->all);
    std::free(kept->distinct);
    *kept = KeptPoints{};
}

void TransformOf(bool world, double out[8]) {
    if (world) {
        const double values[8] = {ViewCentre.x,        ViewCentre.y,       WorldExtent.cx,     WorldExtent.cy,
                                  WorldExtentShown.cx, WorldExtentShown.cy, WorldOrigin.viewX, WorldOrigin.viewY};
        std::memcpy(out, values, sizeof values);
    } else {
        const double values[8] = {static_cast<double>(MapImageSize.cx), static_cast<double>(MapImageSize.cy),
                                  MapShownSize.cx,       MapShownSize.cy,
                                  MapCentreImagePoint.x, MapCentreImagePoint.y,
                                  ViewCentre.x,          ViewCentre.y};
        std::memcpy(out, values, sizeof values);
    }
}

// Room for `points` stored points and the extra vertex in both arrays; 0 when memory ran out.
int MakeRoom(KeptPoints *kept, int points) {
    if (points < kept->room) return 1;
    int room = kept->room > 0 ? kept->room : 64;
    while (room <= points) room = room > (1 << 29) ? points + 1 : room * 2;
    void *all = std::realloc(kept->all, sizeof(POINT) * static_cast<size_t>(room));
    if (!all) return 0;
    kept->all = static_cast<POINT *>(all);
    void *distinct = std::realloc(kept->distinct, sizeof(POINT) * static_cast<size_t>(room));
    if (!distinct) return 0;
    kept->distinct = static_cast<POINT *>(distinct);
    kept->room = room;
    return 1;
}

// Maps the nodes from `node` on after the points already kept.
void MapFrom(KeptPoints *kept, const PointNode<TrackPoint> *node, bool world) {
    const double *t = kept->transform;
    POINT *all = kept->all, *distinct = kept->distinct;
    int n = kept->allCount, d = kept->distinctCount;
    for (; node; node = node->next) {
        POINT v;
        if (world) {
            v = WorldTrackToScreen(node->payload.x, node->payload.y);
        } else {
            // MapImageToView's arithmetic, operation for operation.
            const double x = ((static_cast<double>(node->payload.x) - t[4]) / t[0]) * t[2] + t[6];
            const double y = ((static_cast<double>(node->payload.y) - t[5]) / t[1]) * t[3] + t[7];
            v = POINT{TruncToPixel(x), TruncToPixel(y)};
        }
        all[n++] = v;
        if (d == 0 || v.x != distinct[d - 1].x || v.y != distinct[d - 1].y) distinct[d++] = v;
        kept->last = node;
    }
    kept->allCount = n;
    kept->distinctCount = d;
}

// The screen points of `list` as the paint now needs them; 0 when memory ran out.
int KeepPoints(KeptPoints *kept, const PointList<TrackPoint> *list, bool world, const RECT &area) {
    double transform[8];
    TransformOf(world, transform);
    const bool same = kept->list == list && kept->world == (world ? 1 : 0) &&
                      std::memcmp(kept->transform, transform, sizeof transform) == 0 &&
                      std::memcmp(&kept->area, &area, sizeof area) == 0 && kept->rewritten == list->rewritten;
    if (same && kept->version == list->version) return 1;
    if (!MakeRoom(kept, list->count)) {
        Forget(kept);
        return 0;
    }
    const PointNode<TrackPoint> *from = list->head;
    if (same && kept->last && kept->allCount < list->count) {
        from = kept->last->next;  // appends only: the points before are as they were mapped
    } else {
        kept->allCount = kept->distinctCount = 0;
        kept->last = nullptr;
    }
    kept->list = list;
    kept->version = list->version;
    kept->rewritten = list->rewritten;
    kept->world = world ? 1 : 0;
    std::memcpy(kept->transform, transform, sizeof transform);
    kept->area = area;
    MapFrom(kept, from, world);
    return 1;
}

// Whether the DC's pen is narrower than 3 pixels: such a pen draws nothing for a vertex equal to
// the one before it (joins come with wider pens), so the line may skip the repeats.
bool NarrowPen(HDC dc) {
    LOGPEN pen{};
    HGDIOBJ current = GetCurrentObject(dc, OBJ_PEN);
    return current && GetObjectW(current, sizeof pen, &pen) == static_cast<int>(sizeof pen) && pen.lopnWidth.x < 3;
}

// One layer: the kept points of `list`, an optional last vertex, the line, then the squares.
void DrawLayer(HDC dc, const RECT &area, KeptPoints *kept, PointList<TrackPoint> *list, bool world,
               const POINT *extra, uint32_t colour, const TrackPixels &pixels) {
    if (list->count <= 0) return;
    if (!KeepPoints(kept, list, world, area)) return;
    const bool narrow = NarrowPen(dc);
    POINT *vertices = narrow ? kept->distinct : kept->all;
    int n = narrow ? kept->distinctCount : kept->allCount;
    if (extra) vertices[n++] = *extra;

    if (n >= 2) {
        // The line keeps to the map like the squares: off the coordinate bar above it.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top + LayoutUnit, area.right, area.bottom);
        Polyline(dc, vertices, n);
        if (saved) RestoreDC(dc, saved);
    }
    // Every square has the same colour and comes after the line, so a point on the same pixel
    // as the one before it would only write the same square again: the repeats are left out.
    // The bounds are the same for every square: worked out once.
    const SquareBounds bounds = BoundsOf(pixels, area, LayoutUnit);
    for (int i = 0; i < kept->distinctCount; i++)
        MarkSquareWithin(pixels, bounds, kept->distinct[i].x, kept->distinct[i].y, colour);
}

}  // namespace

void DrawRecordedTrack(HWND, HDC dc, const RECT &mapViewRect, const MapPoint &fixOnMap, const MapPoint &fixOnWorld,
                       const TrackPixels &pixels) {
    EnterTrackLock();
    if (recordedTrackWorld.count > 0) {
        const bool live = LinkRunning() && LinkValidFix();
        if (MapMode == MAP_MODE_WORLD) {
            POINT fix = {TruncToPixel(fixOnWorld.viewX), TruncToPixel(fixOnWorld.viewY)};
            DrawLayer(dc, mapViewRect, &keptRecorded, &recordedTrackWorld, true, live ? &fix : nullptr,
                      kRecordedTrackColour, pixels);
        } else if (MapMode == MAP_MODE_LOADED && Calibrated && recordedTrackMap.count > 0) {
            POINT fix = {TruncToPixel(fixOnMap.viewX), TruncToPixel(fixOnMap.viewY)};
            DrawLayer(dc, mapViewRect, &keptRecorded, &recordedTrackMap, false, live ? &fix : nullptr,
                      kRecordedTrackColour, pixels);
        }
    }
    LeaveTrackLock();
}

void DrawViewedLog(HWND, HDC dc, const RECT &mapViewRect, const TrackPixels &pixels) {
    EnterTrackLock();
    if (viewedLogLoaded && viewedLogWorld.count > 0) {
        if (MapMode == MAP_MODE_WORLD)
            DrawLayer(dc, mapViewRect, &keptViewed, &viewedLogWorld, true, nullptr, kViewedLogColour, pixels);
        else if (MapMode == MAP_MODE_LOADED && Calibrated && viewedLogMap.count > 0)
            DrawLayer(dc, mapViewRect, &keptViewed, &viewedLogMap, false, nullptr, kViewedLogColour, pixels);
    }
    LeaveTrackLock();
}

void ForgetTrackScreenPoints() {
    EnterTrackLock();
    Forget(&keptRecorded);
    Forget(&keptViewed);
    LeaveTrackLock();
}
