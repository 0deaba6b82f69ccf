// The simulated Bluetooth adapter: the inquiry as the search thread runs it, the radio mode by
// ordinal, and the virtual COM port.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform_devices/com_port.h"
#include "platform/internal/backend.h"
#include "platform/clock.h"
#include "platform/internal/bluetooth.h"
#include "platform/internal/clock.h"
#include "platform/internal/module.h"
#include "platform/module.h"
#include "platform/internal/serial_script.h"

namespace {

// This is the Bluetooth base UUID with 0x1101 in its first field, the standard id of the Serial
// Port Profile; Params copies it into the registrations the tests make.
const GUID kSerialPortProfile = {0x00001101, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};

// Each test starts with the radio on, three profile devices and one outstanding WSAStartup, which
// TearDown gives back. A test that calls WSACleanup itself must start Winsock again before it
// ends.
class Bluetooth : public testing::Test {
protected:
    void SetUp() override {
        DeviceProfile &p = PlatformMutableProfile();
        p.radioOn = true;
        // The order matters, because the inquiry test expects the first two devices at found[0]
        // and found[1]. The third has an address that cannot be parsed, so of these three only two
        // are ever heard.
        p.bluetoothDevices = {
            {"Demo GPS", "00:11:22:33:44:55", "script"},
            {"Garmin Mobile 10", "AA:BB:CC:DD:EE:0F", "replay:" + sandbox_.Write("drive.nmea", "$GPRMC,1*00\r\n")},
            {"Kaputt", "not an address", "script"},
        };
        // The reset follows the edit of radioOn because that is when the adapter takes the radio
        // state from the profile, as RadioOffFromTheProfileAtStart shows. The device list can
        // still be changed afterwards without another reset.
        PlatformBluetoothReset();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    }
    void TearDown() override { WSACleanup(); }

