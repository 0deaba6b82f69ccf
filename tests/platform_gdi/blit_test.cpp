// Blits: raster operations, nearest-neighbour stretching, transparent copies, monochrome sources.
#include "gdi_canvas.h"
#include "platform/internal/gdi_surface.h"

namespace {

// Draws small known patterns through the blit calls and compares single pixels, colour counts and
// bounding rectangles with values worked out by hand. Most tests pair a source canvas with a
// destination canvas; the monochrome and new-bitmap tests build their own device context and
// bitmap and must undo the selection before deleting either. Pixel constants are 0xRRGGBB, while
// RGB() packs red into the low byte, so the two notations must not be mixed.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kMagenta = 0xFF00FF,
                   kYellow = 0xFFFF00;

TEST(GdiBlit, RasterOperationsCombinePatternSourceAndDestination) {
    // Between them the three values contain every combination of pattern, source and destination
    // bit, so a wrong operation shows in at least one bit. For example, SRCAND gives 0x0000F0 and
    // SRCINVERT 0x0FFF00.
    const uint32_t d = 0x00F0F0, s = 0x0F0FF0, p = 0x3355AA;
    struct Case {
        const char *name;
        DWORD rop;
        uint32_t expected;
    };
    // Inverting a 24-bit colour also sets the unused top byte, so the expected values that use ~
    // are masked back to 0xFFFFFF.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCAND", SRCAND, s & d},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"NOTSRCCOPY", NOTSRCCOPY, ~s & 0xFFFFFF},
        {"SRCERASE", SRCERASE, s & ~d & 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, p & s},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"DSTINVERT", DSTINVERT, ~d & 0xFFFFFF},
        {"PATCOPY", PATCOPY, p},
        {"PATINVERT", PATINVERT, p ^ d},
    };
    for (const Case &c : cases) {
        Canvas src(4, 4), dest(4, 4);
        src.Clear(s);
        dest.Clear(d);
        // The brush has the same colour as p. It is declared after dest and so is destroyed before
        // the canvas whose context it uses.
        Selected brush(dest.dc(), CreateSolidBrush(RGB(0x33, 0x55, 0xAA)));
        // The 2 x 2 rectangle covers columns and rows 1 and 2, so (3,3) and (0,1) lie just outside
        // it and must keep d.
        ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, src.dc(), 0, 0, c.rop)) << c.name;
        EXPECT_EQ(dest.At(1, 1), c.expected) << c.name;
        EXPECT_EQ(dest.At(2, 2), c.expected) << c.name;
        EXPECT_EQ(dest.At(3, 3), d) << c.name << ": outside the rectangle";
        EXPECT_EQ(dest.At(0, 1), d) << c.name;
    }
}

TEST(GdiBlit, StretchBltTakesThePixelUnderEachCentre) {
    Canvas src(4, 1);
    const uint32_t colours[4] = {kRed, kGreen, kBlue, kYellow};
    for (int x = 0; x < 4; ++x) src.Set(x, 0, colours[x]);
    struct Case {
        const char *name;
        int srcX, srcWidth, destWidth;
        std::vector<int> columns;  // source column of each destination column
    };
    // The source column is srcX plus the whole part of (x + 0.5) * srcWidth / destWidth. Halving 4
    // to 2 gives 1 and 3; 3 to 5 gives 0.3, 0.9, 1.5, 2.1 and 2.7, hence 0, 0, 1, 2, 2.
    const Case cases[] = {
        {"double", 0, 2, 4, {0, 0, 1, 1}},
        {"halve", 0, 4, 2, {1, 3}},
        {"3 to 5", 0, 3, 5, {0, 0, 1, 2, 2}},
        {"same size", 1, 3, 3, {1, 2, 3}},
        {"one to many", 2, 1, 3, {2, 2, 2}},
    };
    for (const Case &c : cases) {
        Canvas dest(8, 2);
        SetStretchBltMode(dest.dc(), COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, c.destWidth, 2, src.dc(), c.srcX, 0, c.srcWidth, 1,
                               SRCCOPY));
        for (int x = 0; x < c.destWidth; ++x) {
            EXPECT_EQ(dest.At(x, 0), colours[c.columns[x]]) << c.name << " column " << x;
            EXPECT_EQ(dest.At(x, 1), colours[c.columns[x]]) << c.name << " column " << x;
        }
        // The column right behind the stretched area must still have the canvas's white.
        EXPECT_EQ(dest.At(c.destWidth, 0), kWhite) << c.name;
    }
    // The stretch mode belongs to one device context: it was set on the destinations, so the
    // source still reports the default.
    EXPECT_EQ(GetStretchBltMode(src.dc()), BLACKONWHITE);
}

