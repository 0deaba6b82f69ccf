// Lines and shapes: MoveToEx/LineTo, Polyline, Polygon, Rectangle, Ellipse, RoundRect, FillRect,
// FrameRect, InvertRect, DrawFocusRect.
//
// Pixel rules:
// - A line covers the Bresenham points from its start up to, not including, its end. A pen of
//   width w > 1 widens every point into a run across the line, centred on it (offsets -w/2 to
//   w - 1 - w/2), so a vertical line at x with w = 4 covers x - 2 .. x + 1.
// - A shape's box is [left, right) x [top, bottom): its right and bottom edges are left out. The
//   outline is the band between the box and the box inset by the pen width (a wide pen centred on
//   the one-pixel outline); the brush fills the inset box. An ellipse covers the pixels whose
//   centres lie inside the ellipse inscribed in its box.
// - A polygon fills the pixels whose centres lie inside it (alternate or winding rule), then the
//   pen outlines it through every vertex.
#include "platform/internal/gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One drawing call's view of its DC: target, device clip and logical-to-device offset.
struct Painter {
    Surface *s = nullptr;
    RECT clip{0, 0, 0, 0};
    POINT off{0, 0};

    bool Begin(PlatformDc *dc) {
        s = GdiTarget(dc);
        if (!s) return false;
        clip = GdiDeviceClip(dc);
        off = GdiOffset(dc);
        return true;
    }
    bool Empty() const { return RectEmpty(clip); }

    void Span(int y, int x0, int x1, uint32_t rgb) {
        if (y < clip.top || y >= clip.bottom) return;
        x0 = std::max(x0, static_cast<int>(clip.left));
        x1 = std::min(x1, static_cast<int>(clip.right));
        if (x0 < x1) SurfaceFillSpan(*s, y, x0, x1, rgb);
    }
    void InvertSpan(int y, int x0, int x1) {
        if (y < clip.top || y >= clip.bottom) return;
        x0 = std::max(x0, static_cast<int>(clip.left));
        x1 = std::min(x1, static_cast<int>(clip.right));
        if (x0 < x1) SurfaceInvertSpan(*s, y, x0, x1);
    }
    void Plot(int x, int y, uint32_t rgb) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            SurfaceSet(*s, x, y, rgb);
    }
};

bool PenVisible(const GdiPen *pen) { return pen && pen->style != PS_NULL; }
bool BrushVisible(const GdiBrush *brush) { return brush && brush->style != BS_NULL; }

// PS_DASH: 6 pixels on, 3 off, counted along the major axis.
constexpr int kDashOn = 6, kDashPeriod = 9;

