// GDI objects: the live-handle registry, stock objects, pens, brushes, bitmaps, selection and
// deletion.
#include "platform/internal/gdi_internal.h"
#include "platform/internal/gdi_surface.h"
#include "platform/kernel.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

// GetStockObject refuses indices from this count up, so a higher stock index in MakeStock needs a
// larger value here.
constexpr int kStockCount = 18;
constexpr int kSysColourCount = 27;

// Every live object and DC. Handles are checked against it before use, so a stale handle fails
// instead of touching freed memory. Whatever is left at exit is freed here.
struct GdiRegistry {
    // Recursive because functions that hold it call others that take it again: GetStockObject
    // calls GdiRegister, SelectObject calls GdiDc, and GdiUnregisterDc calls GdiReleaseState.
    std::recursive_mutex mutex;
    std::unordered_set<PlatformGdiObject *> objects;
    std::unordered_set<PlatformDc *> dcs;
    // DCs deleted so far, counted under the lock before each is freed: a DC found live while
    // the count stood at n is still live while it stands at n (GdiDc).
    std::atomic<uint64_t> dcDeletions{0};
    // Made once under the lock, never freed before exit: read without it.
    std::atomic<PlatformGdiObject *> stock[kStockCount] = {};
    // This and the brushes below are shortcuts to objects that are also in `objects`, which is
    // what frees them.
    GdiBitmap *defaultBitmap = nullptr;
    GdiBrush *sysBrushes[kSysColourCount] = {};

    // Selection counts no longer matter here. Each object is deleted once through `objects`; the
    // stock, default bitmap and system brush pointers must not be deleted as well.
    ~GdiRegistry() {
        for (PlatformDc *dc : dcs) delete dc;
        for (PlatformGdiObject *o : objects) delete o;
    }
};

GdiRegistry &Registry() {
    // Built on first use, which C++ makes safe between threads, so the registry exists whichever
    // caller comes first.
    static GdiRegistry registry;
    return registry;
}

// The caller holds the registry's lock.
PlatformGdiObject *LiveObjectLocked(GdiRegistry &r, HGDIOBJ handle, DWORD type) {
    // The set is searched by address alone, and the handle is dereferenced only once it has been
    // found.
    if (!handle || !r.objects.count(handle)) return nullptr;
    // A type of 0 accepts an object of any kind.
    if (type && handle->type != type) return nullptr;
    return handle;
}

// The lock covers only the look-up, so the caller must see to it that the object is not deleted
// while the result is in use.
PlatformGdiObject *LiveObject(HGDIOBJ handle, DWORD type) {
    if (!handle) return nullptr;
    GdiRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    return LiveObjectLocked(r, handle, type);
}

// The caller holds the lock and has made sure that no DC still has the object selected. Erasing it
// first means its address no longer passes a handle check once the memory is freed.
void Destroy(PlatformGdiObject *object) {
    GdiRegistry &r = Registry();
    r.objects.erase(object);
    delete object;
}

GdiPen *NewPen(int style, int width, COLORREF colour) {
    auto *pen = new GdiPen;
    pen->type = OBJ_PEN;
    pen->style = style;
    // A width of zero or less becomes one pixel.
    pen->width = width < 1 ? 1 : width;
    // Only the low 24 bits are kept, so 0x02FF0000 is stored as 0x00FF0000.
    pen->colour = colour & 0x00FFFFFFu;
    return pen;
}

// Like NewPen, this returns an object the registry does not know yet; the caller must pass it to
// GdiRegister before its handle is of use.
GdiBrush *NewBrush(UINT style, COLORREF colour) {
    auto *brush = new GdiBrush;
    brush->type = OBJ_BRUSH;
    brush->style = style;
    brush->colour = colour & 0x00FFFFFFu;
    return brush;
}

