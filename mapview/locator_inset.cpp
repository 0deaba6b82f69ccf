/*
 * Draws the small locator pictures at the left of the map view and outlines on them the part now
 * in view. DrawLocatorInset reads the shared map model and picks a path: in loaded mode one frame
 * for the map image, otherwise the world picture with a red cross and, for a calibrated map being
 * shown, a second frame near the top. The geometry functions work on their arguments alone; the
 * rectangles they return are relative to the inset box and are shifted into place when drawn.
 */
#include "mapview/locator_inset.h"

#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "platform/gdi.h"
#include "views/view_bitmaps.h"

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

int ScaleToBox(double image, int box, int imageSize) {
    return imageSize > 0 ? TruncToPixel(image * box / imageSize) : 0;
}

// Rectangle leaves out its right and bottom edges, so this frame covers pixels 1 to iw - 2, just
// inside the black one on 0 and iw - 1.
RECT InsetByOne(int iw, int ih) { return RECT{1, 1, iw - 1, ih - 1}; }

// A pixel column of the box, held well inside int (the fraction of an empty piece is 0).
int BoxColumn(double v) { return TruncToPixel(v); }

RECT PieceRect(InsetSpan x, InsetSpan y) { return RECT{x.lo + 1, y.lo + 1, x.hi - 1, y.hi - 1}; }

void HollowRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, left, top, right, bottom);
    // The old objects go back first, because a pen still selected into a DC must not be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace

RECT LoadedInsetVisibleBox(int iw, int ih, int zoomLevel, PointD a, PointD b, int W, int H) {
    if (zoomLevel == 0) return InsetByOne(iw, ih);
    int x1 = ScaleToBox(Clamp(a.x, 0, W), iw, W);
    int y1 = ScaleToBox(Clamp(a.y, 0, H), ih, H);
    int x2 = ScaleToBox(Clamp(b.x, 0, W), iw, W);
    int y2 = ScaleToBox(Clamp(b.y, 0, H), ih, H);
    // At least 4 pixels, so a deep zoom still shows a frame, but never more than fits inside the
    // border.
    int w = x2 - x1 < 4 ? 4 : x2 - x1;
    if (w > iw - 2) w = iw - 2;
    int h = y2 - y1 < 4 ? 4 : y2 - y1;
    if (h > ih - 2) h = ih - 2;
    // The left edge stays put in the left half, the right edge otherwise; the shifts below then
    // bring the box inside the border. With iw 60 and W 600, a view from 590 to 700 gives 59 and
    // 60, widened to 56 and 60, then shifted to 55 and 59.
    if (x1 < iw / 2) x2 = x1 + w;
    else x1 = x2 - w;
    if (y1 < ih / 2) y2 = y1 + h;
    else y1 = y2 - h;
    if (x1 < 1) {
        x1 = 1;
        x2 = w + 1;
    }
    if (y1 < 1) {
        y1 = 1;
        y2 = h + 1;
    }
    if (x2 >= iw) {
        x2 = iw - 1;
        x1 = iw - w - 1;
    }
    if (y2 >= ih) {
        y2 = ih - 1;
        y1 = ih - h - 1;
    }
    return RECT{x1, y1, x2, y2};
}

// Longitude runs evenly over the full width and 160 degrees of latitude over the height, so 80
// north is the top edge. In a 72 by 40 box at the origin, latitude 40 and longitude 90 land on
// (54, 10).
POINT WorldInsetCross(POINT box, int iw, int h, double latitude, double longitude) {
    int x = box.x + TruncToPixel(iw * (0.5 + longitude / 360));
    int y = box.y + TruncToPixel(h * 0.5 - h * latitude / 160);
    if (x > box.x + iw - 1) x = box.x + iw - 1;
    if (y > box.y + h - 1) y = box.y + h - 1;
    // The lower limits come last, so a box of height 0 yields its own corner and not the pixel
    // before it.
    if (x < box.x) x = box.x;
    if (y < box.y) y = box.y;
    return POINT{x, y};
}

