// Drawing partly or wholly outside the target clips without touching memory beyond it (the
// sanitizer build turns any overrun into a failure), and screen DCs keep to their clip.
#include "gdi_canvas.h"
#include "platform/internal/gdi_surface.h"

#include <vector>

namespace {

// Draws through GDI calls on small canvases with coordinates partly or wholly past the edges, and
// checks what remains inside. Each test paints into a fresh DC, then reads the pixels back by
// count, bounding box or address. The last test wraps a plain pixel array in a surface DC, so the
// padding and the pixels outside the clip can be compared with the value they started with.
TEST(GdiClip, ShapesBeyondTheEdgesDrawOnlyTheirVisiblePart) {
    Canvas canvas(8, 8);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 5, RGB(0, 0, 0)));
    Selected brush(canvas.dc(), CreateSolidBrush(RGB(255, 0, 0)));
    HDC dc = canvas.dc();
    Ellipse(dc, -10, -10, 10, 10);
    Rectangle(dc, 4, 4, 40, 40);
    RoundRect(dc, -20, 3, 30, 50, 12, 12);
    MoveToEx(dc, -1000000000, 3, nullptr);
    LineTo(dc, 1000000000, 3);
    MoveToEx(dc, 7, -500000000, nullptr);
    LineTo(dc, 7, 500000000);
    // The path has slope 2/3 and passes through (0, 0), so it does cross the canvas.
    MoveToEx(dc, -300000000, -200000000, nullptr);
    LineTo(dc, 300000000, 200000000);
    const POINT far[] = {{-100000, -100000}, {100000, -100000}, {0, 100000}};
    Polygon(dc, far, 3);
    EXPECT_GT(canvas.CountNot(kWhite), 0);

    // A huge line still draws across the whole visible row.
    Canvas line(8, 8);
    MoveToEx(line.dc(), -1000000000, 5, nullptr);
    LineTo(line.dc(), 1000000000, 5);
    EXPECT_EQ(line.Count(kBlack), 8) << line.Picture();
}

TEST(GdiClip, ShapesWhollyOutsideDrawNothing) {
    Canvas canvas(8, 8);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Ellipse(dc, 10, 10, 20, 20));
    EXPECT_TRUE(Rectangle(dc, -10, -10, 0, 0));
    MoveToEx(dc, -5, -5, nullptr);
    LineTo(dc, -5, 100);
    const POINT tri[] = {{9, 0}, {20, 0}, {20, 8}};
    Polygon(dc, tri, 3);
    PatBlt(dc, 8, 0, 5, 5, BLACKNESS);
    // In a flat 8x8 buffer (-1, 0) would be index -1 and (8, 7) index 64, the slots just before
    // and after the pixels.
    SetPixel(dc, -1, 0, 0);
    SetPixel(dc, 8, 7, 0);
    EXPECT_EQ(GetPixel(dc, 8, 0), CLR_INVALID);
    EXPECT_EQ(canvas.CountNot(kWhite), 0) << canvas.Picture();
}

TEST(GdiClip, BlitsBeyondTheEdges) {
    Canvas src(8, 8), dest(8, 8);
    src.Clear(0x00FF00);
    // The visible part is destination 0..3, taken from source 4..7: cutting 4 pixels off the left
    // and top must shift the source by the same amount.
    BitBlt(dest.dc(), -4, -4, 8, 8, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(RectText(dest.Ink()), RectText(RECT{0, 0, 4, 4}));
    BitBlt(dest.dc(), 6, 6, 100, 100, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dest.At(7, 7), 0x00FF00u);
    // Each source pixel covers 250000 destination pixels a side, so the whole canvas falls within
    // source pixel (4, 4).
    StretchBlt(dest.dc(), -1000000, -1000000, 2000000, 2000000, src.dc(), 0, 0, 8, 8, SRCCOPY);
    EXPECT_EQ(dest.Count(0x00FF00), 64);
    dest.Clear(kWhite);
    StretchBlt(dest.dc(), 2, 2, 4, 4, src.dc(), 6, 6, 100, 100, SRCCOPY);
    TransparentImage(dest.dc(), -3, 5, 10, 10, src.dc(), -5, -5, 20, 20, RGB(0, 0, 0));
    EXPECT_GT(dest.Count(0x00FF00), 0);
    EXPECT_TRUE(BitBlt(dest.dc(), 20, 20, 5, 5, src.dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 0, 5, src.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, -4, 4, src.dc(), 0, 0, 4, 4, SRCCOPY));
}

TEST(GdiClip, TextBeyondTheEdges) {
    Canvas canvas(16, 8);
    HDC dc = canvas.dc();
    TextOutW(dc, -5, -5, L"Wide text W", 11);
    TextOutW(dc, 10, 4, L"MMMM", 4);
    TextOutW(dc, -100000, 100000, L"x", 1);
    RECT r{-20, -20, 40, 40};
    DrawTextW(dc, L"centred\nlines", -1, &r, DT_CENTER | DT_VCENTER);
    // The opaque fill covers the whole canvas in the default white background, so the ink counted
    // below must come from this call's own text.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, L"opaque", 6, nullptr);
    EXPECT_GT(canvas.CountNot(kWhite), 0);
}

TEST(GdiClip, ScreenDcKeepsToItsClipAndOrigin) {
    // A 12x10 screen buffer with a stride of 16 pixels; the padding must never change.
    const int width = 12, height = 10, stride = 16;
    std::vector<uint32_t> screen(stride * height, 0x00123456u);
    // The clip's right edge of 40 lies past the buffer and has to be cut to the width of 12.
    HDC dc = PlatformCreateSurfaceDc(screen.data(), width, height, stride, RECT{4, 2, 40, 7},
                                     POINT{4, 2});
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(PlatformIsSurfaceDc(dc));
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) {
            bool inside = x >= 4 && x < width && y >= 2 && y < 7;
            EXPECT_EQ(screen[y * stride + x], inside ? 0xFFFFFFu : 0x123456u) << x << "," << y;
        }
    // Logical (0, 0) is buffer (4, 2).
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(screen[2 * stride + 4], 0xFF0000u);
    RECT box{};
    GetClipBox(dc, &box);
    // The box is reported in logical units: buffer (4, 2)-(12, 7) less the origin (4, 2).
    EXPECT_EQ(RectText(box), RectText(RECT{0, 0, 8, 5}));
    // It can be a blit source too.
    Canvas copy(3, 1);
    BitBlt(copy.dc(), 0, 0, 3, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(copy.At(0, 0), 0xFF0000u);
    EXPECT_EQ(copy.At(1, 0), 0xFFFFFFu);
    // Moved: the same DC now draws at another place.
    PlatformSetSurfaceDcClip(dc, RECT{0, 8, 12, 10}, POINT{0, 8});
    SetPixel(dc, 1, 1, RGB(0, 0, 255));
    // Logical (1, 1) plus the origin (0, 8) is buffer (1, 9), a row the first clip kept untouched.
    EXPECT_EQ(screen[9 * stride + 1], 0x0000FFu);
    PlatformDeleteSurfaceDc(dc);
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

}  // namespace
