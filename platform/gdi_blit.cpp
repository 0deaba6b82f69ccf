// Blits: BitBlt, StretchBlt, PatBlt, TransparentImage, SetPixel and GetPixel.
//
// One routine does them all: clip the destination rectangle, map each destination pixel to the
// source pixel under its centre, leave out pixels whose source lies outside the source, then
// combine pattern, source and destination by the raster operation. On 32-bit surfaces it works
// a row at a time, and a 1:1 blit (the finished frame onto the screen) needs no column lookup.
#include "platform/internal/gdi_internal.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct BlitSource {
    const Surface *surface = nullptr;  // null: the operation takes no source
    POINT offset{0, 0};                // device position of the source's logical (0, 0)
    COLORREF bkColour = RGB(255, 255, 255);  // the source DC's (colour to monochrome)
};

struct BlitRequest {
    int x, y, width, height;           // destination, logical
    int xSrc, ySrc, widthSrc, heightSrc;
    uint32_t rop;                      // ternary index
    bool transparent = false;
    uint32_t transparentRgb = 0;
};

// Colour of a source pixel as it lands on a colour destination.
inline uint32_t SourceColour(const Surface &s, int x, int y, const PlatformDc *dest) {
    if (s.bpp == 1 && s.monoDevice)
        return ColorRefToRgb(SurfaceBit(s, x, y) ? dest->state.bkColour : dest->state.textColour);
    return SurfaceGet(s, x, y);
}

// Bit of a source pixel as it lands on a monochrome destination.
inline int SourceBit(const Surface &s, int x, int y, const Surface &d, uint32_t srcBkRgb) {
    if (s.bpp == 1 && (s.monoDevice || d.monoDevice ||
                       (s.palette[0] == d.palette[0] && s.palette[1] == d.palette[1])))
        return SurfaceBit(s, x, y);
    uint32_t rgb = SurfaceGet(s, x, y);
    if (d.monoDevice) return rgb == srcBkRgb ? 1 : 0;
    return SurfaceNearestIndex(d, rgb);
}

constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// The three row loops of 32-bit colour: `src` holds the row's source pixels in destination
// order (null when the operation takes no source).
void CopyRow(uint32_t *d, const uint32_t *src, int n) {
    for (int i = 0; i < n; ++i) d[i] = src[i] & kRgbMask;
}
void TransparentRow(uint32_t *d, const uint32_t *src, int n, uint32_t key) {
    // A select rather than a branch, so the loop vectorises.
    for (int i = 0; i < n; ++i) {
        uint32_t v = src[i] & kRgbMask;
        d[i] = v != key ? v : d[i];
    }
}
void RopRow(uint32_t *d, const uint32_t *src, int n, uint32_t rop, uint32_t pattern) {
    for (int i = 0; i < n; ++i)
        d[i] = ApplyRop3(rop, pattern, src ? src[i] & kRgbMask : 0u, d[i]) & kRgbMask;
}

// Whether a blit's destination takes in every pixel of the DC's bitmap (no clip in the way).
bool CoversBitmap(const PlatformDc *dc, const BlitRequest &q) {
    if (dc->screen || !dc->state.bitmap) return false;
    const Surface &s = dc->state.bitmap->surface;
    const POINT off = GdiOffset(dc);
    const int64_t left = int64_t{q.x} + off.x, top = int64_t{q.y} + off.y;
    if (left > 0 || top > 0 || left + q.width < s.width || top + q.height < s.height) return false;
    if (!dc->state.hasClip) return true;
    const RECT &c = dc->state.clip;
    return c.left <= 0 && c.top <= 0 && c.right >= s.width && c.bottom >= s.height;
}

