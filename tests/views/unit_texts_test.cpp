// The unit-bearing texts of the Speed and Compass views.
#include <gtest/gtest.h>

#include <cwchar>

#include "views/unit_texts.h"

namespace {

// Checks the exact wording that the formatters produce for altitude, speed and the alarm limit.
// Each case passes a buffer with its size in characters and compares the whole string, so
// decimals, spacing and unit must all match. The last test uses buffers too small for the text and
// checks only the termination.
TEST(UnitTexts, AltitudeAndSpeedLines) {
    struct Case {
        UnitSystem system;
        double altitude, speed;
        const wchar_t *altitudeText, *speedText;
    } cases[] = {
        {UNIT_METRIC, 100, 18.5, L"Alt 100.00 m", L"Speed 18.50 km/h"},
        {UNIT_IMPERIAL, 328, 11.52, L"Alt 328.00 ft", L"Speed 11.52 MPH"},
        {UNIT_NAUTICAL, 328, 10, L"Alt 328.00 ft", L"Speed 10.00 kts"},
        {UNIT_METRIC, -12.345, 0, L"Alt -12.35 m", L"Speed 0.00 km/h"},
        {7, 1, 1, L"Alt 1.00 m", L"Speed 1.00 km/h"},
    };
    // Values are printed as given, not converted: 328 stays 328 in feet. The last row's system, 7,
    // falls back to the metric units.
    for (const Case &c : cases) {
        wchar_t text[64];
        FormatAltitudeLine(L"Alt", c.altitude, c.system, text, 64);
        EXPECT_STREQ(text, c.altitudeText);
        FormatSpeedLine(L"Speed", c.speed, c.system, text, 64);
        EXPECT_STREQ(text, c.speedText);
    }
}

TEST(UnitTexts, DigitalSpeedAndAlarmValue) {
    wchar_t text[64];
    FormatDigitalSpeed(0, text, 64);
    EXPECT_STREQ(text, L"0.00");
    FormatDigitalSpeed(184998.15, text, 64);
    EXPECT_STREQ(text, L"184998.15");

    // With the alarm off, the limit and the unit system leave no trace in the text.
    struct Case {
        int on, limit;
        UnitSystem system;
        const wchar_t *text;
    } cases[] = {
        {1, 100, UNIT_METRIC, L" 100 km/h "}, {1, 80, UNIT_IMPERIAL, L" 80 MPH "},
        {1, 60, UNIT_NAUTICAL, L" 60 kts "},  {0, 100, UNIT_METRIC, L" OFF "},
        {0, 80, UNIT_NAUTICAL, L" OFF "},
    };
    for (const Case &c : cases) {
        FormatAlarmValue(c.on, c.limit, L"OFF", c.system, text, 64);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(UnitTexts, ShortBufferStaysTerminated) {
    // Filled without a terminator, so wcslen can give less than 4 only if the formatter wrote one.
    wchar_t text[4] = {L'x', L'x', L'x', L'x'};
    FormatAlarmValue(1, 100, L"OFF", UNIT_METRIC, text, 4);
    EXPECT_LT(wcslen(text), 4u);
    wchar_t line[6];
    FormatAltitudeLine(L"Alt", 1000, UNIT_METRIC, line, 6);
    EXPECT_LT(wcslen(line), 6u);
}

}  // namespace
