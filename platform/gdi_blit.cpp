// Blits: BitBlt, StretchBlt, PatBlt, TransparentImage, SetPixel and GetPixel.
//
// Each call turns its DCs into a target and a source, BlitClip checks and clips, and BlitDraw
// hands the job to its primitive (platform/internal/gdi_blit.h).
#include "platform/internal/gdi_blit.h"
#include "platform/internal/gdi_internal.h"

#include <vector>

namespace {

// A null `src` yields a source without a surface, which BlitClip treats as no source at all;
// BitBlt and StretchBlt pass null when the operation reads none.
BlitSource SourceOfDc(PlatformDc *src) {
    BlitSource b;
    if (!src) return b;
    b.surface = GdiTarget(src);
    b.offset = GdiOffset(src);
    b.bkRgb = ColorRefToRgb(src->state.bkColour);
    return b;
}

// Returns false only when BlitClip rejects the request. A blit that turns out to have nothing to
// draw counts as success.
bool Blit(PlatformDc *dc, const BlitRequest &q, const BlitSource &src) {
    BlitTarget t;
    t.surface = GdiTarget(dc);
    // Without a surface the offset and clip keep their defaults; BlitClip fails on the missing
    // surface before it looks at them.
    if (t.surface) {
        t.offset = GdiOffset(dc);
        t.clip = GdiDeviceClip(dc);
    }
    const GdiBrush *brush = dc->state.brush;
    // A BS_NULL brush counts as no brush, so operations that use the pattern draw nothing and
    // still succeed.
    t.hasBrush = brush && brush->style != BS_NULL;
    t.brushRgb = brush ? ColorRefToRgb(brush->colour) : 0;
    t.textRgb = ColorRefToRgb(dc->state.textColour);
    t.bkRgb = ColorRefToRgb(dc->state.bkColour);
    BlitJob job;
    switch (BlitClip(t, q, src, &job)) {
    case BlitPlan::kFailed: return false;
    case BlitPlan::kNothing: return true;
    case BlitPlan::kDraw: break;
    }
    Surface copy;
    std::vector<uint8_t> copyBits;
    // The routines write rows from top to bottom while they read. Moving an image down one row
    // within the same pixels would copy row 0 to row 1, then that new row 1 to row 2, and so on.
    if (job.source && job.source->bits == job.target->bits) {
        // Source and destination share pixels: read from a snapshot.
        const Surface &s = *job.source;
        copy = s;
        // The whole surface is copied, not just the part needed, so the job's source coordinates
        // hold for the snapshot unchanged. `copyBits` sits outside this block because BlitDraw
        // still reads it.
        copyBits.assign(s.bits, s.bits + static_cast<size_t>(s.strideBytes) * s.height);
        copy.bits = copyBits.data();
        job.source = &copy;
    }
    BlitDraw(job);
    return true;
}

// Whether a blit's destination takes in every pixel of the DC's bitmap (no clip in the way).
bool CoversBitmap(const PlatformDc *dc, const BlitRequest &q) {
    if (dc->screen || !dc->state.bitmap) return false;
    const Surface &s = dc->state.bitmap->surface;
    const POINT off = GdiOffset(dc);
    // Summed in 64 bits so that large coordinates cannot wrap. On a 100x50 bitmap with no offset,
    // a 200x100 blit at (-5, -5) spans -5 to 195 and -5 to 95, and so covers it.
    const int64_t left = int64_t{q.x} + off.x, top = int64_t{q.y} + off.y;
    if (left > 0 || top > 0 || left + q.width < s.width || top + q.height < s.height) return false;
    if (!dc->state.hasClip) return true;
    const RECT &c = dc->state.clip;
    return c.left <= 0 && c.top <= 0 && c.right >= s.width && c.bottom >= s.height;
}

}  // namespace

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int xSrc, int ySrc,
            DWORD rop) {
    PlatformDc *dc = GdiDc(destHandle);
    if (!dc) return FALSE;
    uint32_t r = RopIndex(rop);
    PlatformDc *src = nullptr;
    // The source handle is looked at only when the operation reads a source, so it may be null for
    // the others.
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
    // There is no source DC here, so an operation that needs one is refused.
    if (RopUsesSource(r)) return FALSE;
    BlitRequest q{x, y, width, height, 0, 0, width, height, r};
    // Only operations with a constant result qualify. Pattern operations are left out because a
    // null brush makes BlitClip draw nothing, and the old pixels would then still count.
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
    // The bitmap is read directly, with no DC and so no offset. GdiBitmapSurface first does any
    // clearing still pending.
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
    // PtInRect leaves out the right and bottom edges, so a point at x equal to `clip.right` is
    // refused.
    if (!s || !PtInRect(&clip, p)) return CLR_INVALID;
    SurfaceSet(*s, p.x, p.y, ColorRefToRgb(colour));
    // Read back rather than echoed, because a 1-bpp surface may hold another colour than the one
    // asked for.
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
