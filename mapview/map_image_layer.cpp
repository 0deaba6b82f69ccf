#include "mapview/map_image_layer.h"

#include <cmath>
#include <cstdlib>

#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "mapview/scaled_map.h"
#include "platform/gdi.h"
#include "platform/image.h"
#include "resources/program_resources.h"
#include "views/status_icons.h"

namespace {

// In view pixels. Only a map below this in both width and height becomes an icon; one 100 wide and
// 10 high is still drawn as an image.
constexpr double kSmallestPlacedMap = 24.0;

// The bitmap is loaded and deleted on each call, and a failed load draws nothing. Pixels of
// kIconKeyColour are left out, so what lies beneath shows around the icon.
void DrawMapIcon(HDC dc, POINT at, int layoutUnit) {
    const int low = layoutUnit == 15;
    const SIZE size = low ? SIZE{22, 19} : SIZE{32, 32};
    HBITMAP icon = LoadBitmapW(nullptr, MAKEINTRESOURCEW(low ? MAP_ICON_LOW : MAP_ICON_HIGH));
    if (!icon) return;
    TransparentImage(dc, at.x, at.y, size.cx, size.cy, icon, 0, 0, size.cx, size.cy, kIconKeyColour);
    DeleteObject(icon);
}

// Deep in the zoom ladder the image's edges lie far beyond int. Within a modest range the
// stretch goes as computed; beyond it the part that reaches the frame is cut out first (the
// source rectangle widened to whole pixels), so no edge overflows.
constexpr double kDirect = 1 << 28;

// With position and size both under 2^28, their sum stays under 2^29, so the right and bottom
// edges fit int as well.
int StretchedDirectly(double x, double y, double w, double h) {
    return std::fabs(x) < kDirect && std::fabs(y) < kDirect && w < kDirect && h < kDirect;
}

// The loaded map's image between its corners, as whole view pixels: w and h truncated first.
int LoadedMapBox(double *x, double *y, double *w, double *h) {
    *x = mapModel.MapCornerTopLeft.viewX;
    *y = mapModel.MapCornerTopLeft.viewY;
    *w = std::trunc(std::fabs(mapModel.MapCornerBottomRight.viewX - mapModel.MapCornerTopLeft.viewX));
    *h = std::trunc(std::fabs(mapModel.MapCornerBottomRight.viewY - mapModel.MapCornerTopLeft.viewY));
    return *w > 0 && *h > 0;
}

// A run of source pixels and the view columns (or rows) it is stretched onto.
struct CutSpan {
    int src, count;
    int from, to;
};

// One axis of the cut: the image's place `at`, its shown size `size` and its source pixels
// first..first + count, cut to the frame's lo..hi. The cut keeps whole source pixels, so its ends
// may lie far outside the frame; they are held to a margin around it. A held end changes the
// scale of its span, so a source pixel whose outer edge lies beyond the margin goes in a span of
// its own, which shows that pixel alone however far it is held. Returns the number of spans.
int CutAxis(double at, double size, int first, int count, int lo, int hi, CutSpan spans[3]) {
    const double f = count / size;
    const double low = at < lo ? lo : at;
    const double high = at + size > hi ? hi : at + size;
    if (!(high > low)) return 0;
    int c0 = static_cast<int>(std::floor((low - at) * f)), c1 = static_cast<int>(std::ceil((high - at) * f));
    if (c0 < 0) c0 = 0;
    if (c1 > count) c1 = count;
    if (c1 <= c0) return 0;
    const double margin = 4096.0;
    auto edge = [&](int c) { return at + c / f; };
    auto hold = [](double v, double from, double to) { return static_cast<int>(v < from ? from : (v > to ? to : v)); };
    const int outerFrom = hold(edge(c0), lo - margin, hi), outerTo = hold(edge(c1), lo, hi + margin);
    const int cutFirst = edge(c0) < lo - margin, cutLast = edge(c1) > hi + margin;
    if (!cutFirst && !cutLast) {
        spans[0] = CutSpan{first + c0, c1 - c0, outerFrom, outerTo};
        return 1;
    }
    if (c1 - c0 == 1) {
        spans[0] = CutSpan{first + c0, 1, outerFrom, outerTo};
        return 1;
    }
    // Where a view pixel's centre passes a source edge, as the stretch itself decides.
    auto inner = [&](int c) { return hold(std::floor(edge(c) + 0.5), lo - margin, hi + margin); };
    int n = 0;
    const int m0 = cutFirst ? c0 + 1 : c0, m1 = cutLast ? c1 - 1 : c1;
    if (cutFirst) spans[n++] = CutSpan{first + c0, 1, outerFrom, inner(m0)};
    if (m1 > m0) spans[n++] = CutSpan{first + m0, m1 - m0, cutFirst ? inner(m0) : outerFrom, cutLast ? inner(m1) : outerTo};
    if (cutLast) spans[n++] = CutSpan{first + m1, 1, inner(m1), outerTo};
    return n;
}

void StretchClipped(HDC dc, double x, double y, double w, double h, HDC image, int sx, int sw, int sh, RECT frame) {
    if (StretchedDirectly(x, y, w, h)) {
        StretchBlt(dc, TruncToPixel(x), TruncToPixel(y), TruncToPixel(w), TruncToPixel(h), image, sx, 0, sw, sh, SRCCOPY);
        return;
    }
    CutSpan columns[3], rows[3];
    const int nc = CutAxis(x, w, sx, sw, frame.left, frame.right, columns);
    const int nr = CutAxis(y, h, 0, sh, frame.top, frame.bottom, rows);
    for (int j = 0; j < nr; j++)
        for (int i = 0; i < nc; i++) {
            const CutSpan &c = columns[i], &r = rows[j];
            StretchBlt(dc, c.from, r.from, c.to - c.from, r.to - r.from, image, c.src, r.src, c.count, r.count, SRCCOPY);
        }
}

}  // namespace

