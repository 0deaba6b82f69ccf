// GetDateFormatW / GetTimeFormatW: pictures ("dddd, MMMM d, yyyy", "h:mm:ss tt") filled from a
// SYSTEMTIME in the chosen locale.
#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <mutex>
#include <string>

#include "platform/internal/timefmt.h"
#include "platform/kernel.h"
#include "platform/internal/strings_host.h"
#include "platform/timefmt.h"
#include "platform/internal/timefmt_calendar.h"

namespace {

// Names and pictures used for formatting. The initial values are the English forms, and HostLocale
// overwrites what the host locale defines.
struct TimeLocale {
    std::wstring days[7];      // Sunday first
    std::wstring shortDays[7];
    std::wstring months[12];
    std::wstring shortMonths[12];
    std::wstring am = L"AM", pm = L"PM";
    std::wstring longDate = L"dddd, MMMM d, yyyy";
    std::wstring shortDate = L"M/d/yyyy";
    std::wstring hour = L"h";    // the hour picture of the default time form
    bool marker = true;          // the default time form has " tt"
};

// Short names are the first three letters: "Wednesday" gives "Wed", "September" gives "Sep".
TimeLocale EnglishLocale() {
    static const wchar_t *days[7] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday",
                                     L"Saturday"};
    static const wchar_t *months[12] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                        L"July",    L"August",   L"September", L"October", L"November", L"December"};
    TimeLocale locale;
    for (int i = 0; i < 7; ++i) {
        locale.days[i] = days[i];
        locale.shortDays[i] = std::wstring(days[i]).substr(0, 3);
    }
    for (int i = 0; i < 12; ++i) {
        locale.months[i] = months[i];
        locale.shortMonths[i] = std::wstring(months[i]).substr(0, 3);
    }
    return locale;
}

// The forms of a host locale: its day and month names and AM/PM texts, and pictures chosen by the
// order of day, month and year in its short date format (D_FMT): month first keeps the English
// forms, day first gives "dddd, d. MMMM yyyy" (with '.') or "dddd, d MMMM yyyy", year first
// "yyyy MMMM d, dddd". A 12-hour time format (T_FMT) keeps "h:mm:ss tt", else "HH:mm:ss".
TimeLocale HostLocale(locale_t host) {
    // Starting from English means that a date format not understood below still leaves usable
    // pictures.
    TimeLocale locale = EnglishLocale();
    auto text = [&](nl_item item) { return PlatformUtf8ToWide(nl_langinfo_l(item, host)); };
    for (int i = 0; i < 7; ++i) {
        // DAY_1 is Sunday, which matches wDayOfWeek and DayOfWeek, where Sunday is 0.
        locale.days[i] = text(DAY_1 + i);
        locale.shortDays[i] = text(ABDAY_1 + i);
    }
    for (int i = 0; i < 12; ++i) {
        locale.months[i] = text(MON_1 + i);
        locale.shortMonths[i] = text(ABMON_1 + i);
    }
    const std::string dateFormat = nl_langinfo_l(D_FMT, host);
    // "%e" is the day of the month padded with a space instead of a zero.
    const size_t d = dateFormat.find("%d") != std::string::npos ? dateFormat.find("%d") : dateFormat.find("%e");
    const size_t m = dateFormat.find("%m");
    size_t y = dateFormat.find("%Y");
    if (y == std::string::npos) y = dateFormat.find("%y");
    // The first of these characters in the format becomes the separator, and '/' serves when there
    // is none.
    char separator = '/';
    for (char c : dateFormat)
        if (c == '.' || c == '-' || c == '/') {
            separator = c;
            break;
        }
    const std::wstring sep(1, static_cast<wchar_t>(separator));
    // All three positions are needed to know the order; otherwise the English pictures stay.
    if (d != std::string::npos && m != std::string::npos && y != std::string::npos) {
        // For example "%Y-%m-%d" gives "yyyy-MM-dd".
        if (y < m && m < d) {
            locale.shortDate = L"yyyy" + sep + L"MM" + sep + L"dd";
            locale.longDate = L"yyyy MMMM d, dddd";
        } else if (d < m) {
            // For example "%d.%m.%Y" gives "dd.MM.yyyy" and the long form with a dot after the
            // day. "%m/%d/%Y" matches neither branch.
            locale.shortDate = L"dd" + sep + L"MM" + sep + L"yyyy";
            locale.longDate = separator == '.' ? L"dddd, d. MMMM yyyy" : L"dddd, d MMMM yyyy";
        }
    }
    const std::string timeFormat = nl_langinfo_l(T_FMT, host);
    // Each of these codes belongs to a 12-hour clock: the full 12-hour time, the hour with a zero
    // or a space in front, and the AM/PM text.
    const bool twelve = timeFormat.find("%r") != std::string::npos || timeFormat.find("%I") != std::string::npos ||
                        timeFormat.find("%l") != std::string::npos || timeFormat.find("%p") != std::string::npos;
    locale.hour = twelve ? L"h" : L"HH";
    locale.marker = twelve;
    // Locales with a 24-hour clock may have empty AM/PM texts; the English ones then stay, so "tt"
    // in a caller's picture still prints something.
    if (const std::wstring am = text(AM_STR); !am.empty()) locale.am = am;
    if (const std::wstring pm = text(PM_STR); !pm.empty()) locale.pm = pm;
    return locale;
}

