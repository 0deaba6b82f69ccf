/*
 * Makes the two DIB sections for a window's frame, both sized by one helper, so a surface and a
 * mask made at the same client size match pixel for pixel. Each creator returns null for an empty
 * frame or a failed creation, and otherwise the caller owns the bitmap; the pixel pointer is valid
 * only while that bitmap exists.
 */
#include "mapmodel/map_surfaces.h"

#include "platform/gdi.h"
#include "platform/window.h"
#include "shell/view_state.h"

namespace {

// The header and the two colour entries of the mask.
struct MaskInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
};

RECT FrameRect(HWND window) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    client.bottom -= menuBarHeight;
    return client;
}

// A positive biHeight makes the rows bottom-up: memory row 0 is the frame's lowest line.
BITMAPINFOHEADER Header(RECT r, WORD bits) {
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = r.right - r.left;
    h.biHeight = r.bottom - r.top;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = BI_RGB;
    return h;
}

}  // namespace

HBITMAP CreateMapSurface(HWND window, HDC dc, uint32_t **pixels) {
    *pixels = nullptr;
    const RECT r = FrameRect(window);
    if (r.right <= r.left || r.bottom <= r.top) return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader = Header(r, 32);
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    *pixels = static_cast<uint32_t *>(bits);
    return bitmap;
}

HBITMAP CreateMapMask(HWND window, HDC dc, uint8_t **bits) {
    *bits = nullptr;
    const RECT r = FrameRect(window);
    if (r.right <= r.left || r.bottom <= r.top) return nullptr;
    // BITMAPINFO declares a single colour entry, too few for a 1-bit DIB.
    MaskInfo info = {};
    info.header = Header(r, 1);
    info.header.biClrUsed = 2;
    info.colours[0] = RGBQUAD{0, 0, 0, 0};
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    void *memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO *>(&info), DIB_RGB_COLORS, &memory,
                                      nullptr, 0);
    if (!bitmap) return nullptr;
    *bits = static_cast<uint8_t *>(memory);
    return bitmap;
}

// Rounds up to whole 32-bit words: width 32 gives 4 bytes, width 33 gives 8.
int MapMaskStride(int width) { return (width + 31) / 32 * 4; }