bool Blit(PlatformDc *dc, const BlitRequest &q, const BlitSource &src) {
    Surface *target = GdiTarget(dc);
    if (!target) return false;
    if (q.width < 0 || q.height < 0 || q.widthSrc < 0 || q.heightSrc < 0) return false;
    if (q.width == 0 || q.height == 0) return true;
    bool usesSource = src.surface && (q.transparent || RopUsesSource(q.rop));
    if (usesSource && (q.widthSrc == 0 || q.heightSrc == 0)) return true;
    bool usesPattern = !q.transparent && RopUsesPattern(q.rop);
    uint32_t patternRgb = 0;
    if (usesPattern) {
        GdiBrush *brush = dc->state.brush;
        if (!brush || brush->style == BS_NULL) return true;
        patternRgb = ColorRefToRgb(brush->colour);
    }

    POINT o = GdiOffset(dc);
    RECT dest{q.x + o.x, q.y + o.y, q.x + o.x + q.width, q.y + o.y + q.height};
    RECT visible = RectIntersect(dest, GdiDeviceClip(dc));
    if (RectEmpty(visible)) return true;

    // Solid fills: whole spans (on 1 bpp, whole bytes of bits).
    if (!usesSource && (q.rop == 0xF0 || q.rop == 0x00 || q.rop == 0xFF)) {
        if (target->bpp == 32) {
            uint32_t rgb = q.rop == 0xF0 ? patternRgb : (q.rop == 0xFF ? 0xFFFFFFu : 0u);
            for (int y = visible.top; y < visible.bottom; ++y)
                SurfaceFillSpan(*target, y, visible.left, visible.right, rgb);
        } else {
            int bit = q.rop == 0xF0 ? SurfaceNearestIndex(*target, patternRgb) : (q.rop == 0xFF ? 1 : 0);
            for (int y = visible.top; y < visible.bottom; ++y)
                SurfaceFillBits(*target, y, visible.left, visible.right, bit);
        }
        return true;
    }

    Surface copy;
    std::vector<uint8_t> copyBits;
    const Surface *s = nullptr;
    int sx0 = 0, sy0 = 0;
    if (usesSource) {
        s = src.surface;
        if (!s->bits || s->width <= 0) return true;
        if (s->bits == target->bits) {
            // Source and destination share pixels: read from a snapshot.
            copy = *s;
            copyBits.assign(s->bits, s->bits + static_cast<size_t>(s->strideBytes) * s->height);
            copy.bits = copyBits.data();
            s = &copy;
        }
        sx0 = q.xSrc + src.offset.x;
        sy0 = q.ySrc + src.offset.y;
    }

    bool colourDest = target->bpp == 32;
    bool rowLoops = colourDest && (!usesSource || s->bpp == 32);
    bool oneToOne = !usesSource || (q.widthSrc == q.width && q.heightSrc == q.height);
    if (rowLoops && oneToOne) {
        // Source pixel = device pixel + shift; keep the part whose source lies inside.
        int shiftX = sx0 - dest.left, shiftY = sy0 - dest.top;
        if (usesSource) {
            visible = RectIntersect(visible, RECT{-shiftX, -shiftY, s->width - shiftX, s->height - shiftY});
            if (RectEmpty(visible)) return true;
        }
        int n = visible.right - visible.left;
        for (int y = visible.top; y < visible.bottom; ++y) {
            uint32_t *d = SurfacePixel32(*target, visible.left, y);
            const uint32_t *row = usesSource ? SurfacePixel32(*s, visible.left + shiftX, y + shiftY) : nullptr;
            if (usesSource && q.transparent)
                TransparentRow(d, row, n, q.transparentRgb);
            else if (usesSource && q.rop == 0xCC)
                CopyRow(d, row, n);
            else
                RopRow(d, row, n, q.rop, patternRgb);
        }
        return true;
    }

    // Source column and row of every visible destination column and row (-1: outside).
    int vw = visible.right - visible.left, vh = visible.bottom - visible.top;
    std::vector<int> sx, sy;
    if (usesSource) {
        sx.resize(vw);
        sy.resize(vh);
        for (int i = 0; i < vw; ++i) {
            int64_t rel = visible.left + i - dest.left;
            int v = sx0 + static_cast<int>((rel * 2 + 1) * q.widthSrc / (2 * int64_t{q.width}));
            sx[i] = v >= 0 && v < s->width ? v : -1;
        }
        for (int j = 0; j < vh; ++j) {
            int64_t rel = visible.top + j - dest.top;
            int v = sy0 + static_cast<int>((rel * 2 + 1) * q.heightSrc / (2 * int64_t{q.height}));
            sy[j] = v >= 0 && v < s->height ? v : -1;
        }
    }

    uint32_t srcBkRgb = ColorRefToRgb(src.bkColour);
    int patternBit = colourDest ? 0 : SurfaceNearestIndex(*target, patternRgb);
    // A stretched row is gathered into this line first, then goes through the row loops.
    std::vector<uint32_t> gathered;
    // Runs [first, second) of columns whose source lies inside the source: the same for every row.
    std::vector<std::pair<int, int>> runs;
    if (rowLoops) {
        gathered.resize(vw);
        for (int i = 0; i < vw;) {
            if (sx[i] < 0) {
                ++i;
                continue;
            }
            int run = i;
            while (run < vw && sx[run] >= 0) ++run;
            runs.emplace_back(i, run);
            i = run;
        }
    }
    const bool plainStretch = !q.transparent && q.rop == 0xCC;
    int copiedRow = -1;  // the last row a plain stretch wrote, while the next may repeat it

    for (int j = 0; j < vh; ++j) {
        int y = visible.top + j;
        if (usesSource && sy[j] < 0) {
            copiedRow = -1;
            continue;
        }
        if (rowLoops) {
            if (plainStretch && copiedRow >= 0 && sy[j] == sy[j - 1]) {
                // An enlarged source row lands on several rows: copy the one just written.
                for (const auto &r : runs)
                    std::memcpy(SurfacePixel32(*target, visible.left + r.first, y),
                                SurfacePixel32(*target, visible.left + r.first, copiedRow),
                                sizeof(uint32_t) * static_cast<size_t>(r.second - r.first));
                copiedRow = y;
                continue;
            }
            const uint32_t *row = reinterpret_cast<const uint32_t *>(SurfaceRow(*s, sy[j]));
            // A source row of a large image is a page of its own, where the hardware's stream
            // prefetch stops: ask for the next row's span while this one is gathered.
            if (!runs.empty() && j + 1 < vh && sy[j + 1] >= 0 && sy[j + 1] != sy[j]) {
                const uint32_t *next = reinterpret_cast<const uint32_t *>(SurfaceRow(*s, sy[j + 1]));
                const int from = sx[runs.front().first], to = sx[runs.back().second - 1];
                for (int c = std::min(from, to); c <= std::max(from, to); c += 16) __builtin_prefetch(next + c);
            }
            for (const auto &r : runs) {
                const int i = r.first, run = r.second;
                uint32_t *d = SurfacePixel32(*target, visible.left + i, y);
                const int *col = &sx[i];
                if (plainStretch) {
                    // A plain stretch: straight from the source row.
                    for (int k = 0; k < run - i; ++k) d[k] = row[col[k]] & kRgbMask;
                    continue;
                }
                for (int k = i; k < run; ++k) gathered[k] = row[sx[k]];
                if (q.transparent)
                    TransparentRow(d, &gathered[i], run - i, q.transparentRgb);
                else if (q.rop == 0xCC)
                    CopyRow(d, &gathered[i], run - i);
                else
                    RopRow(d, &gathered[i], run - i, q.rop, patternRgb);
            }
            copiedRow = plainStretch ? y : -1;
            continue;
        }
        for (int i = 0; i < vw; ++i) {
            int x = visible.left + i;
            if (usesSource && sx[i] < 0) continue;
            if (colourDest) {
                uint32_t sv = 0;
                if (usesSource) {
                    sv = SourceColour(*s, sx[i], sy[j], dc);
                    if (q.transparent) {
                        if (sv != q.transparentRgb) *SurfacePixel32(*target, x, y) = sv;
                        continue;
                    }
                }
                uint32_t *d = SurfacePixel32(*target, x, y);
                *d = ApplyRop3(q.rop, patternRgb, sv, *d) & 0x00FFFFFFu;
            } else {
                int sb = 0;
                if (usesSource) {
                    if (q.transparent) {
                        uint32_t sv = SourceColour(*s, sx[i], sy[j], dc);
                        if (sv != q.transparentRgb)
                            SurfaceSetBit(*target, x, y, SourceBit(*s, sx[i], sy[j], *target, srcBkRgb));
                        continue;
                    }
                    sb = SourceBit(*s, sx[i], sy[j], *target, srcBkRgb);
                }
                int db = SurfaceBit(*target, x, y);
                SurfaceSetBit(*target, x, y,
                              static_cast<int>(ApplyRop3(q.rop, patternBit ? ~0u : 0u,
                                                         sb ? ~0u : 0u, db ? ~0u : 0u) & 1u));
            }
        }
    }
    return true;
}