// Hold this for as long as a reference from Current() is in use, because PlatformSetTimeLocale
// assigns over the same object.
std::mutex &LocaleLock() {
    static std::mutex *lock = new std::mutex;  // never destroyed, like the locale it guards
    return *lock;
}

TimeLocale &Current() {
    static TimeLocale *locale = new TimeLocale(EnglishLocale());  // threads may format while the process exits
    return *locale;
}

// The width is a minimum: 7 with width 2 gives "07", while 2007 with width 1 stays "2007".
void AppendNumber(std::wstring *out, int value, int width) {
    std::wstring digits = std::to_wstring(value);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), L'0');
    *out += digits;
}

// Expands a picture. `date` chooses the date codes (d M y) or the time codes (h H m s t).
std::wstring Expand(const std::wstring &picture, const SYSTEMTIME &t, bool date, const TimeLocale &locale) {
    std::wstring out;
    // Each pass takes one quoted part or one run of equal characters, and moves i past it. The
    // length of a run selects the form, so "dddd, d" is read as "dddd", ",", " " and "d".
    for (size_t i = 0; i < picture.size();) {
        const wchar_t c = picture[i];
        if (c == L'\'') {
            // Quoted text; '' is a quote.
            ++i;
            // A quote that is not closed runs to the end of the picture. At 15:00 the picture h
            // 'o''clock' gives 3 o'clock.
            while (i < picture.size()) {
                if (picture[i] == L'\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == L'\'') {
                        out.push_back(L'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out.push_back(picture[i++]);
            }
            // The index already stands behind the closing quote.
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        bool code = true;
        if (date && c == L'd') {
            if (n == 1 || n == 2) {
                AppendNumber(&out, t.wDay, n);
            } else {
                // The weekday is worked out from the date, so a wrong wDayOfWeek from the caller
                // has no effect.
                const int weekday = DayOfWeek(t.wYear, t.wMonth, t.wDay);
                out += n == 3 ? locale.shortDays[weekday] : locale.days[weekday];
            }
        } else if (date && c == L'M') {
            if (n <= 2) {
                AppendNumber(&out, t.wMonth, n);
            } else {
                // The index is in range because GetDateFormatW rejects an invalid date before
                // expanding.
                out += n == 3 ? locale.shortMonths[t.wMonth - 1] : locale.months[t.wMonth - 1];
            }
        } else if (date && c == L'y') {
            if (n <= 2) {
                // 2007 gives "7" for "y" and "07" for "yy"; three or more give the full year.
                AppendNumber(&out, t.wYear % 100, n);
            } else {
                AppendNumber(&out, t.wYear, 1);
            }
        } else if (!date && (c == L'h' || c == L'H')) {
            // On the 12-hour clock both 0 and 12 show as 12, and 15 shows as 3.
            const int hour = c == L'H' ? t.wHour : (t.wHour % 12 == 0 ? 12 : t.wHour % 12);
            AppendNumber(&out, hour, n >= 2 ? 2 : 1);
        } else if (!date && c == L'm') {
            AppendNumber(&out, t.wMinute, n >= 2 ? 2 : 1);
        } else if (!date && c == L's') {
            AppendNumber(&out, t.wSecond, n >= 2 ? 2 : 1);
        } else if (!date && c == L't') {
            const std::wstring &marker = t.wHour < 12 ? locale.am : locale.pm;
            // A single "t" gives the first character, such as "P" for "PM".
            out += n == 1 ? marker.substr(0, 1) : marker;
        } else {
            code = false;
        }
        // Characters without a meaning here are copied as the whole run. That includes time
        // letters in a date picture and date letters in a time picture.
        if (!code) out.append(run, c);
        i += run;
    }
    return out;
}

// Shared ending of the three text functions; the count it returns includes the NUL, so "PM" needs
// 3.
int Deliver(const std::wstring &text, LPWSTR buffer, int size) {
    const int needed = static_cast<int>(text.size()) + 1;
    // A size query comes before the buffer test, so it works with a null buffer.
    if (size == 0) return needed;
    // Too small a buffer is left untouched rather than filled with a cut text.
    if (buffer == nullptr || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = L'\0';
    return needed;
}

// The default time picture with the flags' parts left out.
std::wstring TimePicture(const TimeLocale &locale, DWORD flags) {
    const bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
    // The number of digits is kept: "h" becomes "H", and "HH" stays "HH".
    std::wstring picture = force24 ? std::wstring(locale.hour.size(), L'H') : locale.hour;
    // Leaving out minutes leaves out seconds too, whether or not TIME_NOSECONDS is set.
    if (!(flags & TIME_NOMINUTESORSECONDS)) {
        picture += L":mm";
        if (!(flags & TIME_NOSECONDS)) picture += L":ss";
    }
    // The AM/PM text is dropped under a forced 24-hour clock. With "h" and no flags the result is
    // "h:mm:ss tt"; with TIME_NOSECONDS it is "h:mm tt".
    if (locale.marker && !force24 && !(flags & TIME_NOTIMEMARKER)) picture += L" tt";
    return picture;
}

}  // namespace

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME *date, LPCWSTR format, LPWSTR buffer, int size) {
    if (size < 0 || (size > 0 && buffer == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SYSTEMTIME t;
    if (date != nullptr) {
        t = *date;
    } else {
        GetLocalTime(&t);
    }
    // Expand uses the month as an array index, so this test must come first.
    if (!IsValidDate(t.wYear, t.wMonth, t.wDay)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Held until the text is delivered, since Expand reads the shared locale by reference.
    std::lock_guard<std::mutex> guard(LocaleLock());
    const TimeLocale &locale = Current();
    // A caller's picture takes precedence over the flags; without one, the short form is used
    // unless DATE_LONGDATE is set.
    const std::wstring picture = format != nullptr ? std::wstring(format)
                                 : (flags & DATE_LONGDATE) ? locale.longDate
                                                           : locale.shortDate;
    return Deliver(Expand(picture, t, true, locale), buffer, size);
}

int GetLocaleInfoW(LCID, LCTYPE type, LPWSTR data, int size) {
    if (size < 0 || (size > 0 && data == nullptr) || (type != LOCALE_SLONGDATE && type != LOCALE_SSHORTDATE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> guard(LocaleLock());
    const TimeLocale &locale = Current();
    // This hands out the picture itself, not a date, so it can be passed back to GetDateFormatW as
    // the format.
    return Deliver(type == LOCALE_SLONGDATE ? locale.longDate : locale.shortDate, data, size);
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME *time, LPCWSTR format, LPWSTR buffer, int size) {
    if (size < 0 || (size > 0 && buffer == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SYSTEMTIME t;
    if (time != nullptr) {
        t = *time;
    } else {
        GetLocalTime(&t);
    }
    // The date fields are not checked, as a time picture does not use them.
    if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> guard(LocaleLock());
    const TimeLocale &locale = Current();
    std::wstring picture = format != nullptr ? std::wstring(format) : TimePicture(locale, flags);
    if (format != nullptr && (flags & TIME_FORCE24HOURFORMAT)) {
        for (wchar_t &c : picture)
            if (c == L'h') c = L'H';
    }
    return Deliver(Expand(picture, t, false, locale), buffer, size);
}

bool PlatformSetTimeLocale(const char *name) {
    std::lock_guard<std::mutex> guard(LocaleLock());
    // These names give the fixed English forms without asking the host.
    if (name != nullptr && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0)) {
        Current() = EnglishLocale();
        return true;
    }
    // An empty name makes newlocale take the locale from the environment, and a null name is
    // treated the same way.
    locale_t host = newlocale(LC_TIME_MASK, name != nullptr ? name : "", static_cast<locale_t>(0));
    if (host == static_cast<locale_t>(0)) {
        // A locale that cannot be opened resets to English instead of keeping the one set before.
        Current() = EnglishLocale();
        return false;
    }
    // The environment's "C" locale keeps the fixed English forms.
    const char *chosen = nl_langinfo_l(DAY_1, host);
    const std::string codes = nl_langinfo_l(D_FMT, host);
    // Both the date format and the day name must match. HostLocale would turn the "C" time format,
    // "%H:%M:%S", into "HH:mm:ss" and lose the fixed "h:mm:ss tt".
    const bool plain = codes == "%m/%d/%y" && std::strcmp(chosen, "Sunday") == 0;
    Current() = plain ? EnglishLocale() : HostLocale(host);
    // The locale can be freed here because HostLocale has copied its texts into strings of its
    // own; texts from nl_langinfo_l must not be used after this.
    freelocale(host);
    return true;
}
