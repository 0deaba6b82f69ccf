// The virtual COM port: the registration block, the index it takes, and what the port reaches.
#include <cstring>

#include "shell/bluetooth_table.h"
#include "gps/serial_link.h"
#include "bluetooth_fixture.h"
#include "gps/virtual_port.h"
#include "platform/internal/serial_script.h"

namespace {

class VirtualPort : public BluetoothTest {
protected:
    void SetUp() override {
        BluetoothTest::SetUp();
        SetDevices({{"Demo GPS", "00:11:22:33:44:55", "script"}, {"Other", "AA:BB:CC:DD:EE:0F", "script"}});
        DeregisterVirtualPort(&serialLink);
    }
    void TearDown() override {
        DeregisterVirtualPort(&serialLink);
        BluetoothTest::TearDown();
    }
};

TEST_F(VirtualPort, ParameterBlockBytes) {
    PORTEMUPortParams params = VirtualPortParams(0x001122334455ull);
    unsigned char bytes[56];
    static_assert(sizeof params == sizeof bytes);
    std::memcpy(bytes, &params, sizeof bytes);
    // channel, local flag, then the address at 8 (low byte first), five zero words, the UUID at
    // 36 (Data1..3 little-endian, Data4 as bytes), the port flags at 52.
    const unsigned char expected[56] = {
        0, 0, 0, 0, 0, 0, 0, 0,
        0x55, 0x44, 0x33, 0x22, 0x11, 0x00, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x01, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB,
        0, 0, 0, 0,
    };
    for (size_t i = 0; i < sizeof bytes; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

// The highest free index wins: profile ports and registrations already made are taken.
TEST_F(VirtualPort, TakesTheHighestFreeIndex) {
    struct Case {
        std::vector<int> profilePorts;
        const wchar_t *name;
    } cases[] = {
        {{}, L"COM9:"},
        {{9}, L"COM8:"},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1}, L"COM0:"},
    };
    for (const Case &c : cases) {
        DeviceProfile &p = PlatformMutableProfile();
        for (std::string &port : p.ports) port.clear();
        for (int i : c.profilePorts) p.ports[i] = "script";
        btStartAddress = 0x001122334455ull;
        ASSERT_EQ(RegisterVirtualPort(&serialLink), 1) << Narrow(c.name);
        EXPECT_STREQ(serialLink.portName, c.name);
        EXPECT_EQ(serialLink.portRegistered, 1);
        EXPECT_NE(serialLink.deviceHandle, nullptr);
        DeregisterVirtualPort(&serialLink);
        EXPECT_EQ(serialLink.deviceHandle, nullptr);
        EXPECT_EQ(serialLink.portRegistered, 0);
    }
}

TEST_F(VirtualPort, NoFreeIndexFails) {
    DeviceProfile &p = PlatformMutableProfile();
    for (std::string &port : p.ports) port = "script";
    std::wcscpy(serialLink.portName, L"COM3:");
    std::wcscpy(serialLink.errorCode, L"0x08200a06");
    EXPECT_EQ(RegisterVirtualPort(&serialLink), 0);
    EXPECT_STREQ(serialLink.errorCode, L"0x08200a10");
    EXPECT_EQ(serialLink.portRegistered, 0);
    EXPECT_EQ(serialLink.deviceHandle, nullptr);
    EXPECT_STREQ(serialLink.portName, L"COM3:");
}

// A second registration drops the first, so it takes the same index again instead of the next.
TEST_F(VirtualPort, RegisteringAgainReleasesTheKeptPort) {
    btStartAddress = 0x001122334455ull;
    ASSERT_EQ(RegisterVirtualPort(&serialLink), 1);
    ASSERT_EQ(RegisterVirtualPort(&serialLink), 1);
    EXPECT_STREQ(serialLink.portName, L"COM9:");
    // Taken now: a probe of COM9 fails, COM8 is free.
    HANDLE probe9 = RegisterVirtualPortIndex(9, 0);
    HANDLE probe8 = RegisterVirtualPortIndex(8, 0);
    EXPECT_EQ(probe9, nullptr);
    EXPECT_NE(probe8, nullptr);
    if (probe8) DeregisterDevice(probe8);
}

// The port reaches the stream of the receiver whose address it was registered with.
TEST_F(VirtualPort, PortReachesTheChosenReceiver) {
    btStartAddress = 0xAABBCCDDEE0Full;
    ASSERT_EQ(RegisterVirtualPort(&serialLink), 1);
    HANDLE port = CreateFileW(serialLink.portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    COMMTIMEOUTS timeouts = {MAXDWORD, 0, 0, 10, 10};  // a read returns what is there at once
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    const char sentence[] = "$GPGGA,1*00\r\n";
    PlatformScriptPortPush(9, sentence, sizeof sentence - 1);
    char got[64] = {};
    DWORD n = 0;
    EXPECT_TRUE(ReadFile(port, got, sizeof got - 1, &n, nullptr));
    EXPECT_EQ(std::string(got, n), sentence);
    CloseHandle(port);

    // An address of no receiver in range registers but does not connect.
    DeregisterVirtualPort(&serialLink);
    btStartAddress = 0x0000000000AAull;
    ASSERT_EQ(RegisterVirtualPort(&serialLink), 1);
    port = CreateFileW(serialLink.portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
}

}  // namespace
