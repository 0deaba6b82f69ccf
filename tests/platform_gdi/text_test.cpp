// Text: font sizes and metrics, face fallback, opaque and transparent backgrounds, DrawTextW
// placement and DT_CALCRECT, glyphs beyond ASCII.
#include "gdi_canvas.h"
#include "platform/internal/gdi_surface.h"
#include "platform/internal/profile.h"

#include <cwchar>
#include <string>

namespace {

// Measures text first and then checks the drawn pixels against those measurements, so few expected
// numbers depend on the exact glyph shapes. Fonts are made from a height, weight and face,
// selected into a canvas, and read back through metrics and extents; the drawing tests then
// compare the ink box with a cell built from the same extents. Font, colours, background mode and
// alignment are DC state and have to be set before the text is measured or drawn. Opaque
// backgrounds are used where the cell matters, transparent ones where the glyph ink does.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A positive height asks for the height of the whole cell, a negative one for the em height
// without the internal leading. The struct starts zeroed and at most LF_FACESIZE - 1 characters
// are copied, so the face always ends in a NUL.
HFONT MakeFont(LONG height, LONG weight = 0, const wchar_t *face = L"") {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

SIZE Extent(HDC dc, const wchar_t *text) {
    SIZE s{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &s);
    return s;
}

// Gives the face actually in use, which can differ from the one asked for in the LOGFONTW.
std::wstring Face(HDC dc) {
    wchar_t face[64] = {};
    GetTextFaceW(dc, 64, face);
    return face;
}

TEST(GdiText, CellHeightsAndMetrics) {
    struct Case {
        LONG lfHeight;
        int cellHeight;      // tmHeight, -1: check the em height instead
        int emHeight;        // tmHeight - tmInternalLeading when cellHeight is -1
    };
    // A height of 13 must give tmHeight 13. For -12 the cell may be taller, but tmHeight less the
    // internal leading must be 12. Heights 1 and 3 check that tiny fonts still have usable
    // metrics.
    const Case cases[] = {{13, 13, 0}, {26, 26, 0}, {20, 20, 0}, {8, 8, 0}, {60, 60, 0},
                          {3, 3, 0}, {1, 1, 0}, {-12, -1, 12}, {-30, -1, 30}};
    for (const Case &c : cases) {
        Canvas canvas(4, 4);
        Selected font(canvas.dc(), MakeFont(c.lfHeight));
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
        if (c.cellHeight > 0) {
            EXPECT_EQ(tm.tmHeight, c.cellHeight) << c.lfHeight;
        }
        else EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.emHeight) << c.lfHeight;
        // These relations must hold at any size: ascent and descent split the cell without a gap,
        // and the extent of a text is as high as the cell.
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << c.lfHeight;
        EXPECT_GE(tm.tmAscent, tm.tmDescent) << c.lfHeight;
        EXPECT_GT(tm.tmAveCharWidth, 0) << c.lfHeight;
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth) << c.lfHeight;
        EXPECT_GE(tm.tmInternalLeading, 0);
        EXPECT_EQ(Extent(canvas.dc(), L"Ag").cy, tm.tmHeight) << c.lfHeight;
    }
}

// Heights far out of range are limited instead of refused: whichever the sign, the cell ends up
// between 1 and 4096 pixels high and text output still succeeds.
TEST(GdiText, AbsurdHeightsStillGiveAWorkingFont) {
    for (LONG height : {100000L, -100000L}) {
        Canvas canvas(20, 20);
        Selected font(canvas.dc(), MakeFont(height));
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_LE(tm.tmHeight, 4096);
        EXPECT_TRUE(TextOutW(canvas.dc(), 0, 0, L"8", 1));
    }
}

TEST(GdiText, DefaultGuiFontScalesWithTheProfileDpi) {
    struct Case { int dpi; int height; };
    // 13 pixels at 96 dpi scale to 26 at 192. The 192 case has to come last, because the rest of
    // the test expects the stock font at that size.
    for (Case c : {Case{96, 13}, Case{192, 26}}) {
        PlatformMutableProfile().dpi = c.dpi;
        EXPECT_EQ(PlatformDefaultFontHeight(), c.height);
    }
    // The stock font is realised at the profile's size (192 dpi from here on).
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 26);
    EXPECT_EQ(Face(dc), L"DejaVu Sans");
    LOGFONTW lf{};
    // The stock font's description carries the scaled height and the real face name, so a caller
    // can copy it to make a matching font.
    ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, 26);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"DejaVu Sans");
    DeleteDC(dc);
}

