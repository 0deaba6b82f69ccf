/*
 * Keeps the fix's local time running between receiver times: StartClockTimer arms a thread timer
 * whose procedure hands each tick to ClockTimerTick.
 */
#include "app/clock_timer.h"

#include "app/main_window.h"
#include "gps/serial_link.h"
#include "app/start_stop.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"
#include "shell/view_state.h"

namespace {

void ClockTimerProc(HWND, UINT, UINT_PTR, DWORD) { ClockTimerTick(); }

}  // namespace

void OnRmcTime(HWND window) {
    StartClockTimer(window, kClockTimerFailure);
}

void StartClockTimer(HWND owner, const wchar_t *failure) {
    // The old timer goes first, so a restart leaves just one running.
    KillClockTimer();
    clockTimer = SetTimer(nullptr, CLOCK_TIMER_REQUEST, CLOCK_TIMER_MS, ClockTimerProc);
    if (!clockTimer) MessageBoxW(owner, failure, kProgramCaption, MB_OK | MB_ICONERROR);
    // Set after KillClockTimer, which clears it.
    clockRunning = 1;
}

void ClockTimerTick() {
    AdvanceLocalTime(LinkFix(), kLocalTimeSecond);
    if (ViewId == VIEW_GPS_INFO && mainWindow) Redraw(mainWindow);
}