// Line from (x0, y0) to (x1, y1) in device pixels, leaving out the end point. `dashPhase`
// carries the dash pattern from one segment of a polyline to the next.
void DrawLine(Painter &p, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const GdiPen &pen,
              int *dashPhase) {
    int64_t dx = x1 - x0, dy = y1 - y0;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    bool xMajor = adx >= ady;
    int64_t n = xMajor ? adx : ady;  // points drawn: 0 .. n - 1
    if (n == 0) return;
    int64_t minor = xMajor ? ady : adx;
    int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    int64_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
    int64_t lo = xMajor ? p.clip.left : p.clip.top, hi = xMajor ? p.clip.right : p.clip.bottom;
    int64_t clo = xMajor ? p.clip.top : p.clip.left, chi = xMajor ? p.clip.bottom : p.clip.right;

    int run = 1;
    if (pen.width > 1) {
        double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        run = static_cast<int>(std::floor(pen.width * len / static_cast<double>(n) + 0.5));
        if (run < 1) run = 1;
    }
    int64_t runStart = -(run / 2);

    // Points whose major coordinate lies inside the clip.
    int64_t i0, i1;
    if (majorStep > 0) {
        i0 = lo - major0;
        i1 = hi - major0;
    } else {
        i0 = major0 - hi + 1;
        i1 = major0 - lo + 1;
    }
    i0 = std::max<int64_t>(i0, 0);
    i1 = std::min<int64_t>(i1, n);
    uint32_t rgb = ColorRefToRgb(pen.colour);
    bool dashed = pen.style == PS_DASH;
    // The minor offset of point i is (2 i minor + n) / 2n, rounded down: one division for the
    // first point (128-bit only when coordinates span most of the 32-bit range; none from the
    // start), then a running remainder.
    const int64_t twoN = 2 * n, twoMinor = 2 * minor;
    int64_t quotient = 0, remainder = n;
    if (i0 > 0) {
        if (i0 < (int64_t{1} << 30) && minor < (int64_t{1} << 31)) {
            const int64_t first = 2 * i0 * minor + n;
            quotient = first / twoN;
            remainder = first % twoN;
        } else {
            const __int128 first = static_cast<__int128>(2 * i0) * minor + n;
            quotient = static_cast<int64_t>(first / twoN);
            remainder = static_cast<int64_t>(first % twoN);
        }
    }
    // On 32-bit colour the pixels are written in place, without a call per point.
    const bool direct = p.s->bpp == 32;
    const uint32_t pixel = rgb & 0x00FFFFFFu;
    if (direct && run == 1) {
        // A thin line: the points of the major clip range stepped along as a byte offset into
        // the pixels (a number, so it may stray outside while the minor coordinate does), each
        // written while its minor coordinate lies inside the clip and the dash is on.
        const int64_t stride = p.s->strideBytes;
        const int64_t rowStep = p.s->bottomUp ? -stride : stride;
        const int64_t alongX = 4 * sx, alongY = rowStep * sy;
        const int64_t majorBytes = xMajor ? alongX : alongY, minorBytes = xMajor ? alongY : alongX;
        const int64_t ma = major0 + majorStep * i0;
        int64_t mi = minor0 + minorStep * quotient;
        const int64_t x = xMajor ? ma : mi, y = xMajor ? mi : ma;
        int64_t at = (p.s->bottomUp ? p.s->height - 1 - y : y) * stride + 4 * x;
        int dash = dashed ? static_cast<int>((*dashPhase + i0) % kDashPeriod) : 0;
        for (int64_t i = i0; i < i1; ++i) {
            if (mi >= clo && mi < chi && dash < kDashOn) *reinterpret_cast<uint32_t *>(p.s->bits + at) = pixel;
            at += majorBytes;
            remainder += twoMinor;
            if (remainder >= twoN) {
                mi += minorStep;
                at += minorBytes;
                remainder -= twoN;
            }
            if (dashed && ++dash == kDashPeriod) dash = 0;
        }
        if (dashed) *dashPhase = static_cast<int>((*dashPhase + n) % kDashPeriod);
        return;
    }
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t offset = quotient;
        remainder += twoMinor;
        if (remainder >= twoN) {
            ++quotient;
            remainder -= twoN;
        }
        if (dashed && ((*dashPhase + i) % kDashPeriod) >= kDashOn) continue;
        int64_t ma = major0 + majorStep * i;
        int64_t mi = minor0 + minorStep * offset;
        int64_t a = mi + runStart, b = mi + runStart + run;  // minor-axis run [a, b)
        if (b <= clo || a >= chi) continue;
        a = std::max(a, clo);
        b = std::min(b, chi);
        if (xMajor) {
            // A column run, already inside the clip on both axes.
            if (direct) {
                for (int64_t y = a; y < b; ++y) *SurfacePixel32(*p.s, static_cast<int>(ma), static_cast<int>(y)) = pixel;
            } else {
                for (int64_t y = a; y < b; ++y) SurfaceSet(*p.s, static_cast<int>(ma), static_cast<int>(y), rgb);
            }
        } else if (direct) {
            // A row run, inside the clip on both axes as well (the major range is clipped).
            uint32_t *row = SurfacePixel32(*p.s, static_cast<int>(a), static_cast<int>(ma));
            for (int64_t x = a; x < b; ++x) *row++ = pixel;
        } else {
            p.Span(static_cast<int>(ma), static_cast<int>(a), static_cast<int>(b), rgb);
        }
    }
    if (dashed) *dashPhase = static_cast<int>((*dashPhase + n) % kDashPeriod);
}

