// Raster routines under every drawing call (callers clip).
#include "platform/internal/gdi_raster.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        SurfaceFillBits(s, y, x0, x1, SurfaceNearestIndex(s, rgb));
        return;
    }
    uint32_t *p = SurfacePixel32(s, x0, y);
    rgb &= 0x00FFFFFFu;
    for (int n = x1 - x0; n > 0; --n) *p++ = rgb;
}

void SurfaceFillBits(Surface &s, int y, int x0, int x1, int bit) {
    assert(s.bpp == 1 && x0 >= 0 && x1 <= s.width);
    if (x0 >= x1) return;
    uint8_t *row = SurfaceRow(s, y);
    int first = x0 >> 3, last = (x1 - 1) >> 3;
    // Masks of the bits [x0, x1) in the first and the last byte (most significant bit first).
    uint8_t head = static_cast<uint8_t>(0xFFu >> (x0 & 7));
    uint8_t tail = static_cast<uint8_t>(0xFFu << (7 - ((x1 - 1) & 7)));
    auto put = [&](uint8_t &b, uint8_t mask) {
        b = bit ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
    };
    if (first == last) {
        put(row[first], static_cast<uint8_t>(head & tail));
        return;
    }
    put(row[first], head);
    if (last > first + 1) std::memset(row + first + 1, bit ? 0xFF : 0x00, static_cast<size_t>(last - first - 1));
    put(row[last], tail);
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

namespace {

// Rounded dc + (sc - dc) * alpha / 255 for each channel; (v + 1 + (v >> 8)) >> 8 is v / 255 for
// every v this can reach.
inline uint32_t BlendPixel(uint32_t d, uint32_t rgb, int alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int dc = static_cast<int>((d >> shift) & 0xFF);
        int sc = static_cast<int>((rgb >> shift) & 0xFF);
        int v = dc * 255 + (sc - dc) * alpha + 127;
        v = (v + 1 + (v >> 8)) >> 8;
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

// The three channels 16 bits apart, so one multiply-add does all of them: each lane's
// dc * (255 - a) + sc * a + 127 stays below 65536, and so does the division's correction.
inline uint64_t SpreadChannels(uint32_t c) {
    return (c & 0xFFu) | (uint64_t{(c >> 8) & 0xFFu} << 16) | (uint64_t{(c >> 16) & 0xFFu} << 32);
}

// BlendPixel on spread channels (alpha 0 gives the pixel, 255 the colour).
inline uint32_t BlendSpread(uint32_t d, uint64_t src, uint32_t alpha) {
    constexpr uint64_t kLanes = 0x00FF00FF00FFull;
    uint64_t v = SpreadChannels(d) * (255u - alpha) + src * alpha + 0x007F007F007Full;
    v = ((v + 0x000100010001ull + ((v >> 8) & kLanes)) >> 8) & kLanes;
    return static_cast<uint32_t>((v & 0xFFu) | ((v >> 8) & 0xFF00u) | ((v >> 16) & 0xFF0000u));
}

#if defined(__SSE2__)

// BlendSpread on up to four pixels: each channel in a 16-bit lane, where the same sums stay below
// 65536. Byte k of `cov4` covers pixel k; where it is 0 the pixel keeps every bit it had.
// (v * 0x8081) >> 23 is v / 255 for every v below 65535, as (v + 1 + (v >> 8)) >> 8 is for every
// v the blend reaches (at most 255 * 255 + 127).
inline __m128i BlendPixels(__m128i d, uint32_t cov4, __m128i src) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(cov4));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);  // each pixel's coverage in its four bytes
    const __m128i full = _mm_set1_epi16(255), round = _mm_set1_epi16(0x7F);
    const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081));
    auto half = [&](__m128i dc, __m128i alpha) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(dc, _mm_sub_epi16(full, alpha)), _mm_mullo_epi16(src, alpha));
        v = _mm_add_epi16(v, round);
        return _mm_srli_epi16(_mm_mulhi_epu16(v, reciprocal), 7);
    };
    __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero)),
                                   half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero)));
    out = _mm_and_si128(out, _mm_set1_epi32(0x00FFFFFF));
    const __m128i keep = _mm_cmpeq_epi8(a, zero);
    return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, out));
}

#endif

}  // namespace

void SurfaceBlendRow(Surface &s, int y, int x0, const uint8_t *cov, int n, uint32_t rgb) {
    if (n <= 0) return;
    assert(x0 >= 0 && x0 + n <= s.width);
    if (s.bpp == 1) {
        for (int i = 0; i < n; ++i) SurfaceBlend(s, x0 + i, y, rgb, cov[i]);
        return;
    }
    uint32_t *p = SurfacePixel32(s, x0, y);
#if defined(__SSE2__)
    // Glyph rows are mostly runs of 0 (nothing to do) and 255 (the colour itself, which the
    // blend gives exactly), so whole groups of four take the short way. The last one to three
    // pixels are loaded and stored alone (not as a group overlapping the one stored just before,
    // which would wait for that store).
    const __m128i colour = _mm_cvtsi32_si128(static_cast<int>(rgb & 0x00FFFFFFu));
    const __m128i solid = _mm_shuffle_epi32(colour, 0);
    const __m128i src = _mm_unpacklo_epi8(solid, _mm_setzero_si128());  // two pixels' channels
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t cov4;
        std::memcpy(&cov4, cov + i, sizeof cov4);
        if (cov4 == 0) continue;
        __m128i *at = reinterpret_cast<__m128i *>(p + i);
        if (cov4 == 0xFFFFFFFFu) _mm_storeu_si128(at, solid);
        else _mm_storeu_si128(at, BlendPixels(_mm_loadu_si128(at), cov4, src));
    }
    if (i + 2 <= n) {
        uint16_t cov2;
        std::memcpy(&cov2, cov + i, sizeof cov2);
        if (cov2 != 0) {
            __m128i *at = reinterpret_cast<__m128i *>(p + i);
            _mm_storel_epi64(at, BlendPixels(_mm_loadl_epi64(at), cov2, src));
        }
        i += 2;
    }
    if (i < n && cov[i] != 0)
        p[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(BlendPixels(_mm_cvtsi32_si128(static_cast<int>(p[i])), cov[i], src)));
#else
    const uint64_t spread = SpreadChannels(rgb);
    for (int i = 0; i < n; ++i) {
        const uint32_t a = cov[i];
        if (a != 0) p[i] = BlendSpread(p[i], spread, a);
    }
#endif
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
    *p = BlendPixel(*p, rgb, alpha);
}
