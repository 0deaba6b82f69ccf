// The clip-and-check step of every blit, and the choice of the routine that draws it.
#include "platform/internal/gdi_blit.h"

namespace {

// These results depend on neither source nor destination: 0xF0 gives the pattern, 0x00 clears
// every bit and 0xFF sets every bit.
bool IsSolidFill(uint32_t rop) { return rop == 0xF0 || rop == 0x00 || rop == 0xFF; }

}  // namespace

// `job` is complete only when kDraw is returned; some kNothing paths leave it partly filled.
BlitPlan BlitClip(const BlitTarget &target, const BlitRequest &q, const BlitSource &src, BlitJob *job) {
    if (!target.surface) return BlitPlan::kFailed;
    // Negative sizes fail rather than mirror. This comes before the zero test, so a width of 0
    // with a negative height is still a failure.
    if (q.width < 0 || q.height < 0 || q.widthSrc < 0 || q.heightSrc < 0) return BlitPlan::kFailed;
    if (q.width == 0 || q.height == 0) return BlitPlan::kNothing;
    const bool usesSource = src.surface && (q.transparent || RopUsesSource(q.rop));
    if (usesSource && (q.widthSrc == 0 || q.heightSrc == 0)) return BlitPlan::kNothing;
    const bool usesPattern = !q.transparent && RopUsesPattern(q.rop);
    if (usesPattern && !target.hasBrush) return BlitPlan::kNothing;

    // In 64 bits: a far-off rectangle must not wrap around onto the surface.
    const int64_t left = int64_t{q.x} + target.offset.x, top = int64_t{q.y} + target.offset.y;
    int64_t vl = left > target.clip.left ? left : target.clip.left;
    int64_t vt = top > target.clip.top ? top : target.clip.top;
    int64_t vr = left + q.width < target.clip.right ? left + q.width : target.clip.right;
    int64_t vb = top + q.height < target.clip.bottom ? top + q.height : target.clip.bottom;
    if (vr <= vl || vb <= vt) return BlitPlan::kNothing;

    BlitJob &j = *job;
    j.target = target.surface;
    // The origin and size stay unclipped, because scaling works out source positions from the full
    // rectangle. Only `visible` says which pixels to write.
    j.destLeft = left;
    j.destTop = top;
    j.width = q.width;
    j.height = q.height;
    j.rop = q.rop;
    j.patternRgb = usesPattern ? target.brushRgb : 0;
    j.transparent = q.transparent;
    j.keyRgb = q.transparentRgb;
    j.textRgb = target.textRgb;
    j.bkRgb = target.bkRgb;
    j.srcBkRgb = src.bkRgb;
    if (usesSource) {
        const Surface &s = *src.surface;
        if (!s.bits || s.width <= 0) return BlitPlan::kNothing;
        j.source = &s;
        j.srcLeft = int64_t{q.xSrc} + src.offset.x;
        j.srcTop = int64_t{q.ySrc} + src.offset.y;
        j.widthSrc = q.widthSrc;
        j.heightSrc = q.heightSrc;
        // With x = 10, xSrc = 90, width 20, no offsets and a source 100 wide, the shift is 80, so
        // `vr` drops from 30 to 20 and ten columns remain. Scaled jobs are not trimmed here; their
        // routines skip pixels whose source falls outside.
        if (j.OneToOne()) {
            // Source pixel = device pixel + shift: keep the part whose source lies inside.
            const int64_t shiftX = j.srcLeft - left, shiftY = j.srcTop - top;
            if (vl < -shiftX) vl = -shiftX;
            if (vt < -shiftY) vt = -shiftY;
            if (vr > s.width - shiftX) vr = s.width - shiftX;
            if (vb > s.height - shiftY) vb = s.height - shiftY;
            if (vr <= vl || vb <= vt) return BlitPlan::kNothing;
        }
    } else {
        j.source = nullptr;
        j.srcLeft = j.srcTop = 0;
        // Equal sizes make a job without a source 1:1, which keeps BlitRop off its scaling path.
        j.widthSrc = q.width;
        j.heightSrc = q.height;
    }
    // The casts lose nothing: the range is not empty and lies within the target clip, whose edges
    // are ints.
    j.visible = RECT{static_cast<int>(vl), static_cast<int>(vt), static_cast<int>(vr), static_cast<int>(vb)};
    return BlitPlan::kDraw;
}

// Transparency is tested before 0xCC because TransparentImage also passes 0xCC and would otherwise
// become a plain copy.
BlitKind BlitKindOf(const BlitJob &j) {
    if (!j.source && IsSolidFill(j.rop)) return kBlitFill;
    if (j.transparent) return kBlitTransparent;
    if (j.source && j.rop == 0xCC) return j.OneToOne() ? kBlitCopy : kBlitStretch;
    return kBlitRop;
}

namespace {

// BlitFill handles 1 bpp itself; the other fast routines work on 32-bit rows only.
bool FastFits(const BlitJob &j, BlitKind kind) {
    return kind == kBlitFill || (j.target->bpp == 32 && (!j.source || j.source->bpp == 32));
}

}  // namespace

bool BlitFastFits(const BlitJob &j) { return FastFits(j, BlitKindOf(j)); }

// BlitDraw indexes this table by BlitKind, so the rows must stay in the order of that enum.
const BlitRoutines kBlitRoutines[kBlitKinds] = {
    {"fill", BlitFill, BlitFillPlain},
    {"copy", BlitCopy, BlitCopyPlain},
    {"stretch", BlitStretch, BlitStretchPlain},
    {"transparent", BlitTransparent, BlitTransparentPlain},
    {"raster operation", BlitRop, BlitRopPlain},
};

void BlitDraw(const BlitJob &job) {
    const BlitKind kind = BlitKindOf(job);
    const BlitRoutines &r = kBlitRoutines[kind];
    (FastFits(job, kind) ? r.fast : r.plain)(job);
}
