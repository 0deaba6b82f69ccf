// Platform-internal: a virtual COM port on BlueZ, an RFCOMM stream socket to the receiver's
// serial port profile. The port reads it as it reads a tty; a dropped link is a vanished device.
#pragma once
#include <memory>
#include <string>

#include "platform/bluetooth.h"
#include "platform/internal/serial_port.h"

// "AA:BB:CC:DD:EE:FF": connects to the receiver on the channel its Serial Port record gives, else
// channel 1 (platform/sdp_client.h). Null with *error ERROR_DEVICE_NOT_CONNECTED when it does not
// answer, ERROR_ACCESS_DENIED when refused. Blocks the calling thread while it connects.
std::unique_ptr<SerialDevice> PlatformOpenRfcommDevice(const std::string &address, DWORD *error);

// Makes the connected descriptor to the channel; returns -1 with *error set. Tests put a socket
// pair here in place of the radio; nullptr restores the real connector.
typedef int (*RfcommConnector)(BT_ADDR address, int channel, DWORD *error);
void PlatformSetRfcommConnector(RfcommConnector connector);