// A thin solid segment whose ends both lie inside the clip, so every point does: DrawLine's
// points (the same minor offsets) without its clipping, for the thousands of short segments of
// a track. 32-bit surfaces only.
inline void ThinSegmentInside(const Surface &s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady;
    if (n == 0) return;
    const int64_t twoN = 2 * n, twoMinor = 2 * (xMajor ? ady : adx);
    const ptrdiff_t rowStep = (s.bottomUp ? -1 : 1) * static_cast<ptrdiff_t>(s.strideBytes);
    const ptrdiff_t alongX = dx < 0 ? -4 : 4, alongY = dy < 0 ? -rowStep : rowStep;
    const ptrdiff_t majorBytes = xMajor ? alongX : alongY, minorBytes = xMajor ? alongY : alongX;
    uint8_t *at = reinterpret_cast<uint8_t *>(SurfacePixel32(s, static_cast<int>(x0), static_cast<int>(y0)));
    int64_t remainder = n;
    for (int64_t i = 0;;) {
        *reinterpret_cast<uint32_t *>(at) = pixel;
        if (++i == n) break;
        at += majorBytes;
        remainder += twoMinor;
        if (remainder >= twoN) {
            at += minorBytes;
            remainder -= twoN;
        }
    }
}

// --- Boxes with rounded corners (rectangles, ellipses, round rectangles) ----------------------

struct RoundBox {
    int64_t left, top, right, bottom;  // [left, right) x [top, bottom)
    double cornerW, cornerH;           // corner ellipse diameters (0: square corners)
};

RoundBox MakeBox(int64_t l, int64_t t, int64_t r, int64_t b, double cw, double ch) {
    RoundBox box{l, t, r, b, cw, ch};
    double w = static_cast<double>(r - l), h = static_cast<double>(b - t);
    if (box.cornerW > w) box.cornerW = w;
    if (box.cornerH > h) box.cornerH = h;
    if (box.cornerW < 0) box.cornerW = 0;
    if (box.cornerH < 0) box.cornerH = 0;
    return box;
}

// Pixels [*xa, *xb) of row y inside the box; false when the row misses it.
bool BoxRow(const RoundBox &box, int64_t y, int64_t *xa, int64_t *xb) {
    if (box.right <= box.left || y < box.top || y >= box.bottom) return false;
    double rx = box.cornerW / 2, ry = box.cornerH / 2;
    *xa = box.left;
    *xb = box.right;
    if (rx <= 0 || ry <= 0) return true;
    double yc = static_cast<double>(y) + 0.5;
    double top = static_cast<double>(box.top) + ry, bottom = static_cast<double>(box.bottom) - ry;
    double dy = yc < top ? top - yc : (yc > bottom ? yc - bottom : 0.0);
    if (dy == 0.0) return true;
    double q = 1.0 - (dy / ry) * (dy / ry);
    if (q < 0) return false;
    double hx = rx * std::sqrt(q);
    double left = static_cast<double>(box.left) + rx - hx;
    double right = static_cast<double>(box.right) - rx + hx;
    *xa = std::max(box.left, static_cast<int64_t>(std::ceil(left - 0.5)));
    *xb = std::min(box.right, static_cast<int64_t>(std::floor(right - 0.5)) + 1);
    return *xa < *xb;
}

// BoxRow for a circle: the ellipse of a square box with full corners, in whole numbers. In
// coordinates doubled about the centre, X = 2 (x - left) + 1 - D and Y likewise, pixel (x, y) is
// inside when X^2 + Y^2 <= D^2; X and Y have the parity of D - 1, so the sum never equals D^2 and
// no rounding can tip a pixel either way: the pixels are BoxRow's, without its floating point.
constexpr int64_t kMaxDisc = int64_t{1} << 20;  // D^2 stays exact in a double's mantissa

