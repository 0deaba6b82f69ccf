// A memory DC over a top-down 32-bpp DIB section, cleared to white, with its pixels at hand.
#pragma once
#include <cstdint>

#include "platform/gdi.h"

// Gives drawing tests a surface whose result can be read back pixel by pixel. Tests draw through
// the DC, and the counting methods read the same bitmap memory through At. Colours there are
// 0xRRGGBB, the reverse of a COLORREF's byte order.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t *>(bits);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; i++) bits_[i] = 0xFFFFFF;
    }
    ~Canvas() {
        // A bitmap can't be deleted while selected into a DC, so the old one goes back first.
        // Deleting the bitmap also frees bits_.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    // Rows have no padding at 32 bits a pixel: on a canvas 200 wide, (3, 2) is element 403.
    uint32_t At(int x, int y) const { return bits_[y * width_ + x]; }
    int Count(RECT r, uint32_t colour) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += At(x, y) == colour;
        return n;
    }
    // Pixels brighter than mid grey (antialiased white text on black).
    int CountBright(RECT r) const {
        // Testing the blue byte alone is enough for greys, whose three channels are equal.
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += (At(x, y) & 0xFF) > 128;
        return n;
    }
    int height() const { return height_; }

private:
    int width_, height_;
    HBITMAP bitmap_;
    uint32_t *bits_;
    HDC dc_;
    HGDIOBJ old_;
};
