// A throw-away device for the device tests: a temporary folder holding My Documents, the program
// folder (bitmaps/, sounds/) and whatever logs a test writes, with the profile pointing into it
// and no port, Bluetooth device, requirement or sound left from an earlier test.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/bluetooth.h"
#include "platform/internal/bluetooth.h"
#include "platform/internal/power.h"
#include "platform/internal/sound.h"
#include "platform/power.h"
#include "platform/profile.h"
#include "platform/serial.h"
#include "platform/sound.h"
#include "platform/win.h"

class DeviceSandbox {
public:
    DeviceSandbox() {
        char pattern[] = "/tmp/satrova-devices-XXXXXX";
        const char *made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        top_ = made != nullptr ? made : "/tmp";
        for (const char *sub : {"home", "root", "docs", "data", "program/bitmaps", "program/sounds"})
            std::filesystem::create_directories(top_ + "/" + sub);
        setenv("HOME", (top_ + "/home").c_str(), 1);
        unsetenv("SATROVA_DEVICE");
        DeviceProfile &profile = PlatformMutableProfile();
        profile = DeviceProfile();
        profile.root = top_ + "/root";
        profile.documents = top_ + "/docs";
        profile.appdata = top_ + "/data";
        profile.program = top_ + "/program";
        profile.runtime = top_ + "/run";
        PlatformBluetoothReset();
        PlatformPowerReset();
        PlatformSoundReset();
    }
    ~DeviceSandbox() {
        PlatformBluetoothReset();
        PlatformPowerReset();
        PlatformSoundReset();
        std::error_code error;
        std::filesystem::remove_all(top_, error);
    }
    DeviceSandbox(const DeviceSandbox &) = delete;
    DeviceSandbox &operator=(const DeviceSandbox &) = delete;

    std::string Host(const std::string &relative) const { return top_ + "/" + relative; }
    std::string Write(const std::string &relative, const std::string &bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        std::ofstream out(Host(relative), std::ios::binary);
        out << bytes;
        return Host(relative);
    }

private:
    std::string top_;
};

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