bool IsDisc(const RoundBox &box) {
    const int64_t d = box.right - box.left;
    return d > 0 && d <= kMaxDisc && box.bottom - box.top == d && box.cornerW == static_cast<double>(d) &&
           box.cornerH == static_cast<double>(d);
}

// The widest |X| in row `row` (0 .. D - 1) of a disc of diameter d.
int64_t DiscHalfWidth(int64_t d, int64_t row) {
    const int64_t yy = 2 * row + 1 - d;
    const int64_t n = d * d - yy * yy;  // >= 2 D - 1: every row of the box meets the disc
    int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (s * s > n) --s;
    while ((s + 1) * (s + 1) <= n) ++s;
    return s - ((s ^ (d - 1)) & 1);  // of the parity of D - 1
}

// The half widths of a disc's upper rows (the lower rows mirror them). They depend on the
// diameter alone, so the circles a view draws every frame are worked out once; an entry never
// goes stale, and a new diameter takes the slot filled longest ago.
struct DiscWidths {
    int64_t d = 0;
    std::vector<int32_t> half;  // rows 0 .. (d - 1) / 2
};
constexpr int64_t kMaxCachedDisc = 4096;
constexpr int kDiscSlots = 32;

const DiscWidths *CachedDisc(int64_t d) {
    if (d > kMaxCachedDisc) return nullptr;
    thread_local DiscWidths slots[kDiscSlots];
    thread_local int next = 0;
    for (const DiscWidths &slot : slots)
        if (slot.d == d) return &slot;
    DiscWidths &slot = slots[next];
    next = (next + 1) % kDiscSlots;
    slot.d = d;
    slot.half.resize(static_cast<size_t>((d + 1) / 2));
    for (int64_t row = 0; row < (d + 1) / 2; ++row) slot.half[row] = static_cast<int32_t>(DiscHalfWidth(d, row));
    return &slot;
}

// How DrawBoxShape works out one of its boxes' rows.
struct ShapeRows {
    const RoundBox *box = nullptr;
    bool disc = false;
    const DiscWidths *widths = nullptr;  // the disc's cached rows, when it is small enough

    ShapeRows(const RoundBox &b, bool isDisc) : box(&b), disc(isDisc) {
        if (disc) widths = CachedDisc(b.right - b.left);
    }
    bool Row(int64_t y, int64_t *xa, int64_t *xb) const {
        if (!disc) return BoxRow(*box, y, xa, xb);
        if (y < box->top || y >= box->bottom) return false;
        const int64_t d = box->right - box->left, row = y - box->top;
        const int64_t upper = std::min(row, d - 1 - row);
        const int64_t s = widths ? widths->half[static_cast<size_t>(upper)] : DiscHalfWidth(d, upper);
        *xa = box->left + (d - 1 - s) / 2;
        *xb = box->left + (d - 1 + s) / 2 + 1;
        return true;
    }
};

