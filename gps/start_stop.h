// Start GPS and Stop GPS: the two commands that drive the serial link's whole life, with the
// user-interface state they carry (the "Menu" pop-up item, the no-fix blink timer, the track timer).
//
// Everything here runs on the user-interface thread. Stop GPS also arrives from the watchdog as
// WM_COMMAND 40012 sent to the notification window.
#pragma once
#include "platform/types.h"

// Command 40011, and key 0 while stopped. `window` is the main window.
void StartGps(HWND window);
// Command 40012, and key 0 while running; the watchdog sends it on a lost or silent receiver.
void StopGps(HWND window);

// The no-fix blink: while the link runs without a valid fix, the connection icon blinks with
// this phase (0 or 1). Start GPS starts the one-second timer, Stop GPS kills it and clears the
// phase. The tick toggles the phase and repaints the main window only while running without a
// valid fix.
extern int blinkPhase;
void StartBlinkTimer(HWND window);
void KillBlinkTimer();
// The tick itself (also callable by tests with the clock).
void BlinkTimerTick();

// The clock is ticking from an RMC time: set by the WM_APP_RMC_TIME handler, cleared by StopLink.
// The views show the time while it is set. UI thread only.
extern int clockRunning;
// The clock timer's id (0: none). The WM_APP_RMC_TIME handler creates it; Stop GPS kills it.
extern UINT_PTR clockTimer;
void KillClockTimer();

// The track timer's id (0: none). Start GPS creates it with trackIntervalMs; Stop GPS kills it.
extern UINT_PTR trackTimer;
void KillTrackTimer();
