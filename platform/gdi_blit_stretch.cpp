// Scaled copies (SRCCOPY between rectangles of different sizes), nearest source pixel.
#include "platform/internal/gdi_blit.h"

#include <cstring>

namespace {

// One axis of BlitSourceColumn / BlitSourceRow for `n` destination pixels from `first` on; by
// value, as the stores into the table could otherwise alias the job.
void SourceIndices(int *out, int n, int64_t first, int64_t destStart, int64_t srcStart, int srcSize, int destSize,
                   int limit) {
    for (int i = 0; i < n; ++i) {
        const int64_t rel = first + i - destStart;
        const int64_t v = srcStart + (rel * 2 + 1) * srcSize / (2 * int64_t{destSize});
        out[i] = v >= 0 && v < limit ? static_cast<int>(v) : -1;
    }
}

// One run of a row: source pixels picked by column straight into the destination.
// Not inlined: inlined, the compiler keeps the row as base plus offset and adds them per pixel.
__attribute__((noinline)) void StretchRun(uint32_t *d, const uint32_t *row, const int *col, int n) {
    for (int k = 0; k < n; ++k) d[k] = row[col[k]] & kBlitRgbMask;
}

}  // namespace

void BlitMakeStretchTable(const BlitJob &j, BlitStretchTable *t) {
    const int vw = j.visible.right - j.visible.left, vh = j.visible.bottom - j.visible.top;
    t->sx.resize(vw);
    t->sy.resize(vh);
    SourceIndices(t->sx.data(), vw, j.visible.left, j.destLeft, j.srcLeft, j.widthSrc, j.width, j.source->width);
    SourceIndices(t->sy.data(), vh, j.visible.top, j.destTop, j.srcTop, j.heightSrc, j.height, j.source->height);
    t->runs.clear();
    for (int i = 0; i < vw;) {
        if (t->sx[i] < 0) {
            ++i;
            continue;
        }
        int run = i;
        while (run < vw && t->sx[run] >= 0) ++run;
        t->runs.emplace_back(i, run);
        i = run;
    }
}

// 32-bit rows straight from the source row through the column table; an enlarged source row that
// lands on several rows is written once and copied.
void BlitStretch(const BlitJob &j) {
    assert(BlitJobClipped(j));
    assert(j.target->bpp == 32 && j.source->bpp == 32);
    BlitStretchTable t;
    BlitMakeStretchTable(j, &t);
    const RECT v = j.visible;
    const Surface &target = *j.target, &source = *j.source;
    const int vh = v.bottom - v.top;
    int copiedRow = -1;  // the last row written, while the next may repeat it
    for (int r = 0; r < vh; ++r) {
        const int y = v.top + r;
        if (t.sy[r] < 0) {
            copiedRow = -1;
            continue;
        }
        if (copiedRow >= 0 && t.sy[r] == t.sy[r - 1]) {
            for (const auto &run : t.runs)
                std::memcpy(SurfacePixel32(target, v.left + run.first, y),
                            SurfacePixel32(target, v.left + run.first, copiedRow),
                            sizeof(uint32_t) * static_cast<size_t>(run.second - run.first));
            copiedRow = y;
            continue;
        }
        const uint32_t *row = reinterpret_cast<const uint32_t *>(SurfaceRow(source, t.sy[r]));
        // A source row of a large image is a page of its own, where the hardware's stream
        // prefetch stops: ask for the next row's span while this one is copied.
        if (!t.runs.empty() && r + 1 < vh && t.sy[r + 1] >= 0 && t.sy[r + 1] != t.sy[r]) {
            const uint32_t *next = reinterpret_cast<const uint32_t *>(SurfaceRow(source, t.sy[r + 1]));
            const int from = t.sx[t.runs.front().first], to = t.sx[t.runs.back().second - 1];
            for (int c = from < to ? from : to; c <= (from < to ? to : from); c += 16) __builtin_prefetch(next + c);
        }
        for (const auto &run : t.runs)
            StretchRun(SurfacePixel32(target, v.left + run.first, y), row, &t.sx[run.first], run.second - run.first);
        copiedRow = y;
    }
}

// Plain reference, any depth: each pixel takes the source pixel under its centre.
void BlitStretchPlain(const BlitJob &j) {
    assert(BlitJobClipped(j));
    BlitEachSourcePixel(j, [&j](int x, int y, int sx, int sy) { BlitPutSource(j, x, y, sx, sy); });
}
