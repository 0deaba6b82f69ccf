// Platform-internal: CreateFileW hands device names "COM0:" to "COM9:" to the serial layer.
#pragma once
#include "platform/types.h"

// Opens the port the device profile (or a registered Bluetooth virtual port) maps to `name`.
// Returns INVALID_HANDLE_VALUE with the last error set when there is none or it cannot be opened.
HANDLE PlatformOpenSerialPort(const wchar_t *name, DWORD access);
