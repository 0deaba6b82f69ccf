#include "nmea/rmc_time.h"

#include <atomic>
#include <cstring>

#include "nmea/nmea_fields.h"
#include "platform/timefmt.h"

namespace {

// The integer value of `prefix` followed by up to `count` characters of `text` from index
// `first` (0-based), stopping at the text's end.
int ReadNumber(const char *prefix, const char *text, size_t first, size_t count) {
    char digits[8];
    size_t n = 0;
    for (; prefix[n] != 0; ++n) digits[n] = prefix[n];
    size_t length = std::strlen(text);
    for (size_t i = first; i < first + count && i < length; ++i) digits[n++] = text[i];
    digits[n] = 0;
    return FieldToInt(digits);
}

WORD Word(int value) { return static_cast<WORD>(value); }

uint64_t FileTimeValue(const FILETIME &time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

void RmcCalendarTime(const char *utcDate, const char *utcTime, SYSTEMTIME *out) {
    out->wYear = Word(ReadNumber("20", utcDate, 4, 2));
    out->wMonth = Word(ReadNumber("", utcDate, 2, 2));
    out->wDayOfWeek = 0;
    out->wDay = Word(ReadNumber("", utcDate, 0, 2));
    out->wHour = Word(ReadNumber("", utcTime, 0, 2));
    out->wMinute = Word(ReadNumber("", utcTime, 2, 2));
    out->wSecond = Word(ReadNumber("", utcTime, 4, 2));
    out->wMilliseconds = Word(ReadNumber("", utcTime, 7, 3));
}

bool SyncLocalTimeFromRmc(GpsFix *fix) {
    // Only the pending state may be consumed; the watchdog re-arms it from the other thread.
    // A plain load first: the exchange is a locked operation, and almost every RMC finds none pending.
    std::atomic_ref<int32_t> pending(fix->rmcSyncPending);
    int32_t expected = 1;
    if (pending.load() != 1 || !pending.compare_exchange_strong(expected, 0)) return false;

    SYSTEMTIME calendar;
    RmcCalendarTime(fix->utcDate, fix->utcTime, &calendar);
    FILETIME utc = {0, 0};
    if (!SystemTimeToFileTime(&calendar, &utc)) utc = FILETIME{0, 0};
    FILETIME local = {0, 0};
    SetLocalTime(fix, FileTimeToLocalFileTime(&utc, &local) ? FileTimeValue(local) : 0);
    return true;
}
