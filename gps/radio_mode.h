// The Bluetooth radio mode, through the platform's Bluetooth utility library "bthutil.dll",
// imported by ordinal: 2 reads the mode, 1 sets it. Mode 0 is off, 1 on.
//
// When autoBluetoothPower is set, Start GPS and a Bluetooth search switch the radio on if it is
// off, and Exit switches it off again, but only if the program was the one that switched it on.
#pragma once
#include "platform/types.h"

// 1 once the program has switched the radio on (read by Exit).
extern int radioSwitchedOn;

// The mode as the library reports it; 0 when the library or the function is missing.
DWORD ReadRadioMode();
// Sets the mode; the library's result: 0 on success, anything else on failure (also when the
// library or the function is missing).
int SetRadioMode(DWORD mode);

// Start GPS and the search thread: reads the mode; if the radio is off, switches it on. A
// failure shows "Open Bluetooth fail!" (error icon, owner `owner`) and the caller goes on;
// success sets radioSwitchedOn.
void SwitchRadioOnIfOff(HWND owner);
// Exit: when radioSwitchedOn, reads the mode and switches the radio off if it is on (mode 1).
void SwitchRadioOffIfSwitchedOn();