// CreateFontIndirectW does not fail for an unknown face; the default is used in its place. Names
// match without regard to case, and a face that exists is used as asked. GetTextFaceW reports the
// face in use, while GetObjectW still returns the name that was requested.
TEST(GdiText, MissingFaceFallsBackToTheDefault) {
    struct Case { const wchar_t *asked; const wchar_t *used; };
    const Case cases[] = {{L"No Such Face 4711", L"DejaVu Sans"},
                          {L"", L"DejaVu Sans"},
                          {L"dejavu sans", L"DejaVu Sans"},
                          {L"DejaVu Serif", L"DejaVu Serif"}};
    for (const Case &c : cases) {
        Canvas canvas(60, 20);
        HFONT font = MakeFont(14, 0, c.asked);
        ASSERT_NE(font, nullptr);
        Selected sel(canvas.dc(), font);
        EXPECT_EQ(Face(canvas.dc()), c.used);
        EXPECT_TRUE(TextOutW(canvas.dc(), 1, 1, L"Fix", 3));
        EXPECT_GT(canvas.CountNot(kWhite), 10) << "text still draws";
        LOGFONTW lf{};
        GetObjectW(font, sizeof lf, &lf);
        EXPECT_EQ(std::wstring(lf.lfFaceName), c.asked) << "the description is kept as given";
    }
    HDC dc = CreateCompatibleDC(nullptr);
    // "DejaVu Sans" has 11 characters, so 12 with the NUL.
    EXPECT_EQ(GetTextFaceW(dc, 0, nullptr), 12) << "length needed, with the NUL";
    wchar_t small[5];
    // A buffer of 5 takes 4 characters and the NUL, and the count returned leaves the NUL out.
    EXPECT_EQ(GetTextFaceW(dc, 5, small), 4);
    EXPECT_EQ(std::wstring(small), std::wstring(L"DejaVu Sans").substr(0, 4));
    DeleteDC(dc);
}

TEST(GdiText, ExtentsAddUpAndBoldIsWider) {
    Canvas canvas(4, 4);
    HFONT regular = MakeFont(20, FW_NORMAL), bold = MakeFont(20, FW_BOLD);
    HGDIOBJ old = SelectObject(canvas.dc(), regular);
    SIZE ab = Extent(canvas.dc(), L"ab"), a = Extent(canvas.dc(), L"a"), b = Extent(canvas.dc(), L"b");
    // Advances simply add up, with no kerning between the letters, so a text can be measured in
    // pieces.
    EXPECT_EQ(ab.cx, a.cx + b.cx);
    EXPECT_LT(Extent(canvas.dc(), L"iii").cx, Extent(canvas.dc(), L"MMM").cx);
    EXPECT_EQ(Extent(canvas.dc(), L"").cx, 0);
    int regularWidth = Extent(canvas.dc(), L"Satellites 12").cx;
    SelectObject(canvas.dc(), bold);
    EXPECT_GT(Extent(canvas.dc(), L"Satellites 12").cx, regularWidth);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmHeight, 20);
    int fit = 0, partial[3] = {};
    SIZE s{};
    // The limit is exactly the width of "ab", so a character that ends on the limit still counts
    // as fitting.
    GetTextExtentExPointW(canvas.dc(), L"abc", 3, Extent(canvas.dc(), L"ab").cx, &fit, partial, &s);
    EXPECT_EQ(fit, 2);
    // The running widths go on past the limit: the third entry is filled although only two
    // characters fit, and it equals the extent of the whole string.
    EXPECT_EQ(partial[2], s.cx);
    // Take the bold font out of the DC first, so both deletions take effect at once.
    SelectObject(canvas.dc(), old);
    DeleteObject(regular);
    DeleteObject(bold);
}

