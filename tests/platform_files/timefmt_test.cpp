// Calendar time: SYSTEMTIME <-> FILETIME, local time in a given zone, date and time texts.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/internal/timefmt.h"
#include "platform/internal/profile.h"
#include "platform/timefmt.h"

namespace {

// Checks the calendar code at three levels: fields against 64-bit counts of 100 ns ticks since
// 1601, UTC against local ticks in a named zone, and date and time texts. Small helpers build the
// input and turn results into numbers or strings, so that a failed comparison prints readable
// values. The zone and the locale are set by calls that take no handle and are shared between
// tests, so a test that depends on one sets it first.
uint64_t Ticks(const FILETIME &ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
// The inverse of Ticks: the low 32 bits and the high 32 bits go to separate fields, so 0x100000005
// becomes low 5, high 1.
FILETIME FromTicks(uint64_t t) { return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFFu), static_cast<DWORD>(t >> 32)}; }

// Leaves wDayOfWeek at 0 whatever the date, and checks no ranges, which lets the tests build
// impossible dates such as month 13.
SYSTEMTIME Fields(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    t.wMilliseconds = static_cast<WORD>(ms);
    return t;
}

// SYSTEMTIME has no comparison operator, so tests compare these strings instead. The day of the
// week is part of the text and must be right on both sides.
std::string Text(const SYSTEMTIME &t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d dow%d", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return text;
}

