// Platform-internal: calendar arithmetic behind timefmt.h, pure functions of their inputs.
#pragma once
#include <cstdint>

#include "platform/types.h"

// 100-ns ticks between 1601-01-01 and 1970-01-01.
constexpr int64_t kTicksTo1970 = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;
constexpr int64_t kTicksPerMs = 10000LL;

bool IsValidDate(int year, int month, int day);
// Days since 1601-01-01 of a valid date.
int64_t DaysFrom1601(int year, int month, int day);
// 0 = Sunday .. 6 = Saturday.
int DayOfWeek(int year, int month, int day);
// Calendar fields of a tick count since 1601 (ticks >= 0).
void TicksToSystemTime(int64_t ticks, SYSTEMTIME *time);
// Tick count of valid fields (wDayOfWeek ignored); false when a field is out of range.
bool SystemTimeToTicks(const SYSTEMTIME &time, int64_t *ticks);

inline int64_t FileTimeTicks(const FILETIME &ft) {
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}
inline FILETIME TicksFileTime(int64_t ticks) {
    const auto v = static_cast<uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}
