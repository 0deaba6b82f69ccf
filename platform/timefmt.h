// Calendar time: system (UTC) and local time, file times, and the locale's date and time texts.
// Local time follows the host time zone (TZ); the test backend sets it from the device profile.
#pragma once
#include "platform/kernel.h"
#include "platform/types.h"

// The current time as calendar fields, from the platform's wall clock (virtual in tests).
void GetSystemTime(SYSTEMTIME *time);
void GetLocalTime(SYSTEMTIME *time);

// FILETIME: 100-ns units since 1601-01-01. SystemTimeToFileTime checks the fields (month 1..12,
// day within the month, hour < 24, minute < 60, second < 60, ms < 1000, year 1601..30827) and
// ignores wDayOfWeek; FALSE with ERROR_INVALID_PARAMETER on a bad field.
BOOL SystemTimeToFileTime(const SYSTEMTIME *time, FILETIME *fileTime);
BOOL FileTimeToSystemTime(const FILETIME *fileTime, SYSTEMTIME *time);
// Shift by the zone's offset in force at that instant (summer time included).
BOOL FileTimeToLocalFileTime(const FILETIME *fileTime, FILETIME *localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME *localFileTime, FILETIME *fileTime);

typedef DWORD LCID;
enum : LCID { LOCALE_SYSTEM_DEFAULT = 0x0800, LOCALE_USER_DEFAULT = 0x0400 };
enum : DWORD { DATE_SHORTDATE = 0x1, DATE_LONGDATE = 0x2 };
enum : DWORD {
    TIME_NOMINUTESORSECONDS = 0x1, TIME_NOSECONDS = 0x2, TIME_NOTIMEMARKER = 0x4,
    TIME_FORCE24HOURFORMAT = 0x8,
};

// Date text of `date` (nullptr: the current local time) by `format` (nullptr: the locale's form
// chosen by DATE_SHORTDATE / DATE_LONGDATE). Pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
// 'quoted text' ('' for a quote); other characters are copied. Returns the characters written
// including the NUL; size 0 returns the size needed; 0 with ERROR_INSUFFICIENT_BUFFER when the
// buffer is too small (never written past `size`), ERROR_INVALID_PARAMETER for a bad date.
// In the "C" locale the long form is "dddd, MMMM d, yyyy" ("Friday, January 19, 2007") and the
// short form "M/d/yyyy".
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME *date, LPCWSTR format, LPWSTR buffer,
                   int size);
// The locale's date pictures: LOCALE_SLONGDATE ("dddd, MMMM d, yyyy" in "C") and
// LOCALE_SSHORTDATE ("M/d/yyyy"). Returns as GetDateFormatW does; ERROR_INVALID_PARAMETER for
// any other item.
typedef DWORD LCTYPE;
enum : LCTYPE { LOCALE_SSHORTDATE = 0x1F, LOCALE_SLONGDATE = 0x20 };
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
// Time text by `format` (nullptr: the locale's form). Pictures: h hh H HH m mm s ss t tt, quotes
// as above. In the "C" locale the form is "h:mm:ss tt" ("3:30:45 PM").
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME *time, LPCWSTR format, LPWSTR buffer,
                   int size);
