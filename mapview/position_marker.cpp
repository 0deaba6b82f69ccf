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
    m.triangle[0] = At(cx + 0.9 * r * Sin(theta), cy - 0.9 * r * Cos(theta));
    m.triangle[1] = At(cx - 0.8 * r * Sin(theta - 30), cy + 0.8 * r * Cos(theta - 30));
    m.triangle[2] = At(cx - 0.8 * r * Cos(60 - theta), cy + 0.8 * r * Sin(60 - theta));
    return m;
}

void LayOutCone(POINT tip, double length, double theta, POINT out[3]) {
    out[0] = tip;
    out[1] = At(tip.x + length * Sin(theta - 15), tip.y - length * Cos(theta - 15));
    out[2] = At(tip.x + length * Cos(75 - theta), tip.y - length * Sin(75 - theta));
}

int ConeLengthForDpi(int dpi) { return (dpi * 150 + 48) / 96; }

int TipOnMap(POINT tip, RECT r, int u) {
    return r.left <= tip.x && tip.x <= r.right && r.top + u <= tip.y && tip.y <= r.bottom;
}

uint32_t BlendConePixel(uint32_t p) {
    const uint32_t b = ((p & 0xFF) + 255) >> 1;
    const uint32_t g = (((p >> 8) & 0xFF) + 213) >> 1;
    const uint32_t r = (((p >> 16) & 0xFF) + 155) >> 1;
    return (r << 16) | (g << 8) | b;
}

void BlendThroughMask(uint32_t *pixels, const uint8_t *mask, int width, int height, int maskStride) {
    for (int y = 0; y < height; y++) {
        const uint8_t *row = mask + static_cast<long>(y) * maskStride;
        uint32_t *out = pixels + static_cast<long>(y) * width;
        for (int x = 0; x < width;) {
            // Most of the mask is white: skip it a byte at a time.
            if ((x & 7) == 0 && row[x >> 3] == 0xFF) {
                x += 8;
                continue;
            }
            if (!(row[x >> 3] & (0x80 >> (x & 7)))) out[x] = BlendConePixel(out[x]);
            x++;
        }
    }
}

CrossLines LayOutCross(int cx, int cy, int u) {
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