BlitSource SourceOfDc(PlatformDc *src) {
    BlitSource b;
    if (!src) return b;
    b.surface = GdiTarget(src);
    b.offset = GdiOffset(src);
    b.bkColour = src->state.bkColour;
    return b;
}

}  // namespace

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int xSrc, int ySrc,
            DWORD rop) {
    PlatformDc *dc = GdiDc(destHandle);
    if (!dc) return FALSE;
    uint32_t r = RopIndex(rop);
    PlatformDc *src = nullptr;
    if (RopUsesSource(r)) {
        src = GdiDc(srcHandle);
        if (!src || !GdiTarget(src)) return FALSE;
    }
    BlitRequest q{x, y, width, height, xSrc, ySrc, width, height, r};
    return Blit(dc, q, SourceOfDc(src)) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int xSrc,
                int ySrc, int widthSrc, int heightSrc, DWORD rop) {
    PlatformDc *dc = GdiDc(destHandle);
    if (!dc) return FALSE;
    uint32_t r = RopIndex(rop);
    PlatformDc *src = nullptr;
    if (RopUsesSource(r)) {
        src = GdiDc(srcHandle);
        if (!src || !GdiTarget(src)) return FALSE;
    }
    BlitRequest q{x, y, width, height, xSrc, ySrc, widthSrc, heightSrc, r};
    return Blit(dc, q, SourceOfDc(src)) ? TRUE : FALSE;
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return FALSE;
    uint32_t r = RopIndex(rop);
    if (RopUsesSource(r)) return FALSE;
    BlitRequest q{x, y, width, height, 0, 0, width, height, r};
    if (!RopUsesDestination(r) && !RopUsesPattern(r) && CoversBitmap(dc, q)) GdiTargetOverwritten(dc);
    return Blit(dc, q, BlitSource{}) ? TRUE : FALSE;
}