// Draws a shape whose box is (l, t, r, b) in device pixels: outline with the pen, inside with the
// brush. `roundW/H` are the corner diameters of the one-pixel outline (-1: an ellipse).
void DrawBoxShape(Painter &p, PlatformDc *dc, int64_t l, int64_t t, int64_t r, int64_t b,
                  double roundW, double roundH) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    GdiPen *pen = dc->state.pen;
    GdiBrush *brush = dc->state.brush;
    bool outline = PenVisible(pen);
    bool fill = BrushVisible(brush);
    int w = outline ? pen->width : 0;
    // The outline band: centred on the one-pixel outline, so it reaches w/2 outward.
    int64_t grow = w > 0 ? w / 2 : 0;
    int64_t ol = l - grow, ot = t - grow;
    int64_t orr = w > 0 ? r - 1 - grow + w : r, ob = w > 0 ? b - 1 - grow + w : b;
    double ocw = roundW < 0 ? static_cast<double>(orr - ol) : roundW + (w > 1 ? w - 1 : 0);
    double och = roundH < 0 ? static_cast<double>(ob - ot) : roundH + (w > 1 ? w - 1 : 0);
    RoundBox outer = MakeBox(ol, ot, orr, ob, ocw, och);
    RoundBox inner = MakeBox(ol + w, ot + w, orr - w, ob - w,
                             roundW < 0 ? static_cast<double>(orr - ol - 2 * w) : ocw - 2 * w,
                             roundH < 0 ? static_cast<double>(ob - ot - 2 * w) : och - 2 * w);
    uint32_t penRgb = outline ? ColorRefToRgb(pen->colour) : 0;
    uint32_t brushRgb = fill ? ColorRefToRgb(brush->colour) : 0;
    // Only an Ellipse call takes the whole-number rows, so a RoundRect of full corners still
    // draws the same shape through BoxRow.
    const ShapeRows outerRows(outer, roundW < 0 && IsDisc(outer));
    const ShapeRows innerRows(inner, roundW < 0 && IsDisc(inner));
    int64_t y0 = std::max<int64_t>(outer.top, p.clip.top);
    int64_t y1 = std::min<int64_t>(outer.bottom, p.clip.bottom);
    for (int64_t y = y0; y < y1; ++y) {
        int64_t oa, ob2;
        if (!outerRows.Row(y, &oa, &ob2)) continue;
        int64_t ia = oa, ib = ob2;
        bool in = w == 0 || innerRows.Row(y, &ia, &ib);
        if (in) {
            ia = std::max(ia, oa);
            ib = std::min(ib, ob2);
            if (ia >= ib) in = false;
        }
        auto span = [&](int64_t a, int64_t c, uint32_t rgb) {
            a = std::max<int64_t>(a, p.clip.left);
            c = std::min<int64_t>(c, p.clip.right);
            if (a < c) SurfaceFillSpan(*p.s, static_cast<int>(y), static_cast<int>(a),
                                       static_cast<int>(c), rgb);
        };
        if (!in) {
            if (outline) span(oa, ob2, penRgb);
            continue;
        }
        if (outline) {
            span(oa, ia, penRgb);
            span(ib, ob2, penRgb);
        }
        if (fill) span(ia, ib, brushRgb);
    }
}

// --- Polygons --------------------------------------------------------------------------------

// std::ceil without the library call, for the values a polygon's crossings take (well inside
// int64_t: points are 32-bit).
inline double CeilOf(double v) {
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t < v ? t + 1 : t;
}

// A polygon's edge that is not level, with what each row's crossing needs, in the same
// arithmetic as (yc - a.y) / (b.y - a.y) * (b.x - a.x) + a.x with a, b its ends.
struct PolygonEdge {
    int64_t lo, hi;    // rows [lo, hi) it crosses
    double ay, dy;     // a.y, b.y - a.y
    double ax, dx;     // a.x, b.x - a.x
    int dir;           // +1 downwards, -1 upwards
};
struct Crossing { double x; int dir; };

// The needles and arrows the views draw have a handful of corners: those fit on the stack.
constexpr size_t kSmallPolygon = 16;

