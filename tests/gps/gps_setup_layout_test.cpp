// The GPS Setup dialog's arithmetic: layout, font height, list texts, message texts.
#include <gtest/gtest.h>

#include "shell/format_message.h"
#include "gps/gps_setup_dialog.h"

namespace {

TEST(GpsSetupLayout, RowsForBothResolutions) {
    // U, client width; then the y of 1106, 1006, 1001, 1110, 1108, 1109, 1107 and the height.
    struct Case {
        int unit, width;
        int ys[GPS_SETUP_CONTROLS];
        int height;
    } cases[] = {
        {15, 240, {7, 40, 58, 84, 102, 127, 145}, 18},
        {30, 480, {15, 81, 117, 168, 204, 255, 291}, 36},
        {15, 320, {7, 40, 58, 84, 102, 127, 145}, 18},
        {16, 240, {8, 43, 62, 89, 108, 135, 154}, 19},
    };
    const int ids[GPS_SETUP_CONTROLS] = {1106, 1006, 1001, 1110, 1108, 1109, 1107};
    for (const Case &c : cases) {
        GpsSetupLayout layout = ComputeGpsSetupLayout(c.unit, c.width);
        for (int i = 0; i < GPS_SETUP_CONTROLS; ++i) {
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

TEST(GpsSetupLayout, FontHeight) {
    const int cases[][2] = {{15, 17}, {30, 35}, {16, 18}, {4, 3}};
    for (const auto &c : cases) EXPECT_EQ(GpsSetupFontHeight(c[0]), c[1]) << "U " << c[0];
}

TEST(GpsSetupTexts, ComEntries) {
    struct Case {
        int index, available;
        const wchar_t *text;
    } cases[] = {{0, 1, L"COM0 (available)"}, {9, 1, L"COM9 (available)"}, {3, 0, L"COM3"}};
    for (const Case &c : cases) {
        wchar_t out[32];
        FormatComEntry(c.index, c.available, L"available", out, 32);
        EXPECT_STREQ(out, c.text);
    }
    wchar_t small[6];
    std::wmemset(small, L'X', 6);
    FormatComEntry(7, 1, L"available", small, 6);
    EXPECT_EQ(small[5], L'\0');
}

TEST(GpsSetupTexts, MessageWithCode) {
    struct Case {
        const wchar_t *format, *code, *text;
    } cases[] = {
        {L"Search Bluetooth GPS failed: %s\n\nPlease try again!", L"0x08200a02",
         L"Search Bluetooth GPS failed: 0x08200a02\n\nPlease try again!"},
        {L"Please turn on Bluetooth first!", nullptr, L"Please turn on Bluetooth first!"},
        {L"failed: %s", nullptr, L"failed: "},
        {L"%s and %s", L"A", L"A and %s"},
    };
    for (const Case &c : cases) {
        wchar_t out[128];
        FormatMessageWithCode(c.format, c.code, out, 128);
        EXPECT_STREQ(out, c.text);
    }
    wchar_t small[8];
    std::wmemset(small, L'X', 8);
    FormatMessageWithCode(L"failed: %s", L"0x08200a02", small, 8);
    EXPECT_STREQ(small, L"failed:");
}

TEST(GpsSetupTexts, BaudRates) {
    struct Case {
        const wchar_t *text;
        DWORD rate;
    } cases[] = {{L"4800", 4800}, {L"57600", 57600}, {L"", 0}, {L"96x", 0}, {L"99999999999", 0}};
    for (const Case &c : cases) EXPECT_EQ(BaudRateFromText(c.text), c.rate);
}

}  // namespace
