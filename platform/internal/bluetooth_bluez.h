// Platform-internal: the Bluetooth adapter on the host's BlueZ stack. platform/bluetooth.cpp hands
// its calls here when the device profile chooses it ([bluetooth] backend = bluez), or when it says
// nothing and lists no simulated devices, the clock is real and the system bus has BlueZ.
#pragma once
#include <string>

#include "platform/bluetooth.h"

// The choice, made once per reset.
bool PlatformBluezInUse();
void BluezReset();

// The inquiry is the adapter's discovery for the blob's length x 1.28 s: the devices that answer,
// in the order they answer. With the adapter off the lookup begins and its first Next fails with
// WSAENETDOWN; no BlueZ, no adapter, a refusing bus or the bus lost meanwhile fail to begin with
// WSASYSNOTREADY (the cause goes to stderr).
int BluezLookupServiceBegin(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup);
bool BluezOwnsLookup(HANDLE lookup);
int BluezLookupServiceNext(HANDLE lookup, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results);
int BluezLookupServiceEnd(HANDLE lookup);

// The radio mode is the adapter's Powered property; switching on lifts an rfkill soft block first.
int BluezGetMode(DWORD *mode);
int BluezSetMode(DWORD mode);

// A registered virtual port opens as "rfcomm:ADDRESS" (platform/serial_rfcomm.h).
bool BluezPortStream(int comIndex, std::string *stream, DWORD *error);

// From the simulated adapter's side, which keeps Winsock and the registrations for both.
bool PlatformBluetoothStarted();
bool PlatformBluetoothRegisteredAddress(int comIndex, BT_ADDR *address);
