/*
 * Seeds the device table from the settings; entry 0 and the start address are overwritten even
 * when the count stays as it was.
 */
#include "shell/bluetooth_table.h"

#include "shell/settings.h"
#include "shell/text_copy.h"

BluetoothDeviceEntry btDeviceTable[BT_TABLE_ENTRIES] = {};
int btDeviceCount = 0;
uint64_t btStartAddress = 0;

void LoadSavedReceiverIntoTable() {
    CopyText(btDeviceTable[0].name, settings.btDeviceName);
    btDeviceTable[0].address = settings.btDeviceAddress;
    btStartAddress = settings.btDeviceAddress;
    if (settings.btDeviceName[0] != 0 && settings.btDeviceAddress != 0) btDeviceCount = 1;
}