TEST(GdiText, OpaqueModeFillsTheCellTransparentDoesNot) {
    // Blue canvas, green background and red ink let each pixel be assigned to what painted it.
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(80, 30);
        canvas.Clear(kBlue);
        Selected font(canvas.dc(), MakeFont(20));
        SetTextColor(canvas.dc(), RGB(255, 0, 0));
        SetBkColor(canvas.dc(), RGB(0, 255, 0));
        SetBkMode(canvas.dc(), mode);
        // The spaces at both ends belong to the cell but carry no ink, so its corner shows the
        // background colour alone.
        SIZE ext = Extent(canvas.dc(), L" W1 ");
        TextOutW(canvas.dc(), 5, 4, L" W1 ", 4);
        RECT cell{5, 4, 5 + ext.cx, 4 + ext.cy};
        if (mode == OPAQUE) {
            // The changed pixels number exactly width times height and their box is the cell, so
            // the background neither has holes nor runs over.
            EXPECT_EQ(canvas.CountNot(kBlue, RECT{0, 0, 80, 30}) , ext.cx * ext.cy)
                << "exactly the cell changed" << canvas.Picture(kBlue);
            EXPECT_EQ(RectText(canvas.Ink(kBlue)), RectText(cell));
            EXPECT_EQ(canvas.At(5, 4), kGreen) << "cell corner";
        } else {
            EXPECT_EQ(canvas.Count(kGreen), 0) << canvas.Picture(kBlue);
            EXPECT_EQ(canvas.At(5, 4), kBlue);
            RECT ink = canvas.Ink(kBlue);
            EXPECT_GE(ink.left, cell.left);
            EXPECT_LE(ink.right, cell.right);
        }
        // Counts only pixels of pure red, so some of the glyph must be fully covered and not just
        // blended at its edges.
        EXPECT_GT(canvas.Count(kRed), 5) << "solid ink in the text colour";
    }
}

