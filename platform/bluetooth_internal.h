// Platform-internal: what the serial layer asks of the Bluetooth adapter.
#pragma once
#include <string>

#include "platform/types.h"

// True when COMn is a registered virtual port. Then *stream is the stream of the device the
// registration names, or *stream is "" with *error set (the radio is off, no such device).
bool PlatformBluetoothPortStream(int comIndex, std::string *stream, DWORD *error);