// A bitmap with zeroed pixel memory, or null when it is too large or memory runs out.
// `cleared` false leaves the memory to be cleared on first use (a back buffer is usually filled
// at once, and clearing 1.2 MB first doubles the work).
GdiBitmap *NewBitmap(int width, int height, int bpp, bool bottomUp, bool cleared = true) {
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Multiplied in 64 bits: 70000 x 70000 is 4.9 billion, which would overflow an int and might
    // slip under the limit.
    if (static_cast<int64_t>(width) * height > kPlatformMaxBitmapPixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Rows of 1 bpp are padded to whole 32-bit words, so a width of 33 takes 8 bytes; at 32 bpp
    // the same width takes 132 bytes and needs no padding.
    int stride = bpp == 1 ? ((width + 31) / 32) * 4 : width * 4;
    size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    // The nothrow form gives null when memory runs out, which is reported below. The trailing
    // parentheses are what zero the array.
    std::unique_ptr<uint8_t[]> bits(cleared ? new (std::nothrow) uint8_t[size]() : new (std::nothrow) uint8_t[size]);
    if (!bits) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto *bm = new GdiBitmap;
    bm->type = OBJ_BITMAP;
    bm->bits = std::move(bits);
    // The surface only borrows this memory; the bitmap owns it, so the surface is valid no longer
    // than the bitmap is.
    bm->surface.bits = bm->bits.get();
    bm->surface.width = width;
    bm->surface.height = height;
    bm->surface.strideBytes = stride;
    bm->surface.bpp = bpp;
    bm->surface.bottomUp = bottomUp;
    // While this is set the pixels are indeterminate, so code that wants them must go through
    // GdiBitmapSurface.
    bm->zeroPending = !cleared;
    return bm;
}

// Returns null for an index it does not list. Marking the object as stock and registering it is
// left to GetStockObject.
PlatformGdiObject *MakeStock(int which) {
    switch (which) {
    case WHITE_BRUSH: return NewBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return NewBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return NewBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return NewBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return NewBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return NewBrush(BS_NULL, 0);
    case WHITE_PEN: return NewPen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return NewPen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return NewPen(PS_NULL, 1, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        auto *font = new GdiFont;
        font->type = OBJ_FONT;
        font->logfont.lfHeight = 0;  // the default GUI size for the profile's dpi
        font->logfont.lfWeight = which == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
        const wchar_t *face = PlatformDefaultFontFace();
        // At most LF_FACESIZE - 1 characters are copied, which keeps the last element for the
        // terminator.
        for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i) font->logfont.lfFaceName[i] = face[i];
        return font;
    }
    default: return nullptr;
    }
}

// Entries are found by `index`, not by position, so their order is free and an index without an
// entry is allowed.
struct SysColour { int index; COLORREF colour; };
// A light scheme: white windows and menus, light grey buttons and scroll bars, black text,
// a deep blue caption and selection with white text on it.
const SysColour kSysColours[] = {
    {COLOR_SCROLLBAR, RGB(212, 208, 200)}, {COLOR_BACKGROUND, RGB(255, 255, 255)},
    {COLOR_ACTIVECAPTION, RGB(0, 85, 170)}, {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
    {COLOR_MENU, RGB(255, 255, 255)}, {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWFRAME, RGB(0, 0, 0)}, {COLOR_MENUTEXT, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)}, {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_HIGHLIGHT, RGB(0, 85, 170)}, {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(212, 208, 200)}, {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)}, {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
    {COLOR_3DLIGHT, RGB(232, 232, 232)}, {COLOR_STATIC, RGB(255, 255, 255)},
    {COLOR_STATICTEXT, RGB(0, 0, 0)},
};

}  // namespace

// --- Registry --------------------------------------------------------------------------------

HGDIOBJ GdiRegister(PlatformGdiObject *object) {
    // Null passes straight through, so a creator can wrap NewBitmap directly and return its
    // failure with the last error intact. Anything else belongs to the registry from here on.
    if (!object) return nullptr;
    GdiRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    r.objects.insert(object);
    return object;
}

