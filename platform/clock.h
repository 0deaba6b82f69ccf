// Time as the platform sees it. In the test backend the clock is virtual: it starts at the
// profile's date-time and moves only when the script runner or a test advances it (or Sleep does).
#pragma once
#include "platform/types.h"

// Milliseconds since the platform started (virtual or monotonic).
DWORD GetTickCount();
void Sleep(DWORD ms);
