// Platform-internal: the blit pipeline under BitBlt, StretchBlt, PatBlt and TransparentImage.
//
// BlitClip checks a request and clips it into a BlitJob; then exactly one primitive draws the
// job: fill, copy, stretch, transparent or raster operation. Each primitive has a fast routine
// (32-bit surfaces, whole rows; the fill also on 1 bpp) and a plain reference beside it that
// does the same pixel by pixel through the accessors, on any depth. The plain routine draws
// wherever the fast one does not apply, and a test holds every fast routine to its reference.
//
// Every destination pixel (x, y) of the job takes the source pixel under its centre:
//   sx = srcLeft + ((x - destLeft) * 2 + 1) * widthSrc / (2 * width)   (likewise sy)
// and is left alone when (sx, sy) lies outside the source. A 1:1 blit's sx is x + srcLeft - destLeft.
#pragma once
#include "platform/internal/gdi_raster.h"

#include <cstdint>
#include <utility>
#include <vector>

// A blit as the program asked for it, in logical units.
struct BlitRequest {
    int x, y, width, height;            // destination
    int xSrc, ySrc, widthSrc, heightSrc;
    uint32_t rop;                       // ternary index (RopIndex)
    bool transparent = false;           // TransparentImage: SRCCOPY but for the key colour
    uint32_t transparentRgb = 0;
};

// The destination DC as the blit sees it.
struct BlitTarget {
    Surface *surface = nullptr;
    POINT offset{0, 0};                 // device position of logical (0, 0)
    RECT clip{0, 0, 0, 0};              // device clip, inside the surface
    bool hasBrush = false;              // false: no brush or a null brush
    uint32_t brushRgb = 0;
    uint32_t textRgb = 0, bkRgb = 0xFFFFFFu;  // what 0 and 1 bits of a monochrome source become
};

struct BlitSource {
    const Surface *surface = nullptr;   // null: the operation takes no source
    POINT offset{0, 0};                 // device position of the source's logical (0, 0)
    uint32_t bkRgb = 0xFFFFFFu;         // the source DC's background (colour onto monochrome)
};

// A checked and clipped blit, in device pixels.
struct BlitJob {
    Surface *target = nullptr;
    RECT visible{0, 0, 0, 0};           // pixels to draw: never empty, inside the target and the
                                        // clip (and, 1:1, inside the source's image)
    int64_t destLeft = 0, destTop = 0;  // the whole destination rectangle
    int width = 0, height = 0;
    const Surface *source = nullptr;    // null: the operation takes no source
    int64_t srcLeft = 0, srcTop = 0;    // source pixel of the destination's corner
    int widthSrc = 0, heightSrc = 0;
    uint32_t rop = 0xCC;
    uint32_t patternRgb = 0;
    bool transparent = false;
    uint32_t keyRgb = 0;
    uint32_t srcBkRgb = 0xFFFFFFu;
    uint32_t textRgb = 0, bkRgb = 0xFFFFFFu;

    bool OneToOne() const { return !source || (widthSrc == width && heightSrc == height); }
};

enum class BlitPlan {
    kFailed,   // a bad request: the call returns FALSE
    kNothing,  // nothing to draw (empty, clipped away, null brush): the call returns TRUE
    kDraw,     // *job holds what to draw
};

// The clip-and-check step: the request's rules, the destination clipped to the DC's clip and,
// for a 1:1 blit, to the source; *job is filled in for kDraw only. Reads no pixels. The caller
// snapshots a source that shares pixels with the target.
BlitPlan BlitClip(const BlitTarget &target, const BlitRequest &request, const BlitSource &source,
                  BlitJob *job);

enum BlitKind { kBlitFill, kBlitCopy, kBlitStretch, kBlitTransparent, kBlitRop, kBlitKinds };

// The primitive that draws a job.
BlitKind BlitKindOf(const BlitJob &job);
// Whether the kind's fast routine takes the job's surfaces.
bool BlitFastFits(const BlitJob &job);

// What BlitClip promises: the visible part inside the target and, 1:1, its source inside the
// source. Every routine asserts it in debug builds.
inline bool BlitJobClipped(const BlitJob &j) {
    const RECT &v = j.visible;
    if (v.left < 0 || v.top < 0 || v.right > j.target->width || v.bottom > j.target->height ||
        v.left >= v.right || v.top >= v.bottom)
        return false;
    if (!j.source || !j.OneToOne()) return true;
    const int64_t shiftX = j.srcLeft - j.destLeft, shiftY = j.srcTop - j.destTop;
    return v.left + shiftX >= 0 && v.top + shiftY >= 0 && v.right + shiftX <= j.source->width &&
           v.bottom + shiftY <= j.source->height;
}

// Callers must do clipping: every routine takes a job made by BlitClip (and whose kind it is).
void BlitFill(const BlitJob &job);               // solid spans; 1 bpp whole bytes
void BlitFillPlain(const BlitJob &job);
void BlitCopy(const BlitJob &job);               // 1:1 SRCCOPY: row copies
void BlitCopyPlain(const BlitJob &job);
void BlitStretch(const BlitJob &job);            // scaled SRCCOPY: column table, repeated rows
void BlitStretchPlain(const BlitJob &job);
void BlitTransparent(const BlitJob &job);        // SRCCOPY but the key colour: a select per pixel
void BlitTransparentPlain(const BlitJob &job);
void BlitRop(const BlitJob &job);                // any other operation, 1:1 or scaled
void BlitRopPlain(const BlitJob &job);

