// The serial port as the device tests open and read it, on a ProfileSandbox device.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "platform/internal/bluetooth.h"
#include "platform/internal/power.h"
#include "platform/internal/sound.h"
#include "platform/internal/profile.h"
#include "platform/win.h"
#include "tests/support/profile_sandbox.h"

inline HANDLE OpenCom(const wchar_t *name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The port set up the way the serial link does it: timeouts, events, queues, purge.
inline void ConfigureLikeTheLink(HANDLE port) {
    COMMTIMEOUTS t{MAXDWORD, 10, 1000, 10, 10};
    ASSERT_TRUE(SetCommTimeouts(port, &t));
    ASSERT_TRUE(SetCommMask(port, EV_RXCHAR | EV_ERR));
    ASSERT_TRUE(SetupComm(port, 1024, 1024));
    ASSERT_TRUE(PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR));
}

// Everything waiting on the port right now.
inline std::string ReadWaiting(HANDLE port) {
    std::string got;
    for (;;) {
        COMSTAT stat{};
        DWORD errors = 0;
        if (!ClearCommError(port, &errors, &stat) || stat.cbInQue == 0) return got;
        char buffer[1024];
        DWORD n = 0;
        DWORD want = stat.cbInQue < sizeof buffer ? stat.cbInQue : static_cast<DWORD>(sizeof buffer);
        if (!ReadFile(port, buffer, want, &n, nullptr) || n == 0) return got;
        got.append(buffer, n);
    }
}
