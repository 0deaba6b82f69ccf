// Platform-internal: the table of open serial port handles (serial_comm.cpp).
#pragma once
#include <memory>

#include "platform/internal/serial_port.h"

// Wraps an opened port in a handle and registers it.
HANDLE PlatformRegisterPortHandle(std::shared_ptr<PortCore> core);
// True while a handle on COMn is open (a port is opened by one handle at a time).
bool PlatformComIndexOpen(int comIndex);