BOOL TransparentImage(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int xSrc,
                      int ySrc, int widthSrc, int heightSrc, COLORREF transparent) {
    PlatformDc *dc = GdiDc(destHandle);
    PlatformDc *src = GdiDc(srcHandle);
    if (!dc || !src || !GdiTarget(src)) return FALSE;
    BlitRequest q{x, y, width, height, xSrc, ySrc, widthSrc, heightSrc, 0xCC, true,
                  ColorRefToRgb(transparent)};
    return Blit(dc, q, SourceOfDc(src)) ? TRUE : FALSE;
}

BOOL TransparentImage(HDC destHandle, int x, int y, int width, int height, HBITMAP srcBitmap,
                      int xSrc, int ySrc, int widthSrc, int heightSrc, COLORREF transparent) {
    PlatformDc *dc = GdiDc(destHandle);
    GdiBitmap *bm = GdiBitmapFrom(srcBitmap);
    if (!dc || !bm) return FALSE;
    BlitSource src;
    src.surface = &GdiBitmapSurface(bm);
    BlitRequest q{x, y, width, height, xSrc, ySrc, widthSrc, heightSrc, 0xCC, true,
                  ColorRefToRgb(transparent)};
    return Blit(dc, q, src) ? TRUE : FALSE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return CLR_INVALID;
    Surface *s = GdiTarget(dc);
    POINT o = GdiOffset(dc);
    POINT p{x + o.x, y + o.y};
    RECT clip = GdiDeviceClip(dc);
    if (!s || !PtInRect(&clip, p)) return CLR_INVALID;
    SurfaceSet(*s, p.x, p.y, ColorRefToRgb(colour));
    return RgbToColorRef(SurfaceGet(*s, p.x, p.y));
}

COLORREF GetPixel(HDC handle, int x, int y) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return CLR_INVALID;
    Surface *s = GdiTarget(dc);
    POINT o = GdiOffset(dc);
    POINT p{x + o.x, y + o.y};
    RECT clip = GdiDeviceClip(dc);
    if (!s || !PtInRect(&clip, p)) return CLR_INVALID;
    return RgbToColorRef(SurfaceGet(*s, p.x, p.y));
}
