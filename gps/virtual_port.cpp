/*
 * Builds the parameter block for a Bluetooth serial port, registers a driver instance with it and
 * records the result in the SerialLink. RegisterVirtualPort and DeregisterVirtualPort are the pair
 * that keeps deviceHandle and portRegistered in step; the functions before them touch no link.
 */
#include "gps/virtual_port.h"

#include <cstring>
#include <cwchar>

#include "shell/bluetooth_table.h"
#include "gps/serial_link.h"
#include "shell/text_copy.h"
#include "resources/failure_texts.h"

const GUID serialPortProfileUuid = {0x00001101, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};

PORTEMUPortParams VirtualPortParams(BT_ADDR address) {
    PORTEMUPortParams params;
    std::memset(&params, 0, sizeof params);
    params.channel = 0;
    params.flocal = 0;
    params.device = address;
    params.uuidService = serialPortProfileUuid;
    params.uiportflags = 0;
    return params;
}

HANDLE RegisterVirtualPortIndex(DWORD index, BT_ADDR address) {
    PORTEMUPortParams params = VirtualPortParams(address);
    return RegisterDevice(L"COM", index, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
}

int RegisterVirtualPortAt(BT_ADDR address, HANDLE *device) {
    for (int i = VIRTUAL_PORT_HIGHEST_INDEX; i >= 0; --i) {
        HANDLE registered = RegisterVirtualPortIndex(static_cast<DWORD>(i), address);
        if (registered != nullptr) {
            *device = registered;
            return i;
        }
    }
    return -1;
}

int RegisterVirtualPort(SerialLink *link) {
    // The old instance goes first, so the index it held is free again for the search below.
    if (link->deviceHandle != nullptr) DeregisterVirtualPort(link);
    int index = -1;
    if (!link->portRegistered) index = RegisterVirtualPortAt(btStartAddress, &link->deviceHandle);
    if (index < 0) {
        link->errorCode[0] = L'\0';
        CopyText(link->errorCode, kCodeVirtualPort);
        return 0;
    }
    link->portRegistered = 1;
    // Windows CE opens a stream device by its name with the colon, so index 9 gives "COM9:".
    std::swprintf(link->portName, LINK_PORT_NAME_CHARS, L"COM%d:", index);
    return 1;
}

void DeregisterVirtualPort(SerialLink *link) {
    // The fields are cleared even without a handle, so a second call does no harm.
    if (link->deviceHandle != nullptr) DeregisterDevice(link->deviceHandle);
    link->deviceHandle = nullptr;
    link->portRegistered = 0;
}