TEST(GdiBlit, StretchBltScalesBothWays) {
    Canvas src(2, 2), dest(6, 6);
    src.Set(0, 0, kRed);
    src.Set(1, 0, kGreen);
    src.Set(0, 1, kBlue);
    src.Set(1, 1, kYellow);
    StretchBlt(dest.dc(), 0, 0, 6, 6, src.dc(), 0, 0, 2, 2, SRCCOPY);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Each source pixel becomes a 3 x 3 block. Column 2 maps to 2.5 * 2 / 6, about 0.83,
            // and column 3 to about 1.17, so the change falls at 3.
            uint32_t want = y < 3 ? (x < 3 ? kRed : kGreen) : (x < 3 ? kBlue : kYellow);
            EXPECT_EQ(dest.At(x, y), want) << x << "," << y;
        }
}

TEST(GdiBlit, TransparentImageSkipsTheKeyColourAndStretches) {
    Canvas src(4, 4);
    src.Clear(kMagenta);
    src.Set(1, 1, kBlue);
    src.Set(2, 1, kBlue);
    src.Set(1, 2, kBlue);
    src.Set(2, 2, kBlue);
    // The source may be given as a bitmap or as a device context; both passes must give the same
    // picture.
    for (int useBitmap = 0; useBitmap < 2; ++useBitmap) {
        Canvas dest(10, 10);
        dest.Clear(kGreen);
        BOOL ok = useBitmap ? TransparentImage(dest.dc(), 1, 1, 8, 8, src.bitmap(), 0, 0, 4, 4,
                                               RGB(255, 0, 255))
                            : TransparentImage(dest.dc(), 1, 1, 8, 8, src.dc(), 0, 0, 4, 4,
                                               RGB(255, 0, 255));
        ASSERT_TRUE(ok);
        EXPECT_EQ(dest.Count(kMagenta), 0) << "key colour copied";
        // The scale is 2, so the 2 x 2 blue square becomes 4 x 4. Its left edge lands at 1 + 1 * 2
        // = 3 and its right edge at 1 + 3 * 2 = 7.
        EXPECT_EQ(dest.Count(kBlue), 16) << dest.Picture(kGreen);
        EXPECT_EQ(RectText(dest.Ink(kGreen)), RectText(RECT{3, 3, 7, 7}));
    }
}

TEST(GdiBlit, PatBltUsesTheBrushAndIgnoresANullOne) {
    Canvas canvas(6, 6);
    {
        // The inner scope ends the brush's use before the null brush is selected below.
        Selected brush(canvas.dc(), CreateSolidBrush(RGB(255, 0, 0)));
        ASSERT_TRUE(PatBlt(canvas.dc(), 1, 1, 3, 2, PATCOPY));
    }
    EXPECT_EQ(canvas.Count(kRed), 6);
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    PatBlt(canvas.dc(), 0, 0, 6, 6, PATCOPY);
    // The count stays at 3 * 2 = 6, so filling with the null brush changed no pixel.
    EXPECT_EQ(canvas.Count(kRed), 6);
    // BLACKNESS and WHITENESS do not involve the pattern, so they draw even with the null brush
    // selected.
    PatBlt(canvas.dc(), 0, 0, 2, 1, BLACKNESS);
    EXPECT_EQ(canvas.Count(kBlack), 2);
    PatBlt(canvas.dc(), 0, 0, 6, 6, WHITENESS);
    EXPECT_EQ(canvas.CountNot(kWhite), 0);
    EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 2, 2, SRCCOPY)) << "needs a source";
}

