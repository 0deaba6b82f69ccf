// Device contexts: memory DCs, surface DCs onto the screen buffer, and the DC's state (colours,
// modes, origins, clip, saved states).
#include "platform/internal/gdi_internal.h"
#include "platform/internal/gdi_surface.h"
#include "platform/internal/profile.h"

namespace {

// Fills a new DC's state with the stock objects and takes one reference on each. `screen` must be
// set before this runs, because it decides whether the DC gets the default bitmap. A surface DC
// draws into its own `screenSurface` and gets none.
void InitState(PlatformDc *dc) {
    dc->state.pen = GdiPenFrom(GetStockObject(BLACK_PEN));
    dc->state.brush = GdiBrushFrom(GetStockObject(WHITE_BRUSH));
    dc->state.font = GdiFontFrom(GetStockObject(DEFAULT_GUI_FONT));
    if (!dc->screen) dc->state.bitmap = GdiDefaultBitmap();
    GdiAddRefState(&dc->state, dc);
}

RECT BoundsOf(const Surface &s) { return RECT{0, 0, s.width, s.height}; }

}  // namespace

HDC CreateCompatibleDC(HDC) {
    auto *dc = new PlatformDc;
    // Registered first, so the handle is already live while the state is filled in.
    GdiRegisterDc(dc);
    InitState(dc);
    return dc;
}

BOOL DeleteDC(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    // Surface DCs are refused here and end through PlatformDeleteSurfaceDc, which in turn refuses
    // memory DCs.
    if (!dc || dc->screen) return FALSE;
    GdiUnregisterDc(dc);
    return TRUE;
}

HDC PlatformCreateSurfaceDc(uint32_t *pixels, int width, int height, int strideInPixels, RECT clip,
                            POINT origin) {
    auto *dc = new PlatformDc;
    dc->screen = true;
    dc->screenSurface.bits = reinterpret_cast<uint8_t *>(pixels);
    // Without pixels the surface is 0 by 0, so GdiDeviceClip comes out empty.
    dc->screenSurface.width = pixels ? width : 0;
    dc->screenSurface.height = pixels ? height : 0;
    // The stride arrives in pixels of four bytes: 640 becomes 2560.
    dc->screenSurface.strideBytes = strideInPixels * 4;
    dc->screenSurface.bpp = 32;
    dc->screenClip = clip;
    dc->origin = origin;
    GdiRegisterDc(dc);
    InitState(dc);
    return dc;
}

void PlatformDeleteSurfaceDc(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !dc->screen) return;
    GdiUnregisterDc(dc);
}

// Replaces the clip and origin set at creation. Neither is part of the saved state, so RestoreDC
// does not bring the old ones back.
void PlatformSetSurfaceDcClip(HDC handle, RECT clip, POINT origin) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !dc->screen) return;
    dc->screenClip = clip;
    dc->origin = origin;
}

bool PlatformIsSurfaceDc(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    return dc && dc->screen;
}

Surface *GdiTarget(PlatformDc *dc) {
    if (dc->screen) return &dc->screenSurface;
    // Going through GdiBitmapSurface carries out a pending clear, so asking for the target can
    // write the whole bitmap once.
    return dc->state.bitmap ? &GdiBitmapSurface(dc->state.bitmap) : nullptr;
}

// Cancels the pending clear for a caller about to write every pixel of the bitmap. Call it before
// GdiTarget or GdiDeviceClip, since both would already have done the clearing. Pixels left
// unwritten afterwards hold whatever the memory held.
void GdiTargetOverwritten(PlatformDc *dc) {
    if (!dc->screen && dc->state.bitmap) dc->state.bitmap->zeroPending = false;
}

// The area drawing may touch, in device coordinates: the surface bounds, cut by the screen clip
// for a surface DC, then by the DC's own clip if one is set. No target or no pixels gives an empty
// rectangle.
RECT GdiDeviceClip(PlatformDc *dc) {
    Surface *s = GdiTarget(dc);
    if (!s || !s->bits) return RECT{0, 0, 0, 0};
    RECT r = BoundsOf(*s);
    if (dc->screen) r = RectIntersect(r, dc->screenClip);
    if (dc->state.hasClip) r = RectIntersect(r, dc->state.clip);
    return r;
}

// What to add to a logical point to get a device point: origin (10, 20) with viewport (5, -3)
// gives (15, 17).
POINT GdiOffset(const PlatformDc *dc) {
    return POINT{dc->origin.x + dc->state.viewport.x, dc->origin.y + dc->state.viewport.y};
}

