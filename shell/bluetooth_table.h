// The Bluetooth device table: the receivers the last search found, shown by GPS Setup. At
// start-up entry 0 holds the saved receiver (btDeviceName, btDeviceAddress) and the count is 1
// when one was saved.
#pragma once
#include <cstdint>

enum { BT_TABLE_ENTRIES = 16, BT_TABLE_NAME_LENGTH = 256 };  // name: characters, NUL included

struct BluetoothDeviceEntry {
    wchar_t name[BT_TABLE_NAME_LENGTH];  // as the inquiry reported it
    uint64_t address;
};

extern BluetoothDeviceEntry btDeviceTable[BT_TABLE_ENTRIES];
extern int btDeviceCount;        // valid entries
extern uint64_t btStartAddress;  // the address Start GPS registers the virtual port with; 0: none

// Entry 0 and the start address from the btDeviceName and btDeviceAddress settings; the count
// becomes 1 when the name is not empty and the address not 0. The name is cut to the entry's
// width (the setting holds two characters more than an entry).
void LoadSavedReceiverIntoTable();
