// The GPS Setup dialog's arithmetic: layout, font height, list texts, message texts.
#include <gtest/gtest.h>

#include "shell/format_message.h"
#include "gps/gps_setup_dialog.h"

namespace {

// Checks positions against fixed numbers. The left edge is U and the width is the client width
// less U on both sides, so U 15 in 240 gives a control from 15 to 225. The tops depend on U alone:
// widths 240 and 320 share the same ys.
TEST(GpsSetupLayout, RowsForBothResolutions) {
    // U, client width; then the y of 1106, 1006, 1001, 1110, 1108, 1109, 1107 and the height.
    struct Case {
        int unit, width;
        int ys[GPS_SETUP_CONTROLS];
        int height;
    } cases[] = {
        {.unit = 15, .width = 240, .ys = {7, 40, 58, 84, 102, 127, 145}, .height = 18},
        {.unit = 30, .width = 480, .ys = {15, 81, 117, 168, 204, 255, 291}, .height = 36},
        {.unit = 15, .width = 320, .ys = {7, 40, 58, 84, 102, 127, 145}, .height = 18},
        {.unit = 16, .width = 240, .ys = {8, 43, 62, 89, 108, 135, 154}, .height = 19},
    };
    // The order here ties the checks together: index i picks the id, its rectangle and its column
    // in ys, so reordering the layout means reordering both lists.
    const int ids[GPS_SETUP_CONTROLS] = {1106, 1006, 1001, 1110, 1108, 1109, 1107};
    for (const Case &c : cases) {
        GpsSetupLayout layout = ComputeGpsSetupLayout(c.unit, c.width);
        for (int i = 0; i < GPS_SETUP_CONTROLS; ++i) {
            // Names the case and the control in a failure, since the same five checks run for all
            // of them.
            SCOPED_TRACE("U " + std::to_string(c.unit) + " width " + std::to_string(c.width) + " control " +
                         std::to_string(ids[i]));
            EXPECT_EQ(layout.ids[i], ids[i]);
            EXPECT_EQ(layout.rects[i].left, c.unit);
            EXPECT_EQ(layout.rects[i].right - layout.rects[i].left, c.width - 2 * c.unit);
            EXPECT_EQ(layout.rects[i].top, c.ys[i]);
            EXPECT_EQ(layout.rects[i].bottom - layout.rects[i].top, c.height);
        }
    }
}

// For the first three units the font is one less than the control height in the layout table: 17
// against 18, 35 against 36, 18 against 19.
TEST(GpsSetupLayout, FontHeight) {
    struct Case {
        int unit, fontHeight;
    } cases[] = {{.unit = 15, .fontHeight = 17}, {.unit = 30, .fontHeight = 35}, {.unit = 16, .fontHeight = 18},
                 {.unit = 4, .fontHeight = 3}};
    for (const Case &c : cases) EXPECT_EQ(GpsSetupFontHeight(c.unit), c.fontHeight) << "U " << c.unit;
}

TEST(GpsSetupTexts, ComEntries) {
    struct Case {
        int index, available;
        const wchar_t *text;
    } cases[] = {{.index = 0, .available = 1, .text = L"COM0 (available)"},
                 {.index = 9, .available = 1, .text = L"COM9 (available)"},
                 {.index = 3, .available = 0, .text = L"COM3"}};
    for (const Case &c : cases) {
        wchar_t out[32];
        FormatComEntry(c.index, c.available, L"available", out, 32);
        EXPECT_STREQ(out, c.text);
    }
    // The full text, "COM7 (available)", needs 17 elements with its terminator, so six force a
    // cut. The X fill proves that the terminator in the last element was written by the call.
    wchar_t small[6];
    std::wmemset(small, L'X', 6);
    FormatComEntry(7, 1, L"available", small, 6);
    EXPECT_EQ(small[5], L'\0');
}

TEST(GpsSetupTexts, MessageWithCode) {
    struct Case {
        const wchar_t *format, *code, *text;
    } cases[] = {
        {.format = L"Search Bluetooth GPS failed: %s\n\nPlease try again!", .code = L"0x08200a02",
         .text = L"Search Bluetooth GPS failed: 0x08200a02\n\nPlease try again!"},
        {.format = L"Please turn on Bluetooth first!", .code = nullptr, .text = L"Please turn on Bluetooth first!"},
        {.format = L"failed: %s", .code = nullptr, .text = L"failed: "},
        {.format = L"%s and %s", .code = L"A", .text = L"A and %s"},
    };
    // Only the first %s takes the code, a second one stays as text, and a null code counts as
    // empty.
    for (const Case &c : cases) {
        wchar_t out[128];
        FormatMessageWithCode(c.format, c.code, out, 128);
        EXPECT_STREQ(out, c.text);
    }
    wchar_t small[8];
    std::wmemset(small, L'X', 8);
    // Eight elements hold seven characters and the terminator, so the cut falls right after the
    // colon.
    FormatMessageWithCode(L"failed: %s", L"0x08200a02", small, 8);
    EXPECT_STREQ(small, L"failed:");
}

TEST(GpsSetupTexts, BaudRates) {
    struct Case {
        const wchar_t *text;
        DWORD rate;
    } cases[] = {{.text = L"4800", .rate = 4800}, {.text = L"57600", .rate = 57600}, {.text = L"", .rate = 0},
                 {.text = L"96x", .rate = 0}, {.text = L"99999999999", .rate = 0}};
    // Text that is not wholly a number gives 0, so "96x" does not pass as 96. 99999999999 is also
    // 0, because it exceeds the 4294967295 a DWORD can hold.
    for (const Case &c : cases) EXPECT_EQ(BaudRateFromText(c.text), c.rate);
}

}  // namespace