TEST(GdiText, DrawTextCentresTheCellAndTheInk) {
    Canvas canvas(100, 40);
    Selected font(canvas.dc(), MakeFont(18));
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    SIZE ext = Extent(canvas.dc(), L"88.8");
    RECT r{0, 0, 100, 40};
    int h = DrawTextW(canvas.dc(), L"88.8", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The halves are whole-number divisions, so an odd spare pixel goes to the right or the
    // bottom.
    RECT cell{(100 - ext.cx) / 2, (40 - ext.cy) / 2, (100 - ext.cx) / 2 + ext.cx,
              (40 - ext.cy) / 2 + ext.cy};
    EXPECT_EQ(RectText(canvas.Ink()), RectText(cell)) << "the opaque cell, centred";
    // With vertical centring the result includes the gap above the text, not just the text height.
    EXPECT_EQ(h, cell.bottom) << "offset from the top to the bottom of the text";

    // The ink alone, on a transparent background, is centred within a pixel or two.
    Canvas ink(100, 40);
    Selected font2(ink.dc(), MakeFont(18));
    SetBkMode(ink.dc(), TRANSPARENT);
    DrawTextW(ink.dc(), L"0000", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT box = ink.Ink();
    // The tolerance allows for the uneven blank space around glyphs inside their cells; only the
    // cell is centred exactly.
    EXPECT_NEAR((box.left + box.right) / 2.0, 50, 2.0) << RectText(box);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 20, 3.0) << RectText(box);
}

TEST(GdiText, DrawTextAlignsRightAndBottomAndCentresLineBlocks) {
    struct Case {
        const char *name;
        const wchar_t *text;
        UINT format;
        int lines;
    };
    // Vertical centring here does not need DT_SINGLELINE and moves a block of several lines as a
    // whole.
    const Case cases[] = {
        {"right bottom", L"42", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 1},
        {"vcenter without single line", L"42", DT_CENTER | DT_VCENTER, 1},
        {"two lines centred", L"4\n42", DT_CENTER | DT_VCENTER, 2},
        {"top left", L"42", DT_LEFT | DT_TOP, 1},
    };
    for (const Case &c : cases) {
        Canvas canvas(90, 60);
        Selected font(canvas.dc(), MakeFont(15));
        SetBkColor(canvas.dc(), RGB(0, 255, 0));
        // The rectangle is 70 by 50 and starts at (10, 5), so a result measured from the canvas
        // origin instead would not match.
        RECT r{10, 5, 80, 55};
        // "42" is the widest line in every case, so its extent gives the width of the ink in the
        // two-line case as well.
        SIZE ext = Extent(canvas.dc(), L"42");
        DrawTextW(canvas.dc(), c.text, -1, &r, c.format);
        RECT ink = canvas.Ink();
        int total = c.lines * ext.cy;
        if (c.format & DT_RIGHT) {
            EXPECT_EQ(ink.right, 80) << c.name;
        }
        if (c.format & DT_BOTTOM) {
            EXPECT_EQ(ink.bottom, 55) << c.name;
        }
        if (c.format & DT_VCENTER) {
            // The spare height is shared above and below the whole block: a total of 30 in 50
            // pixels would start 10 below the top, at 15.
            EXPECT_EQ(ink.top, 5 + (50 - total) / 2) << c.name;
        }
        if (c.format & DT_CENTER) {
            EXPECT_EQ(ink.left, 10 + (70 - ext.cx) / 2) << c.name;
        }
        if (!(c.format & (DT_RIGHT | DT_CENTER))) {
            EXPECT_EQ(ink.left, 10) << c.name;
        }
        if (!(c.format & (DT_BOTTOM | DT_VCENTER))) {
            EXPECT_EQ(ink.top, 5) << c.name;
        }
        // The opaque cells stack without gaps or overlap, so the ink is as high as the lines
        // together.
        EXPECT_EQ(ink.bottom - ink.top, total) << c.name;
    }
}

// DT_CALCRECT keeps the left and top of the rectangle, replaces the right and bottom with the size
// of the text, and returns the height. The canvas stays white throughout, and the final pair of
// calls draws into a measured rectangle to show that both paths agree.
TEST(GdiText, CalcRectMeasuresWithoutDrawing) {
    Canvas canvas(200, 100);
    Selected font(canvas.dc(), MakeFont(16));
    int h = Extent(canvas.dc(), L"x").cy;
    struct Case {
        const char *name;
        const wchar_t *text;
        UINT format;
        int width;            // rectangle width given
        int expectWidth;      // -1: the extent of `widest`
        const wchar_t *widest;
        int lines;
    };
    // A width of 1 is less than any word, so each word gets its own line and the rectangle widens
    // to the longest one. Empty text has no width but still takes the height of one line.
    const Case cases[] = {
        {"single line", L"Speed 12.5", DT_SINGLELINE, 200, -1, L"Speed 12.5", 1},
        {"lines", L"a\nbbb\ncc", 0, 200, -1, L"bbb", 3},
        {"word break", L"Track Log Points", DT_WORDBREAK, 1, -1, L"Points", 3},
        {"empty", L"", 0, 50, 0, L"", 1},
    };
    for (const Case &c : cases) {
        RECT r{10, 20, 10 + c.width, 30};
        int got = DrawTextW(canvas.dc(), c.text, -1, &r, c.format | DT_CALCRECT);
        // Expected widths come from the same font, so the table needs no pixel numbers; only the
        // empty text states its width of 0.
        int widest = c.expectWidth >= 0 ? c.expectWidth : Extent(canvas.dc(), c.widest).cx;
        EXPECT_EQ(got, c.lines * h) << c.name;
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.right, 10 + widest) << c.name;
        EXPECT_EQ(r.bottom, 20 + c.lines * h) << c.name;
    }
    EXPECT_EQ(canvas.CountNot(kWhite), 0) << "nothing drawn";
    // A measured rectangle holds the text exactly.
    RECT r{0, 0, 0, 0};
    DrawTextW(canvas.dc(), L"Lat 52", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    DrawTextW(canvas.dc(), L"Lat 52", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(RectText(canvas.Ink()), RectText(r));
}

// The rectangle is 10 pixels wide, far too narrow for four letters. By default the ink must stay
// between columns 5 and 15; with DT_NOCLIP the same call runs on past column 30.
TEST(GdiText, DrawTextClipsToItsRectangleUnlessNoClip) {
    Canvas canvas(60, 30);
    Selected font(canvas.dc(), MakeFont(20));
    RECT r{5, 5, 15, 25};
    DrawTextW(canvas.dc(), L"WWWW", -1, &r, DT_SINGLELINE);
    RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 15);
    canvas.Clear(kWhite);
    DrawTextW(canvas.dc(), L"WWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(canvas.Ink().right, 30);
}

TEST(GdiText, ExtTextOutOpaqueRectangleAndClipping) {
    Canvas canvas(60, 30);
    Selected font(canvas.dc(), MakeFont(20));
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    RECT r{2, 2, 20, 28};
    // ETO_OPAQUE fills the rectangle with the background colour on its own account, so TRANSPARENT
    // mode does not stop it. ETO_CLIPPED then holds the letters, which start at 4 and would run
    // past 20, inside the same rectangle.
    ASSERT_TRUE(ExtTextOutW(canvas.dc(), 4, 4, ETO_OPAQUE | ETO_CLIPPED, &r, L"MMMM", 4, nullptr));
    EXPECT_EQ(canvas.At(2, 2), kGreen) << "the rectangle is filled whatever the mode";
    EXPECT_EQ(canvas.At(19, 27), kGreen);
    EXPECT_EQ(RectText(canvas.Ink()), RectText(r)) << "text clipped to the rectangle";
    EXPECT_GT(canvas.Count(kBlack), 5);
    // Only the fill: no text.
    Canvas fill(10, 10);
    RECT all{0, 0, 10, 10};
    SetBkColor(fill.dc(), RGB(0, 0, 255));
    // A null text is allowed with a count of 0, which makes this call a plain rectangle fill in
    // the background colour.
    ExtTextOutW(fill.dc(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    EXPECT_EQ(fill.Count(kBlue), 100);
}

TEST(GdiText, TextAlignmentMovesTheReferencePoint) {
    Canvas canvas(100, 60);
    Selected font(canvas.dc(), MakeFont(20));
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc(), &tm);
    SIZE ext = Extent(canvas.dc(), L"Alt");
    // The call returns the alignment it replaces, which is the default of top and left.
    EXPECT_EQ(SetTextAlign(canvas.dc(), TA_RIGHT | TA_BASELINE), static_cast<UINT>(TA_TOP | TA_LEFT));
    TextOutW(canvas.dc(), 90, 40, L"Alt", 3);
    // The point (90, 40) is now the right end of the baseline, so the cell ends at column 90 and
    // starts one ascent above row 40.
    EXPECT_EQ(RectText(canvas.Ink()), RectText(RECT{90 - ext.cx, 40 - tm.tmAscent, 90, 40 - tm.tmAscent + ext.cy}));
}

TEST(GdiText, DegreeSignAndOtherNonAsciiGlyphsRender) {
    Canvas canvas(60, 60);
    Selected font(canvas.dc(), MakeFont(48));
    SetBkMode(canvas.dc(), TRANSPARENT);
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc(), &tm);
    // The glyph's position is checked as well as its presence, so a full-height substitute box
    // would fail the next two bounds.
    TextOutW(canvas.dc(), 5, 0, L"\u00B0", 1);
    RECT ink = canvas.Ink();
    ASSERT_GT(canvas.CountNot(kWhite), 20) << canvas.Picture();
    // A degree sign is a small ring high in the cell, well above the baseline.
    EXPECT_LT(ink.bottom, tm.tmAscent * 2 / 3) << RectText(ink) << canvas.Picture();
    EXPECT_LT(ink.right - ink.left, tm.tmAveCharWidth * 2);
    for (const wchar_t *s : {L"\u00E4\u00F6\u00FC\u00DF", L"\u2032", L"\u00B1"}) {
        Canvas c(60, 60);
        Selected f(c.dc(), MakeFont(20));
        TextOutW(c.dc(), 2, 2, s, static_cast<int>(std::wcslen(s)));
        EXPECT_GT(c.CountNot(kWhite), 5);
    }
}

// Both canvases create their own font with the same description. Whatever is kept from the first
// drawing must not change a pixel of the second, while the last check makes sure that there was
// text to compare.
TEST(GdiText, SameTextGivesTheSamePixelsEveryTime) {
    Canvas first(120, 30), second(120, 30);
    for (Canvas *c : {&first, &second}) {
        Selected font(c->dc(), MakeFont(17, FW_BOLD));
        SetTextColor(c->dc(), RGB(22, 117, 201));
        TextOutW(c->dc(), 3, 3, L"52\u00B030.1234' N", 13);
    }
    int differ = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) differ += first.At(x, y) != second.At(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_GT(first.CountNot(kWhite), 50);
}

TEST(GdiText, TextOnAMonochromeMask) {
    const int w = 40, h = 20;
    // BITMAPINFO declares room for one colour only, so this struct adds the second palette entry
    // that a 1-bit bitmap needs.
    struct { BITMAPINFOHEADER header; RGBQUAD colours[2]; } info{};
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    // Entry 0 stays black from the zeroed struct; entry 1 becomes white.
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    void *bits = nullptr;
    HBITMAP mask = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    // New bitmap bits are zero, which is black in this palette, so the mask has to be whitened
    // before black text can show.
    PatBlt(dc, 0, 0, w, h, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 1, 1, L"NE", 2);
    int black = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) black += GetPixel(dc, x, y) == RGB(0, 0, 0);
    EXPECT_GT(black, 10);
    // The order matters: the DC gives up the mask, then goes away, and only then is the mask
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mask);
}

