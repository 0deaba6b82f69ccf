// DrawTextW with DT_EXPANDTABS: the text after a tab starts at the next tab stop (eight average
// character widths), and an opaque background covers the run up to the end of its last glyph.
#include "gdi_canvas.h"

#include <cwchar>

namespace {

HFONT MakeFont(LONG height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    return CreateFontIndirectW(&lf);
}

TEST(GdiTextTabs, TextAfterATabStartsAtTheNextStop) {
    const UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
    Canvas drawn(300, 30), placed(300, 30);
    Selected drawnFont(drawn.dc(), MakeFont(20));
    Selected placedFont(placed.dc(), MakeFont(20));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(drawn.dc(), &tm));
    const int stop = 8 * tm.tmAveCharWidth;
    SIZE a{}, ab{};
    GetTextExtentPoint32W(drawn.dc(), L"a", 1, &a);
    GetTextExtentPoint32W(drawn.dc(), L"ab", 2, &ab);
    ASSERT_LT(ab.cx, stop) << "both letters fit before the first stop";

    for (HDC dc : {drawn.dc(), placed.dc()}) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    RECT r{0, 0, 300, 30};
    DrawTextW(drawn.dc(), L"ab\tb", 4, &r, format);
    TextOutW(placed.dc(), 0, 0, L"ab", 2);
    TextOutW(placed.dc(), stop, 0, L"b", 1);
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 300; ++x) wrong += drawn.At(x, y) != placed.At(x, y);
    EXPECT_EQ(wrong, 0) << drawn.Picture(kWhite);

    // Opaque: the background runs to the stop plus the last letter's advance, no further.
    Canvas opaque(300, 30);
    Selected opaqueFont(opaque.dc(), MakeFont(20));
    SetBkMode(opaque.dc(), OPAQUE);
    SetBkColor(opaque.dc(), RGB(0, 255, 0));
    DrawTextW(opaque.dc(), L"ab\tb", 4, &r, format);
    const int end = stop + (ab.cx - a.cx);
    EXPECT_EQ(opaque.At(end - 1, 0), 0x00FF00u);
    EXPECT_EQ(opaque.At(end, 0), kWhite);
}

}  // namespace
