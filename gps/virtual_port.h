// The Bluetooth virtual COM port: a stream driver instance of "btd.dll" with prefix "COM", bound
// to the chosen receiver's Serial Port Profile. Start GPS registers it on the highest free index,
// COM9: first and down to COM0:; StopLink unregisters it.
#pragma once
#include "platform/bluetooth.h"

struct SerialLink;

enum { VIRTUAL_PORT_HIGHEST_INDEX = 9 };

// 00001101-0000-1000-8000-00805F9B34FB.
extern const GUID serialPortProfileUuid;

// The 56-byte port-emulation block: channel 0 (found by the service UUID), client, `address`,
// every MTU and quota 0 (driver defaults), the Serial Port Profile, no port flags.
PORTEMUPortParams VirtualPortParams(BT_ADDR address);

// Registers the driver instance COM`index` for `address`: the device handle, or null when the
// index is taken.
HANDLE RegisterVirtualPortIndex(DWORD index, BT_ADDR address);

// Registers `address` on the highest free index, COM9: down to COM0:: the index with *device set,
// or -1 when none could be registered. Touches no link (the reconnect worker calls it).
int RegisterVirtualPortAt(BT_ADDR address, HANDLE *device);

// Drops a registration the link still keeps, then registers btStartAddress on the highest free
// index. 1 with portRegistered 1 and portName "COM%d:"; 0 with errorCode "0x08200a10" when no
// index from 9 down to 0 could be registered.
int RegisterVirtualPort(SerialLink *link);
// Unregisters the kept registration, if any: deviceHandle 0, portRegistered 0.
void DeregisterVirtualPort(SerialLink *link);
