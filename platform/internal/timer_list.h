// Platform-internal (script runner, tests): the timers set on the calling thread's queue, which
// holds its windows' timers and its own thread timers, to show that none is left behind.
#pragma once
#include <vector>

#include "platform/types.h"

struct PlatformTimerInfo {
    HWND window;  // null: a thread timer
    UINT_PTR id;
    UINT periodMs;
};

std::vector<PlatformTimerInfo> PlatformThreadTimers();
