// The pure geometry and models: pop-up layout and placement, scroll bars, the edit's text.
#include "platform/ui/edit_model.h"
#include "platform/ui/menu_layout.h"
#include "platform/ui/scrollbar.h"
#include "ui_fixture.h"

namespace {

// Checks the arithmetic behind pop-up menus, scroll bars and the edit field by calling the
// functions directly, with no dialog open. Sizes and rectangles are passed in as plain numbers, so
// the expected values can be worked out by hand. The edit tests drive a UiEditModel through a
// series of calls, where each result depends on the text, caret and limit left by the calls
// before.
TEST(MenuLayout, RowsWidthAndShortcutColumn) {
    UiMenuMetrics m = UiMenuMetricsFor(96, 13);
    EXPECT_EQ(m.itemHeight, 18);
    EXPECT_EQ(m.separatorHeight, 7);
    // The widest label (80) and the widest shortcut (20) sit in different rows on purpose: the
    // columns are shared, so the width adds both and comes to 154.
    std::vector<UiMenuRowMetrics> rows = {
        {false, 60, 20, false}, {false, 80, 0, true}, {true, 0, 0, false}, {false, 30, 0, false}};
    UiMenuLayout l = UiLayoutMenu(rows, m);
    // border + gutter + widest label + gap + widest shortcut + arrow + pad + border
    EXPECT_EQ(l.width, 1 + 17 + 80 + 16 + 20 + 13 + 6 + 1);
    EXPECT_EQ(l.shortcutLeft, 1 + 17 + 80 + 16);
    ASSERT_EQ(l.rows.size(), 4u);
    EXPECT_EQ(l.rows[0].top, 1);
    // Below the one-pixel border two rows of 18 end at 37, the separator takes 7 to 44, the last
    // row ends at 62, and the lower border makes 63.
    EXPECT_EQ(l.rows[2].top, 37);
    EXPECT_EQ(l.rows[2].bottom, 44);
    EXPECT_EQ(l.rows[3].bottom, 62);
    EXPECT_EQ(l.height, 63);
    UiMenuLayout narrow = UiLayoutMenu({{false, 5, 0, false}}, m);
    EXPECT_EQ(narrow.width, m.minWidth);
    // Twice the resolution and font height doubles the row height and the border.
    UiMenuMetrics high = UiMenuMetricsFor(192, 26);
    EXPECT_EQ(high.itemHeight, 36);
    EXPECT_EQ(high.border, 2);
}

struct PlaceCase {
    const char *name;
    POINT point;
    UINT flags;
    RECT expected;
};

// A pop-up that would leave the area flips to the other side of the point instead of sliding. At x
// = 200 a width of 100 would reach 300, past 240, so it spans 100 to 200. Right-aligned at 40 it
// would start at -60, so it spans 40 to 140. Centring subtracts half the size: 120 - 50 = 70 and
// 150 - 45 = 105.
TEST(MenuLayout, PlacementAtAPointStaysInTheArea) {
    RECT area = {0, 0, 240, 294};
    SIZE size = {100, 90};
    const PlaceCase cases[] = {
        {.name = "TopLeft", .point = {10, 20}, .flags = TPM_LEFTALIGN | TPM_TOPALIGN, .expected = {10, 20, 110, 110}},
        {.name = "FlippedLeft", .point = {200, 20}, .flags = TPM_LEFTALIGN, .expected = {100, 20, 200, 110}},
        {.name = "FlippedUp", .point = {10, 250}, .flags = TPM_TOPALIGN, .expected = {10, 160, 110, 250}},
        {.name = "RightAligned", .point = {150, 20}, .flags = TPM_RIGHTALIGN, .expected = {50, 20, 150, 110}},
        {.name = "RightAlignedNearLeft", .point = {40, 20}, .flags = TPM_RIGHTALIGN, .expected = {40, 20, 140, 110}},
        {.name = "Centred", .point = {120, 150}, .flags = TPM_CENTERALIGN | TPM_VCENTERALIGN,
         .expected = {70, 105, 170, 195}},
        {.name = "BottomAligned", .point = {10, 100}, .flags = TPM_BOTTOMALIGN, .expected = {10, 10, 110, 100}},
        {.name = "OffTheEdge", .point = {235, 290}, .flags = 0, .expected = {135, 200, 235, 290}},
    };
    for (const PlaceCase &c : cases) {
        RECT r = UiPlaceAtPoint(size, c.point, c.flags, area);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
    // Neither side of the point has room for 300 by 400, so flipping cannot help.
    RECT huge = UiPlaceAtPoint(SIZE{300, 400}, POINT{50, 50}, 0, area);
    EXPECT_EQ(huge.left, 0) << "a pop-up larger than the area starts at its corner";
    EXPECT_EQ(huge.top, 0);
}

TEST(MenuLayout, SoftKeyAndSubMenuPlacement) {
    RECT area = {0, 0, 240, 294};
    RECT left = UiPlaceAboveKey(SIZE{110, 150}, RECT{0, 294, 120, 320}, false, area);
    EXPECT_EQ(left.left, 0);
    EXPECT_EQ(left.bottom, 294);
    // The right key lines up the right edges at 240, and the bottom rests on the key's top: 294 -
    // 150 = 144.
    RECT right = UiPlaceAboveKey(SIZE{110, 150}, RECT{120, 294, 240, 320}, true, area);
    EXPECT_EQ(right.right, 240);
    EXPECT_EQ(right.top, 144);
    // Beside its row to the right when there is room, else to the left, moved up to fit.
    RECT parent = {0, 100, 110, 250};
    // The sub-menu overlaps its parent by 3, so 110 - 3 = 107, and starts 1 above its row, so 150
    // - 1 = 149.
    RECT sub = UiPlaceSubmenu(SIZE{90, 60}, parent, RECT{1, 150, 109, 168}, 3, 1, area);
    EXPECT_EQ(sub.left, 107);
    EXPECT_EQ(sub.top, 149);
    RECT parentRight = {130, 100, 240, 250};
    // To the right it would reach 237 + 90 = 327, so it goes left and ends at 130 + 3 = 133. From
    // 239 its 60 rows of pixels would reach 299, so it moves up to end at 294.
    sub = UiPlaceSubmenu(SIZE{90, 60}, parentRight, RECT{131, 240, 239, 258}, 3, 1, area);
    EXPECT_EQ(sub.right, 133);
    EXPECT_EQ(sub.bottom, 294);
}

TEST(ScrollBar, ThumbFollowsTheTopRow) {
    RECT bar = {227, 0, 240, 260};
    // 200 rows, 17 of them visible. The arrows take 13 pixels at each end, leaving a track of 234,
    // and the thumb gets 234 * 17 / 200 = 19 pixels, from 13 to 32.
    UiScrollParts p = UiScrollLayout(bar, 200, 17, 0, 10);
    EXPECT_EQ(p.up.bottom, 13);
    EXPECT_EQ(p.down.top, 247);
    EXPECT_EQ(p.thumb.top, 13);
    EXPECT_EQ(p.thumb.bottom - p.thumb.top, 234 * 17 / 200);
    // The last valid top row is 200 - 17 = 183, and there the thumb must touch the lower arrow
    // despite the rounding.
    UiScrollParts end = UiScrollLayout(bar, 200, 17, 183, 10);
    EXPECT_EQ(end.thumb.bottom, 247);
    EXPECT_EQ(UiScrollHitTest(p, POINT{230, 5}), kUiScrollLineUp);
    EXPECT_EQ(UiScrollHitTest(p, POINT{230, 250}), kUiScrollLineDown);
    EXPECT_EQ(UiScrollHitTest(p, POINT{230, 20}), kUiScrollThumb);
    EXPECT_EQ(UiScrollHitTest(p, POINT{230, 100}), kUiScrollPageDown);
    // The same point pages the other way here, because the thumb now lies below it.
    EXPECT_EQ(UiScrollHitTest(end, POINT{230, 100}), kUiScrollPageUp);
    EXPECT_EQ(UiScrollTopForThumb(p, 200, 17, 13), 0);
    EXPECT_EQ(UiScrollTopForThumb(p, 200, 17, 247), 183) << "dragged past the end: the last page";
    EXPECT_EQ(UiScrollClampTop(-4, 200, 17), 0);
    EXPECT_EQ(UiScrollClampTop(500, 200, 17), 183);
    EXPECT_EQ(UiScrollClampTop(5, 3, 17), 0) << "everything fits";
}

struct EditCase {
    const char *name;
    const wchar_t *start;
    // An end of -1 reaches to the end of the text, as in ReplacesSelection.
    long selStart, selEnd;
    std::wstring typed;   // \b is Backspace
    const wchar_t *expected;
    size_t caret;
    // The result of the last typed character only; earlier ones are not compared.
    UiEditResult last;
};

TEST(EditModel, TypingTable) {
    const EditCase cases[] = {
        {.name = "IntoEmpty", .start = L"", .selStart = 0, .selEnd = 0, .typed = L"47.5", .expected = L"47.5",
         .caret = 4, .last = kUiEditChanged},
        {.name = "ReplacesSelection", .start = L"12.000000", .selStart = 0, .selEnd = -1, .typed = L"3",
         .expected = L"3", .caret = 1, .last = kUiEditChanged},
        {.name = "AtCaret", .start = L"4700", .selStart = 2, .selEnd = 2, .typed = L".", .expected = L"47.00",
         .caret = 3, .last = kUiEditChanged},
        {.name = "Backspace", .start = L"47", .selStart = 2, .selEnd = 2, .typed = L"\b", .expected = L"4", .caret = 1,
         .last = kUiEditChanged},
        {.name = "BackspaceDeletesSelection", .start = L"abcdef", .selStart = 1, .selEnd = 4, .typed = L"\b",
         .expected = L"aef", .caret = 1, .last = kUiEditChanged},
        {.name = "BackspaceAtStart", .start = L"ab", .selStart = 0, .selEnd = 0, .typed = L"\b", .expected = L"ab",
         .caret = 0, .last = kUiEditUnchanged},
        {.name = "ControlCharacterRefused", .start = L"ab", .selStart = 2, .selEnd = 2, .typed = L"\x01",
         .expected = L"ab", .caret = 2, .last = kUiEditRefused},
    };
    for (const EditCase &c : cases) {
        UiEditModel m;
        UiEditSetText(m, c.start);
        // Comes after the text is set, because setting it moves the caret to the start and would
        // undo the selection.
        UiEditSetSel(m, c.selStart, c.selEnd);
        UiEditResult r = kUiEditUnchanged;
        for (wchar_t ch : c.typed) r = UiEditType(m, ch);
        EXPECT_EQ(Narrow(m.text), Narrow(c.expected)) << c.name;
        EXPECT_EQ(m.caret, c.caret) << c.name;
        EXPECT_EQ(r, c.last) << c.name;
    }
}

TEST(EditModel, LimitsDigitsAndMoves) {
    UiEditModel m;
    UiEditSetLimit(m, 3);
    EXPECT_EQ(UiEditType(m, L'1'), kUiEditChanged);
    EXPECT_EQ(UiEditType(m, L'2'), kUiEditChanged);
    EXPECT_EQ(UiEditType(m, L'3'), kUiEditChanged);
    EXPECT_EQ(UiEditType(m, L'4'), kUiEditFull) << "the limit";
    EXPECT_EQ(Narrow(m.text), "123");
    UiEditSelectAll(m);
    // The selected "123" is removed before the limit is applied, leaving "9" and room for two more
    // characters.
    EXPECT_EQ(UiEditType(m, L'9'), kUiEditChanged) << "typing over a selection stays within the limit";
    // Reports that the field is full even though the text changed: "56" goes in and "78" is
    // dropped.
    EXPECT_EQ(UiEditReplace(m, L"5678"), kUiEditFull);
    EXPECT_EQ(Narrow(m.text), "956") << "cut to the room left";
    m.digitsOnly = true;
    UiEditSetText(m, L"");
    EXPECT_EQ(UiEditType(m, L'a'), kUiEditRefused);
    EXPECT_EQ(UiEditType(m, L'7'), kUiEditChanged);
    // The digits-only rule holds for typed characters, not for text set by the program.
    UiEditSetText(m, L"abc");
    EXPECT_EQ(m.caret, 0u) << "set text puts the caret at the start";
    UiEditMoveCaret(m, 10);
    EXPECT_EQ(m.caret, 3u);
    UiEditMoveCaret(m, -10);
    EXPECT_EQ(m.caret, 0u);
    UiEditEnd(m);
    // At the end there is nothing after the caret to delete; from the start the same call removes
    // the "a".
    EXPECT_EQ(UiEditDelete(m), kUiEditUnchanged);
    UiEditHome(m);
    EXPECT_EQ(UiEditDelete(m), kUiEditChanged);
    EXPECT_EQ(Narrow(m.text), "bc");
    std::wstring tooLong(PLATFORM_UI_TEXT_MAX + 1, L'z');
    // An overlong text is refused whole, not cut as UiEditReplace does, and the old text stays.
    EXPECT_FALSE(UiEditSetText(m, tooLong));
    EXPECT_EQ(Narrow(m.text), "bc");
    // Zero asks for the largest limit, not for a field that takes nothing.
    UiEditSetLimit(m, 0);
    EXPECT_EQ(m.limit, static_cast<size_t>(PLATFORM_UI_TEXT_MAX));
    m.readOnly = true;
    EXPECT_EQ(UiEditType(m, L'x'), kUiEditRefused);
}

}  // namespace
