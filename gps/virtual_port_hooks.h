// What the serial link and Start GPS need of the Bluetooth side: the virtual COM port and the
// radio mode.
//
// FIXME: the Bluetooth receiver search and virtual port, and the radio mode, are not written yet.
// virtual_port_hooks.cpp holds stand-ins that they replace: no virtual port can be registered
// (0x08200a10), and the radio is reached without the by-ordinal import.
#pragma once
#include "platform/types.h"

struct SerialLink;

// Registers the virtual COM port for the chosen receiver. 1 with the link's portName set and
// portRegistered 1, or 0 with errorCode "0x08200a10".
int RegisterVirtualPort(SerialLink *link);
// Unregisters it when a registration is kept: deviceHandle 0, portRegistered 0.
void DeregisterVirtualPort(SerialLink *link);

// The radio mode: 0 off, 1 on.
DWORD ReadBluetoothRadioMode();
// 0 on success, anything else on failure.
int SetBluetoothRadioMode(DWORD mode);
// The program switched the radio on (Start GPS or a search); Exit switches it off again.
extern int radioSwitchedOn;