void FillPolygon(Painter &p, const POINT *pts, size_t n, POINT off, int mode, uint32_t rgb) {
    if (n < 3) return;
    PolygonEdge smallEdges[kSmallPolygon];
    Crossing smallCrossings[kSmallPolygon];
    std::vector<PolygonEdge> manyEdges;
    std::vector<Crossing> manyCrossings;
    PolygonEdge *edges = smallEdges;
    Crossing *xs = smallCrossings;
    if (n > kSmallPolygon) {
        manyEdges.resize(n);
        manyCrossings.resize(n);
        edges = manyEdges.data();
        xs = manyCrossings.data();
    }
    size_t edgeCount = 0;
    int64_t minY = 0, maxY = 0;
    for (size_t i = 0; i < n; ++i) {
        const int64_t ax = int64_t{pts[i].x} + off.x, ay = int64_t{pts[i].y} + off.y;
        const size_t j = i + 1 == n ? 0 : i + 1;
        const int64_t bx = int64_t{pts[j].x} + off.x, by = int64_t{pts[j].y} + off.y;
        if (i == 0) minY = maxY = ay;
        minY = std::min(minY, ay);
        maxY = std::max(maxY, ay);
        if (ay == by) continue;
        edges[edgeCount++] = PolygonEdge{std::min(ay, by), std::max(ay, by), static_cast<double>(ay),
                                         static_cast<double>(by - ay), static_cast<double>(ax),
                                         static_cast<double>(bx - ax), by > ay ? 1 : -1};
    }
    minY = std::max<int64_t>(minY, p.clip.top);
    maxY = std::min<int64_t>(maxY, p.clip.bottom);
    for (int64_t y = minY; y < maxY; ++y) {
        size_t count = 0;
        const double yc = static_cast<double>(y) + 0.5;
        for (size_t e = 0; e < edgeCount; ++e) {
            const PolygonEdge &edge = edges[e];
            if (y < edge.lo || y >= edge.hi) continue;
            const double t = (yc - edge.ay) / edge.dy;
            // In order of x as they come (few, mostly sorted); equal ones in any order, as the
            // spans between them are empty and the winding past them the same.
            const Crossing c{edge.ax + t * edge.dx, edge.dir};
            size_t k = count++;
            for (; k > 0 && xs[k - 1].x > c.x; --k) xs[k] = xs[k - 1];
            xs[k] = c;
        }
        int winding = 0;
        for (size_t k = 0; k + 1 < count; ++k) {
            winding += xs[k].dir;
            bool inside = mode == WINDING ? winding != 0 : (k % 2) == 0;
            if (!inside) continue;
            double xa = CeilOf(xs[k].x - 0.5), xb = CeilOf(xs[k + 1].x - 0.5);
            xa = std::max(xa, static_cast<double>(p.clip.left));
            xb = std::min(xb, static_cast<double>(p.clip.right));
            if (xa < xb) SurfaceFillSpan(*p.s, static_cast<int>(y), static_cast<int>(xa),
                                         static_cast<int>(xb), rgb);
        }
    }
}

// Joins of a wide polyline: a disc of the pen's width on the vertex. A track has thousands of
// corners, so the disc's rows are worked out once per pen width, as spans from the left of its
// box (the same for every position: the disc's edges are whole or half pixels from it).
struct DiscRows {
    int width = 0;
    std::vector<int64_t> spans;  // [2 * row], [2 * row + 1]: [a, b) from the box's left; a >= b: none
};

const DiscRows &JoinDisc(int width) {
    thread_local DiscRows disc;
    if (disc.width != width) {
        disc.width = width;
        disc.spans.assign(2 * static_cast<size_t>(width), 0);
        RoundBox box = MakeBox(0, 0, width, width, width, width);
        for (int row = 0; row < width; ++row) {
            int64_t a = 0, b = 0;
            if (!BoxRow(box, row, &a, &b)) a = b = 0;
            disc.spans[2 * row] = a;
            disc.spans[2 * row + 1] = b;
        }
    }
    return disc;
}

void DrawJoin(Painter &p, int64_t x, int64_t y, const GdiPen &pen) {
    if (pen.width < 3) return;
    int64_t l = x - pen.width / 2, t = y - pen.width / 2;
    const int64_t r0 = std::max<int64_t>(t, p.clip.top), r1 = std::min<int64_t>(t + pen.width, p.clip.bottom);
    if (r0 >= r1 || l >= p.clip.right || l + pen.width <= p.clip.left) return;
    const DiscRows &disc = JoinDisc(pen.width);
    uint32_t rgb = ColorRefToRgb(pen.colour);
    for (int64_t row = r0; row < r1; ++row) {
        const int64_t a = disc.spans[2 * (row - t)], b = disc.spans[2 * (row - t) + 1];
        if (a < b) p.Span(static_cast<int>(row), static_cast<int>(l + a), static_cast<int>(l + b), rgb);
    }
}