TEST(GdiText, MnemonicIsUnderlinedAndTakesNoRoom) {
    Canvas canvas(80, 30);
    Selected font(canvas.dc(), MakeFont(16));
    RECT a{0, 0, 0, 0}, b{0, 0, 0, 0};
    DrawTextW(canvas.dc(), L"&File", -1, &a, DT_CALCRECT | DT_SINGLELINE);
    DrawTextW(canvas.dc(), L"&File", -1, &b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // With prefixes on, the ampersand adds no width; with DT_NOPREFIX it is an ordinary character
    // and is measured.
    EXPECT_EQ(a.right, Extent(canvas.dc(), L"File").cx);
    EXPECT_EQ(b.right, Extent(canvas.dc(), L"&File").cx);
    Canvas plain(80, 30), marked(80, 30);
    Selected f1(plain.dc(), MakeFont(16));
    Selected f2(marked.dc(), MakeFont(16));
    RECT r{0, 0, 80, 30};
    DrawTextW(plain.dc(), L"File", -1, &r, DT_SINGLELINE);
    DrawTextW(marked.dc(), L"&File", -1, &r, DT_SINGLELINE);
    // Both canvases hold the same letters in the same place, so any extra ink in the second comes
    // from the mnemonic mark.
    EXPECT_GT(marked.CountNot(kWhite), plain.CountNot(kWhite)) << "the underline";
}

}  // namespace

