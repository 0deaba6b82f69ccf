// The views' texts, character for character.
#include <gtest/gtest.h>

#include <string>

#include "platform/strings.h"
#include "platform/timefmt.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "views/view_text.h"

namespace {

// Returning a std::wstring copies the text out of the local buffer and lets EXPECT_EQ compare
// characters rather than pointers.
std::wstring Info(void (*format)(double, wchar_t *, int), double value) {
    wchar_t out[64];
    format(value, out, 64);
    return out;
}

// The hemisphere letter comes first here, then degrees and minutes. Latitude degrees take at least
// two digits and longitude degrees three. 180 is no real latitude, yet it is expected to pass
// through unclamped.
TEST(ViewText, InfoPositionLines) {
    struct Case {
        double value;
        const wchar_t *latitude;
        const wchar_t *longitude;
    } cases[] = {
        {25.05205, L"N   25\u00b003.1230'", L"E 025\u00b003.1230'"},
        {-33.5, L"S   33\u00b030.0000'", L"W 033\u00b030.0000'"},
        {-0.25, L"S   00\u00b015.0000'", L"W 000\u00b015.0000'"},
        {0.0, L"N   00\u00b000.0000'", L"E 000\u00b000.0000'"},
        // A southern "0000.0000" arrives as -0.0: no minus sign in the minutes.
        {-0.0, L"N   00\u00b000.0000'", L"E 000\u00b000.0000'"},
        {180.0, L"N   180\u00b000.0000'", L"E 180\u00b000.0000'"},
        {-179.999999999, L"S   179\u00b060.0000'", L"W 179\u00b060.0000'"},
    };
    // One value feeds both formatters. For 25.05205 the fraction 0.05205 * 60 gives 3.123 minutes,
    // hence 03.1230 in both columns. For -179.999999999 the minutes round to 60.0000 while the
    // degree stays 179.
    for (const Case &c : cases) {
        EXPECT_EQ(Info(FormatInfoLatitude, c.value), c.latitude) << c.value;
        EXPECT_EQ(Info(FormatInfoLongitude, c.value), c.longitude) << c.value;
    }
}

// In this form the letter follows the number, and zero of either sign counts as north and east.
TEST(ViewText, CoordinateBarTexts) {
    struct Case {
        double value;
        const wchar_t *latitude;
        const wchar_t *longitude;
    } cases[] = {
        {-33.5, L"33\u00b030.0000' S", L"033\u00b030.0000' W"},
        {8.25, L"08\u00b015.0000' N", L"008\u00b015.0000' E"},
        {0.0, L"00\u00b000.0000' N", L"000\u00b000.0000' E"},
        {-0.0, L"00\u00b000.0000' N", L"000\u00b000.0000' E"},
        // 59.99999 minutes round up in the format only: the degree stays.
        {33.9999999, L"33\u00b060.0000' N", L"033\u00b060.0000' E"},
        {-12.99999999, L"12\u00b060.0000' S", L"012\u00b060.0000' W"},
        {53.541666666666664, L"53\u00b032.5000' N", L"053\u00b032.5000' E"},
    };
    // 53.541666666666664 leaves 0.541666... * 60 = 32.5 minutes, printed as 32.5000 with both
    // degree widths.
    for (const Case &c : cases) {
        EXPECT_EQ(Info(FormatBarLatitude, c.value), c.latitude) << c.value;
        EXPECT_EQ(Info(FormatBarLongitude, c.value), c.longitude) << c.value;
    }
}

// The range runs from 0 to the bound with both ends included: 640 of 640 stays, 700 falls back to
// 640 and -3.25 rises to 0. The value 0.00004 is inside the range and becomes 0.0000 only through
// the four decimals.
TEST(ViewText, ImageCoordinatesAreClampedToTheImage) {
    struct Case {
        double value;
        int bound;
        const wchar_t *x;
        const wchar_t *y;
    } cases[] = {
        {12.5, 640, L"X : 12.5000", L"Y : 12.5000"},
        {-3.25, 640, L"X : 0.0000", L"Y : 0.0000"},
        {700.0, 640, L"X : 640.0000", L"Y : 640.0000"},
        {640.0, 640, L"X : 640.0000", L"Y : 640.0000"},
        {0.00004, 10, L"X : 0.0000", L"Y : 0.0000"},
    };
    // The same buffer serves X and then Y, so the second call must replace the whole first text,
    // terminator included.
    for (const Case &c : cases) {
        wchar_t out[64];
        FormatImageX(c.value, c.bound, out, 64);
        EXPECT_STREQ(out, c.x) << c.value;
        FormatImageY(c.value, c.bound, out, 64);
        EXPECT_STREQ(out, c.y) << c.value;
    }
}

// The values arrive already converted, so the unit system only selects the unit names. "m" is
// followed by three spaces and "ft" by two, which keeps the speed label at the same distance from
// the altitude number.
TEST(ViewText, AltitudeAndSpeedLinePerUnitSystem) {
    struct Case {
        UnitSystem system;
        double altitude, speed;
        const wchar_t *text;
    } cases[] = {
        // 100 m and 10 knots in each unit system, as the conversions give them.
        {UNIT_METRIC, 100.0, 18.5, L"Alt 100.00 m   Speed 18.50 km/h"},
        {UNIT_IMPERIAL, 100.0 * 3.28, 10 * 1.152, L"Alt 328.00 ft  Speed 11.52 MPH"},
        {UNIT_NAUTICAL, 100.0 * 3.28, 10.0, L"Alt 328.00 ft  Speed 10.00 kts"},
        {UNIT_METRIC, -12.345, 0.0, L"Alt -12.35 m   Speed 0.00 km/h"},
        // An unknown unit from an old options file reads as metric.
        {7, 1.0, 2.0, L"Alt 1.00 m   Speed 2.00 km/h"},
    };
    for (const Case &c : cases) {
        wchar_t out[96];
        FormatAltitudeSpeed(L"Alt", c.altitude, L"Speed", c.speed, c.system, out, 96);
        EXPECT_STREQ(out, c.text) << c.system;
    }
}

// The mode is a character, not a number: '3' and '2' name a fix, and the other values tried,
// including a zero byte and '4', read as no fix.
TEST(ViewText, FixModeTexts) {
    struct Case {
        char mode;
        const wchar_t *text;
    } cases[] = {
        {'3', L"3D GPS Fix"}, {'2', L"2D GPS Fix"}, {'1', L"GPS Fix N/A"}, {0, L"GPS Fix N/A"}, {'4', L"GPS Fix N/A"},
    };
    // The cast makes a failure print the character's code, because a zero byte would not be
    // readable in the message.
    for (const Case &c : cases) EXPECT_STREQ(FixModeText(c.mode), c.text) << static_cast<int>(c.mode);
}

TEST(ViewText, SmallTexts) {
    wchar_t out[64];
    FormatDop(L"hdop", 1.2, out, 64);
    EXPECT_STREQ(out, L"hdop: 1.20");
    FormatDop(L"pdop", 0.0, out, 64);
    EXPECT_STREQ(out, L"pdop: 0.00");
    FormatCourse(L"Course", 92.5, out, 64);
    EXPECT_STREQ(out, L"Course 92.50\u00b0");
    FormatSatellitesInView(L"Sat. View", 8, out, 64);
    EXPECT_STREQ(out, L"Sat. View 8");
    // The badge shows one decimal, rounded and not cut: 50.0055 gives 50.0, but 11.56 gives 11.6.
    FormatBadgeSpeed(50.0055, out, 64);
    EXPECT_STREQ(out, L"50.0");
    FormatBadgeSpeed(11.56, out, 64);
    EXPECT_STREQ(out, L"11.6");
    EXPECT_STREQ(SpeedUnitName(UNIT_METRIC), L"km/h");
    EXPECT_STREQ(SpeedUnitName(UNIT_IMPERIAL), L"MPH");
    EXPECT_STREQ(SpeedUnitName(UNIT_NAUTICAL), L"kts");
}

// The full line is far longer than the limit of 6 passed in, while the array really has 8 cells.
// The last two act as guards.
TEST(ViewText, TextsStopAtTheirBuffer) {
    wchar_t out[8];
    // Every cell gets a known mark first, so a write past the limit would show up as a changed X.
    for (wchar_t &c : out) c = L'X';
    FormatAltitudeSpeed(L"Alt", 100.0, L"Speed", 18.5, UNIT_METRIC, out, 6);
    EXPECT_EQ(out[6], L'X');
    EXPECT_EQ(out[7], L'X');
    // At most five characters may remain, because the terminator has to lie within the six cells.
    EXPECT_LT(wcslen(out), 6u);
}

TEST(ViewText, DateTimeLine) {
    wchar_t out[128];
    // 2007-01-19 15:30:45 local, in the fixed forms of the "C" locale.
    SYSTEMTIME calendar{2007, 1, 0, 19, 15, 30, 45, 0};
    FILETIME fileTime;
    ASSERT_TRUE(SystemTimeToFileTime(&calendar, &fileTime));
    // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    const uint64_t localTime = (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // The weekday in the calendar above is 0, which SystemTimeToFileTime ignores; the Friday in
    // the result has to come from the date itself.
    FormatDateTimeLine(1, localTime, DATE_FORM_LONG, out, 128);
    EXPECT_STREQ(out, L"Friday, January 19, 2007  3:30:45 PM");
    // With 0 as the first argument the placeholder is expected although the time passed is a good
    // one.
    FormatDateTimeLine(0, localTime, DATE_FORM_LONG, out, 128);
    EXPECT_STREQ(out, L"- - / - - / - -    - - : - - : - -");
    // The constant is pinned to its literal text here, so DateForms can compare against the
    // constant alone.
    EXPECT_STREQ(kDateTimePlaceholder, L"- - / - - / - -    - - : - - : - -");
}

// The widest English date in each form, the time always whole.
TEST(ViewText, DateForms) {
    wchar_t out[128];
    SYSTEMTIME calendar{2007, 9, 3, 26, 23, 32, 14, 0};
    FILETIME fileTime;
    ASSERT_TRUE(SystemTimeToFileTime(&calendar, &fileTime));
    const uint64_t localTime = (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    struct Case {
        DateForm form;
        const wchar_t *line;
    } cases[] = {
        {DATE_FORM_LONG, L"Wednesday, September 26, 2007  11:32:14 PM"},
        {DATE_FORM_ABBREVIATED, L"Wed, Sep 26, 2007  11:32:14 PM"},
        {DATE_FORM_SHORT, L"9/26/2007  11:32:14 PM"},
    };
    // The form changes only the date part: 23:32:14 reads 11:32:14 PM in all three, and the
    // placeholder is the same for each.
    for (const Case &c : cases) {
        FormatDateTimeLine(1, localTime, c.form, out, 128);
        EXPECT_STREQ(out, c.line) << c.form;
        FormatDateTimeLine(0, localTime, c.form, out, 128);
        EXPECT_STREQ(out, kDateTimePlaceholder) << c.form;
    }
}

// Runs of four d or M shrink to three, turning full names into short ones. Runs of three or fewer
// stay, and so does text in single quotes, which a date picture prints literally.
TEST(ViewText, AbbreviatedDatePictures) {
    struct Case {
        const wchar_t *picture, *abbreviated;
    } cases[] = {
        {L"dddd, MMMM d, yyyy", L"ddd, MMM d, yyyy"},
        {L"dddd, d. MMMM yyyy", L"ddd, d. MMM yyyy"},
        {L"yyyy MMMM d, dddd", L"yyyy MMM d, ddd"},
        {L"ddd, dd MMM", L"ddd, dd MMM"},
        {L"'dddd MMMM' dddd", L"'dddd MMMM' ddd"},
        {L"M/d/yyyy", L"M/d/yyyy"},
    };
    wchar_t out[64];
    for (const Case &c : cases) {
        AbbreviateDatePicture(c.picture, out, 64);
        EXPECT_STREQ(out, c.abbreviated) << c.picture;
    }
    // Five cells hold four characters and the terminator, so "ddd, MMM" is cut after the comma.
    AbbreviateDatePicture(L"dddd, MMMM", out, 5);
    EXPECT_STREQ(out, L"ddd,");
}

// The widths are indexed by form, from long to short, and the first one that fits wins. A width
// equal to the room still fits: 200 in 200 keeps the long form, 201 moves on to the next.
TEST(ViewText, FittingDateForm) {
    struct Case {
        int widths[DATE_FORM_COUNT];
        int room;
        DateForm form;
    } cases[] = {
        {{200, 150, 100}, 200, DATE_FORM_LONG},
        {{201, 150, 100}, 200, DATE_FORM_ABBREVIATED},
        {{201, 201, 100}, 200, DATE_FORM_SHORT},
        {{300, 250, 210}, 200, DATE_FORM_SHORT},  // even the short form is wider: it is the last resort
    };
    for (const Case &c : cases) EXPECT_EQ(FittingDateForm(c.widths, c.room), c.form) << c.room;
}

TEST(ViewText, LabelsInTheStringTable) {
    // The strings have to be registered before the loop asks LoadStringW for them.
    RegisterViewStrings();
    struct Case {
        UINT id;
        const wchar_t *text;
    } cases[] = {{40081, L"Alt"}, {40082, L"Speed"}, {40083, L"Course"}, {40084, L"Sat. View"}};
    for (const Case &c : cases) {
        wchar_t out[32];
        // LoadStringW returns the number of characters copied and 0 when the id has no string, so
        // a positive result proves that the entry exists.
        EXPECT_GT(LoadStringW(GetModuleHandleW(nullptr), c.id, out, 32), 0) << c.id;
        EXPECT_STREQ(out, c.text) << c.id;
    }
}

}  // namespace
