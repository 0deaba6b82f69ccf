// DIB sections: bottom-up and top-down addressing of the bits, 1-bpp masks with a colour table,
// and what GetObjectW reports.
#include "gdi_canvas.h"
#include "platform/internal/gdi_surface.h"

#include <cstring>

namespace {

// Creates DIB sections through CreateDIBSection and checks that the DC and the raw bits show the
// same pixels. MakeDib fills a MonoInfo, whose two colour entries follow the header directly, so
// that a 1-bpp table fits where BITMAPINFO declares room for one entry. The drawing tests select
// the bitmap into a memory DC, draw or poke bits, compare both sides, then select the old bitmap
// back before deleting the DC and the bitmap. The bits belong to the bitmap, so they are read only
// before DeleteObject.
struct MonoInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
};

// A positive height gives bottom-up rows and a negative one top-down rows. The caller owns the
// returned bitmap; without a table both colour entries stay black.
HBITMAP MakeDib(int width, int height, int bpp, void **bits, const RGBQUAD *table = nullptr) {
    MonoInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bpp);
    info.header.biCompression = BI_RGB;
    if (table) {
        info.colours[0] = table[0];
        info.colours[1] = table[1];
    }
    // biClrUsed stays 0, which for 1 bpp means the full two entries, so the table is read from the
    // memory right after the header.
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, bits,
                            nullptr, 0);
}

TEST(GdiDib, BottomUpPixelLivesInRowHeightMinusOneMinusY) {
    struct Case {
        int height;      // biHeight
        int x, y;        // pixel set through the DC
        int memRow;      // row of the bits that holds it
    };
    // With height 6, y 1 lives in row 6 - 1 - 1 = 4; with height -6 the row is y itself.
    const Case cases[] = {{6, 2, 0, 5}, {6, 2, 5, 0}, {6, 3, 1, 4}, {-6, 2, 0, 0}, {-6, 3, 4, 4}};
    for (const Case &c : cases) {
        void *bits = nullptr;
        HBITMAP bm = MakeDib(5, c.height, 32, &bits);
        ASSERT_NE(bm, nullptr);
        ASSERT_NE(bits, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        SetPixel(dc, c.x, c.y, RGB(0x12, 0x34, 0x56));
        auto *px = static_cast<uint32_t *>(bits);
        // A 32-bpp row needs no padding, so rows are 5 pixels apart. COLORREF keeps red in its low
        // byte while the bits hold 0x00RRGGBB, hence the plain 0x123456 here.
        EXPECT_EQ(px[c.memRow * 5 + c.x], 0x123456u) << "height " << c.height << " y " << c.y;
        // And the other way: a pixel poked into the bits is what GetPixel reads.
        px[c.memRow * 5 + c.x] = 0x00ABCDEF;
        EXPECT_EQ(GetPixel(dc, c.x, c.y), RGB(0xAB, 0xCD, 0xEF));
        const uint32_t *pixels = nullptr;
        int w = 0, h = 0, stride = 0;
        bool bottomUp = false;
        // The height comes back as 6 even for -6, with the direction only in bottomUp, and the
        // stride counts pixels, not the 20 bytes of a row.
        ASSERT_TRUE(PlatformBitmapPixels(bm, &pixels, &w, &h, &stride, &bottomUp));
        EXPECT_EQ(pixels, px);
        EXPECT_EQ(w, 5);
        EXPECT_EQ(h, 6);
        EXPECT_EQ(stride, 5);
        EXPECT_EQ(bottomUp, c.height > 0);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bm);
    }
}