// Every drawing call checks its DC, mostly the same two or three over and over: each thread
// keeps the last few it found live with the deletion count of that moment, and while no DC has
// been deleted since, one of them needs no look-up. Any deletion makes every entry look again,
// so a stale handle (or a new DC at a freed one's address) is always checked in the table.
struct SeenDc {
    PlatformDc *dc;
    uint64_t deletions;
};
constexpr int kSeenDcs = 4;
thread_local SeenDc seenDcs[kSeenDcs];
// The entry to overwrite next; the four are replaced in turn.
thread_local int nextSeenDc;

PlatformDc *GdiDc(HDC dc) {
    if (!dc) return nullptr;
    GdiRegistry &r = Registry();
    // Pairs with the release increment in GdiUnregisterDc: a thread that sees the new count also
    // sees what was done before it.
    const uint64_t deletions = r.dcDeletions.load(std::memory_order_acquire);
    // An entry stored at count 5 stops matching once any DC is deleted and the count reaches 6;
    // the DC is then looked up again and stored with 6.
    for (const SeenDc &seen : seenDcs)
        if (seen.dc == dc && seen.deletions == deletions) return dc;
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    if (!r.dcs.count(dc)) return nullptr;
    // The count is read afresh under the lock, where it cannot change, so it belongs to the same
    // moment as the look-up. The value loaded earlier may already be out of date.
    seenDcs[nextSeenDc] = SeenDc{dc, r.dcDeletions.load(std::memory_order_relaxed)};
    nextSeenDc = (nextSeenDc + 1) % kSeenDcs;
    return dc;
}

// These four give null for a null or stale handle and for an object of another kind, so the casts
// are made only on a matching type.
GdiPen *GdiPenFrom(HGDIOBJ o) { return static_cast<GdiPen *>(LiveObject(o, OBJ_PEN)); }
GdiBrush *GdiBrushFrom(HGDIOBJ o) { return static_cast<GdiBrush *>(LiveObject(o, OBJ_BRUSH)); }
GdiFont *GdiFontFrom(HGDIOBJ o) { return static_cast<GdiFont *>(LiveObject(o, OBJ_FONT)); }
GdiBitmap *GdiBitmapFrom(HGDIOBJ o) { return static_cast<GdiBitmap *>(LiveObject(o, OBJ_BITMAP)); }

Surface &GdiBitmapSurface(GdiBitmap *bm) {
    // Clears a bitmap made with `cleared` false the first time its surface is asked for. Later
    // calls find the flag down and leave what has been drawn.
    if (bm->zeroPending) {
        std::memset(bm->surface.bits, 0, static_cast<size_t>(bm->surface.strideBytes) * bm->surface.height);
        bm->zeroPending = false;
    }
    return bm->surface;
}

namespace {

// The counting itself; the caller holds the registry's lock.
void AddRefLocked(PlatformGdiObject *object, PlatformDc *dc) {
    // A state may have nothing selected in a slot, so null is accepted here and in ReleaseLocked.
    if (!object) return;
    ++object->selectCount;
    // The owner is what lets SelectObject keep a bitmap in one DC at a time. Stock bitmaps are
    // shared between DCs and get none.
    if (object->type == OBJ_BITMAP && !object->stock) static_cast<GdiBitmap *>(object)->owner = dc;
}

// May free the object, so a caller must not dereference the pointer afterwards.
void ReleaseLocked(PlatformGdiObject *object) {
    if (!object) return;
    assert(object->selectCount > 0);
    if (--object->selectCount > 0) return;
    // Ownership ends only with the last count, because a saved state of the same DC may still hold
    // the bitmap.
    if (object->type == OBJ_BITMAP) static_cast<GdiBitmap *>(object)->owner = nullptr;
    // Carries out the deletion that DeleteObject put off while the object was selected.
    if (object->deletePending && !object->stock) Destroy(object);
}

}  // namespace

void GdiAddRef(PlatformGdiObject *object, PlatformDc *dc) {
    if (!object) return;
    std::lock_guard<std::recursive_mutex> lock(Registry().mutex);
    AddRefLocked(object, dc);
}

