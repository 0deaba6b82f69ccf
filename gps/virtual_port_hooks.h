// What the serial link and Start GPS need of the Bluetooth side: the virtual COM port
// (gps/virtual_port.h) and the radio mode through the utility library's ordinals
// (gps/radio_mode.h).
#pragma once
#include "gps/radio_mode.h"
#include "gps/virtual_port.h"

// The radio mode: 0 off, 1 on.
inline DWORD ReadBluetoothRadioMode() { return ReadRadioMode(); }
// 0 on success, anything else on failure.
inline int SetBluetoothRadioMode(DWORD mode) { return SetRadioMode(mode); }
