// A small drawing surface for the drawing tests: a memory DC holding a top-down 32-bpp DIB
// section, cleared to white, with direct access to its pixels.
#pragma once
#include "platform/gdi.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

class Canvas {
public:
    Canvas(int width, int height, bool bottomUp = false) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = bottomUp ? height : -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t *>(bits);
        bottomUp_ = bottomUp;
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
        Clear(kWhite);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Clear(uint32_t rgb) {
        for (int i = 0; i < width_ * height_; ++i) bits_[i] = rgb;
    }
    // 0x00RRGGBB of (x, y); asserts in range.
    uint32_t At(int x, int y) const {
        EXPECT_TRUE(x >= 0 && x < width_ && y >= 0 && y < height_) << x << "," << y;
        int row = bottomUp_ ? height_ - 1 - y : y;
        return bits_[row * width_ + x];
    }
    void Set(int x, int y, uint32_t rgb) {
        int row = bottomUp_ ? height_ - 1 - y : y;
        bits_[row * width_ + x] = rgb;
    }
    // Pixels that differ from `background`, counted in the rectangle (whole canvas by default).
    int CountNot(uint32_t background, RECT r = RECT{0, 0, -1, -1}) const {
        if (r.right < 0) r = RECT{0, 0, width_, height_};
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) != background;
        return n;
    }
    int Count(uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += At(x, y) == colour;
        return n;
    }
    // Bounding box of the pixels that differ from `background` (empty rect when none).
    RECT Ink(uint32_t background = kWhite) const {
        RECT r{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) != background) {
                    if (x < r.left) r.left = x;
                    if (y < r.top) r.top = y;
                    if (x + 1 > r.right) r.right = x + 1;
                    if (y + 1 > r.bottom) r.bottom = y + 1;
                }
        if (r.right == 0) r = RECT{0, 0, 0, 0};
        return r;
    }
    // The picture as text, one character per pixel ('.' for `background`, '#' otherwise), for
    // failure messages.
    std::string Picture(uint32_t background = kWhite) const {
        std::string s = "\n";
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) s += At(x, y) == background ? '.' : '#';
            s += '\n';
        }
        return s;
    }

private:
    int width_, height_;
    bool bottomUp_ = false;
    HBITMAP bitmap_ = nullptr;
    uint32_t *bits_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

inline std::string RectText(const RECT &r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// Selects an object for the scope and deletes it afterwards.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), old_(SelectObject(dc, object)) {}
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(object_);
    }
    Selected(const Selected &) = delete;
    Selected &operator=(const Selected &) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_;
};