void GdiRelease(PlatformGdiObject *object) {
    if (!object) return;
    std::lock_guard<std::recursive_mutex> lock(Registry().mutex);
    ReleaseLocked(object);
}

// One lock for the four counts: SaveDC and RestoreDC run through here on every clip change.
void GdiAddRefState(DcState *s, PlatformDc *dc) {
    // Each state holds a count of its own on its four objects, so a saved copy keeps them alive
    // even after the DC has selected others.
    std::lock_guard<std::recursive_mutex> lock(Registry().mutex);
    AddRefLocked(s->bitmap, dc);
    AddRefLocked(s->pen, dc);
    AddRefLocked(s->brush, dc);
    AddRefLocked(s->font, dc);
}

void GdiReleaseState(DcState *s) {
    std::lock_guard<std::recursive_mutex> lock(Registry().mutex);
    ReleaseLocked(s->bitmap);
    ReleaseLocked(s->pen);
    ReleaseLocked(s->brush);
    ReleaseLocked(s->font);
    // The slots are emptied because the objects may now be gone, and so that releasing the same
    // state twice does no harm.
    s->bitmap = nullptr;
    s->pen = nullptr;
    s->brush = nullptr;
    s->font = nullptr;
}

// DCs are registered here too, so one lock covers handles of both kinds.
void GdiRegisterDc(PlatformDc *dc) {
    GdiRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    r.dcs.insert(dc);
}

void GdiUnregisterDc(PlatformDc *dc) {
    GdiRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // The current state and every saved one hold separate counts, and all must be given back
    // before the DC is freed. Objects whose deletion was waiting for this DC may be destroyed
    // here.
    GdiReleaseState(&dc->state);
    for (DcState &s : dc->saved) GdiReleaseState(&s);
    dc->saved.clear();
    // The order matters: the DC leaves the table, then the count moves, then the memory is freed.
    // A thread that sees the new count finds its remembered entries outdated and no longer finds
    // the DC in the table.
    r.dcs.erase(dc);
    r.dcDeletions.fetch_add(1, std::memory_order_release);
    delete dc;
}

// The 1x1 monochrome bitmap a new memory DC holds.
GdiBitmap *GdiDefaultBitmap() {
    GdiRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    if (!r.defaultBitmap) {
        r.defaultBitmap = NewBitmap(1, 1, 1, false);
        // Marked as stock so that any number of memory DCs can hold it at once and DeleteObject
        // leaves it alone.
        r.defaultBitmap->stock = true;
        r.defaultBitmap->surface.monoDevice = true;
        GdiRegister(r.defaultBitmap);
    }
    return r.defaultBitmap;
}

// --- Stock objects and system colours --------------------------------------------------------

HGDIOBJ GetStockObject(int which) {
    if (which < 0 || which >= kStockCount) return nullptr;
    GdiRegistry &r = Registry();
    // The usual path takes no lock. The acquire load pairs with the release store below, so a
    // thread that sees the pointer also sees the finished object.
    if (PlatformGdiObject *made = r.stock[which].load(std::memory_order_acquire)) return made;
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // Checked again because another thread may have made the object while this one waited for the
    // lock.
    if (!r.stock[which].load(std::memory_order_relaxed)) {
        PlatformGdiObject *o = MakeStock(which);
        if (!o) return nullptr;
        o->stock = true;
        GdiRegister(o);
        // Stored last, once the object is marked and registered, because readers without the lock
        // can use it from this moment.
        r.stock[which].store(o, std::memory_order_release);
    }
    return r.stock[which].load(std::memory_order_relaxed);
}

DWORD GetSysColor(int index) {
    for (const SysColour &c : kSysColours)
        if (c.index == index) return c.colour;
    // An index missing from the table gives black rather than an error.
    return RGB(0, 0, 0);
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kSysColourCount) return nullptr;
    GdiRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    // Each brush is made on first request and then shared. An index in range but without a table
    // entry gets a black brush.
    if (!r.sysBrushes[index]) {
        GdiBrush *b = NewBrush(BS_SOLID, GetSysColor(index));
        // Callers may pass the shared brush to DeleteObject; the stock flag turns that into a
        // successful no-op.
        b->stock = true;
        r.sysBrushes[index] = b;
        GdiRegister(b);
    }
    return r.sysBrushes[index];
}

