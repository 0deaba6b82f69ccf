// Time as the platform sees it. In the test backend the clock is virtual: it starts at the
// profile's date-time and moves only when the script runner or a test advances it (or Sleep does).
#pragma once
#include "platform/types.h"

// Milliseconds since the platform started (virtual or monotonic).
DWORD GetTickCount();
void Sleep(DWORD ms);

// Platform-internal helpers (used by platform modules, not by program code).
// Current wall-clock time as milliseconds since 1970-01-01 UTC (virtual in the test backend).
int64_t PlatformWallClockUnixMs();
// Monotonic platform time in ms (the same clock GetTickCount reads, 64-bit).
uint64_t PlatformNowMs();
// True when the virtual clock is in use.
bool PlatformClockIsVirtual();