// Edges of antialiased glyphs: each channel is the background and the ink mixed by the glyph's
// coverage, rounded to nearest, whatever the other channels hold. The coverage is read from the
// same text in white on black.
TEST(GdiText, GlyphEdgesMixInkAndBackgroundByCoverage) {
    const wchar_t *text = L"Wg@%&8";
    const int n = static_cast<int>(std::wcslen(text));
    Canvas coverage(160, 50);
    // White ink on black makes each channel equal to the coverage itself: (0 * (255 - a) + 255 * a
    // + 127) / 255 is a.
    coverage.Clear(0x000000);
    {
        Selected font(coverage.dc(), MakeFont(36));
        SetBkMode(coverage.dc(), TRANSPARENT);
        SetTextColor(coverage.dc(), RGB(255, 255, 255));
        TextOutW(coverage.dc(), 2, 2, text, n);
    }
    struct Case {
        uint32_t background, ink;  // 0x00RRGGBB
    };
    // In the first pair red rises from 10 to 200 while green falls from 240 to 30, so channels
    // cannot share one direction. In the last pair they differ by 1, which leaves only the
    // rounding to test: coverage 127 gives 128 and coverage 128 gives 127.
    const Case cases[] = {{0x0AF078, 0xC81E5A}, {0x00FF01, 0xFF00FF}, {0xFFFFFF, 0x000000}, {0x808080, 0x7F7F7F}};
    for (const Case &c : cases) {
        Canvas canvas(160, 50);
        canvas.Clear(c.background);
        Selected font(canvas.dc(), MakeFont(36));
        SetBkMode(canvas.dc(), TRANSPARENT);
        // The table holds red in the high byte, so the channels are taken apart and handed to RGB
        // one by one.
        SetTextColor(canvas.dc(), RGB(c.ink >> 16, (c.ink >> 8) & 0xFF, c.ink & 0xFF));
        TextOutW(canvas.dc(), 2, 2, text, n);
        int partial = 0, wrong = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 160; ++x) {
                // The coverage canvas is grey throughout, so its low byte stands for all three
                // channels.
                const uint32_t a = coverage.At(x, y) & 0xFF;
                partial += a > 0 && a < 255;
                uint32_t want = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const uint32_t bg = (c.background >> shift) & 0xFF, ink = (c.ink >> shift) & 0xFF;
                    // Adding 127 before dividing by 255 rounds to nearest. With background 10, ink
                    // 200 and coverage 100 the sum is 21677, which gives 85; without the 127 it
                    // would give 84.
                    want |= ((bg * (255 - a) + ink * a + 127) / 255) << shift;
                }
                wrong += canvas.At(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << std::hex << c.background << " under " << c.ink;
        // Guards against an empty comparison: without enough partly covered pixels, a match would
        // say nothing about the mixing.
        EXPECT_GT(partial, 100);
    }
}