// --- Pens and brushes ------------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return GdiRegister(NewPen(style, width, colour));
}

HPEN CreatePenIndirect(const LOGPEN *pen) {
    if (!pen) return nullptr;
    // Only the x part of the width counts. CreatePen checks the style and sets the error.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) { return GdiRegister(NewBrush(BS_SOLID, colour)); }

HBRUSH CreateBrushIndirect(const LOGBRUSH *brush) {
    // Solid and null brushes are the only styles taken; `lbHatch` is not read.
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return GdiRegister(NewBrush(brush->lbStyle, brush->lbColor));
}

// --- Bitmaps ---------------------------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // The DC is ignored and the bitmap is always 32-bit and top-down. Its memory is left uncleared
    // until GdiBitmapSurface is first called.
    return GdiRegister(NewBitmap(width, height, 32, false, false));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiBitmap *bm = NewBitmap(width, height, static_cast<int>(bitsPerPixel), false);
    if (!bm) return nullptr;
    // Set for 1-bpp bitmaps made here and for the default bitmap, but not for 1-bpp DIB sections,
    // which carry a palette from the caller.
    bm->surface.monoDevice = bitsPerPixel == 1;
    if (bits) {
        // The caller's 1-bpp rows are padded to 16 bits, the surface's to 32, so rows are copied
        // one at a time. At width 33 the source advances 6 bytes per row, 5 are copied, and the
        // surface advances 8.
        int srcStride = bitsPerPixel == 1 ? ((width + 15) / 16) * 2 : width * 4;
        int copy = bitsPerPixel == 1 ? (width + 7) / 8 : width * 4;
        const uint8_t *src = static_cast<const uint8_t *>(bits);
        for (int y = 0; y < height; ++y)
            std::memcpy(SurfaceRow(bm->surface, y), src + static_cast<ptrdiff_t>(y) * srcStride, copy);
    }
    return GdiRegister(bm);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section,
                         DWORD) {
    // Cleared before any check, so every failure below leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER &h = info->bmiHeader;
    // The last height test shuts out the most negative int, whose negation below would overflow.
    // `biSize` must cover the header because it also locates the colour table.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB ||
        (h.biBitCount != 1 && h.biBitCount != 32) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight < -0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The sign of the height gives only the row order: positive means bottom-up, negative
    // top-down.
    int height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
    GdiBitmap *bm = NewBitmap(h.biWidth, height, h.biBitCount, h.biHeight > 0);
    if (!bm) return nullptr;
    bm->dib = true;
    if (h.biBitCount == 1) {
        // The colour table follows the header; read it bytewise (callers declare a longer array).
        const uint8_t *table = reinterpret_cast<const uint8_t *>(info) + h.biSize;
        // Zero stands for the full table of two entries, and larger counts are cut to two because
        // a 1-bpp pixel can pick no more.
        int used = h.biClrUsed == 0 || h.biClrUsed > 2 ? 2 : static_cast<int>(h.biClrUsed);
        for (int i = 0; i < used; ++i) {
            RGBQUAD q;
            // Copied out because the table's address, taken from the caller's `biSize`, need not
            // be aligned for an RGBQUAD.
            std::memcpy(&q, table + i * sizeof(RGBQUAD), sizeof q);
            // Packed with red on top: red 0x12, green 0x34 and blue 0x56 become 0x123456.
            bm->surface.palette[i] = (static_cast<uint32_t>(q.rgbRed) << 16) |
                                     (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
        }
    }
    // The caller gets a pointer into memory the bitmap owns, valid until the bitmap is destroyed.
    if (bits) *bits = bm->surface.bits;
    return GdiRegister(bm);
}

// --- Selection, deletion, queries ------------------------------------------------------------

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ object) {
    GdiRegistry &r = Registry();
    // Held from the look-ups to the release, so neither object can be destroyed by another thread
    // halfway through the swap.
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    PlatformDc *dc = GdiDc(dcHandle);
    PlatformGdiObject *o = LiveObjectLocked(r, object, 0);
    // An object already waiting for deletion cannot be selected anew, so its count can only fall
    // through this function.
    if (!dc || !o || o->deletePending) return nullptr;
    PlatformGdiObject **slot = nullptr;
    switch (o->type) {
    case OBJ_BITMAP: {
        auto *bm = static_cast<GdiBitmap *>(o);
        if (dc->screen) return nullptr;
        // A bitmap held by another DC is refused. Selecting it again into its own DC is allowed.
        if (!bm->stock && bm->owner && bm->owner != dc) return nullptr;
        slot = reinterpret_cast<PlatformGdiObject **>(&dc->state.bitmap);
        break;
    }
    case OBJ_PEN: slot = reinterpret_cast<PlatformGdiObject **>(&dc->state.pen); break;
    case OBJ_BRUSH: slot = reinterpret_cast<PlatformGdiObject **>(&dc->state.brush); break;
    case OBJ_FONT: slot = reinterpret_cast<PlatformGdiObject **>(&dc->state.font); break;
    default: return nullptr;
    }
    PlatformGdiObject *previous = *slot;
    // The new object is counted before the old one is released. When both are the same, the count
    // goes 1, 2, 1 and never touches zero.
    AddRefLocked(o, dc);
    *slot = o;
    // The previous object may have been waiting for this to be deleted; the handle returned is
    // then stale and fails safely wherever it is used.
    ReleaseLocked(previous);
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    PlatformGdiObject *o = LiveObjectLocked(r, object, 0);
    if (!o) return FALSE;
    // Deleting a shared object reports success and does nothing.
    if (o->stock) return TRUE;
    // The handle stays live while a DC or a saved state holds the object; ReleaseLocked destroys
    // it when the last count goes.
    if (o->selectCount > 0) {
        o->deletePending = true;
        return TRUE;
    }
    Destroy(o);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    PlatformGdiObject *o = LiveObject(object, 0);
    // A null or stale handle gives 0, which is also the answer for no object.
    return o ? o->type : 0;
}

