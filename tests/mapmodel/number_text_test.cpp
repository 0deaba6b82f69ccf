// The number reader of typed and stored text: what strtod reads from a decimal number it reads
// too, to the bit; nan, inf, hexadecimal and values past the double range read 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mapmodel/dms.h"
#include "mapmodel/number_text.h"
#include "mapmodel/ref_point_file.h"

namespace {

// Holds the number reader to strtod for decimal numbers and to zero for whatever is no finite
// decimal number, then checks the same rule in its two users, the degree fields and the
// reference-point file. Texts are written once as narrow strings, and Wide turns them into the
// wide form one character at a time, which is enough for plain ASCII, so both readers see the same
// input.
std::wstring Wide(const std::string &text) { return std::wstring(text.begin(), text.end()); }

TEST(NumberText, DecimalNumbersReadAsStrtodReadsThem) {
    // 900 digits before the point are past the double range until the exponent brings them back to
    // about 1.1e199. The next text is the opposite case: 450 zeros after the point, and a result
    // of 0.123.
    const std::string long1 = std::string(900, '1') + ".5e-700";
    const std::string longFraction = "0." + std::string(450, '0') + "123e450";
    // Halfway between two doubles for 800 digits, above it only by the 1 that follows them.
    const std::string halfway = "9007199254740993" + std::string(800, '0') + "1e-801";
    // Includes numbers followed by other text, exponents without digits ("1e" reads as 1), and
    // values at and below the smallest double.
    const char *cases[] = {
        "47.5", "-33.500000", "+8.25", "  \t\r\n-12.5e1xyz", "47.", ".5", "-.5", "1e", "1e+", "2E-3",
        "1.e5", "0", "-0", "120.500000,", "1e308", "4.9e-324", "1e-400", "12abc", "7,5", "0.1",
        "123456789012345678901234567890", "1.7976931348623157e308", long1.c_str(), longFraction.c_str(), halfway.c_str(),
    };
    for (const char *text : cases) {
        const double want = std::strtod(text, nullptr);
        const double got = TextToNumber(text);
        // The bytes are compared because == takes -0 and 0 as equal.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got << " for " << want;
        const double wide = WideTextToNumber(Wide(text).c_str());
        EXPECT_EQ(std::memcmp(&wide, &want, sizeof wide), 0) << text;
    }
}

TEST(NumberText, WhatIsNoFiniteDecimalNumberReadsZero) {
    // In "-0X1.8p1" reading stops at the X, after "-0", so the expected value is negative zero;
    // the other texts give a positive zero.
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"nan", 0},      {"NaN", 0},          {"-nan", 0},          {"nan(123)", 0},
        {"inf", 0},      {"-inf", 0},         {"INFINITY", 0},      {"infinity", 0},
        {"0x1p4", 0},    {"0x10", 0},         {"-0X1.8p1", -0.0},   {"1e999", 0},
        {"-1e400", 0},   {"1e99999999999", 0}, {"east", 0},         {"", 0},
        {"-", 0},        {".", 0},            {"+.e5", 0},          {"e5", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
        // The comparison above cannot see the sign of a zero, so it is checked separately.
        EXPECT_FALSE(std::signbit(TextToNumber(c.text)) != std::signbit(c.value)) << c.text;
        EXPECT_EQ(WideTextToNumber(Wide(c.text).c_str()), c.value) << c.text;
    }
    EXPECT_EQ(TextToNumber(nullptr), 0);
    EXPECT_EQ(WideTextToNumber(L"\uFF11\uFF12"), 0) << "full-width digits are no digits";
}

TEST(NumberText, TheDialogAndTheFileReadNanAndInfAsZero) {
    // The three fields are degrees, minutes and seconds. A field that is no finite number counts
    // as 0 by itself and the others still add up: "inf" with 30 minutes gives 0.5.
    struct Case {
        const wchar_t *d, *m, *s;
        double expected;
    } cases[] = {
        {L"nan", L"0", L"0", 0},
        {L"inf", L"30", L"0", 0.5},
        {L"0x1p4", L"0", L"0", 0},
        {L"47", L"-inf", L"nan", 47},
        {L"1.79e308", L"1.79e308", L"0", 0},  // each field finite, the sum past the range
        {L"1.5e1", L"0", L"0", 15},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DmsToDegrees(c.d, c.m, c.s, 0), c.expected) << c.d;
        // The last argument negates the result.
        EXPECT_EQ(DmsToDegrees(c.d, c.m, c.s, 1), -c.expected) << c.d;
    }

    MapPoint points[5] = {};
    // Each line holds the valid flag, latitude, longitude and image x and y. The first has no
    // finite number after its flag; the second mixes good and bad fields.
    const char text[] = "1,nan,inf,0x1p4,-infinity,\r\n1,47.5,8.25e0,NAN,1e999,\r\n";
    // The length leaves out the terminating null. Bad fields do not drop a line, so both are read.
    EXPECT_EQ(ParseReferencePoints(text, sizeof text - 1, points), 2);
    for (const MapPoint &p : {points[0], points[1]}) {
        EXPECT_TRUE(std::isfinite(p.latitude) && std::isfinite(p.longitude) && std::isfinite(p.imageX) &&
                    std::isfinite(p.imageY));
        EXPECT_EQ(p.imageX, 0);
        EXPECT_EQ(p.imageY, 0);
    }
    EXPECT_EQ(points[0].latitude, 0);
    EXPECT_EQ(points[0].longitude, 0);
    EXPECT_EQ(points[1].latitude, 47.5);
    EXPECT_EQ(points[1].longitude, 8.25);
}

}  // namespace
