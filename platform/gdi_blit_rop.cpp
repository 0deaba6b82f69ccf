// Every other raster operation: pattern, source (1:1 or scaled, or none) and destination
// combined bit by bit (SRCAND and SRCPAINT for masked images, DSTINVERT, PATINVERT ...).
#include "platform/internal/gdi_blit.h"

namespace {

// `src` holds the row's source pixels in destination order (null when the operation takes none).
void RopRow(uint32_t *d, const uint32_t *src, int n, uint32_t rop, uint32_t pattern) {
    for (int i = 0; i < n; ++i)
        d[i] = ApplyRop3(rop, pattern, src ? src[i] & kBlitRgbMask : 0u, d[i]) & kBlitRgbMask;
}

}  // namespace

// 32-bit rows: 1:1 straight from the source, scaled through the gathered rows.
void BlitRop(const BlitJob &j) {
    assert(BlitJobClipped(j));
    assert(j.target->bpp == 32 && (!j.source || j.source->bpp == 32));
    const uint32_t rop = j.rop, pattern = j.patternRgb;
    if (!j.OneToOne()) {
        BlitGatheredRows(j, [rop, pattern](uint32_t *d, const uint32_t *src, int n) { RopRow(d, src, n, rop, pattern); });
        return;
    }
    // The job in locals: the stores could otherwise alias it.
    const RECT v = j.visible;
    const Surface &target = *j.target;
    const Surface *source = j.source;
    const int shiftX = static_cast<int>(j.srcLeft - j.destLeft), shiftY = static_cast<int>(j.srcTop - j.destTop);
    for (int y = v.top; y < v.bottom; ++y)
        RopRow(SurfacePixel32(target, v.left, y), source ? SurfacePixel32(*source, v.left + shiftX, y + shiftY) : nullptr,
               v.right - v.left, rop, pattern);
}

// Plain reference, any depth: the operation on each pixel and the source pixel under its centre.
void BlitRopPlain(const BlitJob &j) {
    assert(BlitJobClipped(j));
    const RECT &v = j.visible;
    Surface &t = *j.target;
    const uint32_t patternBits = t.bpp == 1 && SurfaceNearestIndex(t, j.patternRgb) ? ~0u : 0u;
    for (int y = v.top; y < v.bottom; ++y) {
        const int sy = j.source ? BlitSourceRow(j, y) : 0;
        if (sy < 0) continue;
        for (int x = v.left; x < v.right; ++x) {
            const int sx = j.source ? BlitSourceColumn(j, x) : 0;
            if (sx < 0) continue;
            if (t.bpp == 32) {
                uint32_t *d = SurfacePixel32(t, x, y);
                const uint32_t s = j.source ? BlitSourceColour(j, sx, sy) : 0u;
                *d = ApplyRop3(j.rop, j.patternRgb, s, *d) & kBlitRgbMask;
            } else {
                const uint32_t s = j.source && BlitSourceBit(j, sx, sy) ? ~0u : 0u;
                const uint32_t d = SurfaceBit(t, x, y) ? ~0u : 0u;
                SurfaceSetBit(t, x, y, static_cast<int>(ApplyRop3(j.rop, patternBits, s, d) & 1u));
            }
        }
    }
}
