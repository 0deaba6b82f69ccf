// Platform-internal: Bluetooth device addresses as BlueZ writes them ("00:11:22:33:44:55") and as
// the program holds them (0x001122334455).
#pragma once
#include <string>

#include "platform/bluetooth.h"

// Six pairs of hex digits joined by ':'; false for anything else.
bool BluetoothParseAddress(const std::string &text, BT_ADDR *address);
// Upper-case hex pairs joined by ':' (the low 48 bits).
std::string BluetoothAddressText(BT_ADDR address);
