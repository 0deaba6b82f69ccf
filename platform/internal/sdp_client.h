// Platform-internal: asks a Bluetooth device's service discovery server (L2CAP PSM 1) which RFCOMM
// channel its Serial Port service listens on, before the virtual COM port connects.
#pragma once
#include "platform/bluetooth.h"

// The channel the device's Serial Port record gives, else channel 1 (no server, no record, no
// RFCOMM in it, a broken or late answer). Blocks the calling thread for at most kSdpBudgetMs.
constexpr int kSdpBudgetMs = 4000;
int PlatformSerialPortChannel(BT_ADDR address);

// The exchange over an already connected packet socket, waiting at most timeoutMs in all for the
// answers: the channel, or 0 on any failure. Leaves the descriptor open.
int SdpAskSerialPortChannel(int fd, int timeoutMs);

// Makes the connected packet socket to the device's server within timeoutMs; -1 when it does not
// answer. Tests put one end of a socket pair here with a responder on the other; nullptr
// restores the real L2CAP connector.
typedef int (*SdpConnector)(BT_ADDR address, int timeoutMs);
void PlatformSetSdpConnector(SdpConnector connector);
