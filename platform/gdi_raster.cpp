// Raster routines under every drawing call (callers clip).
#include "platform/internal/gdi_raster.h"

namespace {

int ColourDistance(uint32_t a, uint32_t b) {
    int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

int SurfaceNearestIndex(const Surface &s, uint32_t rgb) {
    return ColourDistance(rgb, s.palette[0]) < ColourDistance(rgb, s.palette[1]) ? 0 : 1;
}

void SurfaceFillSpan(Surface &s, int y, int x0, int x1, uint32_t rgb) {
    assert(x0 >= 0 && x1 <= s.width);
    if (x0 >= x1) return;
    if (s.bpp == 1) {
        int bit = SurfaceNearestIndex(s, rgb);
        for (int x = x0; x < x1; ++x) SurfaceSetBit(s, x, y, bit);
        return;
    }
    uint32_t *p = SurfacePixel32(s, x0, y);
    rgb &= 0x00FFFFFFu;
    for (int n = x1 - x0; n > 0; --n) *p++ = rgb;
}

void SurfaceInvertSpan(Surface &s, int y, int x0, int x1) {
    assert(x0 >= 0 && x1 <= s.width);
    if (s.bpp == 1) {
        for (int x = x0; x < x1; ++x) SurfaceSetBit(s, x, y, !SurfaceBit(s, x, y));
        return;
    }
    for (int x = x0; x < x1; ++x) {
        uint32_t *p = SurfacePixel32(s, x, y);
        *p = (*p ^ 0x00FFFFFFu) & 0x00FFFFFFu;
    }
}

void SurfaceBlend(Surface &s, int x, int y, uint32_t rgb, int alpha) {
    if (alpha <= 0) return;
    if (s.bpp == 1) {
        if (alpha >= 128) SurfaceSetBit(s, x, y, SurfaceNearestIndex(s, rgb));
        return;
    }
    uint32_t *p = SurfacePixel32(s, x, y);
    if (alpha >= 255) {
        *p = rgb & 0x00FFFFFFu;
        return;
    }
    uint32_t d = *p;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int dc = static_cast<int>((d >> shift) & 0xFF);
        int sc = static_cast<int>((rgb >> shift) & 0xFF);
        // Rounded dc + (sc - dc) * alpha / 255.
        int v = dc * 255 + (sc - dc) * alpha;
        v = (v + 127) / 255;
        out |= static_cast<uint32_t>(v) << shift;
    }
    *p = out;
}
