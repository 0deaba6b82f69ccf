// 1:1 copies (SRCCOPY at the same size): the finished frame onto the screen, bitmaps into place.
#include "platform/internal/gdi_blit.h"

// 32-bit rows, no column lookup: BlitClip kept only pixels whose source lies inside.
void BlitCopy(const BlitJob &j) {
    assert(BlitJobClipped(j));
    assert(j.target->bpp == 32 && j.source->bpp == 32 && j.OneToOne());
    // The job in locals: the stores could otherwise alias it.
    const RECT v = j.visible;
    const Surface &target = *j.target, &source = *j.source;
    const int shiftX = static_cast<int>(j.srcLeft - j.destLeft), shiftY = static_cast<int>(j.srcTop - j.destTop);
    const int n = v.right - v.left;
    for (int y = v.top; y < v.bottom; ++y) {
        uint32_t *d = SurfacePixel32(target, v.left, y);
        const uint32_t *s = SurfacePixel32(source, v.left + shiftX, y + shiftY);
        for (int i = 0; i < n; ++i) d[i] = s[i] & kBlitRgbMask;
    }
}

// Plain reference, any depth: each pixel takes the source pixel at the same shift.
void BlitCopyPlain(const BlitJob &j) {
    assert(BlitJobClipped(j));
    const RECT &v = j.visible;
    for (int y = v.top; y < v.bottom; ++y) {
        const int64_t sy = y + (j.srcTop - j.destTop);
        if (sy < 0 || sy >= j.source->height) continue;
        for (int x = v.left; x < v.right; ++x) {
            const int64_t sx = x + (j.srcLeft - j.destLeft);
            if (sx < 0 || sx >= j.source->width) continue;
            BlitPutSource(j, x, y, static_cast<int>(sx), static_cast<int>(sy));
        }
    }
}
