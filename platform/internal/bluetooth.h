// Platform-internal: what the serial layer asks of the Bluetooth adapter, and the adapter's state
// for tests and the script runner.
#pragma once
#include <string>

#include "platform/bluetooth.h"

// For the serial layer: true when COMn is a registered virtual port. Then *stream is the stream of the device the
// registration names, or *stream is "" with *error set (the radio is off, no such device).
bool PlatformBluetoothPortStream(int comIndex, std::string *stream, DWORD *error);

// Forgets registrations and Winsock state and takes the radio mode from the profile again.
void PlatformBluetoothReset();
// How many times BthSetMode was called, and the last mode it set (-1 if never).
int PlatformBluetoothSetModeCalls();
int PlatformBluetoothLastSetMode();
