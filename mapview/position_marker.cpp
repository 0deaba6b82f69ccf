/*
 * Computes the marker's shapes as pixel coordinates and blends the heading cone into a 32-bit
 * frame. Angles are degrees clockwise from up while y grows downward, which is why a step along
 * the course subtracts the cosine. LayOutCone gives the cone's triangle, ConeBox bounds such a
 * triangle within a frame, and BlendThroughMaskIn tints the pixels of a box whose mask bit is 0.
 * Only DrawCross draws through a DC, and it puts back the pen it replaced.
 */
#include "mapview/position_marker.h"

#include <cmath>

#include "mapmodel/projection.h"
#include "platform/gdi.h"

namespace {

double Sin(double degrees) { return std::sin(DegreesToRadians(degrees)); }
double Cos(double degrees) { return std::cos(DegreesToRadians(degrees)); }

POINT At(double x, double y) { return POINT{TruncToPixel(x), TruncToPixel(y)}; }

}  // namespace

MarkerShape LayOutMarker(double cx, double cy, double r, double theta) {
    MarkerShape m;
    m.circle = RECT{TruncToPixel(cx - r), TruncToPixel(cy - r), TruncToPixel(cx + r), TruncToPixel(cy + r)};
    // The tip lies 0.9 r along the course and the base corners 0.8 r out at theta + 150 and theta
    // + 210. With theta 0, r 10 and the centre at (0, 0) they are (0, -9), (4, 6.9) and (-4, 6.9)
    // before conversion to pixels.
    m.triangle[0] = At(cx + 0.9 * r * Sin(theta), cy - 0.9 * r * Cos(theta));
    m.triangle[1] = At(cx - 0.8 * r * Sin(theta - 30), cy + 0.8 * r * Cos(theta - 30));
    m.triangle[2] = At(cx - 0.8 * r * Cos(60 - theta), cy + 0.8 * r * Sin(60 - theta));
    return m;
}

void LayOutCone(POINT tip, double length, double theta, POINT out[3]) {
    out[0] = tip;
    out[1] = At(tip.x + length * Sin(theta - 15), tip.y - length * Cos(theta - 15));
    // Cos(75 - theta) equals Sin(theta + 15), so this is the edge 15 degrees clockwise of the
    // course.
    out[2] = At(tip.x + length * Cos(75 - theta), tip.y - length * Sin(75 - theta));
}

// Adding 48, half the divisor, rounds to nearest: 120 dpi gives 188 for 187.5.
int ConeLengthForDpi(int dpi) { return (dpi * 150 + 48) / 96; }

int TipOnMap(POINT tip, RECT r, int u) {
    return r.left <= tip.x && tip.x <= r.right && r.top + u <= tip.y && tip.y <= r.bottom;
}

// Each channel (p + c) / 2 rounded down, as (p & c) + ((p ^ c) >> 1) a byte at a time: no carry
// crosses a channel, and whole rows of it vectorise.
constexpr uint32_t kConeBlue = 0x009BD5FF;  // RGB(155, 213, 255)

// Masking with FE drops each channel's lowest bit before the shift, so it cannot slide into the
// channel below. A red of 0 becomes 77, and the top byte comes out 0.
uint32_t BlendConePixel(uint32_t p) { return (p & kConeBlue) + (((p ^ kConeBlue) & 0x00FEFEFE) >> 1); }

void BlendThroughMask(uint32_t *pixels, const uint8_t *mask, int width, int height, int maskStride) {
    BlendThroughMaskIn(pixels, mask, width, maskStride, RECT{0, 0, width, height});
}

void BlendThroughMaskIn(uint32_t *pixels, const uint8_t *mask, int width, int maskStride, RECT box) {
    for (int y = box.top; y < box.bottom; y++) {
        const uint8_t *row = mask + static_cast<long>(y) * maskStride;
        uint32_t *out = pixels + static_cast<long>(y) * width;
        for (int x = box.left; x < box.right;) {
            // Whole bytes where they fit: most are white (skipped), inside the cone all black.
            if ((x & 7) == 0 && x + 8 <= box.right) {
                if (row[x >> 3] == 0xFF) {
                    x += 8;
                    continue;
                }
                if (row[x >> 3] == 0) {
                    int end = x + 8;
                    while (end + 8 <= box.right && row[end >> 3] == 0) end += 8;
                    for (int k = x; k < end; k++) out[k] = BlendConePixel(out[k]);
                    x = end;
                    continue;
                }
            }
            // The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1.
            if (!(row[x >> 3] & (0x80 >> (x & 7)))) out[x] = BlendConePixel(out[x]);
            x++;
        }
    }
}

RECT ConeBox(const POINT cone[3], int margin, int width, int height) {
    long left = cone[0].x, right = cone[0].x, top = cone[0].y, bottom = cone[0].y;
    for (int i = 1; i < 3; i++) {
        if (cone[i].x < left) left = cone[i].x;
        if (cone[i].x > right) right = cone[i].x;
        if (cone[i].y < top) top = cone[i].y;
        if (cone[i].y > bottom) bottom = cone[i].y;
    }
    left -= margin;
    top -= margin;
    // The extra 1 makes right and bottom exclusive: a largest x of 50 with margin 2 gives 53, so
    // column 52 is still covered.
    right += margin + 1;
    bottom += margin + 1;
    RECT box = {left < 0 ? 0 : static_cast<int>(left), top < 0 ? 0 : static_cast<int>(top),
                right > width ? width : static_cast<int>(right), bottom > height ? height : static_cast<int>(bottom)};
    // A cone wholly beyond an edge leaves the clamped sides crossed; joining them makes the box
    // empty.
    if (box.right < box.left) box.right = box.left;
    if (box.bottom < box.top) box.bottom = box.top;
    return box;
}

CrossLines LayOutCross(int cx, int cy, int u) {
    // Both divisions round down: u = 16 gives r = 10 and a = 3, so the end points lie 7 pixels
    // from the centre.
    const int r = 2 * u / 3, a = u / 5;
    CrossLines c;
    c.vertical[0] = POINT{cx, cy - r + a};
    c.vertical[1] = POINT{cx, cy + r - a};
    c.horizontal[0] = POINT{cx - r + a, cy};
    c.horizontal[1] = POINT{cx + r - a, cy};
    return c;
}

void DrawCross(HDC dc, CrossLines c) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, c.vertical[0].x, c.vertical[0].y, nullptr);
    LineTo(dc, c.vertical[1].x, c.vertical[1].y);
    MoveToEx(dc, c.horizontal[0].x, c.horizontal[0].y, nullptr);
    LineTo(dc, c.horizontal[1].x, c.horizontal[1].y);
    SelectObject(dc, old);
}
