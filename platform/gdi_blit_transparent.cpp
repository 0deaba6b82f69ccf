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
    assert(j.target->bpp == 32 && j.source->bpp == 32);
    const RECT &v = j.visible;
    if (!j.OneToOne()) {
        BlitGatheredRows(j, [&](uint32_t *d, const uint32_t *src, int n) { KeyedRow(d, src, n, j.keyRgb); });
        return;
    }
    const int shiftX = static_cast<int>(j.srcLeft - j.destLeft), shiftY = static_cast<int>(j.srcTop - j.destTop);
    for (int y = v.top; y < v.bottom; ++y)
        KeyedRow(SurfacePixel32(*j.target, v.left, y), SurfacePixel32(*j.source, v.left + shiftX, y + shiftY),
                 v.right - v.left, j.keyRgb);
}

// Plain reference, any depth: a pixel takes its source pixel unless that has the key colour.
void BlitTransparentPlain(const BlitJob &j) {
    const RECT &v = j.visible;
    for (int y = v.top; y < v.bottom; ++y) {
        const int sy = BlitSourceRow(j, y);
        if (sy < 0) continue;
        for (int x = v.left; x < v.right; ++x) {
            const int sx = BlitSourceColumn(j, x);
            if (sx >= 0 && BlitSourceColour(j, sx, sy) != j.keyRgb) BlitPutSource(j, x, y, sx, sy);
        }
    }
}