// Maps the visible range p1 to p2 of the image range i0 to i1 onto the box range b0 to b1. A view
// that misses the piece ends as an 8-pixel span astride the nearer edge, such as b1 - 4 to b1 + 4,
// so a frame still shows on which side it lies.
InsetSpan FitInsetPiece(double i0, double i1, double b0, double b1, double p1, double p2) {
    if (p1 <= i0 && i0 <= p2) p1 = i0;
    if (p1 <= i1 && i1 <= p2) p2 = i1;
    const double span = i1 - i0;
    const double left = span != 0 ? (i1 - p1) / span : 0.0;
    const double right = span != 0 ? (p2 - i0) / span : 0.0;
    int lo = BoxColumn(b1 - left * (b1 - b0));
    if (lo < b0 - 4) lo = BoxColumn(b0 - 4);
    if (lo > b1 - 4) lo = BoxColumn(b1 - 4);
    int hi = BoxColumn(b0 + right * (b1 - b0));
    if (hi < b0 + 4) hi = BoxColumn(b0 + 4);
    if (hi > b1 + 4) hi = BoxColumn(b1 + 4);
    if (hi - lo <= 8) {
        // Short spans are widened about their middle: 50 to 52 becomes 47 to 53. newLo needs the
        // old hi, so it is taken before hi changes.
        const int newLo = (lo + hi) / 2 - 4;
        hi = (hi + newLo) / 2 + 4;
        lo = newLo;
    }
    return InsetSpan{lo, hi};
}

PlacedMapInset LayOutPlacedMapInset(PointD p1, PointD p2, PointD tl, PointD br, PointD eastSeam, PointD westSeam,
                                    int viewLeft, int viewRight, int W, int H, int iw, int ih) {
    PlacedMapInset out = {};
    if (br.x > tl.x) {
        const PointD a = ScaleIntoBox(p1, tl, br, W, H);
        const PointD b = ScaleIntoBox(p2, tl, br, W, H);
        out.count = 1;
        out.piece[0] = PieceRect(FitInsetPiece(0, W, 0, iw, a.x, b.x), FitInsetPiece(0, H, 0, ih, a.y, b.y));
        return out;
    }
    // The right corner is not to the right of the left one, so the map is cut at the 180 degree
    // meridian. xs is the image column of the cut and s its place in the box: with W 600, iw 60
    // and xs 200, s is 20.
    const double xs = ScaleIntoBox(eastSeam, tl, br, W, H).x;
    const double s = W > 0 ? iw * xs / W : 0.0;
    if (eastSeam.x <= viewRight && westSeam.x >= viewLeft) {
        out.count = 1;
        out.piece[0] = InsetByOne(iw, ih);
        return out;
    }
    const PointD wa = ScaleIntoBox(p1, tl, eastSeam, xs, H);
    const PointD wb = ScaleIntoBox(p2, tl, eastSeam, xs, H);
    out.piece[0] = PieceRect(FitInsetPiece(0, xs, 0, s, wa.x, wb.x), FitInsetPiece(0, H, 0, ih, wa.y, wb.y));
    const PointD ea = ScaleIntoBox(p1, westSeam, br, W - xs, H);
    const PointD eb = ScaleIntoBox(p2, westSeam, br, W - xs, H);
    // This piece is scaled from its own left end, so xs is added to get back to columns of the
    // whole image.
    out.piece[1] = PieceRect(FitInsetPiece(xs, W, s, iw, xs + ea.x, xs + eb.x), FitInsetPiece(0, H, 0, ih, ea.y, eb.y));
    out.count = 2;
    return out;
}

