// Platform-internal: one device of an inquiry written into the caller's WSAQUERYSETW buffer, the
// same for every adapter.
#pragma once
#include <string>

#include "platform/bluetooth.h"

// Fills `results` (*bufferLength bytes) as WSALookupServiceNextW does. SOCKET_ERROR with WSAEFAULT
// (and *bufferLength set to what is needed) when the buffer is missing or too small, else 0.
int PlatformBluetoothWriteResult(const std::wstring &name, BT_ADDR address, DWORD flags, DWORD *bufferLength,
                                 WSAQUERYSETW *results);