TEST(FileTime, SystemTimeConversionsBothWays) {
    struct Case {
        SYSTEMTIME fields;
        uint64_t ticks;
        int dayOfWeek;
    };
    // The 1970 row is the distance between the two epochs: 11644473600 seconds times 10,000,000
    // ticks. The 2000 row needs the rule that a century year divisible by 400 is a leap year.
    const Case cases[] = {
        {Fields(1601, 1, 1, 0, 0, 0), 0ull, 1},                                  // a Monday
        {Fields(1970, 1, 1, 0, 0, 0), 116444736000000000ull, 4},
        {Fields(2007, 1, 19, 14, 30, 45, 123), 128136906451230000ull, 5},        // a Friday
        {Fields(2000, 2, 29, 23, 59, 59, 999), 125963423999990000ull, 2},
        {Fields(2099, 12, 31, 12, 0, 0), 157468752000000000ull, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Text(c.fields));
        FILETIME ft{};
        // The input carries day of week 0 in each case, though none of these dates is a Sunday, so
        // the conversion has to ignore that field. The way back computes it, which is why the
        // expected value is patched in below.
        ASSERT_TRUE(SystemTimeToFileTime(&c.fields, &ft));
        EXPECT_EQ(Ticks(ft), c.ticks);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        SYSTEMTIME expected = c.fields;
        expected.wDayOfWeek = static_cast<WORD>(c.dayOfWeek);
        EXPECT_EQ(Text(back), Text(expected));
    }
    // Each entry breaks a single limit: month, day of the month (three kinds, with a non-leap
    // February), day 0, hour, minute, second, millisecond. The last is the day before the 1601
    // epoch, which would need a negative count.
    const SYSTEMTIME bad[] = {
        Fields(2007, 13, 1, 0, 0, 0), Fields(2007, 2, 29, 0, 0, 0), Fields(2007, 4, 31, 0, 0, 0),
        Fields(2007, 1, 0, 0, 0, 0),  Fields(2007, 1, 1, 24, 0, 0), Fields(2007, 1, 1, 0, 60, 0),
        Fields(2007, 1, 1, 0, 0, 60), Fields(2007, 1, 1, 0, 0, 0, 1000), Fields(1600, 12, 31, 0, 0, 0),
    };
    for (const SYSTEMTIME &t : bad) {
        SCOPED_TRACE(Text(t));
        FILETIME ft{7, 7};
        EXPECT_FALSE(SystemTimeToFileTime(&t, &ft));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    // The high bit set is no file time.
    const FILETIME negative{0, 0x80000000u};
    SYSTEMTIME t{};
    EXPECT_FALSE(FileTimeToSystemTime(&negative, &t));
}

TEST(FileTime, LocalTimeInBerlinSummerAndWinter) {
    // The expected local times below hold only in this zone, so the test stops here if the zone
    // cannot be loaded.
    ASSERT_TRUE(PlatformSetTimeZone("Europe/Berlin"));
    struct Case {
        SYSTEMTIME utc;
        SYSTEMTIME local;
    };
    // On 25 March 2007 the clocks go forward at 01:00 UTC. One second of UTC therefore moves local
    // time from 01:59:59 to 03:00:00, and the two rows around it catch an offset chosen by local
    // instead of UTC time.
    const Case cases[] = {
        {Fields(2007, 1, 19, 14, 30, 45), Fields(2007, 1, 19, 15, 30, 45)},   // winter: +1
        {Fields(2007, 7, 1, 12, 0, 0, 250), Fields(2007, 7, 1, 14, 0, 0, 250)}, // summer: +2
        {Fields(2007, 3, 25, 0, 59, 59), Fields(2007, 3, 25, 1, 59, 59)},     // just before the change
        {Fields(2007, 3, 25, 1, 0, 0), Fields(2007, 3, 25, 3, 0, 0)},         // just after it
        {Fields(2006, 12, 31, 23, 30, 0), Fields(2007, 1, 1, 0, 30, 0)},      // into the new year
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Text(c.utc));
        FILETIME utc{}, local{}, back{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        SYSTEMTIME fields{};
        // This conversion applies no zone, so it shows the local ticks as the wall clock fields
        // they stand for.
        ASSERT_TRUE(FileTimeToSystemTime(&local, &fields));
        SYSTEMTIME expected = c.local;
        FILETIME expectedTicks{};
        ASSERT_TRUE(SystemTimeToFileTime(&expected, &expectedTicks));
        FileTimeToSystemTime(&expectedTicks, &expected);  // fills the day of the week
        EXPECT_EQ(Text(fields), Text(expected));
        // The way back is unambiguous because none of the local times falls in the autumn hour
        // that occurs twice.
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        EXPECT_EQ(Ticks(back), Ticks(utc));
    }

    // An unknown zone falls back to UTC, and the profile's zone is what the test backend applies.
    EXPECT_FALSE(PlatformSetTimeZone("Mars/Olympus_Mons"));
    // A name that climbs out of the zone directory is refused like an unknown one. The equal ticks
    // below show that Berlin's offset is gone after a refusal.
    EXPECT_FALSE(PlatformSetTimeZone("../../etc/passwd"));
    FILETIME utc = FromTicks(128136906451230000ull), local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(Ticks(local), Ticks(utc));
    // The profile has to be changed before the apply call that picks it up. New York is five hours
    // behind UTC in January, so local ticks are the smaller number and the unsigned subtraction
    // does not wrap.
    PlatformMutableProfile().clockZone = "America/New_York";
    EXPECT_TRUE(PlatformApplyTimeZone());
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(Ticks(utc) - Ticks(local), 5ull * 3600 * 10000000);
}

TEST(FileTime, CurrentTimeFollowsThePlatformClock) {
    ASSERT_TRUE(PlatformSetTimeZone("Europe/Berlin"));
    // Reading the wall clock before and after brackets the system time, so the check holds however
    // long the calls take.
    const int64_t before = PlatformWallClockUnixMs();
    SYSTEMTIME system{}, local{};
    GetSystemTime(&system);
    GetLocalTime(&local);
    const int64_t after = PlatformWallClockUnixMs();
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&system, &ft));
    // Ticks divided by 10,000 are milliseconds since 1601; subtracting the milliseconds between
    // 1601 and 1970 gives Unix time.
    const int64_t ms = static_cast<int64_t>(Ticks(ft) / 10000) - 11644473600000LL;
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after);
    // Local = system shifted by the zone, as the track log and the NMEA log name compute it.
    FILETIME shifted{}, localTicks{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &shifted));
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localTicks));
    // The two clock reads happen at different moments, so 2.0e7 ticks, or two seconds, are allowed
    // between them. Rounding to double costs only a few ticks at this size.
    EXPECT_NEAR(static_cast<double>(Ticks(localTicks)), static_cast<double>(Ticks(shifted)), 2.0e7);
}

// With a null format the flags choose the form. A result of 0 gives a marker text, so the buffer
// is not read after a failure.
std::wstring Date(DWORD flags, const SYSTEMTIME &t, const wchar_t *format = nullptr) {
    wchar_t buffer[50];
    const int n = GetDateFormatW(LOCALE_USER_DEFAULT, flags, &t, format, buffer, 50);
    return n > 0 ? std::wstring(buffer) : L"<failed>";
}

std::wstring Time(DWORD flags, const SYSTEMTIME &t, const wchar_t *format = nullptr) {
    wchar_t buffer[50];
    const int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &t, format, buffer, 50);
    return n > 0 ? std::wstring(buffer) : L"<failed>";
}