    // One heard device, copied out of the result buffer so that it outlives the next lookup call.
    struct Found {
        std::wstring name;
        BT_ADDR address;
    };
    // The inquiry as the search thread does it; returns the last error it ended on, and keeps
    // whether the begin itself was refused in beginRefused_.
    int Inquiry(std::vector<Found> *found, int maxCount = 16) {
        // Assumed refused until the begin succeeds, so the early return below leaves the flag
        // true.
        beginRefused_ = true;
        WSAQUERYSETW query{};
        query.dwSize = sizeof query;
        query.dwNameSpace = NS_BTH;
        // The count is narrowed to one byte here while the loop below compares the full int, so
        // maxCount has to stay within 255 for the two to agree.
        BTHNS_INQUIRYBLOB inquiry{0x9E8B33, 10, static_cast<unsigned char>(maxCount)};
        BLOB blob{sizeof inquiry, reinterpret_cast<BYTE *>(&inquiry)};
        query.lpBlob = &blob;
        HANDLE lookup = nullptr;
        if (WSALookupServiceBeginW(&query, LUP_CONTAINERS, &lookup) != 0) return WSAGetLastError();
        beginRefused_ = false;
        EXPECT_NE(lookup, nullptr);
        std::vector<unsigned char> buffer(16384);
        int error = 0;
        // Reaching maxCount leaves error at 0; a failing next leaves its own code. With two
        // devices in range, a limit of 1 ends after one pass with 0, while the default 16 makes a
        // third call, which fails with WSA_E_NO_MORE.
        while (static_cast<int>(found->size()) < maxCount) {
            // The size is both input and output, so it is set back to the full buffer before each
            // call.
            DWORD size = static_cast<DWORD>(buffer.size());
            auto *result = reinterpret_cast<WSAQUERYSETW *>(buffer.data());
            if (WSALookupServiceNextW(lookup, LUP_RETURN_NAME | LUP_RETURN_ADDR, &size, result) != 0) {
                // Read before WSALookupServiceEnd, since a later Winsock call may replace the last
                // error.
                error = WSAGetLastError();
                break;
            }
            EXPECT_NE(result->lpszServiceInstanceName, nullptr);
            EXPECT_NE(result->lpcsaBuffer, nullptr);
            // EXPECT_NE records a failure but carries on, so this check is what keeps a null
            // pointer from being followed.
            if (!result->lpszServiceInstanceName || !result->lpcsaBuffer) break;
            auto *remote = reinterpret_cast<SOCKADDR_BTH *>(result->lpcsaBuffer->RemoteAddr.lpSockaddr);
            EXPECT_EQ(remote->addressFamily, AF_BTH);
            found->push_back({result->lpszServiceInstanceName, remote->btAddr});
        }
        // The loop is left by break rather than return, so the handle is closed after a failed
        // next as well.
        EXPECT_EQ(WSALookupServiceEnd(lookup), 0);
        return error;
    }
    // Zeroing the whole structure first leaves the fields not set here at 0 instead of at stack
    // contents.
    static PORTEMUPortParams Params(BT_ADDR address) {
        PORTEMUPortParams p;
        std::memset(&p, 0, sizeof p);
        p.device = address;
        p.uuidService = kSerialPortProfile;
        return p;
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the replay file
    // lasts for the whole test.
    ProfileSandbox sandbox_;
    // Inquiry returns codes from the begin and from the next in the same way; this flag tells a
    // test which of the two failed.
    bool beginRefused_ = false;
};

TEST_F(Bluetooth, InquiryFindsTheProfilesDevicesInTimeOnTheClock) {
    const uint64_t before = PlatformNowMs();
    std::vector<Found> found;
    EXPECT_EQ(Inquiry(&found), WSA_E_NO_MORE);
    EXPECT_EQ(PlatformNowMs() - before, 4000u);  // the radio listened on the virtual clock
    ASSERT_EQ(found.size(), 2u);                 // the device with a broken address is not heard
    EXPECT_EQ(found[0].name, L"Demo GPS");
    // The first pair of the address text lands in the highest of the six bytes, so
    // 00:11:22:33:44:55 reads as 0x001122334455.
    EXPECT_EQ(found[0].address, 0x001122334455ull);
    EXPECT_EQ(found[1].name, L"Garmin Mobile 10");
    EXPECT_EQ(found[1].address, 0xAABBCCDDEE0Full);
}

TEST_F(Bluetooth, InquiryStopsAtTheRequestedCount) {
    std::vector<Found> found;
    // A second device is in range, but the loop stops before the call that would report the end,
    // hence 0 and not WSA_E_NO_MORE.
    EXPECT_EQ(Inquiry(&found, 1), 0);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(Bluetooth, NoDeviceInRangeEndsWithNoMoreResults) {
    // Cleared after SetUp's reset, and the inquiry still sees the empty list. An empty
    // neighbourhood gives the normal end code, unlike a switched-off radio.
    PlatformMutableProfile().bluetoothDevices.clear();
    std::vector<Found> found;
    EXPECT_EQ(Inquiry(&found), WSA_E_NO_MORE);
    EXPECT_TRUE(found.empty());
}

// A switched-off radio: the lookup begins at once, and the first next is "network down" (10050).
TEST_F(Bluetooth, RadioOffIsNetworkDownAtTheFirstNext) {
    ASSERT_EQ(BthSetMode(BTH_POWER_OFF), 0);
    const uint64_t before = PlatformNowMs();
    std::vector<Found> found;
    EXPECT_EQ(Inquiry(&found), 10050);
    EXPECT_FALSE(beginRefused_);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(PlatformNowMs(), before);  // nothing to listen with
}

// Switched on again after the begin, the lookup still answers for the radio it began with.
TEST_F(Bluetooth, ALookupBegunWithTheRadioOffStaysNetworkDown) {
    ASSERT_EQ(BthSetMode(BTH_POWER_OFF), 0);
    // No inquiry blob is attached; the begin is expected to succeed without one.
    WSAQUERYSETW query{};
    query.dwSize = sizeof query;
    query.dwNameSpace = NS_BTH;
    HANDLE lookup = nullptr;
    ASSERT_EQ(WSALookupServiceBeginW(&query, LUP_CONTAINERS, &lookup), 0);
    ASSERT_EQ(BthSetMode(BTH_CONNECTABLE), 0);
    std::vector<unsigned char> buffer(16384);
    DWORD size = static_cast<DWORD>(buffer.size());
    EXPECT_EQ(WSALookupServiceNextW(lookup, LUP_RETURN_NAME, &size, reinterpret_cast<WSAQUERYSETW *>(buffer.data())),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENETDOWN);
    EXPECT_EQ(WSALookupServiceEnd(lookup), 0);
}

TEST_F(Bluetooth, RadioOffFromTheProfileAtStart) {
    PlatformMutableProfile().radioOn = false;
    PlatformBluetoothReset();
    // Starting at 7 proves that the 0 checked below was written by the call.
    DWORD mode = 7;
    EXPECT_EQ(BthGetMode(&mode), 0);
    EXPECT_EQ(mode, 0u);
    WSADATA data;
    // This start has its own cleanup at the end of the test, apart from the pair in SetUp and
    // TearDown.
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    std::vector<Found> found;
    EXPECT_EQ(Inquiry(&found), WSAENETDOWN);
    EXPECT_FALSE(beginRefused_);
    WSACleanup();
}

// The name space is tested first, while Winsock is running, so that WSAEINVAL can only come from
// the query. After the cleanup the same query with a valid name space must fail for the missing
// startup instead.
TEST_F(Bluetooth, LookupWithoutWinsockOrOutsideTheBluetoothNameSpaceFails) {
    WSAQUERYSETW query{};
    query.dwSize = sizeof query;
    query.dwNameSpace = 12;  // not NS_BTH
    HANDLE lookup = nullptr;
    EXPECT_EQ(WSALookupServiceBeginW(&query, LUP_CONTAINERS, &lookup), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    WSACleanup();
    // A second cleanup fails because SetUp's single start has already been given back, which
    // confirms that Winsock is really down for the next call.
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    query.dwNameSpace = NS_BTH;
    EXPECT_EQ(WSALookupServiceBeginW(&query, LUP_CONTAINERS, &lookup), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);  // for TearDown's cleanup
}

TEST_F(Bluetooth, ASmallResultBufferIsRefusedWithTheSizeNeeded) {
    WSAQUERYSETW query{};
    query.dwSize = sizeof query;
    query.dwNameSpace = NS_BTH;
    HANDLE lookup = nullptr;
    ASSERT_EQ(WSALookupServiceBeginW(&query, LUP_CONTAINERS, &lookup), 0);
    WSAQUERYSETW tiny;
    // Room for the bare structure only, with none left for the name and address it points to.
    DWORD size = sizeof tiny;
    EXPECT_EQ(WSALookupServiceNextW(lookup, LUP_RETURN_NAME | LUP_RETURN_ADDR, &size, &tiny), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_GT(size, sizeof tiny);
    // The retry uses exactly the size reported by the refused call, so that figure must be
    // sufficient and the lookup must have survived the refusal.
    std::vector<unsigned char> buffer(size);
    EXPECT_EQ(WSALookupServiceNextW(lookup, LUP_RETURN_NAME | LUP_RETURN_ADDR, &size,
                                    reinterpret_cast<WSAQUERYSETW *>(buffer.data())),
              0);
    EXPECT_EQ(WSALookupServiceEnd(lookup), 0);
}

TEST_F(Bluetooth, RadioModeByOrdinalThroughBthutil) {
    HMODULE bthutil = LoadLibraryW(L"bthutil.dll");
    ASSERT_NE(bthutil, nullptr);
    // GetProcAddress accepts a small integer in place of the name pointer and takes it as an
    // ordinal. Here 2 reads the mode, 1 sets it, and 3 is not exported.
    auto getMode = reinterpret_cast<int (*)(DWORD *)>(GetProcAddress(bthutil, reinterpret_cast<LPCWSTR>(2)));
    auto setMode = reinterpret_cast<int (*)(DWORD)>(GetProcAddress(bthutil, reinterpret_cast<LPCWSTR>(1)));
    ASSERT_NE(getMode, nullptr);
    ASSERT_NE(setMode, nullptr);
    DWORD mode = 0;
    getMode(&mode);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(setMode(0), 0);
    // A value that is no expected mode, so a getter that wrote nothing would be noticed.
    mode = 9;
    getMode(&mode);
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(setMode(1), 0);
    getMode(&mode);
    EXPECT_EQ(mode, 1u);
    EXPECT_NE(setMode(5), 0);
    // The calls were 0, 1 and 5: the refused one is counted too and is remembered as the last.
    EXPECT_EQ(PlatformBluetoothSetModeCalls(), 3);
    EXPECT_EQ(PlatformBluetoothLastSetMode(), 5);
    EXPECT_EQ(GetProcAddress(bthutil, reinterpret_cast<LPCWSTR>(3)), nullptr);
    EXPECT_TRUE(FreeLibrary(bthutil));
    EXPECT_EQ(PlatformModuleLoadsOutstanding(), 0);
}

// An index belongs to one handle until that handle is deregistered. Index 8 is unaffected by 9, a
// spent handle cannot be deregistered twice, and 9 can be taken again afterwards.
TEST_F(Bluetooth, RegisteringAnIndexTwiceFails) {
    PORTEMUPortParams params = Params(0x001122334455ull);
    HANDLE first = RegisterDevice(L"COM", 9, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RegisterDevice(L"COM", 9, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE eight = RegisterDevice(L"COM", 8, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
    EXPECT_NE(eight, nullptr);
    EXPECT_TRUE(DeregisterDevice(first));
    EXPECT_FALSE(DeregisterDevice(first));
    HANDLE again = RegisterDevice(L"COM", 9, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(DeregisterDevice(again));
    EXPECT_TRUE(DeregisterDevice(eight));
}

// Each refusal has a different cause: index 3 is a port of the profile, 10 is not a single digit,
// serial.dll is another driver, and the last passes no parameters.
TEST_F(Bluetooth, PortsOfTheProfileAndOtherDriversCannotBeRegistered) {
    PlatformMutableProfile().ports[3] = "/dev/ttyUSB0";
    PORTEMUPortParams params = Params(0);  // the free-index probe of the setup dialog
    EXPECT_EQ(RegisterDevice(L"COM", 3, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params)), nullptr);
    EXPECT_EQ(RegisterDevice(L"COM", 10, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params)), nullptr);
    EXPECT_EQ(RegisterDevice(L"COM", 4, L"serial.dll", reinterpret_cast<DWORD_PTR>(&params)), nullptr);
    EXPECT_EQ(RegisterDevice(L"COM", 4, L"btd.dll", 0), nullptr);
    // The same index 4 now succeeds, so the two refusals before it came from the driver name and
    // the null parameters. A device address of 0 does not prevent registration.
    HANDLE probe = RegisterDevice(L"COM", 4, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
    EXPECT_NE(probe, nullptr);
    EXPECT_TRUE(DeregisterDevice(probe));
}

TEST_F(Bluetooth, ARegisteredPortReachesTheChosenDevicesStream) {
    PORTEMUPortParams params = Params(0x001122334455ull);
    HANDLE device = RegisterDevice(L"COM", 9, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
    ASSERT_NE(device, nullptr);
    HANDLE port = OpenCom(L"COM9:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << GetLastError();
    ConfigureLikeTheLink(port);
    EXPECT_EQ(PlatformScriptPortOpenIndex(), 9);
    // The length 11 is nine visible characters plus carriage return and line feed.
    PlatformScriptPortPush(9, "$GPRMC*00\r\n", 11);
    EXPECT_EQ(ReadWaiting(port), "$GPRMC*00\r\n");

    // Out of range: the radio going off drops the link.
    ASSERT_EQ(BthSetMode(BTH_POWER_OFF), 0);
    DWORD mask = 0;
    EXPECT_FALSE(GetCommMask(port, &mask));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    CloseHandle(port);
    // The error depends on the stage: the handle already open reported a removed device, a new
    // open on the surviving registration reports no connection, and after deregistering the port
    // name itself is not found.
    EXPECT_EQ(OpenCom(L"COM9:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_TRUE(DeregisterDevice(device));
    EXPECT_EQ(OpenCom(L"COM9:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Registration does not look for the device; the unknown address only shows up when the port is
// opened.
TEST_F(Bluetooth, ARegistrationForADeviceOutOfRangeDoesNotOpen) {
    PORTEMUPortParams params = Params(0x0000DEADBEEFull);
    HANDLE device = RegisterDevice(L"COM", 9, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(OpenCom(L"COM9:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_TRUE(DeregisterDevice(device));
}

TEST_F(Bluetooth, AReplayDeviceBehindAVirtualPort) {
    PORTEMUPortParams params = Params(0xAABBCCDDEE0Full);
    HANDLE device = RegisterDevice(L"COM", 9, L"btd.dll", reinterpret_cast<DWORD_PTR>(&params));
    ASSERT_NE(device, nullptr);
    HANDLE port = OpenCom(L"COM9:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ConfigureLikeTheLink(port);
    // Replayed data arrives with the virtual clock, so time has to move before the read finds the
    // line SetUp wrote to drive.nmea.
    ASSERT_TRUE(PlatformAdvanceClock(1000));
    EXPECT_EQ(ReadWaiting(port), "$GPRMC,1*00\r\n");
    CloseHandle(port);
    EXPECT_TRUE(DeregisterDevice(device));
}

}  // namespace