HGDIOBJ GetCurrentObject(HDC dcHandle, UINT kind) {
    PlatformDc *dc = GdiDc(dcHandle);
    if (!dc) return nullptr;
    // The handle is returned without adding a count, so it stays good only as long as the object
    // itself does.
    switch (kind) {
    case OBJ_BITMAP: return dc->state.bitmap;
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    default: return nullptr;
    }
}

namespace {

template <typename T>
int CopyOut(const T &value, int size, void *buffer) {
    // A null buffer asks for the size needed. A buffer that is too small gets nothing and the
    // result is 0, never a partial copy.
    if (!buffer) return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) return 0;
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

}  // namespace

int GetObjectW(HGDIOBJ object, int size, void *buffer) {
    PlatformGdiObject *o = LiveObject(object, 0);
    if (!o) return 0;
    switch (o->type) {
    case OBJ_BITMAP: {
        auto *bm = static_cast<GdiBitmap *>(o);
        BITMAP b{};
        b.bmWidth = bm->surface.width;
        b.bmHeight = bm->surface.height;
        b.bmWidthBytes = bm->surface.strideBytes;
        b.bmPlanes = 1;
        b.bmBitsPixel = static_cast<WORD>(bm->surface.bpp);
        // Only DIB sections reveal their pixels. They are created already cleared, so the pointer
        // needs no pass through GdiBitmapSurface.
        b.bmBits = bm->dib ? bm->surface.bits : nullptr;
        // The longer structure is given only when the buffer has room for it. A size query with a
        // null buffer, or a smaller buffer, gets the BITMAP answer even for a DIB section.
        if (bm->dib && buffer && size >= static_cast<int>(sizeof(DIBSECTION))) {
            DIBSECTION ds{};
            ds.dsBm = b;
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = bm->surface.width;
            // Follows the sign rule of CreateDIBSection, so a top-down section reports a negative
            // height.
            ds.dsBmih.biHeight = bm->surface.bottomUp ? bm->surface.height : -bm->surface.height;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = static_cast<WORD>(bm->surface.bpp);
            ds.dsBmih.biCompression = BI_RGB;
            ds.dsBmih.biSizeImage = static_cast<DWORD>(bm->surface.strideBytes) *
                                    static_cast<DWORD>(bm->surface.height);
            ds.dsBmih.biClrUsed = bm->surface.bpp == 1 ? 2 : 0;
            return CopyOut(ds, size, buffer);
        }
        return CopyOut(b, size, buffer);
    }
    case OBJ_PEN: {
        auto *pen = static_cast<GdiPen *>(o);
        LOGPEN lp{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->colour};
        return CopyOut(lp, size, buffer);
    }
    case OBJ_BRUSH: {
        auto *brush = static_cast<GdiBrush *>(o);
        LOGBRUSH lb{brush->style, brush->colour, 0};
        return CopyOut(lb, size, buffer);
    }
    case OBJ_FONT: {
        auto *font = static_cast<GdiFont *>(o);
        LOGFONTW lf = font->logfont;
        // A height of 0 stands for the default size. It is resolved in the local copy, so the font
        // itself keeps the 0.
        if (lf.lfHeight == 0) lf.lfHeight = PlatformDefaultFontHeight();
        return CopyOut(lf, size, buffer);
    }
    default: return 0;
    }
}