TEST(GdiBlit, MonochromeDeviceBitmapTakesTextAndBackgroundColours) {
    // The highest bit is the leftmost pixel. Rows of a device bitmap are padded to 16 bits, so
    // eight pixels still take two bytes.
    const BYTE bits[2] = {0xA0, 0x00};  // 1 0 1 0 0 0 0 0, one 16-bit row
    HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
    ASSERT_NE(mono, nullptr);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, mono);
    Canvas dest(8, 1);
    // The colours are set on the destination, since that is the side with colour; the monochrome
    // source only says which of the two to use.
    SetTextColor(dest.dc(), RGB(255, 0, 0));
    SetBkColor(dest.dc(), RGB(0, 0, 255));
    BitBlt(dest.dc(), 0, 0, 8, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.At(0, 0), kBlue) << "1 bits take the background colour";
    EXPECT_EQ(dest.At(1, 0), kRed) << "0 bits take the text colour";
    EXPECT_EQ(dest.At(2, 0), kBlue);
    EXPECT_EQ(dest.At(7, 0), kRed);
    // A bitmap must not be deleted while it is selected, so the old one goes back first.
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(mono);
}

TEST(GdiBlit, ColourOntoMonochromeBitmapMatchesTheSourceBackground) {
    Canvas src(4, 1);
    src.Set(0, 0, kRed);
    src.Set(1, 0, kGreen);
    src.Set(2, 0, kRed);
    src.Set(3, 0, kWhite);
    // In this direction the background colour comes from the source context, again the side with
    // colour. Pixels that match it exactly become 1, others 0.
    SetBkColor(src.dc(), RGB(255, 0, 0));
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    BitBlt(dc, 0, 0, 4, 1, src.dc(), 0, 0, SRCCOPY);
    uint32_t px[4];
    for (int x = 0; x < 4; ++x) ASSERT_TRUE(PlatformBitmapPixel(mono, x, 0, &px[x]));
    EXPECT_EQ(px[0], kWhite) << "background colour becomes 1 (white)";
    EXPECT_EQ(px[1], kBlack);
    EXPECT_EQ(px[2], kWhite);
    EXPECT_EQ(px[3], kBlack) << "white is not the background colour here";
    BITMAP bm{};
    // On success GetObjectW returns the number of bytes it stored, here the whole structure.
    ASSERT_EQ(GetObjectW(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmBits, nullptr) << "device bitmaps hand out no bits";
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST(GdiBlit, OverlappingCopyWithinOneBitmapScrolls) {
    Canvas canvas(6, 2);
    // Six different colours make a pixel that was copied twice or skipped visible.
    const uint32_t colours[6] = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    for (int x = 0; x < 6; ++x) {
        canvas.Set(x, 0, colours[x]);
        canvas.Set(x, 1, colours[x]);
    }
    // Source and destination share columns 1 to 4. A plain left-to-right copy would read pixels it
    // had just overwritten and smear the first colour over the row; the result must be 1 1 2 3 4
    // 5.
    BitBlt(canvas.dc(), 1, 0, 5, 2, canvas.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), colours[0]);
    for (int x = 1; x < 6; ++x) EXPECT_EQ(canvas.At(x, 1), colours[x - 1]) << x;
    // The opposite shift would smear if copied right to left. Column 5 is not a target and keeps
    // its 5, so the check below stops before it.
    BitBlt(canvas.dc(), 0, 0, 5, 2, canvas.dc(), 1, 0, SRCCOPY);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.At(x, 0), colours[x]) << "scrolled back " << x;
}

