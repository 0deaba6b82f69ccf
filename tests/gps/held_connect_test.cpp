// The whole program on BlueZ with reconnecting on, its receiver out of range: the connect of a
// reconnect attempt pages for as long as the radio holds it (here: until the test lets it go).
// Meanwhile the program answers keys and paints, the 2 s timer starts no second attempt, and
// Stop GPS, Exit or the window's close end the attempts at once; a page that outlasts the ten
// minutes ends them with the stop's message. The connect's late end is then
// discarded: its socket is closed and its virtual port given up.
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/entry.h"
#include "gps/serial_link.h"
#include "gps/virtual_port.h"
#include "platform/headless/headless_backend.h"
#include "platform/internal/backend.h"
#include "platform/internal/bluetooth.h"
#include "platform/internal/profile.h"
#include "platform/internal/sdp_client.h"
#include "platform/internal/serial_rfcomm.h"
#include "platform/internal/settle.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/ui_script.h"
#include "resources/program_resources.h"
#include "shell/bluetooth_table.h"
#include "shell/program_window.h"
#include "shell/settings.h"
#include "shell/view_state.h"
#include "tests/platform_devices/sdp_bytes.h"
#include "tests/support/profile_sandbox.h"

namespace {

constexpr BT_ADDR kReceiver = 0x00A0B1C2D3E4ull;

// The radio: the receiver's side of the link, and a connect that can be held while it pages.
struct Radio {
    std::mutex mutex;
    SettlePoint released;  // the paging ends
    bool inRange = true;
    bool hold = false;     // the next connects page until released
    bool holding = false;  // a connect is paging now
    bool release = false;
    uint64_t holdMs = ~0ull;  // a held page ends by itself after this long (platform time)
    bool oneLink = false;     // the receiver refuses a link while another is open
    int refused = 0;
    int connects = 0;
    int end = -1;
} radio;

// The receiver's side of the last link is still open at the program's side.
bool LinkOpen() {
    char byte;
    return radio.end >= 0 && recv(radio.end, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0;
}

int Connect(BT_ADDR, int, DWORD *error) {
    std::unique_lock<std::mutex> lock(radio.mutex);
    radio.connects++;
    if (radio.hold) {
        radio.holding = true;
        radio.released.Wait(lock, [] { return radio.release; }, radio.holdMs);
        radio.holding = false;
    }
    if (!radio.inRange || (radio.oneLink && LinkOpen())) {
        if (radio.inRange) radio.refused++;
        *error = ERROR_DEVICE_NOT_CONNECTED;
        return -1;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    if (radio.end >= 0) close(radio.end);
    radio.end = pair[1];
    return pair[0];
}

void ReleaseConnect() {
    std::lock_guard<std::mutex> lock(radio.mutex);
    radio.release = true;
    radio.released.Wake();
}

bool Holding() {
    std::lock_guard<std::mutex> lock(radio.mutex);
    return radio.holding;
}

// The discovery server puts the Serial Port service on channel 3 while in range.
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

// The program's steps, played once it is settled (the script runner plays its commands there).
std::function<void()> step;
void PlayStep() {
    if (step) {
        std::function<void()> now = step;
        step = nullptr;
        now();
        return;
    }
    PostQuitMessage(99);
}

void Key(UINT vk) {
    PlatformInjectKey(vk, true);
    PlatformSettle();
    PlatformInjectKey(vk, false);
    PlatformSettle();
}

std::vector<uint32_t> Screen() {
    const uint32_t *pixels = PlatformScreenPixels();
    return std::vector<uint32_t>(pixels, pixels + PlatformScreenWidth() * PlatformScreenHeight());
}

std::wstring FirstMenuItem() {
    for (const UiSoftKeyView &key : PlatformUiMenuView().keys)
        if (key.command == 40009 && !key.items.empty()) return key.items[0].text;
    return L"(none)";
}

// 1 when the far end of the receiver's socket finds it closed.
int ReceiverSeesClosed() {
    char byte;
    return radio.end >= 0 && read(radio.end, &byte, 1) == 0 ? 1 : 0;
}

enum class Ending { StopGpsKey, Exit, WindowClose, TenMinutes };

struct EndingCase {
    const char *name;
    Ending ending;
};

void PrintTo(const EndingCase &c, std::ostream *out) { *out << c.name; }

class HeldConnectBase : public testing::Test {
protected:
    void SetUp() override {
        DeviceProfile &p = PlatformMutableProfile();
        p.program = std::string(SATROVA_BINARY_DIR) + "/resources";
        p.clockStart = "2007-01-19 15:30:45";
        p.clockZone = "UTC";
        p.bluetoothBackend = "bluez";
        p.linkReconnect = 1;
        PlatformBluetoothReset();
        radio.inRange = true;
        radio.hold = radio.holding = radio.release = false;
        radio.holdMs = ~0ull;
        radio.oneLink = false;
        radio.refused = 0;
        radio.connects = 0;
        radio.end = -1;
        PlatformSetRfcommConnector(Connect);
        PlatformSetSdpConnector(Discover);
    }
    void TearDown() override {
        ReleaseConnect();
        PlatformSettle();
        PlatformStopMessageBoxRecorder();
        PlatformStop();
        PlatformSetBackend(nullptr);
        for (std::thread &t : servers) t.join();
        servers.clear();
        PlatformSetRfcommConnector(nullptr);
        PlatformSetSdpConnector(nullptr);
        if (radio.end >= 0) close(radio.end);
        radio.end = -1;
    }
    int Run(const std::function<void()> &played) {
        step = played;
        PlatformHeadlessSetIdleHook(PlayStep);
        PlatformSetBackend(PlatformHeadlessBackend());
        EXPECT_TRUE(PlatformStart());
        PlatformStartMessageBoxRecorder();
        wchar_t commandLine[1] = {0};
        return SatrovaWinMain(GetModuleHandleW(nullptr), nullptr, commandLine, SW_SHOW);
    }
    ProfileSandbox sandbox_;
};

class HeldConnect : public HeldConnectBase, public testing::WithParamInterface<EndingCase> {};

// The receiver's RMC with `second` in its latitude; settles until the fix shows it.
void Send(int second) {
    char body[96];
    std::snprintf(body, sizeof body, "GPRMC,1530%02d.00,A,5332.%04d,N,00955.3000,E,0.0,0.0,190107,,", second, second);
    unsigned sum = 0;
    for (const char *c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
    char rmc[128];
    const int length = std::snprintf(rmc, sizeof rmc, "$%s*%02X\r\n", body, sum);
    ASSERT_EQ(write(radio.end, rmc, static_cast<size_t>(length)), length);
    char latitude[16];
    std::snprintf(latitude, sizeof latitude, "5332.%04d", second);
    for (int i = 0; i < 20000 && std::string(DisplayFix().latitude) != latitude; i++) {
        PlatformSettle();
        usleep(100);
    }
    ASSERT_EQ(std::string(DisplayFix().latitude), latitude);
}

TEST_P(HeldConnect, TheProgramGoesOnWhileTheConnectPagesAndEndsTheAttemptsAtOnce) {
    const Ending ending = GetParam().ending;
    struct Seen {
        int viewBefore = -1, viewDuring = -1;
        bool repainted = false;
        int attemptsDuring = -1, connectsDuring = -1, connectsLater = -1;
        DWORD endedAfterMs = ~0u;
        int running = -1, reconnecting = -1;
        std::wstring menuItem;
        std::wstring errorCode = L"(unset)";
        std::wstring attemptError;
        int cursorDuring = -1;
        DWORD sinceDropMs = 0;
    } seen;
    Run([&] {
        settings.useBluetooth = 1;
        settings.autoBluetoothPower = 0;
        settings.logNmea = 0;
        settings.trackLoggerEnabled = 0;
        settings.btDeviceAddress = kReceiver;
        btStartAddress = kReceiver;
        Key('0');
        ASSERT_EQ(serialLink.running, 1);
        ASSERT_STREQ(serialLink.portName, L"COM9:");
        PlatformAdvanceClock(1000);
        Send(0);

        // Out of range: the link breaks; the first attempt's page fails, the second one's is held.
        {
            std::lock_guard<std::mutex> lock(radio.mutex);
            radio.inRange = false;
            close(radio.end);
            radio.end = -1;
        }
        for (int ticks = 0; ticks < 2 && !serialLink.reconnecting; ticks++) PlatformAdvanceClock(1000);
        ASSERT_EQ(serialLink.reconnecting, 1);
        PlatformAdvanceClock(2000);
        ASSERT_EQ(serialLink.reconnectAttempts, 1);
        ASSERT_FALSE(Holding());
        seen.attemptError = serialLink.reconnectError;
        {
            std::lock_guard<std::mutex> lock(radio.mutex);
            radio.hold = true;
        }
        PlatformAdvanceClock(2000);
        ASSERT_TRUE(Holding()) << "the second attempt pages";
        seen.cursorDuring = PlatformHeadlessCursor();

        // The user-interface thread is not in the connect: a key changes the view and it shows.
        seen.viewBefore = ViewId;
        const std::vector<uint32_t> before = Screen();
        Key('7');
        seen.viewDuring = ViewId;
        seen.repainted = Screen() != before;
        // The timer starts no second attempt while the first still pages.
        PlatformAdvanceClock(6000);
        seen.attemptsDuring = serialLink.reconnectAttempts;
        seen.connectsDuring = radio.connects;
        seen.errorCode = serialLink.errorCode;

        const DWORD start = GetTickCount();
        switch (ending) {
        case Ending::StopGpsKey: Key('0'); break;
        case Ending::Exit: SendMessageW(mainWindow, WM_COMMAND, CMD_EXIT, 0); break;
        case Ending::WindowClose: SendMessageW(mainWindow, WM_CLOSE, 0, 0); break;
        case Ending::TenMinutes:
            // A page that never ends does not keep the GPS on past the attempts' ten minutes.
            while (serialLink.running && GetTickCount() - serialLink.reconnectSince < 700000) PlatformAdvanceClock(1000);
            seen.sinceDropMs = GetTickCount() - serialLink.reconnectSince;
            break;
        }
        seen.endedAfterMs = GetTickCount() - start;
        seen.running = serialLink.running;
        seen.reconnecting = serialLink.reconnecting;
        if (ending == Ending::StopGpsKey) {
            seen.menuItem = FirstMenuItem();
            PlatformAdvanceClock(10000);
            seen.connectsLater = radio.connects;
        }
    });
    EXPECT_EQ(seen.viewBefore, VIEW_GPS_INFO);
    EXPECT_EQ(seen.viewDuring, VIEW_SPEED);
    EXPECT_TRUE(seen.repainted);
    EXPECT_EQ(seen.cursorDuring, PLATFORM_CURSOR_ARROW) << "no wait cursor while the attempt pages";
    EXPECT_EQ(seen.attemptsDuring, 2);
    EXPECT_EQ(seen.connectsDuring, 3) << "the start's connect, the failed one and the held one";
    EXPECT_EQ(seen.attemptError, L"0x08200a06");
    EXPECT_EQ(seen.errorCode, L"") << "the attempts leave the shown failure code alone";
    if (ending == Ending::TenMinutes) {
        EXPECT_GE(seen.sinceDropMs, 600000u);
        EXPECT_LE(seen.sinceDropMs, 602000u);
    } else {
        EXPECT_EQ(seen.endedAfterMs, 0u);
    }
    EXPECT_EQ(seen.running, 0);
    EXPECT_EQ(seen.reconnecting, 0);
    if (ending == Ending::StopGpsKey) {
        EXPECT_EQ(seen.menuItem, L"Start GPS\t[0]");
        EXPECT_EQ(seen.connectsLater, 3) << "no attempt after the stop";
    }
    std::vector<std::wstring> boxes;
    for (const PlatformMessageBoxRecord &box : PlatformRecordedMessageBoxes())
        if (box.type != (MB_YESNO | MB_ICONQUESTION)) boxes.push_back(box.text);  // Exit's own question
    if (ending == Ending::TenMinutes)
        EXPECT_EQ(boxes, std::vector<std::wstring>{
                             L"GPS Disconnected!\n\nPlease check the GPS state and make sure it is within range."});
    else
        EXPECT_TRUE(boxes.empty());

    // The page ends with the receiver back: nobody takes the late connect.
    {
        std::lock_guard<std::mutex> lock(radio.mutex);
        radio.inRange = true;
        radio.hold = false;
    }
    ReleaseConnect();
    PlatformSettle();
    EXPECT_FALSE(Holding());
    EXPECT_EQ(ReceiverSeesClosed(), 1) << "the late connect's socket is closed";
    HANDLE device = nullptr;
    EXPECT_EQ(RegisterVirtualPortAt(kReceiver, &device), 9) << "its virtual port was given up";
    if (device != nullptr) DeregisterDevice(device);
}

INSTANTIATE_TEST_SUITE_P(Endings, HeldConnect,
                         testing::Values(EndingCase{"StopGpsKey", Ending::StopGpsKey}, EndingCase{"Exit", Ending::Exit},
                                         EndingCase{"WindowClose", Ending::WindowClose},
                                         EndingCase{"TenMinutes", Ending::TenMinutes}),
                         [](const testing::TestParamInfo<EndingCase> &info) { return std::string(info.param.name); });

// Stop GPS while an attempt pages, the receiver back meanwhile, and Start GPS at once: the start
// waits for the abandoned page to end and give up its link and its virtual port, then connects on
// COM9 as ever; a page that outlasts the wait ends the start with the message instead of hanging.
struct RestartCase {
    const char *name;
    uint64_t pageMs;  // how long the abandoned page goes on; ~0: until the test lets it go
    bool started;
};

void PrintTo(const RestartCase &c, std::ostream *out) { *out << c.name; }

class HeldConnectRestart : public HeldConnectBase, public testing::WithParamInterface<RestartCase> {};

TEST_P(HeldConnectRestart, StartGpsRightAfterStopGpsWaitsForTheAbandonedPage) {
    const RestartCase c = GetParam();
    struct Seen {
        DWORD stopMs = ~0u, startMs = ~0u;
        int running = -1, runningAgain = -1;
        std::wstring port, portAgain, menuItem;
        bool fixShown = false;
    } seen;
    Run([&] {
        settings.useBluetooth = 1;
        settings.autoBluetoothPower = 0;
        settings.logNmea = 0;
        settings.trackLoggerEnabled = 0;
        settings.btDeviceAddress = kReceiver;
        btStartAddress = kReceiver;
        Key('0');
        ASSERT_EQ(serialLink.running, 1);
        PlatformAdvanceClock(1000);
        Send(0);
        {
            std::lock_guard<std::mutex> lock(radio.mutex);
            radio.inRange = false;
            close(radio.end);
            radio.end = -1;
        }
        for (int ticks = 0; ticks < 2 && !serialLink.reconnecting; ticks++) PlatformAdvanceClock(1000);
        ASSERT_EQ(serialLink.reconnecting, 1);
        {
            std::lock_guard<std::mutex> lock(radio.mutex);
            radio.hold = true;
            radio.holdMs = c.pageMs;
            radio.oneLink = true;
        }
        PlatformAdvanceClock(2000);
        ASSERT_TRUE(Holding());
        {
            // Back in range while the page goes on: it will end with a link the program gives up.
            std::lock_guard<std::mutex> lock(radio.mutex);
            radio.hold = false;
            radio.inRange = true;
        }
        DWORD start = GetTickCount();
        Key('0');
        seen.stopMs = GetTickCount() - start;
        ASSERT_EQ(serialLink.running, 0);

        start = GetTickCount();
        Key('0');
        seen.startMs = GetTickCount() - start;
        seen.running = serialLink.running;
        seen.port = serialLink.portName;
        seen.menuItem = FirstMenuItem();
        if (seen.running) {
            PlatformAdvanceClock(1000);
            Send(1);
            seen.fixShown = !HasFailure();
            return;
        }
        // The page ends at last: the next start connects.
        ReleaseConnect();
        PlatformSettle();
        Key('0');
        seen.runningAgain = serialLink.running;
        seen.portAgain = serialLink.portName;
    });
    EXPECT_EQ(seen.stopMs, 0u) << "the stop does not wait";
    EXPECT_EQ(radio.refused, 0) << "no connect while the abandoned link was open";
    std::vector<std::wstring> boxes;
    for (const PlatformMessageBoxRecord &box : PlatformRecordedMessageBoxes()) boxes.push_back(box.text);
    if (c.started) {
        EXPECT_GT(seen.startMs, 0u);
        EXPECT_LE(seen.startMs, c.pageMs + 10) << "the start waited for the page, no longer";
        EXPECT_EQ(seen.running, 1);
        EXPECT_EQ(seen.port, L"COM9:") << "the abandoned attempt's index was free again";
        EXPECT_EQ(seen.menuItem, L"Stop GPS\t[0]");
        EXPECT_TRUE(seen.fixShown);
        EXPECT_TRUE(boxes.empty());
    } else {
        EXPECT_GE(seen.startMs, static_cast<DWORD>(LINK_ABANDONED_WAIT_MS));
        EXPECT_LE(seen.startMs, static_cast<DWORD>(LINK_ABANDONED_WAIT_MS) + 10);
        EXPECT_EQ(seen.running, 0);
        EXPECT_EQ(seen.menuItem, L"Start GPS\t[0]");
        EXPECT_EQ(boxes, std::vector<std::wstring>{L"Unable to connect to the GPS (0x08200a06).\n\nPlease check the GPS "
                                                   L"connection setup and try Start GPS again."});
        EXPECT_EQ(seen.runningAgain, 1);
        EXPECT_EQ(seen.portAgain, L"COM9:");
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HeldConnectRestart,
                         testing::Values(RestartCase{"EndsWithinTheWait", 5000, true},
                                         RestartCase{"OutlastsTheWait", ~0ull, false}),
                         [](const testing::TestParamInfo<RestartCase> &info) { return std::string(info.param.name); });

}  // namespace