// --- Platform seams --------------------------------------------------------------------------

bool PlatformBitmapPixels(HBITMAP bitmap, const uint32_t **pixels, int *width, int *height,
                          int *stride, bool *bottomUp) {
    GdiBitmap *bm = GdiBitmapFrom(bitmap);
    if (!bm || bm->surface.bpp != 32) return false;
    // Goes through GdiBitmapSurface so that a bitmap not yet drawn on reads as zeros. Each output
    // is optional, and the pointer lasts only as long as the bitmap.
    if (pixels) *pixels = reinterpret_cast<const uint32_t *>(GdiBitmapSurface(bm).bits);
    if (width) *width = bm->surface.width;
    if (height) *height = bm->surface.height;
    // Given in pixels, not bytes: a row of 400 bytes is reported as 100.
    if (stride) *stride = bm->surface.strideBytes / 4;
    if (bottomUp) *bottomUp = bm->surface.bottomUp;
    return true;
}

bool PlatformBitmapPixel(HBITMAP bitmap, int x, int y, uint32_t *rgb) {
    GdiBitmap *bm = GdiBitmapFrom(bitmap);
    // The bounds are checked first, so a point outside neither reads memory nor triggers the
    // pending clearing.
    if (!bm || x < 0 || y < 0 || x >= bm->surface.width || y >= bm->surface.height) return false;
    if (rgb) *rgb = SurfaceGet(GdiBitmapSurface(bm), x, y);
    return true;
}

void GdiBitmapCensus(int *count, uint64_t *pixelBytes) {
    GdiRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    *count = 0;
    *pixelBytes = 0;
    for (PlatformGdiObject *o : r.objects) {
        // Shared bitmaps are left out, while those waiting for deletion still count because their
        // memory is still in use.
        if (o->type != OBJ_BITMAP || o->stock) continue;
        // Read directly rather than through GdiBitmapSurface, so taking the census does not clear
        // any pixels.
        const Surface &s = static_cast<GdiBitmap *>(o)->surface;
        // Row padding is included: a 33x10 bitmap at 1 bpp adds 8 x 10 = 80 bytes.
        ++*count;
        *pixelBytes += static_cast<uint64_t>(s.strideBytes) * static_cast<uint64_t>(s.height);
    }
}
