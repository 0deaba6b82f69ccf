// Start GPS and Stop GPS: the two commands that drive the serial link's whole life, with the
// user-interface state they carry (the "Menu" pop-up item, the no-fix blink timer, the track
// timer, the clock timer's flag).
//
// Everything here runs on the user-interface thread. Stop GPS also arrives from the watchdog as
// WM_COMMAND 40012 sent to the notification window.
#pragma once
#include "gps/link_timers.h"
#include "mapview/track_timer.h"
#include "platform/types.h"

// Command 40011, and key 0 while stopped. `window` is the window the command came to (the main
// window); its menu bar's "Menu" pop-up swaps Start GPS for Stop GPS. While the link already
// runs only the menu item is put right.
void StartGps(HWND window);
// Command 40012, and key 0 while running; the watchdog sends it on a lost or silent receiver.
void StopGps(HWND window);