void Outline(Painter &p, PlatformDc *dc, const POINT *pts, int count, bool closed) {
    GdiPen *pen = dc->state.pen;
    if (!PenVisible(pen) || count < 2) return;
    int phase = 0;
    int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const POINT &a = pts[i];
        const POINT &b = pts[(i + 1) % count];
        DrawLine(p, int64_t{a.x} + p.off.x, int64_t{a.y} + p.off.y, int64_t{b.x} + p.off.x,
                 int64_t{b.y} + p.off.y, *pen, &phase);
        if (i > 0 || closed) DrawJoin(p, int64_t{a.x} + p.off.x, int64_t{a.y} + p.off.y, *pen);
    }
}

// Brush handles may also be a system colour index + 1, as window classes give them.
GdiBrush *BrushArg(HBRUSH handle) {
    uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    if (v >= 1 && v <= 32) return GdiBrushFrom(GetSysColorBrush(static_cast<int>(v - 1)));
    return GdiBrushFrom(handle);
}

}  // namespace

BOOL MoveToEx(HDC handle, int x, int y, POINT *previous) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.current;
    dc->state.current = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return FALSE;
    Painter p;
    POINT from = dc->state.current;
    dc->state.current = POINT{x, y};
    if (!p.Begin(dc)) return FALSE;
    if (p.Empty() || !PenVisible(dc->state.pen)) return TRUE;
    int phase = 0;
    DrawLine(p, int64_t{from.x} + p.off.x, int64_t{from.y} + p.off.y, int64_t{x} + p.off.x,
             int64_t{y} + p.off.y, *dc->state.pen, &phase);
    return TRUE;
}

// A vertex equal to the one before it adds nothing with a pen narrower than 3 (joins come with
// wider pens), so a caller may leave such repeats out; the track layers do.
BOOL Polyline(HDC handle, const POINT *points, int count) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !points || count < 2) return FALSE;
    Painter p;
    if (!p.Begin(dc)) return FALSE;
    if (p.Empty()) return TRUE;
    // Outline's open case, without its wrap-around index: a track has thousands of segments.
    GdiPen *pen = dc->state.pen;
    if (!PenVisible(pen)) return TRUE;
    int phase = 0;
    // A thin solid pen has no joins and no dash phase: a segment wholly inside the clip goes
    // straight to its pixels.
    const bool thin = p.s->bpp == 32 && pen->width <= 1 && pen->style != PS_DASH;
    const uint32_t pixel = ColorRefToRgb(pen->colour) & 0x00FFFFFFu;
    const RECT &c = p.clip;
    for (int i = 0; i + 1 < count; ++i) {
        // A thin pen draws nothing for a segment that ends where it starts (a track stands still
        // on a pixel for many points at a time).
        if (thin && points[i].x == points[i + 1].x && points[i].y == points[i + 1].y) continue;
        const int64_t ax = int64_t{points[i].x} + p.off.x, ay = int64_t{points[i].y} + p.off.y;
        const int64_t bx = int64_t{points[i + 1].x} + p.off.x, by = int64_t{points[i + 1].y} + p.off.y;
        if (thin && ax >= c.left && ax < c.right && ay >= c.top && ay < c.bottom && bx >= c.left && bx < c.right &&
            by >= c.top && by < c.bottom) {
            ThinSegmentInside(*p.s, ax, ay, bx, by, pixel);
            continue;
        }
        DrawLine(p, ax, ay, bx, by, *pen, &phase);
        if (i > 0) DrawJoin(p, ax, ay, *pen);
    }
    return TRUE;
}

