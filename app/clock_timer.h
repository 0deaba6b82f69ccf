// The clock: once the receiver has given its time (WM_APP_RMC_TIME), a one-second thread timer
// advances the fix's localTime by one second per tick, and the GPS Info view shows it. Each new
// synchronisation restarts the timer, so the ticks keep the receiver's phase.
//
// clockRunning, clockTimer and KillClockTimer are declared with Start/Stop GPS
// (app/start_stop.h), which clear them.
#pragma once
#include <cstdint>

#include "platform/types.h"

enum : UINT { CLOCK_TIMER_REQUEST = 1028, CLOCK_TIMER_MS = 1000 };
// One second in the 100 ns units of localTime.
constexpr uint64_t kLocalTimeSecond = 10000000;

// WM_APP_RMC_TIME: (re)starts the timer and sets clockRunning. If the timer cannot be made,
// shows "Create Time Timer fail: 0x08200a21\n\nPress OK to continue..." and goes on.
void OnRmcTime(HWND window);
// The same for the window that got the message, with its own failure text (the statistics
// dialog's code differs).
void StartClockTimer(HWND owner, const wchar_t *failure);
// One tick: localTime + 1 s, and a repaint of the main window while it shows GPS Info.
void ClockTimerTick();