TEST(GdiBlit, SourcePixelsOutsideTheSourceLeaveTheDestination) {
    Canvas src(4, 4), dest(8, 8);
    src.Clear(kRed);
    dest.Clear(kGreen);
    // Destination column x reads source column x - 2, so columns 0 and 1 have no source and stay
    // green. Only the 4 x 4 square from 2 to 6 turns red.
    BitBlt(dest.dc(), 0, 0, 6, 6, src.dc(), -2, -2, SRCCOPY);
    EXPECT_EQ(RectText(dest.Ink(kGreen)), RectText(RECT{2, 2, 6, 6}));
    EXPECT_EQ(dest.Count(kRed), 16);
    StretchBlt(dest.dc(), 0, 0, 8, 8, src.dc(), 2, 2, 4, 4, SRCCOPY);
    // Only source pixels 2 and 3 exist in each direction, and at scale 2 they fill a 4 x 4 square
    // at the origin. It shares 2 x 2 pixels with the earlier square, so the total is 16 + 16 - 4 =
    // 28.
    EXPECT_EQ(dest.Count(kRed), 16 + 4 * 4 - 4) << dest.Picture(kGreen);
}

// A new compatible bitmap is black; a first fill that covers it all (the back buffer's) leaves
// nothing of that black, one that misses pixels by its rectangle, the clip or the viewport
// leaves them black, and one that reads the destination sees the black.
TEST(GdiBlit, NewBitmapIsBlackWhereTheFirstFillDoesNotReach) {
    struct Case {
        const char *name;
        RECT fill;
        RECT clip;  // left == right: none
        POINT viewport;
        DWORD rop;
        RECT white;  // where the 6 x 4 bitmap ends up white; black elsewhere
    };
    // Fills that reach past the bitmap are cut at its edges. With the viewport moved down by one,
    // rows 0 to 3 land on 1 to 4, so row 0 stays black and row 4 falls outside.
    const Case cases[] = {
        {"nothing drawn", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}, WHITENESS, {0, 0, 0, 0}},
        {"all of it", {0, 0, 6, 4}, {0, 0, 0, 0}, {0, 0}, WHITENESS, {0, 0, 6, 4}},
        {"beyond every edge", {-2, -2, 9, 9}, {0, 0, 0, 0}, {0, 0}, WHITENESS, {0, 0, 6, 4}},
        {"one column short", {0, 0, 5, 4}, {0, 0, 0, 0}, {0, 0}, WHITENESS, {0, 0, 5, 4}},
        {"clipped", {0, 0, 6, 4}, {1, 1, 6, 4}, {0, 0}, WHITENESS, {1, 1, 6, 4}},
        {"shifted by the viewport", {0, 0, 6, 4}, {0, 0, 0, 0}, {0, 1}, WHITENESS, {0, 1, 6, 4}},
        {"inverting the black", {0, 0, 6, 4}, {0, 0, 0, 0}, {0, 0}, DSTINVERT, {0, 0, 6, 4}},
        {"blackness", {0, 0, 6, 4}, {0, 0, 0, 0}, {0, 0}, BLACKNESS, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bm = CreateCompatibleBitmap(dc, 6, 4);
        HGDIOBJ old = SelectObject(dc, bm);
        // The state is saved so that the clip and the viewport can be taken back before the bitmap
        // is read; a shifted origin would otherwise move the source of the copy as well.
        const int saved = SaveDC(dc);
        // The clip is set while the origin is still zero, so its numbers are plain bitmap pixels.
        if (c.clip.right > c.clip.left) IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        SetViewportOrgEx(dc, c.viewport.x, c.viewport.y, nullptr);
        // An empty fill rectangle means no drawing at all, which tests a bitmap that is read
        // without having been filled.
        if (c.fill.right > c.fill.left)
            PatBlt(dc, c.fill.left, c.fill.top, c.fill.right - c.fill.left, c.fill.bottom - c.fill.top, c.rop);
        RestoreDC(dc, saved);
        Canvas shown(6, 4);
        // The copy covers the whole canvas, so none of the canvas's own starting colour can pass
        // for the bitmap's.
        BitBlt(shown.dc(), 0, 0, 6, 4, dc, 0, 0, SRCCOPY);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                // Right and bottom edges are exclusive, so the empty rectangle of the first and
                // last case matches no pixel.
                const bool white = x >= c.white.left && x < c.white.right && y >= c.white.top && y < c.white.bottom;
                EXPECT_EQ(shown.At(x, y), white ? kWhite : kBlack) << x << "," << y;
            }
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
}

}  // namespace
