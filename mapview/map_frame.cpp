#include "mapview/map_frame.h"

#include "mapmodel/map_state.h"
#include "mapmodel/map_surfaces.h"
#include "mapview/scaled_map.h"
#include "platform/gdi.h"
#include "views/view_bitmaps.h"
#include "views/view_frame.h"

namespace {

// A memory DC holding `bitmap`; null (nothing left to release) when either step fails.
HDC HoldIn(HDC compatible, HGDIOBJ bitmap, HGDIOBJ *previous) {
    *previous = nullptr;
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(compatible);
    if (!dc) return nullptr;
    *previous = SelectObject(dc, bitmap);
    if (!*previous) {
        DeleteDC(dc);
        return nullptr;
    }
    return dc;
}

// The back buffer and the cone's mask live from paint to paint instead of being made (and
// cleared) for each one: every paint writes all of the back buffer it shows (white around the
// map image, the image over the rest) and clears the part of the mask it reads (the cone's box),
// so nothing of an earlier paint shows through. Rule: both are made again when the frame's size
// changes; they hold the frame's pixels once (4 bytes and 1 bit each).
struct KeptSurfaces {
    int width = 0, height = 0;
    HBITMAP back = nullptr;
    uint32_t *backPixels = nullptr;
    HBITMAP mask = nullptr;
    uint8_t *maskBits = nullptr;
};

KeptSurfaces kept;

void Forget(HBITMAP *bitmap) {
    if (*bitmap) DeleteObject(*bitmap);
    *bitmap = nullptr;
}

// The kept surfaces for a frame of width x height (the mask only when asked for); 0 when one
// cannot be made.
int KeepSurfaces(HWND window, HDC windowDc, int width, int height, int withMask) {
    if (kept.width != width || kept.height != height) {
        Forget(&kept.back);
        Forget(&kept.mask);
        kept = KeptSurfaces{};
        kept.width = width;
        kept.height = height;
    }
    if (!kept.back) kept.back = CreateMapSurface(window, windowDc, &kept.backPixels);
    if (withMask && !kept.mask) kept.mask = CreateMapMask(window, windowDc, &kept.maskBits);
    return kept.back && (!withMask || kept.mask);
}

void Release(HDC *dc, HGDIOBJ previous) {
    if (!*dc) return;
    SelectObject(*dc, previous);
    DeleteDC(*dc);
    *dc = nullptr;
}

}  // namespace

int OpenMapFrame(HWND window, HDC windowDc, int withMask, MapFrame *f) {
    *f = MapFrame{};
    f->area = ViewPaintArea(window);
    const int width = f->area.right - f->area.left, height = f->area.bottom - f->area.top;
    if (width <= 0 || height <= 0) return 0;

    f->iconDc = HoldIn(windowDc, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle, &f->iconPrevious);
    if (!f->iconDc) return 0;
    if (!KeepSurfaces(window, windowDc, width, height, withMask)) {
        CloseMapFrame(f);
        return 0;
    }
    f->backBuffer = kept.back;
    f->backPixels = kept.backPixels;
    f->backDc = HoldIn(windowDc, f->backBuffer, &f->backPrevious);
    if (!f->backDc) {
        CloseMapFrame(f);
        return 0;
    }
    if (withMask) {
        f->coneMask = kept.mask;
        f->maskBits = kept.maskBits;
        f->maskDc = HoldIn(windowDc, f->coneMask, &f->maskPrevious);
        if (!f->maskDc) {
            CloseMapFrame(f);
            return 0;
        }
        f->maskStride = MapMaskStride(width);
    }
    if (MapImageLoaded()) {
        f->imageDc = HoldIn(windowDc, mapModel.MapImage, &f->imagePrevious);
        if (!f->imageDc) {
            CloseMapFrame(f);
            return 0;
        }
    }
    return 1;
}

void WhiteAround(HDC dc, RECT area, RECT keep) {
    if (keep.left >= keep.right || keep.top >= keep.bottom) {
        PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, WHITENESS);
        return;
    }
    const int width = area.right - area.left;
    if (keep.top > area.top) PatBlt(dc, area.left, area.top, width, keep.top - area.top, WHITENESS);
    if (keep.bottom < area.bottom) PatBlt(dc, area.left, keep.bottom, width, area.bottom - keep.bottom, WHITENESS);
    const int height = keep.bottom - keep.top;
    if (keep.left > area.left) PatBlt(dc, area.left, keep.top, keep.left - area.left, height, WHITENESS);
    if (keep.right < area.right) PatBlt(dc, keep.right, keep.top, area.right - keep.right, height, WHITENESS);
}

void CloseMapFrame(MapFrame *f) {
    Release(&f->imageDc, f->imagePrevious);
    Release(&f->maskDc, f->maskPrevious);
    Release(&f->backDc, f->backPrevious);
    Release(&f->iconDc, f->iconPrevious);
    *f = MapFrame{};
}

void ReleaseMapFrameSurfaces() {
    Forget(&kept.back);
    Forget(&kept.mask);
    kept = KeptSurfaces{};
    ForgetScaledMap();
}
