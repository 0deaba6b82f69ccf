// Transparent copies (TransparentImage): SRCCOPY, 1:1 or scaled, but for the key colour.
#include "platform/internal/gdi_blit.h"

namespace {

// A select rather than a branch, so the loop vectorises.
void KeyedRow(uint32_t *d, const uint32_t *src, int n, uint32_t key) {
    for (int i = 0; i < n; ++i) {
        const uint32_t v = src[i] & kBlitRgbMask;
        d[i] = v != key ? v : d[i];
    }
}

}  // namespace

// 32-bit rows: 1:1 straight from the source, scaled through the gathered rows.
void BlitTransparent(const BlitJob &j) {
    assert(BlitJobClipped(j));
    assert(j.target->bpp == 32 && j.source->bpp == 32);
    const uint32_t key = j.keyRgb;
    if (!j.OneToOne()) {
        BlitGatheredRows(j, [key](uint32_t *d, const uint32_t *src, int n) { KeyedRow(d, src, n, key); });
        return;
    }
    // The job in locals: the stores could otherwise alias it.
    const RECT v = j.visible;
    const Surface &target = *j.target, &source = *j.source;
    const int shiftX = static_cast<int>(j.srcLeft - j.destLeft), shiftY = static_cast<int>(j.srcTop - j.destTop);
    for (int y = v.top; y < v.bottom; ++y)
        KeyedRow(SurfacePixel32(target, v.left, y), SurfacePixel32(source, v.left + shiftX, y + shiftY),
                 v.right - v.left, key);
}

// Plain reference, any depth: a pixel takes its source pixel unless that has the key colour.
void BlitTransparentPlain(const BlitJob &j) {
    assert(BlitJobClipped(j));
    BlitEachSourcePixel(j, [&j](int x, int y, int sx, int sy) {
        if (BlitSourceColour(j, sx, sy) != j.keyRgb) BlitPutSource(j, x, y, sx, sy);
    });
}
