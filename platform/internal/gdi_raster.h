// Platform-internal: pixel memory and the raster routines under every drawing call.
//
// Routines here take device pixels and do NOT clip: callers must clip to the surface (and the
// DC's clip) first. Pixel accessors assert their bounds in debug builds.
#pragma once
#include "platform/types.h"

#include <cassert>
#include <cstdint>

// A block of pixels: 32 bpp 0x00RRGGBB, or 1 bpp (most significant bit first) with two colours.
struct Surface {
    uint8_t *bits = nullptr;
    int width = 0;
    int height = 0;
    int strideBytes = 0;
    int bpp = 32;                                  // 32 or 1
    bool bottomUp = false;                         // first row in memory is the bottom row
    uint32_t palette[2] = {0x000000u, 0xFFFFFFu};  // 1 bpp: colours of bit 0 and bit 1
    bool monoDevice = false;                       // 1-bpp device bitmap: no colour table
};

inline uint32_t ColorRefToRgb(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF RgbToColorRef(uint32_t rgb) {
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

inline uint8_t *SurfaceRow(const Surface &s, int y) {
    assert(y >= 0 && y < s.height);
    int memRow = s.bottomUp ? s.height - 1 - y : y;
    return s.bits + static_cast<ptrdiff_t>(memRow) * s.strideBytes;
}

inline int SurfaceBit(const Surface &s, int x, int y) {
    assert(s.bpp == 1 && x >= 0 && x < s.width);
    return (SurfaceRow(s, y)[x >> 3] >> (7 - (x & 7))) & 1;
}

inline void SurfaceSetBit(Surface &s, int x, int y, int bit) {
    assert(s.bpp == 1 && x >= 0 && x < s.width);
    uint8_t &b = SurfaceRow(s, y)[x >> 3];
    uint8_t mask = static_cast<uint8_t>(0x80u >> (x & 7));
    b = bit ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
}

inline uint32_t *SurfacePixel32(const Surface &s, int x, int y) {
    assert(s.bpp == 32 && x >= 0 && x < s.width);
    return reinterpret_cast<uint32_t *>(SurfaceRow(s, y)) + x;
}

// Index (0 or 1) of the palette colour nearer to `rgb` (ties go to index 1).
int SurfaceNearestIndex(const Surface &s, uint32_t rgb);

// The colour of a pixel (palette colour for 1 bpp).
inline uint32_t SurfaceGet(const Surface &s, int x, int y) {
    if (s.bpp == 1) return s.palette[SurfaceBit(s, x, y)];
    return *SurfacePixel32(s, x, y) & 0x00FFFFFFu;
}

// Stores a colour (the nearer palette entry on 1 bpp).
inline void SurfaceSet(Surface &s, int x, int y, uint32_t rgb) {
    if (s.bpp == 1) SurfaceSetBit(s, x, y, SurfaceNearestIndex(s, rgb));
    else *SurfacePixel32(s, x, y) = rgb & 0x00FFFFFFu;
}

// Pixels [x0, x1) of row y.
void SurfaceFillSpan(Surface &s, int y, int x0, int x1, uint32_t rgb);
// Sets bits [x0, x1) of row y of a 1-bpp surface to `bit`.
void SurfaceFillBits(Surface &s, int y, int x0, int x1, int bit);
// Inverts pixels [x0, x1) of row y (every colour bit, or the bit on 1 bpp).
void SurfaceInvertSpan(Surface &s, int y, int x0, int x1);
// Blends `rgb` over a pixel with coverage alpha 0..255 (1 bpp: set when alpha >= 128).
void SurfaceBlend(Surface &s, int x, int y, uint32_t rgb, int alpha);

// Blends `rgb` over pixels [x0, x0 + n) of row y with the coverages cov[0 .. n - 1], as
// SurfaceBlend does each of them.
void SurfaceBlendRow(Surface &s, int y, int x0, const uint8_t *cov, int n, uint32_t rgb);

// A ternary raster operation (the middle byte of a ROP code) on pattern, source and destination
// bits: bit i of `rop` is the result for P = bit 2 of i, S = bit 1, D = bit 0.
inline uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
    switch (rop) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    case 0x33: return ~s;
    default: break;
    }
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((rop >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}
inline uint32_t RopIndex(DWORD rop) { return (rop >> 16) & 0xFFu; }
inline bool RopUsesSource(uint32_t r) { return ((r >> 2) & 0x33u) != (r & 0x33u); }
inline bool RopUsesPattern(uint32_t r) { return ((r >> 4) & 0x0Fu) != (r & 0x0Fu); }
inline bool RopUsesDestination(uint32_t r) { return ((r >> 1) & 0x55u) != (r & 0x55u); }

// Rectangle helpers for clipping (right/bottom exclusive).
inline bool RectEmpty(const RECT &r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT RectIntersect(const RECT &a, const RECT &b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}