PlacedMapLayout LayOutPlacedMap(PointD tl, PointD br, PointD centre, PointD eastSeam, double originX, int W, int H,
                                SIZE iconSize) {
    PlacedMapLayout out = {};
    const double w = br.x - tl.x;
    const double h = br.y - tl.y;
    if (w < kSmallestPlacedMap && h < kSmallestPlacedMap) {
        out.kind = PLACED_ICON;
        out.icon = POINT{TruncToPixel(centre.x) - iconSize.cx / 2, TruncToPixel(centre.y) - iconSize.cy / 2};
        return out;
    }
    out.kind = PLACED_IMAGE;
    out.destY = TruncToPixel(tl.y);
    out.destHeight = TruncToPixel(h);
    out.top = tl.y;
    out.height = h;
    if (w > 0) {
        out.pieceCount = 1;
        out.piece[0] = ImagePiece{0, W, TruncToPixel(tl.x), TruncToPixel(w), tl.x, w};
        return out;
    }
    const double xEast = eastSeam.x;
    const double xWest = 2 * originX - xEast;
    int seam = TruncToPixel(ScaleIntoBox(eastSeam, tl, br, W, H).x);
    if (seam < 0) seam = 0;
    if (seam > W) seam = W;
    out.pieceCount = 2;
    out.piece[0] = ImagePiece{0, seam, TruncToPixel(tl.x), TruncToPixel(xEast - tl.x), tl.x, xEast - tl.x};
    out.piece[1] = ImagePiece{seam, W - seam, TruncToPixel(xWest), TruncToPixel(br.x - xWest), xWest, br.x - xWest};
    return out;
}

void DrawMapImageLayer(HDC dc, HDC image, RECT frame, int u) {
    const int W = mapModel.MapImageSize.cx, H = mapModel.MapImageSize.cy;
    if (mapModel.MapMode == MAP_MODE_LOADED) {
        double x = 0, y = 0, w = 0, h = 0;
        if (!LoadedMapBox(&x, &y, &w, &h)) return;
        // The same pixels from the copy kept at this size, where there is one.
        if (StretchedDirectly(x, y, w, h) &&
            DrawScaledMap(dc, TruncToPixel(x), TruncToPixel(y), TruncToPixel(w), TruncToPixel(h), image, W, H, frame))
            return;
        StretchClipped(dc, x, y, w, h, image, 0, W, H, frame);
        return;
    }
    if (!settings.showMap || !calibration.Calibrated) return;
    const SIZE iconSize = u == 15 ? SIZE{22, 19} : SIZE{32, 32};
    const PointD east = ProjectToWorld(mapModel.WorldOrigin, kMaxProjectedLatitude, 180.0, mapModel.WorldScale);
    const PlacedMapLayout layout = LayOutPlacedMap(ViewOf(mapModel.MapOnWorldTopLeft), ViewOf(mapModel.MapOnWorldBottomRight),
                                                   ViewOf(mapModel.MapOnWorldCentre), east, mapModel.WorldOrigin.viewX, W, H, iconSize);
    if (layout.kind == PLACED_ICON) {
        DrawMapIcon(dc, layout.icon, u);
        return;
    }
    for (int i = 0; i < layout.pieceCount; i++) {
        const ImagePiece &p = layout.piece[i];
        if (p.srcWidth <= 0 || p.destWidth <= 0 || layout.destHeight <= 0) continue;
        StretchClipped(dc, p.left, layout.top, p.width, layout.height, image, p.srcX, p.srcWidth, H, frame);
    }
}

RECT MapImageCover(RECT frame) {
    const RECT none = {0, 0, 0, 0};
    double x = 0, y = 0, w = 0, h = 0;
    if (mapModel.MapMode != MAP_MODE_LOADED || !LoadedMapBox(&x, &y, &w, &h) || !StretchedDirectly(x, y, w, h)) return none;
    // The direct stretch takes every destination pixel from inside the whole image.
    const int left = TruncToPixel(x), top = TruncToPixel(y);
    RECT cover = {left, top, left + TruncToPixel(w), top + TruncToPixel(h)};
    if (cover.left < frame.left) cover.left = frame.left;
    if (cover.top < frame.top) cover.top = frame.top;
    if (cover.right > frame.right) cover.right = frame.right;
    if (cover.bottom > frame.bottom) cover.bottom = frame.bottom;
    if (cover.left >= cover.right || cover.top >= cover.bottom) return none;
    return cover;
}
