/*
 * Keeps the user-interface state that follows the serial link: one start or stop menu item, the
 * blink phase and the two timer ids. Each blink tick reads serialLink, flips blinkPhase and
 * repaints the window last given to StartBlinkTimer.
 */
#include "gps/link_timers.h"

#include "gps/serial_link.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "shell/menu_bar.h"
#include "shell/program_window.h"

int blinkPhase = 0;
int clockRunning = 0;
UINT_PTR clockTimer = 0;

namespace {

UINT_PTR blinkTimer = 0;
HWND blinkWindow = nullptr;

void BlinkTimerProc(HWND, UINT, UINT_PTR, DWORD) { BlinkTimerTick(); }

}  // namespace

void SetStartStopMenuItem(HWND window, int running) {
    HMENU popup = MainMenuPopup(window);
    if (popup == nullptr) return;
    // Either item may be present, and deleting an absent one merely fails, so repeated calls still
    // leave one item.
    DeleteMenu(popup, CMD_START_GPS, MF_BYCOMMAND);
    DeleteMenu(popup, CMD_STOP_GPS, MF_BYCOMMAND);
    if (running) InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, CMD_STOP_GPS, L"Stop GPS\t[0]");
    else InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, CMD_START_GPS, L"Start GPS\t[0]");
}

void StartBlinkTimer(HWND window) {
    blinkPhase = 0;
    KillBlinkTimer();
    blinkWindow = window;
    // Without a window the system picks the timer id, so KillTimer needs this returned value.
    blinkTimer = SetTimer(nullptr, 0, 1000, BlinkTimerProc);
}

void KillBlinkTimer() {
    if (blinkTimer != 0) KillTimer(nullptr, blinkTimer);
    blinkTimer = 0;
    blinkPhase = 0;
}

void BlinkTimerTick() {
    // While reconnecting the icon is the crossed one; nothing blinks.
    if (!serialLink.running || serialLink.validFix || serialLink.reconnecting) return;
    blinkPhase = !blinkPhase;
    if (blinkWindow != nullptr) Redraw(blinkWindow);
}

void KillClockTimer() {
    if (clockTimer != 0) KillTimer(nullptr, clockTimer);
    clockTimer = 0;
}