int GetDeviceCaps(HDC handle, int index) {
    PlatformDc *dc = GdiDc(handle);
    const DeviceProfile &p = PlatformProfile();
    switch (index) {
    case HORZRES: return p.width;
    case VERTRES: return p.height;
    case LOGPIXELSX:
    case LOGPIXELSY: return p.dpi;
    case PLANES: return 1;
    // The one answer that depends on the DC. A handle that is not live, or a DC without a target,
    // reports 32.
    case BITSPIXEL: {
        Surface *s = dc ? GdiTarget(dc) : nullptr;
        return s ? s->bpp : 32;
    }
    case NUMCOLORS: return -1;
    default: return 0;
    }
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT *previous) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.viewport;
    // The clip is kept in device coordinates, so moving the viewport leaves it where it was.
    dc->state.viewport = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, POINT *origin) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !origin) return FALSE;
    *origin = dc->state.viewport;
    return TRUE;
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return ERROR_REGION;
    POINT o = GdiOffset(dc);
    // Stored in device coordinates: with an offset of (10, 20), the rectangle 0, 0, 50, 30 becomes
    // 10, 20, 60, 50.
    RECT r{left + o.x, top + o.y, right + o.x, bottom + o.y};
    if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
    // Each call can only shrink an existing clip. To widen it again, call SaveDC first and
    // RestoreDC afterwards.
    dc->state.clip = dc->state.hasClip ? RectIntersect(dc->state.clip, r) : r;
    dc->state.hasClip = true;
    // Judged on the whole device clip, so a valid rectangle lying outside the surface still
    // reports NULLREGION.
    return RectEmpty(GdiDeviceClip(dc)) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC handle, RECT *box) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || !box) return ERROR_REGION;
    RECT r = GdiDeviceClip(dc);
    POINT o = GdiOffset(dc);
    *box = RECT{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
    return RectEmpty(r) ? NULLREGION : SIMPLEREGION;
}

int SaveDC(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    // The copy counts its own references, so an object deleted or deselected later lives on until
    // this saved state is gone.
    GdiAddRefState(&dc->saved.back(), dc);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int saved) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || dc->saved.empty()) return FALSE;
    int count = static_cast<int>(dc->saved.size());
    // A negative number counts back from the newest: with 3 states saved, -1 means state 3 and -3
    // means state 1. A positive number is what SaveDC returned.
    int target = saved < 0 ? count + 1 + saved : saved;
    if (target < 1 || target > count) return FALSE;
    // Drop the states above the one restored, then make it current (its references move over).
    while (static_cast<int>(dc->saved.size()) > target) {
        GdiReleaseState(&dc->saved.back());
        dc->saved.pop_back();
    }
    GdiReleaseState(&dc->state);
    dc->state = dc->saved.back();
    dc->saved.pop_back();
    return TRUE;
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.textColour;
    // The top byte is dropped, so a stored colour can't be mistaken for CLR_INVALID.
    dc->state.textColour = colour & 0x00FFFFFFu;
    return old;
}

COLORREF GetTextColor(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    return dc ? dc->state.textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.bkColour;
    dc->state.bkColour = colour & 0x00FFFFFFu;
    return old;
}

COLORREF GetBkColor(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    return dc ? dc->state.bkColour : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
    PlatformDc *dc = GdiDc(handle);
    // An unknown mode changes nothing and returns 0, which is neither of the two valid modes.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->state.bkMode;
    dc->state.bkMode = mode;
    return old;
}

int GetBkMode(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    return dc ? dc->state.bkMode : 0;
}

int SetStretchBltMode(HDC handle, int mode) {
    PlatformDc *dc = GdiDc(handle);
    // The valid modes are consecutive, so a range check covers them.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int old = dc->state.stretchMode;
    dc->state.stretchMode = mode;
    return old;
}

int GetStretchBltMode(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    return dc ? dc->state.stretchMode : 0;
}

int SetPolyFillMode(HDC handle, int mode) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = dc->state.polyFillMode;
    dc->state.polyFillMode = mode;
    return old;
}

UINT SetTextAlign(HDC handle, UINT align) {
    PlatformDc *dc = GdiDc(handle);
    if (!dc) return 0xFFFFFFFFu;
    UINT old = dc->state.textAlign;
    // The flags are stored unchecked; 0xFFFFFFFF is returned only for a bad handle, unless a
    // caller stored that value itself.
    dc->state.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC handle) {
    PlatformDc *dc = GdiDc(handle);
    return dc ? dc->state.textAlign : 0xFFFFFFFFu;
}
