#include "mapview/scaled_map.h"

#include "mapmodel/map_state.h"
#include "platform/gdi.h"

namespace {

// The stretch maps each destination pixel by its place in the destination rectangle alone, so
// the whole image stretched once onto width x height at 0, 0 holds the very pixels a stretch
// onto the same size anywhere writes; a 1:1 copy of the part in view is that stretch, clipped.
//
// Rule: the copy is valid for the image it was made from and its size. Adopting an image (a new
// one, or the same handle again) drops it, and so does a paint with no image loaded, so a handle
// freed and reused can never find an old copy; a paint at another size makes it again. Only a
// 32-bit image is kept (its pixels do not depend on a DC's colours) and only up to
// ScaledMapMostPixels: beyond that the caller stretches directly, so the copy never holds more
// than 4 x the frame's pixels and at most 8 MB.
struct ScaledMap {
    HBITMAP bitmap = nullptr;
    HBITMAP image = nullptr;  // MapImage when it was made
    int width = 0, height = 0;
};

ScaledMap kept;

constexpr int64_t kMostPixels = int64_t{1} << 21;

HBITMAP MakeScaledBitmap(HDC compatible, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    return CreateDIBSection(compatible, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

int IsColourImage(HBITMAP image) {
    BITMAP info = {};
    return image && GetObjectW(image, sizeof info, &info) && info.bmBitsPixel == 32;
}

}  // namespace

int64_t ScaledMapMostPixels(int64_t framePixels) {
    const int64_t most = 4 * framePixels;
    return most < kMostPixels ? most : kMostPixels;
}

int64_t ScaledMapPixelsKept() { return kept.bitmap ? static_cast<int64_t>(kept.width) * kept.height : 0; }

void ForgetScaledMap() {
    if (kept.bitmap) DeleteObject(kept.bitmap);
    kept = ScaledMap{};
}

int DrawScaledMap(HDC dc, int x, int y, int width, int height, HDC image, int imageWidth, int imageHeight,
                  RECT frame) {
    const int64_t framePixels = static_cast<int64_t>(frame.right - frame.left) * (frame.bottom - frame.top);
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > ScaledMapMostPixels(framePixels))
        return 0;
    if (kept.bitmap && (kept.image != mapModel.MapImage || kept.width != width || kept.height != height)) ForgetScaledMap();
    HDC copy = CreateCompatibleDC(dc);
    if (!copy) return 0;
    const int making = !kept.bitmap;
    if (making) {
        if (!IsColourImage(mapModel.MapImage) || !(kept.bitmap = MakeScaledBitmap(dc, width, height))) {
            DeleteDC(copy);
            return 0;
        }
        kept.image = mapModel.MapImage;
        kept.width = width;
        kept.height = height;
    }
    HGDIOBJ previous = SelectObject(copy, kept.bitmap);
    int drawn = previous != nullptr;
    if (drawn && making)
        drawn = StretchBlt(copy, 0, 0, width, height, image, 0, 0, imageWidth, imageHeight, SRCCOPY);
    if (drawn) drawn = BitBlt(dc, x, y, width, height, copy, 0, 0, SRCCOPY);
    if (previous) SelectObject(copy, previous);
    DeleteDC(copy);
    if (!drawn) ForgetScaledMap();
    return drawn;
}
