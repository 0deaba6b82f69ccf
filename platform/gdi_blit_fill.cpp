// Solid fills: PATCOPY, BLACKNESS and WHITENESS, which read neither source nor destination.
#include "platform/internal/gdi_blit.h"

namespace {

// The fill's colour on a 32-bit surface, and its bit on a 1-bpp one.
uint32_t FillRgb(const BlitJob &j) { return j.rop == 0xF0 ? j.patternRgb : (j.rop == 0xFF ? 0xFFFFFFu : 0u); }
int FillBit(const BlitJob &j) {
    return j.rop == 0xF0 ? SurfaceNearestIndex(*j.target, j.patternRgb) : (j.rop == 0xFF ? 1 : 0);
}

}  // namespace

// Whole spans; on 1 bpp whole bytes of bits.
void BlitFill(const BlitJob &j) {
    assert(BlitJobClipped(j));
    const RECT v = j.visible;
    if (j.target->bpp == 32) {
        const uint32_t rgb = FillRgb(j);
        for (int y = v.top; y < v.bottom; ++y) SurfaceFillSpan(*j.target, y, v.left, v.right, rgb);
    } else {
        const int bit = FillBit(j);
        for (int y = v.top; y < v.bottom; ++y) SurfaceFillBits(*j.target, y, v.left, v.right, bit);
    }
}

// Plain reference: the raster operation on every pixel.
void BlitFillPlain(const BlitJob &j) {
    assert(BlitJobClipped(j));
    const RECT &v = j.visible;
    Surface &t = *j.target;
    for (int y = v.top; y < v.bottom; ++y)
        for (int x = v.left; x < v.right; ++x) {
            if (t.bpp == 32) {
                uint32_t *d = SurfacePixel32(t, x, y);
                *d = ApplyRop3(j.rop, j.patternRgb, 0, *d) & kBlitRgbMask;
            } else {
                const uint32_t p = SurfaceNearestIndex(t, j.patternRgb) ? ~0u : 0u;
                const uint32_t d = SurfaceBit(t, x, y) ? ~0u : 0u;
                SurfaceSetBit(t, x, y, static_cast<int>(ApplyRop3(j.rop, p, 0, d) & 1u));
            }
        }
}
