/*
 * Works out a two-tone arrow that turns about a centre point, and fills it. The corner calculation
 * is separate from the drawing; one drawing entry point takes the course as a number, and the
 * other reads it from the current fix and passes it on.
 */
#include "views/heading_arrow.h"

#include <cmath>

#include "nmea/fix_values.h"
#include "platform/gdi.h"
#include "views/view_fix.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int Rounded(double v) { return static_cast<int>(std::floor(v + 0.5)); }

void FillTriangle(HDC dc, POINT a, POINT b, POINT c, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    POINT corners[3] = {a, b, c};
    Polygon(dc, corners, 3);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

}  // namespace

void HeadingArrowPoints(double courseDegrees, int a, int cx, int cy, int d, POINT points[5]) {
    const double theta = courseDegrees * kPi / 180;
    const double sn = std::sin(theta), cs = std::cos(theta);
    const int w = Rounded((2 * a - (2 * a) / 10) * std::sin(0.1 * kPi));

    // The other corners are offset from this rounded tail. Course 90, a = 50 and centre (100, 100)
    // put the tail at (50, 100), the tip at (150, 100) and the notch at (75, 100).
    const POINT tail = {cx - Rounded(a * sn), cy + Rounded(a * cs)};
    const POINT tip = {tail.x + Rounded(2 * a * sn), tail.y - Rounded(2 * a * cs)};
    const POINT notch = {tail.x + Rounded(a * sn / 2), tail.y - Rounded(a * cs / 2)};
    const POINT base = {tail.x + Rounded(0.2 * d * sn), tail.y - Rounded(0.2 * d * cs)};
    const POINT left = {base.x - Rounded(w * cs), base.y - Rounded(w * sn)};
    const POINT right = {base.x + Rounded(w * cs), base.y + Rounded(w * sn)};

    points[0] = left;
    points[1] = notch;
    points[2] = tip;
    points[3] = right;
    points[4] = tail;
}

void DrawHeadingArrowAt(HDC dc, double courseDegrees, int a, int cx, int cy, int d) {
    POINT p[5];
    HeadingArrowPoints(courseDegrees, a, cx, cy, d, p);
    // FillTriangle changes only the brush, so the null pen selected here keeps outlines off both
    // halves.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    FillTriangle(dc, p[0], p[1], p[2], kArrowLight);
    FillTriangle(dc, p[1], p[2], p[3], kArrowDark);
    SelectObject(dc, oldPen);
}

void DrawHeadingArrow(HDC dc, int a, int cx, int cy, int d) {
    const GpsFix fix = ViewFix();
    DrawHeadingArrowAt(dc, TextToDouble(fix.courseDegrees, static_cast<int>(sizeof fix.courseDegrees)),
                       a, cx, cy, d);
}
