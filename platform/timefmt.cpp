// System and local time, file-time conversions and the host time zone.
#include "platform/timefmt.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/internal/timefmt.h"
#include "platform/kernel.h"
#include "platform/internal/profile.h"
#include "platform/internal/timefmt_calendar.h"

namespace {

// The zone's offset from UTC in seconds at the UTC instant `seconds` (since 1970).
long OffsetAt(int64_t seconds) {
    const auto when = static_cast<time_t>(seconds);
    struct tm fields;
    // A time that cannot be broken into fields is treated as UTC.
    if (localtime_r(&when, &fields) == nullptr) return 0;
    return fields.tm_gmtoff;
}

// Rounds down, where plain division rounds toward zero. For -1 and 1000 the quotient is 0 with a
// remainder of other sign, so the result is -1: a moment just before 1970 belongs to second -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsKnownZone(const std::string &zone) {
    // The name becomes part of a path below, so an absolute name or one with ".." could leave the
    // zone folder.
    if (zone.empty() || zone[0] == '/' || zone.find("..") != std::string::npos) return false;
    // These two need no zone file on the host.
    if (zone == "UTC" || zone == "GMT") return true;
    const char *dir = std::getenv("TZDIR");
    const std::string path = std::string(dir != nullptr && dir[0] != '\0' ? dir : "/usr/share/zoneinfo") + "/" + zone;
    struct stat info;
    // Only a regular file counts, so a folder of zones such as "Europe" is refused.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void GetSystemTime(SYSTEMTIME *time) {
    if (time == nullptr) return;
    TicksToSystemTime(PlatformWallClockUnixMs() * kTicksPerMs + kTicksTo1970, time);
}

void GetLocalTime(SYSTEMTIME *time) {
    if (time == nullptr) return;
    const int64_t ms = PlatformWallClockUnixMs();
    // The offset and the fields come from the same clock reading, so they cannot straddle a zone
    // change.
    const int64_t offset = OffsetAt(FloorDiv(ms, 1000));
    TicksToSystemTime((ms + offset * 1000) * kTicksPerMs + kTicksTo1970, time);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME *time, FILETIME *fileTime) {
    int64_t ticks = 0;
    if (time == nullptr || fileTime == nullptr || !SystemTimeToTicks(*time, &ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *fileTime = TicksFileTime(ticks);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME *fileTime, SYSTEMTIME *time) {
    // With the top bit set, the 64-bit tick count would be negative as a signed number.
    if (fileTime == nullptr || time == nullptr || (fileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Filled locally first, so the caller's structure stays untouched on failure.
    SYSTEMTIME fields;
    TicksToSystemTime(FileTimeTicks(*fileTime), &fields);
    // The largest positive tick count falls in year 30828, so the top-bit test alone does not keep
    // the year in range.
    if (fields.wYear > 30827) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *time = fields;
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME *fileTime, FILETIME *localFileTime) {
    if (fileTime == nullptr || localFileTime == nullptr || (fileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t ticks = FileTimeTicks(*fileTime);
    // Ticks count from 1601 but OffsetAt wants seconds since 1970, which are negative for earlier
    // dates; hence FloorDiv.
    const int64_t local = ticks + OffsetAt(FloorDiv(ticks - kTicksTo1970, kTicksPerSecond)) * kTicksPerSecond;
    // A zone west of UTC can push the first hours of 1601 below zero, which a file time cannot
    // hold.
    if (local < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *localFileTime = TicksFileTime(local);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME *localFileTime, FILETIME *fileTime) {
    if (localFileTime == nullptr || fileTime == nullptr || (localFileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The offset of the instant itself: guess with the offset at "local as UTC", then take the
    // offset at the guessed instant. In a summer-time gap or overlap this picks one of the two.
    const int64_t local = FileTimeTicks(*localFileTime);
    // Example for New York, 2007-03-11 03:30 local, after the change at 07:00 UTC: read as UTC,
    // 03:30 gives first = -5 h, so the guess is 08:30 UTC. There second = -4 h, and the result is
    // 07:30 UTC, which is 03:30 summer time.
    const int64_t localSeconds = FloorDiv(local - kTicksTo1970, kTicksPerSecond);
    const long first = OffsetAt(localSeconds);
    const long second = OffsetAt(localSeconds - first);
    const int64_t ticks = local - static_cast<int64_t>(second) * kTicksPerSecond;
    if (ticks < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *fileTime = TicksFileTime(ticks);
    return TRUE;
}

bool PlatformSetTimeZone(const char *zone) {
    const std::string name = zone != nullptr ? zone : "";
    const bool known = IsKnownZone(name);
    // An unknown zone still takes effect as UTC, and the return value tells the caller about it.
    // tzset then makes the C library read TZ again, since localtime_r is not required to.
    setenv("TZ", known ? name.c_str() : "UTC", 1);
    tzset();
    return known;
}

bool PlatformApplyTimeZone() { return PlatformSetTimeZone(PlatformProfile().clockZone.c_str()); }
