// Platform-internal: the adapters behind the Bluetooth calls of platform/bluetooth.h, one table
// of hooks each, as the display backends are (platform/internal/backend.h). Winsock start-up and
// the virtual port registrations of "btd.dll" are the same for every adapter
// (platform/bluetooth.cpp); the inquiry, the radio mode and what a registered port opens are the
// adapter's own.
#pragma once
#include <string>

#include "platform/bluetooth.h"

struct PlatformBluetoothBackend {
    const char *name;  // as the device profile's [bluetooth] backend names it
    // Null, or whether the adapter can be reached at all (asked only when the profile leaves the
    // choice open).
    bool (*available)();
    // Null, or called at Winsock start-up and at each registration, whichever adapter is in use.
    void (*prepare)();
    // WSALookupServiceBeginW, WSALookupServiceNextW and WSALookupServiceEnd for the NS_BTH
    // inquiry. A lookup belongs to the adapter that began it, which ownsLookup tells.
    int (*lookupBegin)(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup);
    bool (*ownsLookup)(HANDLE lookup);
    int (*lookupNext)(HANDLE lookup, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results);
    int (*lookupEnd)(HANDLE lookup);
    // BthGetMode (mode is not null) and BthSetMode.
    int (*getMode)(DWORD *mode);
    int (*setMode)(DWORD mode);
    // The stream the registered virtual port COMn opens (PlatformBluetoothPortStream).
    bool (*portStream)(int comIndex, std::string *stream, DWORD *error);
    // Forgets the lookups and whatever else the adapter keeps (PlatformBluetoothReset).
    void (*reset)();
};

// The adapter over the profile's [bluetooth] devices (platform/bluetooth_simulated.cpp).
const PlatformBluetoothBackend *PlatformSimulatedBluetooth();
// The host's BlueZ stack (platform/bluetooth_bluez.cpp).
const PlatformBluetoothBackend *PlatformBluezBluetooth();

// The adapter in use, chosen once per reset: the one the profile names; else BlueZ when the
// profile lists no simulated devices, the clock is real and the system bus has BlueZ; else the
// simulated one.
const PlatformBluetoothBackend *PlatformCurrentBluetooth();

// Shared by the adapters: whether Winsock is started, and the device a registered port names.
bool PlatformBluetoothStarted();
bool PlatformBluetoothRegisteredAddress(int comIndex, BT_ADDR *address);