void DrawLocatorInset(HDC dc, RECT r, int u) {
    const int iw = mapModel.OverviewSize.cx, ih = mapModel.OverviewSize.cy;
    const int boxLeft = r.left + u / 3;
    if (mapModel.MapMode == MAP_MODE_LOADED) {
        const int boxTop = r.bottom - u / 3 - ih;
        HollowRect(dc, boxLeft, boxTop, boxLeft + iw, r.bottom - u / 3, RGB(0, 0, 0));
        const PointD a = MapViewToImage(PointD{static_cast<double>(r.left), static_cast<double>(r.top + u)});
        const PointD b = MapViewToImage(PointD{static_cast<double>(r.right), static_cast<double>(r.bottom)});
        const RECT v = LoadedInsetVisibleBox(iw, ih, mapModel.MapZoomSteps, a, b, mapModel.MapImageSize.cx, mapModel.MapImageSize.cy);
        HollowRect(dc, boxLeft + v.left, boxTop + v.top, boxLeft + v.right, boxTop + v.bottom, kYellow);
        return;
    }

    // The world picture, its bottom-left corner U/3 inside the map's.
    const int pw = screenMetrics.OverviewLength;
    const int ph = viewBitmaps[VIEW_BITMAP_WORLD_THUMB].size.cx > 0 ? viewBitmaps[VIEW_BITMAP_WORLD_THUMB].size.cy * pw / viewBitmaps[VIEW_BITMAP_WORLD_THUMB].size.cx : 0;
    const POINT box = {boxLeft, r.bottom - u / 3 - ph};
    HDC picture = CreateCompatibleDC(dc);
    if (picture) {
        HGDIOBJ old = SelectObject(picture, viewBitmaps[VIEW_BITMAP_WORLD_THUMB].handle);
        if (old) {
            StretchBlt(dc, box.x, box.y, pw, ph, picture, 0, 0, viewBitmaps[VIEW_BITMAP_WORLD_THUMB].size.cx, viewBitmaps[VIEW_BITMAP_WORLD_THUMB].size.cy, SRCCOPY);
            SelectObject(picture, old);
        }
        DeleteDC(picture);
    }
    const POINT c = WorldInsetCross(box, pw, ph, mapModel.WorldCentre.latitude, mapModel.WorldCentre.longitude);
    const int arm = u / 5;
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ oldPen = SelectObject(dc, red);
    // LineTo leaves out its end pixel, hence the + 1 at the start: an arm of 3 covers 2 pixels on
    // either side of the centre.
    MoveToEx(dc, c.x - arm + 1, c.y, nullptr);
    LineTo(dc, c.x + arm, c.y);
    MoveToEx(dc, c.x, c.y - arm + 1, nullptr);
    LineTo(dc, c.x, c.y + arm);
    SelectObject(dc, oldPen);
    DeleteObject(red);

    if (!MapImageLoaded() || !settings.showMap || !calibration.Calibrated) return;
    const int top = r.top + u + u / 3;
    HollowRect(dc, boxLeft, top, boxLeft + iw, top + ih, RGB(0, 0, 0));
    const PointD p1 = {static_cast<double>(r.left), static_cast<double>(r.top + u)};
    const PointD p2 = {static_cast<double>(r.right), static_cast<double>(r.bottom)};
    // The seam points double as corners: the east one, at the map's bottom latitude, closes the
    // first piece, and the west one, at its top latitude, opens the second.
    const PointD east = ProjectToWorld(mapModel.WorldOrigin, mapModel.MapOnWorldBottomRight.latitude, 180.0, mapModel.WorldScale);
    const PointD west = ProjectToWorld(mapModel.WorldOrigin, mapModel.MapOnWorldTopLeft.latitude, -180.0, mapModel.WorldScale);
    const PlacedMapInset inset = LayOutPlacedMapInset(p1, p2, ViewOf(mapModel.MapOnWorldTopLeft), ViewOf(mapModel.MapOnWorldBottomRight),
                                                      east, west, r.left, r.right, mapModel.MapImageSize.cx,
                                                      mapModel.MapImageSize.cy, iw, ih);
    for (int i = 0; i < inset.count; i++) {
        const RECT &p = inset.piece[i];
        HollowRect(dc, boxLeft + p.left, top + p.top, boxLeft + p.right, top + p.bottom, kYellow);
    }
}
