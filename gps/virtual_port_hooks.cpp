#include "gps/virtual_port_hooks.h"

#include "app/text_copy.h"
#include "gps/serial_link.h"
#include "platform/bluetooth.h"

int radioSwitchedOn = 0;

// FIXME: stand-in until the virtual port registration exists.
int RegisterVirtualPort(SerialLink *link) {
    DeregisterVirtualPort(link);
    link->errorCode[0] = 0;
    CopyText(link->errorCode, L"0x08200a10");
    return 0;
}

void DeregisterVirtualPort(SerialLink *link) {
    if (link->deviceHandle != nullptr) DeregisterDevice(link->deviceHandle);
    link->deviceHandle = nullptr;
    link->portRegistered = 0;
}

// FIXME: stand-ins until the radio mode goes through the utility library's ordinals.
DWORD ReadBluetoothRadioMode() {
    DWORD mode = 0;
    BthGetMode(&mode);
    return mode;
}

int SetBluetoothRadioMode(DWORD mode) { return BthSetMode(mode); }
