// The fix's text as numbers: text-to-number reading, position, speed and altitude in units.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "nmea/fix_values.h"
#include "shell/text_copy.h"

namespace {

// Turns the text fields of a fix into numbers and checks them from the plain readers upward: text
// to number, degrees and minutes to signed degrees, then speed and altitude in the user's unit.
// The readers and converters get their input as arguments. SpeedInDisplayUnit and
// AltitudeInDisplayUnit take none, so their tests first write the shared record behind LinkFix()
// and settings.unitSystem. Both keep what was last written, so a test must set the unit before it
// reads.
TEST(OneSixtieth, IsTheExactDouble) {
    uint64_t bits;
    // Comparing bits admits no rounding. Exponent 0x3F9 is 2^-6 and the fraction 0x111... adds
    // 1/15, giving 1/64 * 16/15 = 1/60.
    std::memcpy(&bits, &kOneSixtieth, sizeof bits);
    EXPECT_EQ(bits, 0x3F91111111111111ull);
}

struct NumberCase {
    const char *text;
    int maxChars;
    int asInt;
    double asDouble;
};

// Reading stops at the first character that cannot continue the number, or at maxChars: "12345"
// with 2 gives 12. An exponent is not read, so "1e5" is 1. The integer reader drops the fraction
// and saturates at the limits of int.
TEST(TextToNumber, LongestValidLeadingNumber) {
    const NumberCase cases[] = {
        {"", 10, 0, 0.0},
        {"12.5", 10, 12, 12.5},
        {"  12.5x", 10, 12, 12.5},
        {"-3", 10, -3, -3.0},
        {"+7.25", 10, 7, 7.25},
        {".5", 10, 0, 0.5},
        {"5.", 10, 5, 5.0},
        {"abc", 10, 0, 0.0},
        {"1.2.3", 10, 1, 1.2},
        {"1e5", 10, 1, 1.0},
        {"-", 10, 0, 0.0},
        {"12345", 2, 12, 12.0},
        {"07.0380", 7, 7, 7.038},
        {"99999999999", 20, 2147483647, 99999999999.0},
        {"-99999999999", 20, -2147483647 - 1, -99999999999.0},
    };
    for (const NumberCase &c : cases) {
        EXPECT_EQ(TextToInt(c.text, c.maxChars), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(TextToDouble(c.text, c.maxChars), c.asDouble) << '"' << c.text << '"';
    }
    EXPECT_EQ(TextToInt(nullptr, 5), 0);
    EXPECT_EQ(TextToDouble(nullptr, 5), 0.0);
}

struct PositionCase {
    const char *latitude;
    char latHemisphere;
    const char *longitude;
    char lonHemisphere;
    double expectedLatitude, expectedLongitude;
};

TEST(PositionFromFix, DegreesAndMinutesToDecimalDegrees) {
    const PositionCase cases[] = {
        {"4807.038", 'N', "01131.000", 'W', 48.1173, -(11 + 31.0 / 60)},
        {"4807.0380", 'S', "01131.0000", 'E', -48.1173, 11 + 31.0 / 60},
        {"0000.0000", 'N', "00000.0000", 'E', 0.0, 0.0},
        {"8959.9999", 'N', "17959.9999", 'E', 89 + 59.9999 / 60, 179 + 59.9999 / 60},
        {"3330.0000", 0, "15100.0000", 0, -33.5, -151.0},  // missing hemisphere: south, west
        {"", 0, "", 0, 0.0, 0.0},
        {"4", 'N', "01", 'E', 4.0, 1.0},
    };
    for (const PositionCase &c : cases) {
        // No case expects 99, so an output left unwritten fails even where the text is empty.
        double lat = 99, lon = 99;
        PositionFromFix(c.latitude, c.latHemisphere, c.longitude, c.lonHemisphere, &lat, &lon);
        // The table's expectations divide by 60 or are decimal literals, so the last bits may
        // differ from a product with kOneSixtieth.
        EXPECT_DOUBLE_EQ(lat, c.expectedLatitude) << c.latitude;
        EXPECT_DOUBLE_EQ(lon, c.expectedLongitude) << c.longitude;
    }
}

TEST(PositionFromFix, UsesTheExactOneSixtieth) {
    double lat, lon;
    PositionFromFix("4807.038", 'N', "01131.000", 'W', &lat, &lon);
    EXPECT_EQ(lat, 48 + 7.038 * kOneSixtieth);
    EXPECT_EQ(lon, -(11 + 31.0 * kOneSixtieth));
    EXPECT_NEAR(lat, 48.1173, 1e-12);
    EXPECT_NEAR(lon, -11.516666666666667, 1e-12);
}

struct UnitCase {
    const char *text;
    UnitSystem system;
    double expected;
};

TEST(SpeedInDisplayUnit, ExactFactorsPerUnitSystem) {
    const UnitCase cases[] = {
        {"27.03", UNIT_METRIC, 27.03 * 1.85},
        {"27.03", UNIT_IMPERIAL, 27.03 * 1.152},
        {"27.03", UNIT_NAUTICAL, 27.03},
        {"", UNIT_METRIC, 0.0},
        {"10", 7, 18.5},  // a unit system out of range reads as metric
    };
    for (const UnitCase &c : cases) {
        EXPECT_EQ(SpeedFromKnotsText(c.text, c.system), c.expected) << c.text << " in " << c.system;
    }
    EXPECT_NEAR(SpeedFromKnotsText("27.03", UNIT_METRIC), 50.0055, 1e-12);
    EXPECT_GE(SpeedFromKnotsText("27.03", UNIT_METRIC), 50.0);
    EXPECT_LT(SpeedFromKnotsText("27.03", UNIT_NAUTICAL), 50.0);

    // From here the text and the unit come from shared state instead of arguments.
    CopyText(LinkFix()->speedKnots, "27.03");
    settings.unitSystem = UNIT_METRIC;
    EXPECT_EQ(SpeedInDisplayUnit(), 27.03 * 1.85);
    settings.unitSystem = UNIT_NAUTICAL;
    EXPECT_EQ(SpeedInDisplayUnit(), 27.03);
}

// The factor to feet is 3.28, also for nautical units: -12.5 m becomes -41 ft. Metric leaves the
// number as it was read.
TEST(AltitudeInDisplayUnit, MetresOrFeet) {
    const UnitCase cases[] = {
        {"100", UNIT_METRIC, 100.0},
        {"100", UNIT_IMPERIAL, 328.0},
        {"100", UNIT_NAUTICAL, 328.0},
        {"-12.5", UNIT_IMPERIAL, -41.0},
        {"545.4", UNIT_METRIC, 545.4},
    };
    for (const UnitCase &c : cases) {
        EXPECT_DOUBLE_EQ(AltitudeFromMetresText(c.text, c.system), c.expected) << c.text << " in " << c.system;
    }
    CopyText(LinkFix()->altitude, "100");
    settings.unitSystem = UNIT_IMPERIAL;
    EXPECT_DOUBLE_EQ(AltitudeInDisplayUnit(), 328.0);
    settings.unitSystem = UNIT_METRIC;
    EXPECT_EQ(AltitudeInDisplayUnit(), 100.0);
}

}  // namespace
