// The user-interface state the serial link carries between Start GPS and Stop GPS (app/start_stop.h):
// the "Menu" pop-up item, the no-fix blink and the clock timer's flag. Views read the blink and
// the clock; everything here runs on the user-interface thread.
#pragma once
#include "platform/types.h"

// Puts "Stop GPS\t[0]" (40012, running) or "Start GPS\t[0]" (40011) at position 0 of the "Menu"
// pop-up of the window's menu bar, removing either item first. Also for the menu rebuild.
void SetStartStopMenuItem(HWND window, int running);

// The no-fix blink: while the link runs without a valid fix the connection icon blinks with this
// phase (0 or 1). Start GPS starts the one-second timer, Stop GPS and Exit kill it (phase 0).
extern int blinkPhase;
// Clears the phase and (re)creates the timer; its ticks repaint `window`.
void StartBlinkTimer(HWND window);
void KillBlinkTimer();
// One tick: toggles the phase and repaints only while running without a valid fix.
void BlinkTimerTick();

// The clock ticks from an RMC time: set by the WM_APP_RMC_TIME handler when it has (re)started
// the clock timer, cleared by StopLink. Views show the time while it is set.
extern int clockRunning;
// The clock timer (requested number 1028), 0 when none. The WM_APP_RMC_TIME handler creates it;
// Stop GPS and Exit kill it.
extern UINT_PTR clockTimer;
void KillClockTimer();