struct BlitRoutines {
    const char *name;
    void (*fast)(const BlitJob &);
    void (*plain)(const BlitJob &);
};
// Indexed by BlitKind.
extern const BlitRoutines kBlitRoutines[kBlitKinds];

// Draws a clipped job: the fast routine of its kind where it fits, else the plain one.
void BlitDraw(const BlitJob &job);

// --- Pieces the routines share ---

constexpr uint32_t kBlitRgbMask = 0x00FFFFFFu;

// Source column under the centre of destination column x (device pixels), or -1 outside.
inline int BlitSourceColumn(const BlitJob &j, int x) {
    const int64_t rel = x - j.destLeft;
    const int64_t v = j.srcLeft + (rel * 2 + 1) * j.widthSrc / (2 * int64_t{j.width});
    return v >= 0 && v < j.source->width ? static_cast<int>(v) : -1;
}
inline int BlitSourceRow(const BlitJob &j, int y) {
    const int64_t rel = y - j.destTop;
    const int64_t v = j.srcTop + (rel * 2 + 1) * j.heightSrc / (2 * int64_t{j.height});
    return v >= 0 && v < j.source->height ? static_cast<int>(v) : -1;
}

// Colour of source pixel (sx, sy) as it lands on a colour destination.
inline uint32_t BlitSourceColour(const BlitJob &j, int sx, int sy) {
    const Surface &s = *j.source;
    if (s.bpp == 1 && s.monoDevice) return SurfaceBit(s, sx, sy) ? j.bkRgb : j.textRgb;
    return SurfaceGet(s, sx, sy);
}

// Bit of source pixel (sx, sy) as it lands on a monochrome destination.
inline int BlitSourceBit(const BlitJob &j, int sx, int sy) {
    const Surface &s = *j.source, &d = *j.target;
    if (s.bpp == 1 && (s.monoDevice || d.monoDevice ||
                       (s.palette[0] == d.palette[0] && s.palette[1] == d.palette[1])))
        return SurfaceBit(s, sx, sy);
    const uint32_t rgb = SurfaceGet(s, sx, sy);
    if (d.monoDevice) return rgb == j.srcBkRgb ? 1 : 0;
    return SurfaceNearestIndex(d, rgb);
}

// Destination pixel (x, y) takes source pixel (sx, sy), on any depth.
inline void BlitPutSource(const BlitJob &j, int x, int y, int sx, int sy) {
    if (j.target->bpp == 32) *SurfacePixel32(*j.target, x, y) = BlitSourceColour(j, sx, sy);
    else SurfaceSetBit(*j.target, x, y, BlitSourceBit(j, sx, sy));
}

// The plain references' walk: `op(x, y, sx, sy)` for each visible pixel whose centre lies over
// the source, with the source pixel under it. Callers must do clipping.
template <class PixelOp>
void BlitEachSourcePixel(const BlitJob &j, PixelOp op) {
    const RECT &v = j.visible;
    for (int y = v.top; y < v.bottom; ++y) {
        const int sy = BlitSourceRow(j, y);
        if (sy < 0) continue;
        for (int x = v.left; x < v.right; ++x) {
            const int sx = BlitSourceColumn(j, x);
            if (sx >= 0) op(x, y, sx, sy);
        }
    }
}

// The source column of every visible column and row of a scaled 32-bit blit (-1: outside), and
// the runs [first, second) of visible columns whose source lies inside: the same for every row.
struct BlitStretchTable {
    std::vector<int> sx, sy;
    std::vector<std::pair<int, int>> runs;
};
void BlitMakeStretchTable(const BlitJob &job, BlitStretchTable *table);

// A scaled 32-bit blit by rows: each visible row's source pixels gathered in destination order,
// then `rowOp(d, gathered, n)` on every run. Callers must do clipping.
template <class RowOp>
void BlitGatheredRows(const BlitJob &j, RowOp rowOp) {
    BlitStretchTable t;
    BlitMakeStretchTable(j, &t);
    const RECT v = j.visible;
    const Surface &target = *j.target, &source = *j.source;
    const int vw = v.right - v.left, vh = v.bottom - v.top;
    std::vector<uint32_t> gathered(vw);
    for (int r = 0; r < vh; ++r) {
        if (t.sy[r] < 0) continue;
        const uint32_t *row = reinterpret_cast<const uint32_t *>(SurfaceRow(source, t.sy[r]));
        // A source row of a large image is a page of its own, where the hardware's stream
        // prefetch stops: ask for the next row's span while this one is gathered.
        if (!t.runs.empty() && r + 1 < vh && t.sy[r + 1] >= 0 && t.sy[r + 1] != t.sy[r]) {
            const uint32_t *next = reinterpret_cast<const uint32_t *>(SurfaceRow(source, t.sy[r + 1]));
            const int from = t.sx[t.runs.front().first], to = t.sx[t.runs.back().second - 1];
            for (int c = from < to ? from : to; c <= (from < to ? to : from); c += 16) __builtin_prefetch(next + c);
        }
        for (const auto &run : t.runs) {
            const int first = run.first, last = run.second;  // in locals: the stores could alias them
            for (int k = first; k < last; ++k) gathered[k] = row[t.sx[k]];
            rowOp(SurfacePixel32(target, v.left + first, v.top + r), &gathered[first], last - first);
        }
    }
}
