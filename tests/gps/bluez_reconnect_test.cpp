// A Bluetooth receiver on BlueZ that drops out of range and comes back, with reconnecting on: the
// program keeps the GPS on, registers its virtual port again when a failed open dropped it, and
// reconnects on the channel the receiver's Serial Port record gives. A socket pair stands in for
// the RFCOMM link and a small responder for the receiver's service discovery server.
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/bluetooth_table.h"
#include "shell/notify_window.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "app/start_stop.h"
#include "platform/internal/backend.h"
#include "platform/internal/sdp_client.h"
#include "platform/internal/serial_rfcomm.h"
#include "platform/ui/msgbox.h"
#include "resources/program_resources.h"
#include "tests/platform_devices/sdp_bytes.h"
#include "tests/platform_devices/com_port.h"

namespace {

constexpr BT_ADDR kReceiver = 0x00A0B1C2D3E4ull;

struct Radio {
    bool inRange = true;
    int end = -1;  // the receiver's side of the link
    std::vector<int> channels;  // the channel of every connect asked for
} radio;

int Connect(BT_ADDR address, int channel, DWORD *error) {
    radio.channels.push_back(address == kReceiver ? channel : -1);
    if (!radio.inRange) {
        *error = ERROR_DEVICE_NOT_CONNECTED;
        return -1;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    radio.end = pair[1];
    return pair[0];
}

// The discovery server: its record puts the Serial Port service on channel 3.
std::vector<std::thread> servers;
int Discover(BT_ADDR, int) {
    if (!radio.inRange) return -1;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    servers.emplace_back([end = pair[1]] {
        uint8_t request[512];
        if (recv(end, request, sizeof request, 0) > 0) {
            const Bytes reply = Response(1, ChannelThreeLists(), {});
            send(end, reply.data(), reply.size(), MSG_NOSIGNAL);
            while (recv(end, request, sizeof request, 0) > 0) {
            }
        }
        close(end);
    });
    return pair[0];
}

LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && LOWORD(wParam) == CMD_STOP_GPS) {
        StopGps(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class BluetoothReconnect : public testing::Test {
protected:
    void SetUp() override {
        PlatformMutableProfile().bluetoothBackend = "bluez";
        PlatformMutableProfile().linkReconnect = 1;
        PlatformBluetoothReset();
        PlatformSetRfcommConnector(Connect);
        PlatformSetSdpConnector(Discover);
        PlatformStartMessageBoxRecorder();
        radio = Radio();
        settings.useBluetooth = 1;
        settings.autoBluetoothPower = 0;
        settings.logNmea = 0;
        settings.trackLoggerEnabled = 0;
        settings.btDeviceAddress = kReceiver;
        btStartAddress = kReceiver;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.lpszClassName = L"BluetoothReconnectTest";
        wc.hInstance = GetModuleHandleW(nullptr);
        ASSERT_NE(RegisterClassW(&wc), 0u);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 240, 320, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        notificationWindow = window_;
    }
    void TearDown() override {
        if (serialLink.running) StopLink(&serialLink);
        if (radio.end >= 0) close(radio.end);
        notificationWindow = nullptr;
        DestroyWindow(window_);
        for (std::thread &t : servers) t.join();
        servers.clear();
        PlatformSetRfcommConnector(nullptr);
        PlatformSetSdpConnector(nullptr);
        PlatformStopMessageBoxRecorder();
    }
    // The receiver sends an RMC whose latitude carries `second`; settles until the fix shows it.
    void Send(int second) {
        char rmc[96];
        std::snprintf(rmc, sizeof rmc, "$GPRMC,1530%02d.00,A,5332.%04d,N,00955.3000,E,0.0,0.0,190107,,*00\r\n", second,
                      second);
        std::string text = rmc;
        unsigned sum = 0;
        for (size_t i = 1; text[i] != '*'; i++) sum ^= static_cast<unsigned char>(text[i]);
        std::snprintf(&text[text.size() - 4], 5, "%02X\r\n", sum);
        ASSERT_EQ(write(radio.end, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        char latitude[16];
        std::snprintf(latitude, sizeof latitude, "5332.%04d", second);
        for (int i = 0; i < 20000 && std::string(DisplayFix().latitude) != latitude; i++) {
            ASSERT_TRUE(PlatformSettle());
            usleep(100);
        }
        ASSERT_EQ(std::string(DisplayFix().latitude), latitude);
    }
    ProfileSandbox sandbox_;
    HWND window_ = nullptr;
};

TEST_F(BluetoothReconnect, AReceiverBackInRangeIsReopenedOnItsChannel) {
    StartGps(window_);
    ASSERT_TRUE(PlatformSettle());
    ASSERT_EQ(serialLink.running, 1);
    EXPECT_STREQ(serialLink.portName, L"COM9:");
    EXPECT_EQ(radio.channels, std::vector<int>{3});
    PlatformAdvanceClock(1000);
    Send(0);

    // Out of range: the link breaks and nothing answers the pages.
    radio.inRange = false;
    close(radio.end);
    radio.end = -1;
    for (int ticks = 0; ticks < 2 && !serialLink.reconnecting; ticks++) PlatformAdvanceClock(1000);
    ASSERT_EQ(serialLink.reconnecting, 1);
    PlatformAdvanceClock(4000);
    EXPECT_EQ(serialLink.reconnectAttempts, 2);
    EXPECT_EQ(serialLink.portRegistered, 0) << "a failed open gives the virtual port up";
    EXPECT_EQ(serialLink.running, 1);

    radio.inRange = true;
    PlatformAdvanceClock(2000);
    ASSERT_EQ(serialLink.reconnecting, 0);
    EXPECT_EQ(serialLink.portRegistered, 1);
    EXPECT_STREQ(serialLink.portName, L"COM9:");
    EXPECT_EQ(radio.channels, (std::vector<int>{3, 1, 1, 3}));
    Send(7);
    EXPECT_EQ(serialLink.validFix, 1);
    EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

}  // namespace
