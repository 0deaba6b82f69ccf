// Platform-internal: the clocks behind GetTickCount, for platform modules, backends and tests.
#pragma once
#include <cstdint>

#include "platform/clock.h"

// Current wall-clock time as milliseconds since 1970-01-01 UTC (virtual in the test backend).
int64_t PlatformWallClockUnixMs();
// Monotonic platform time in ms (the same clock GetTickCount reads, 64-bit).
uint64_t PlatformNowMs();
// True when the virtual clock is in use.
bool PlatformClockIsVirtual();
