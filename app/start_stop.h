// Start GPS and Stop GPS: the two commands that drive the serial link's whole life, with the
// user-interface state they carry (the "Menu" pop-up item, the no-fix blink timer, the track
// timer, the clock timer's flag).
//
// Everything here runs on the user-interface thread. Stop GPS also arrives from the watchdog as
// WM_COMMAND 40012 sent to the notification window.
#pragma once
#include "platform/types.h"

// Command 40011, and key 0 while stopped. `window` is the window the command came to (the main
// window); its menu bar's "Menu" pop-up swaps Start GPS for Stop GPS. While the link already
// runs only the menu item is put right.
void StartGps(HWND window);
// Command 40012, and key 0 while running; the watchdog sends it on a lost or silent receiver.
void StopGps(HWND window);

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

// The track timer (requested number 1027, every trackIntervalMs), 0 when none. Start GPS creates
// it; Stop GPS, Exit and the track log kill it.
extern UINT_PTR trackTimer;
void KillTrackTimer();
