// Platform-internal: the objects behind HDC and HGDIOBJ, shared by the gdi_*.cpp and text_*.cpp
// files. Program code never sees these.
#pragma once
#include "platform/gdi.h"
#include "platform/internal/gdi_raster.h"
#include "platform/text.h"

#include <memory>
#include <vector>

struct FontInstance;

struct PlatformGdiObject {
    DWORD type = 0;            // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP
    bool stock = false;        // never deleted
    int selectCount = 0;       // references from DCs (current and saved states)
    bool deletePending = false;
    virtual ~PlatformGdiObject() = default;
};

struct GdiPen : PlatformGdiObject {
    int style = PS_SOLID;
    int width = 1;             // >= 1
    COLORREF colour = 0;
};

struct GdiBrush : PlatformGdiObject {
    UINT style = BS_SOLID;
    COLORREF colour = 0;
};

struct GdiBitmap : PlatformGdiObject {
    Surface surface;                   // width, height, depth, row layout, colours
    std::unique_ptr<uint8_t[]> bits;   // owned pixel memory
    bool dib = false;                  // made by CreateDIBSection (bits handed out)
    bool zeroPending = false;          // memory not cleared yet: the first use clears it, unless
                                       // that use overwrites every pixel (GdiBitmapSurface)
    PlatformDc *owner = nullptr;       // the DC it is selected into (only one)
};

struct GdiFont : PlatformGdiObject {
    LOGFONTW logfont{};
    std::shared_ptr<FontInstance> instance;  // realised on first use
};

// Everything SaveDC keeps.
struct DcState {
    GdiBitmap *bitmap = nullptr;
    GdiPen *pen = nullptr;
    GdiBrush *brush = nullptr;
    GdiFont *font = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    UINT textAlign = TA_TOP | TA_LEFT;
    POINT viewport{0, 0};
    POINT current{0, 0};
    bool hasClip = false;
    RECT clip{0, 0, 0, 0};             // device pixels, when hasClip
};

struct PlatformDc {
    bool screen = false;               // a surface DC onto a caller's buffer
    Surface screenSurface;             // its target when `screen`
    RECT screenClip{0, 0, 0, 0};       // device pixels
    POINT origin{0, 0};                // device position of logical (0, 0) before the viewport
    DcState state;
    std::vector<DcState> saved;
};

// Live-handle checks: null for a stale or foreign handle, or one of another kind.
PlatformDc *GdiDc(HDC dc);
GdiPen *GdiPenFrom(HGDIOBJ object);
GdiBrush *GdiBrushFrom(HGDIOBJ object);
GdiFont *GdiFontFrom(HGDIOBJ object);
GdiBitmap *GdiBitmapFrom(HGDIOBJ object);

// Reference counting of selections; releasing the last reference of an object whose deletion is
// pending deletes it.
void GdiAddRef(PlatformGdiObject *object, PlatformDc *dc);
void GdiRelease(PlatformGdiObject *object);
void GdiReleaseState(DcState *state);
void GdiAddRefState(DcState *state, PlatformDc *dc);

// A bitmap's pixels, cleared first if they are still pending.
Surface &GdiBitmapSurface(GdiBitmap *bitmap);
// The pixels a DC draws on (the selected bitmap or the screen buffer).
Surface *GdiTarget(PlatformDc *dc);
// Tells the DC's bitmap that the next drawing overwrites every pixel, so a pending clear is moot.
void GdiTargetOverwritten(PlatformDc *dc);
// Device clip of a DC: its target's bounds, the screen clip and IntersectClipRect, intersected.
RECT GdiDeviceClip(PlatformDc *dc);
// Device position of logical (0, 0).
POINT GdiOffset(const PlatformDc *dc);
// The DC's realised font (the default GUI font when none could be made).
FontInstance *GdiFontInstance(PlatformDc *dc);

// Registers a new object as live and returns it as a handle.
HGDIOBJ GdiRegister(PlatformGdiObject *object);
// DCs: registering makes the handle live; unregistering releases its selections and frees it.
void GdiRegisterDc(PlatformDc *dc);
void GdiUnregisterDc(PlatformDc *dc);
// The 1x1 monochrome bitmap a new memory DC holds.
GdiBitmap *GdiDefaultBitmap();
// Bitmaps alive now (one deleted while selected counts until it is freed) and the bytes of
// their pixels: for the script runner's memory checks.
void GdiBitmapCensus(int *count, uint64_t *pixelBytes);
