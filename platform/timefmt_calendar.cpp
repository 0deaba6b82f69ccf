/*
 * Converts between calendar fields and 100-ns ticks since 1601-01-01, with whole days as the step
 * in between. A date becomes a day number relative to 1970, which a constant moves to 1601; the
 * way back splits ticks into days and a rest, then takes the date from the days and the time from
 * the rest. SystemTimeToTicks checks its fields first, while TicksToSystemTime checks nothing and
 * expects ticks of zero or more.
 */
#include "platform/internal/timefmt_calendar.h"

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from 1 March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 2 / 5 = 0, and 1 April gives 155 / 5 =
    // 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t *year, int *month, int *day) {
    z += 719468;
    // The shift by 146096 makes the division round down for negative days.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = yoe + era * 400 + (*month <= 2);
}

// This is 134774 days.
const int64_t kDays1601To1970 = -DaysFromCivil(1601, 1, 1);

}  // namespace

bool IsValidDate(int year, int month, int day) {
    return year >= 1601 && year <= 30827 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int64_t DaysFrom1601(int year, int month, int day) { return DaysFromCivil(year, month, day) + kDays1601To1970; }

// Sunday is 0: 1601-01-01 is day 0 and gives (0 + 1) % 7 = 1.
int DayOfWeek(int year, int month, int day) {
    // 1601-01-01 was a Monday.
    return static_cast<int>((DaysFrom1601(year, month, day) + 1) % 7);
}

void TicksToSystemTime(int64_t ticks, SYSTEMTIME *time) {
    const int64_t days = ticks / (86400 * kTicksPerSecond);
    int64_t rest = ticks % (86400 * kTicksPerSecond);
    int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days - kDays1601To1970, &year, &month, &day);
    time->wYear = static_cast<WORD>(year);
    time->wMonth = static_cast<WORD>(month);
    time->wDay = static_cast<WORD>(day);
    time->wDayOfWeek = static_cast<WORD>((days + 1) % 7);
    time->wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
    rest %= 3600 * kTicksPerSecond;
    time->wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond));
    rest %= 60 * kTicksPerSecond;
    time->wSecond = static_cast<WORD>(rest / kTicksPerSecond);
    rest %= kTicksPerSecond;
    time->wMilliseconds = static_cast<WORD>(rest / kTicksPerMs);
}

bool SystemTimeToTicks(const SYSTEMTIME &t, int64_t *ticks) {
    // On a bad field *ticks is left as it was.
    if (!IsValidDate(t.wYear, t.wMonth, t.wDay) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
        t.wMilliseconds > 999)
        return false;
    const int64_t seconds = DaysFrom1601(t.wYear, t.wMonth, t.wDay) * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
    *ticks = seconds * kTicksPerSecond + t.wMilliseconds * kTicksPerMs;
    return true;
}