TEST(DateTimeText, FixedEnglishForms) {
    // Pins the locale so the expected texts do not depend on the machine's settings.
    ASSERT_TRUE(PlatformSetTimeLocale("C"));
    const SYSTEMTIME t = Fields(2007, 1, 19, 15, 30, 45);
    // Fields left the day of week at 0, yet the text says Friday: the name is worked out from the
    // date.
    EXPECT_EQ(Date(DATE_LONGDATE, t), L"Friday, January 19, 2007");
    EXPECT_EQ(Date(DATE_SHORTDATE, t), L"1/19/2007");
    EXPECT_EQ(Date(DATE_LONGDATE, Fields(2008, 12, 7, 0, 0, 0)), L"Sunday, December 7, 2008");
    // Text in single quotes is copied as it stands; a doubled quote inside it, as in the clock
    // example below, gives one apostrophe.
    EXPECT_EQ(Date(0, t, L"yyyy'-'MM'-'dd"), L"2007-01-19");
    EXPECT_EQ(Date(0, t, L"ddd, d MMM yy"), L"Fri, 19 Jan 07");
    // Doubled letters pad to two digits, 5 to 05, while a single y gives the year within the
    // century without padding, 2007 to 7.
    EXPECT_EQ(Date(0, Fields(2007, 3, 5, 0, 0, 0), L"dd.MM.y"), L"05.03.7");
    EXPECT_EQ(Date(0, t, L"'o''clock' d"), L"o'clock 19");
    EXPECT_EQ(Date(0, t, L"h:m"), L"h:m");  // time codes mean nothing in a date

    EXPECT_EQ(Time(0, t), L"3:30:45 PM");
    // Hour 0 and hour 12 both print as 12 on the twelve-hour clock; only the marker tells midnight
    // from noon.
    EXPECT_EQ(Time(0, Fields(2007, 1, 19, 0, 5, 9)), L"12:05:09 AM");
    EXPECT_EQ(Time(0, Fields(2007, 1, 19, 12, 0, 0)), L"12:00:00 PM");
    EXPECT_EQ(Time(TIME_NOSECONDS, t), L"3:30 PM");
    EXPECT_EQ(Time(TIME_NOMINUTESORSECONDS, t), L"3 PM");
    EXPECT_EQ(Time(TIME_NOTIMEMARKER, t), L"3:30:45");
    EXPECT_EQ(Time(TIME_FORCE24HOURFORMAT, t), L"15:30:45");
    EXPECT_EQ(Time(0, t, L"HH:mm:ss"), L"15:30:45");
    // Lower-case h counts to twelve and upper-case H to twenty-four. A single t prints just the
    // first letter of the marker.
    EXPECT_EQ(Time(0, Fields(2007, 1, 19, 9, 3, 4), L"hh 'h' m:s t"), L"09 h 3:4 A");
}

TEST(DateTimeText, BufferSizesAndBadInput) {
    ASSERT_TRUE(PlatformSetTimeLocale("C"));
    const SYSTEMTIME t = Fields(2007, 1, 19, 15, 30, 45);
    // Size 0 asks for the room needed: 24 characters of text plus the terminator.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &t, nullptr, nullptr, 0), 25);
    wchar_t buffer[30];
    for (wchar_t &c : buffer) c = L'X';
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &t, nullptr, buffer, 24), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A buffer one short is left wholly untouched, with no cut text in it.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(buffer[i], L'X') << i;
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &t, nullptr, buffer, 25), 25);
    EXPECT_EQ(buffer[25], L'X');
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, nullptr, 0), 11);

    const SYSTEMTIME badDate = Fields(2007, 2, 30, 0, 0, 0);
    // The buffer is large enough here, so the refusal comes from 30 February, and the error code
    // tells it apart from a lack of room.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &badDate, nullptr, buffer, 30), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    const SYSTEMTIME badTime = Fields(2007, 1, 1, 25, 0, 0);
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &badTime, nullptr, buffer, 30), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DateTimeText, TheLocalesDatePictures) {
    ASSERT_TRUE(PlatformSetTimeLocale("C"));
    wchar_t buffer[40];
    // The count includes the terminator: 18 characters of picture make 19, which is why a size of
    // 18 fails below.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, buffer, 40), 19);
    EXPECT_STREQ(buffer, L"dddd, MMMM d, yyyy");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 40), 9);
    EXPECT_STREQ(buffer, L"M/d/yyyy");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, nullptr, 0), 19);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, buffer, 18), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The room is ample, so this failure is about the kind of information asked for.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x1000, buffer, 40), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DateTimeText, LocaleChoice) {
    // The environment's locale when it is "C" keeps the fixed forms; an uninstalled one is refused.
    setenv("LC_ALL", "C", 1);
    EXPECT_TRUE(PlatformSetTimeLocale(""));
    EXPECT_EQ(Date(DATE_LONGDATE, Fields(2007, 1, 19, 0, 0, 0)), L"Friday, January 19, 2007");
    EXPECT_FALSE(PlatformSetTimeLocale("xx_NOWHERE.UTF-8"));
    // A refused locale leaves the English forms in use.
    EXPECT_EQ(Time(0, Fields(2007, 1, 19, 15, 30, 45)), L"3:30:45 PM");
}

}  // namespace