TEST(GdiDib, DrawingReachesTheBitsOfABottomUpBuffer) {
    void *bits = nullptr;
    HBITMAP bm = MakeDib(8, 4, 32, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT top{0, 0, 8, 1};
    FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    auto *px = static_cast<uint32_t *>(bits);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(px[3 * 8 + x], 0xFFFFFFu) << "logical top row is the last row in memory";
        EXPECT_EQ(px[0 * 8 + x], 0u) << "bits start zeroed";
    }
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bm, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(info.bmWidthBytes, 32);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmBits, bits);
    DIBSECTION ds{};
    // The size passed selects the structure: room for a DIBSECTION also returns the header, while
    // a null buffer just asks for a size and gets that of BITMAP.
    ASSERT_EQ(GetObjectW(bm, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biHeight, 4);
    EXPECT_EQ(GetObjectW(bm, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
}

TEST(GdiDib, MonochromeMaskWithColourTable) {
    // The heading-cone mask: index 0 black, index 1 white, rows padded to 4 bytes, MSB first.
    const RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    void *bits = nullptr;
    HBITMAP mask = MakeDib(20, 10, 1, &bits, table);
    ASSERT_NE(mask, nullptr);
    BITMAP info{};
    GetObjectW(mask, sizeof info, &info);
    // 20 pixels need 3 bytes, padded to 4.
    EXPECT_EQ(info.bmWidthBytes, 4);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    PatBlt(dc, 0, 0, 20, 10, WHITENESS);
    auto *b = static_cast<uint8_t *>(bits);
    EXPECT_EQ(b[0], 0xFF);
    // Only the high four bits are pixels; the rest of the byte is padding, so it is masked off.
    EXPECT_EQ(b[2] & 0xF0, 0xF0) << "pixels 16..19";
    // A black triangle drawn with the black stock brush and default pen clears its bits.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
    Polygon(dc, tri, 3);
    // Logical row 0 is the last row in memory; pixel 0 is its most significant bit.
    uint8_t *row0 = b + 9 * 4;
    EXPECT_EQ(row0[0], 0x00) << "pixels 0..7 of the top row black";
    EXPECT_EQ(row0[1], 0x7F) << "the outline reaches the vertex at x 8; 9..15 white";
    uint8_t *row9 = b;
    EXPECT_EQ(row9[0], 0xFF) << "bottom row untouched";
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 12, 1), RGB(255, 255, 255));

    // Blitted onto colour it shows the table's colours, whatever the text colour.
    Canvas dest(20, 10);
    SetTextColor(dest.dc(), RGB(255, 0, 0));
    BitBlt(dest.dc(), 0, 0, 20, 10, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.At(1, 1), kBlack);
    EXPECT_EQ(dest.At(15, 5), kWhite);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mask);
}

TEST(GdiDib, ColouredTableAndNearestColourDrawing) {
    // RGBQUAD stores blue, green, red, so {0, 255, 255} is yellow, 0xFFFF00 as a pixel.
    const RGBQUAD table[2] = {{0, 128, 0, 0}, {0, 255, 255, 0}};  // green, yellow
    void *bits = nullptr;
    HBITMAP bm = MakeDib(8, 1, 1, &bits, table);
    static_cast<uint8_t *>(bits)[0] = 0x0F;
    Canvas dest(8, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    BitBlt(dest.dc(), 0, 0, 8, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.At(0, 0), 0x008000u);
    EXPECT_EQ(dest.At(7, 0), 0xFFFF00u);
    // Drawing in a colour picks the nearer table entry.
    SetPixel(dc, 7, 0, RGB(10, 120, 10));
    // The colour differs from green by 10, 8 and 10 and from yellow by 245, 135 and 10, so pixel 7
    // takes index 0 and the lowest bit clears.
    EXPECT_EQ(static_cast<uint8_t *>(bits)[0], 0x0E);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
}

TEST(GdiDib, BadHeadersAreRefused) {
    struct Case {
        const char *name;
        LONG width, height;
        WORD bpp, planes;
        DWORD compression;
    };
    // Each row departs from a valid 4x4, 32-bpp, one-plane header in one respect; the last asks
    // for 10000000000 pixels, a count that overflows 32 bits.
    const Case cases[] = {
        {"zero width", 0, 4, 32, 1, BI_RGB},
        {"zero height", 4, 0, 32, 1, BI_RGB},
        {"negative width", -4, 4, 32, 1, BI_RGB},
        {"unsupported depth", 4, 4, 12, 1, BI_RGB},
        {"two planes", 4, 4, 32, 2, BI_RGB},
        {"compressed", 4, 4, 32, 1, 1},
        {"too many pixels", 100000, 100000, 32, 1, BI_RGB},
    };
    for (const Case &c : cases) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = c.height;
        info.bmiHeader.biBitCount = c.bpp;
        info.bmiHeader.biPlanes = c.planes;
        info.bmiHeader.biCompression = c.compression;
        // A non-null start value shows that a refused call clears the pointer instead of leaving
        // it alone.
        void *bits = reinterpret_cast<void *>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.name;
        EXPECT_EQ(bits, nullptr) << c.name;
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 10), nullptr);
}

}  // namespace