BOOL Polygon(HDC handle, const POINT *points, int count) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !points || count < 2) return FALSE;
    Painter p;
    if (!p.Begin(dc)) return FALSE;
    if (p.Empty()) return TRUE;
    if (BrushVisible(dc->state.brush))
        FillPolygon(p, points, static_cast<size_t>(count), p.off, dc->state.polyFillMode,
                    ColorRefToRgb(dc->state.brush->colour));
    Outline(p, dc, points, count, true);
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return FALSE;
    Painter p;
    if (!p.Begin(dc)) return FALSE;
    if (p.Empty()) return TRUE;
    DrawBoxShape(p, dc, int64_t{left} + p.off.x, int64_t{top} + p.off.y, int64_t{right} + p.off.x,
                 int64_t{bottom} + p.off.y, 0, 0);
    return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return FALSE;
    Painter p;
    if (!p.Begin(dc)) return FALSE;
    if (p.Empty()) return TRUE;
    DrawBoxShape(p, dc, int64_t{left} + p.off.x, int64_t{top} + p.off.y, int64_t{right} + p.off.x,
                 int64_t{bottom} + p.off.y, -1, -1);
    return TRUE;
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return FALSE;
    Painter p;
    if (!p.Begin(dc)) return FALSE;
    if (p.Empty()) return TRUE;
    DrawBoxShape(p, dc, int64_t{left} + p.off.x, int64_t{top} + p.off.y, int64_t{right} + p.off.x,
                 int64_t{bottom} + p.off.y, std::max(ellipseWidth, 0), std::max(ellipseHeight, 0));
    return TRUE;
}

int FillRect(HDC handle, const RECT *rect, HBRUSH brushHandle) {
    PlatformDc *dc = GdiDc(handle);
    GdiBrush *brush = BrushArg(brushHandle);
    if (!dc || !rect || !brush) return 0;
    Painter p;
    if (!p.Begin(dc)) return 0;
    if (!BrushVisible(brush)) return 1;
    RECT r{rect->left + p.off.x, rect->top + p.off.y, rect->right + p.off.x, rect->bottom + p.off.y};
    r = RectIntersect(r, p.clip);
    uint32_t rgb = ColorRefToRgb(brush->colour);
    for (int y = r.top; y < r.bottom; ++y) SurfaceFillSpan(*p.s, y, r.left, r.right, rgb);
    return 1;
}

int FrameRect(HDC handle, const RECT *rect, HBRUSH brushHandle) {
    PlatformDc *dc = GdiDc(handle);
    GdiBrush *brush = BrushArg(brushHandle);
    if (!dc || !rect || !brush) return 0;
    Painter p;
    if (!p.Begin(dc)) return 0;
    if (!BrushVisible(brush) || IsRectEmpty(rect)) return 1;
    int l = rect->left + p.off.x, t = rect->top + p.off.y;
    int r = rect->right + p.off.x, b = rect->bottom + p.off.y;
    uint32_t rgb = ColorRefToRgb(brush->colour);
    p.Span(t, l, r, rgb);
    if (b - 1 > t) p.Span(b - 1, l, r, rgb);
    for (int y = t + 1; y < b - 1; ++y) {
        p.Span(y, l, l + 1, rgb);
        if (r - 1 > l) p.Span(y, r - 1, r, rgb);
    }
    return 1;
}

BOOL InvertRect(HDC handle, const RECT *rect) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !rect) return FALSE;
    Painter p;
    if (!p.Begin(dc)) return FALSE;
    RECT r{rect->left + p.off.x, rect->top + p.off.y, rect->right + p.off.x, rect->bottom + p.off.y};
    r = RectIntersect(r, p.clip);
    for (int y = r.top; y < r.bottom; ++y) SurfaceInvertSpan(*p.s, y, r.left, r.right);
    return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT *rect) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !rect) return FALSE;
    Painter p;
    if (!p.Begin(dc)) return FALSE;
    if (IsRectEmpty(rect)) return TRUE;
    int l = rect->left + p.off.x, t = rect->top + p.off.y;
    int r = rect->right + p.off.x, b = rect->bottom + p.off.y;
    // Every other pixel of the frame, so drawing it twice restores the picture.
    auto dot = [&](int x, int y) {
        if (((x - l) + (y - t)) % 2 == 0) p.InvertSpan(y, x, x + 1);
    };
    for (int x = l; x < r; ++x) {
        dot(x, t);
        if (b - 1 > t) dot(x, b - 1);
    }
    for (int y = t + 1; y < b - 1; ++y) {
        dot(l, y);
        if (r - 1 > l) dot(r - 1, y);
    }
    return TRUE;
}
