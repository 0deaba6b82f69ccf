/*
 * Builds the throw-away device the link tests run on and turns what the link does into values a
 * test can compare. SetUp resets the process-wide state in order: folders and profile, clock,
 * recorders, settings, the stopped serialLink, and last the window with its menu bar. Commands
 * sent by Start and Stop reach TestWindowProc, which calls StartGps or StopGps. Bytes from Push go
 * through the script port to the link, and the resulting messages are counted in gWindowLog.
 * TearDown stops the link before it destroys the window.
 */
#include "link_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gps/serial_link.h"
#include "shell/notify_window.h"
#include "shell/settings.h"
#include "app/start_stop.h"
#include "platform/internal/backend.h"
#include "platform/internal/bluetooth.h"
#include "platform/internal/clock.h"
#include "platform/internal/power.h"
#include "platform/internal/sound.h"
#include "platform/internal/timefmt.h"
#include "platform/internal/profile.h"
#include "platform/internal/serial_script.h"
#include "resources/program_resources.h"

WindowLog gWindowLog;

namespace {

const wchar_t kTestWindowClass[] = L"LinkTestWindow";
const int kTestMenu = 951;

// The main menu cut down to what the link touches, so the tests can compare the whole "Menu"
// pop-up; the numbers are the program's.
const PlatformMenuItemResource kItems[] = {
    {0, L"View", 0, 0},
    {1, L"GPS Info\t[1]", CMD_GPS_INFO, 0},
    {0, L"Menu", 0, 0},
    {1, L"Start GPS\t[0]", CMD_START_GPS, 0},
    {1, L"GPS Setup\t[*]", CMD_GPS_SETUP, 0},
    {1, nullptr, 0, 0},
    {1, L"Exit", CMD_EXIT, 0},
};
const PlatformSoftKeyResource kKeys[] = {
    {CMD_VIEW_KEY, L"View", 0, 0, TBSTATE_ENABLED},
    {CMD_MENU_KEY, L"Menu", 0, 1, TBSTATE_ENABLED},
};

// Records the state at the moment a message arrives, because DisplayFix() may have moved on by the
// time a test looks.
LRESULT TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_APP_FIX_UPDATE:
        // The count and both lists grow together, so fixes[i] and updateTicks[i] belong to the
        // same message.
        gWindowLog.fixUpdates++;
        gWindowLog.fixes.push_back(DisplayFix());
        gWindowLog.updateTicks.push_back(static_cast<int>(GetTickCount()));
        return 1;
    case WM_APP_RMC_TIME:
        gWindowLog.rmcTimes++;
        gWindowLog.rmcShownTimes.push_back(LocalTime(&DisplayFix()));
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == CMD_START_GPS) StartGps(hwnd);
        else if (LOWORD(wParam) == CMD_STOP_GPS) StopGps(hwnd);
        return 0;
    case WM_PAINT: {
        gWindowLog.paints++;
        // BeginPaint and EndPaint validate the window even though nothing is drawn; otherwise
        // WM_PAINT would keep coming back and the queue would not settle.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void LinkTest::SetUp() {
    // A failed assertion here leaves SetUp at once and skips the test body, but TearDown still
    // runs, so TearDown has to cope with a half-built fixture.
    ASSERT_FALSE(temp_.Path().empty());
    top_ = temp_.Path();
    for (const char *sub : {"home", "root", "docs/My GPS/NMEA0183", "data", "program", "card/My Documents/My GPS/NMEA0183"})
        std::filesystem::create_directories(top_ + "/" + sub);
    setenv("HOME", Host("home").c_str(), 1);
    unsetenv("SATROVA_DEVICE");
    // A reference to the platform's own profile: assigning a default one first drops whatever an
    // earlier test in the process changed.
    DeviceProfile &profile = PlatformMutableProfile();
    profile = DeviceProfile();
    profile.root = Host("root");
    profile.documents = Host("docs");
    profile.appdata = Host("data");
    profile.program = Host("program");
    profile.runtime = Host("run");
    profile.storageCard = Host("card");
    // The same port number as settings.comPort below and the one Push writes to; the three must
    // change together.
    profile.ports[5] = "script";
    profile.clockZone = "Europe/Berlin";
    // The virtual clock runs on from test to test in one process: start each test on a whole
    // second that reads 2007-01-19 15:30:45 local time.
    const uint64_t now = PlatformNowMs();
    // With the clock at 12345 ms this moves it by 655 to 13000, so the division below loses
    // nothing.
    if (now % 1000 != 0) PlatformAdvanceClock(1000 - now % 1000);
    const long elapsed = static_cast<long>(PlatformNowMs() / 1000);
    // Counts back from 15:30:45, which is 55845 s into the day: after 13 s elapsed the start is
    // 55832, or 15:30:32, and the 13 s already run bring the reading to 15:30:45.
    const long startOfDay = 15 * 3600 + 30 * 60 + 45 - elapsed;
    // Holds until the virtual clock has run 55845 s in one process; beyond that the start would
    // fall on the previous day, which the fixed date cannot express.
    ASSERT_GE(startOfDay, 0);
    char start[48];
    std::snprintf(start, sizeof start, "2007-01-19 %02ld:%02ld:%02ld", startOfDay / 3600, startOfDay / 60 % 60,
                  startOfDay % 60);
    profile.clockStart = start;
    ASSERT_TRUE(PlatformApplyTimeZone());  // as the test backend does at start
    PlatformBluetoothReset();
    PlatformPowerReset();
    PlatformSoundReset();
    PlatformStartMessageBoxRecorder();

    ResetSettings();
    settings.useBluetooth = 0;
    settings.comPort = 5;
    gWindowLog = WindowLog();
    // The one link starts each test as at program start (tests may share a process).
    ASSERT_EQ(serialLink.running, 0);
    ResetFix(&serialLink.fix);
    ResetFix(&serialLink.parseFix);
    serialLink.stopReason = STOP_REASON_NONE;
    serialLink.errorCode[0] = 0;
    serialLink.logPath[0] = 0;

    // The item count follows the table, but the key count is written out and must match kKeys.
    PlatformMenuResource menu = {kItems, static_cast<int>(sizeof kItems / sizeof kItems[0]), kKeys, 2};
    ASSERT_TRUE(PlatformRegisterMenuResource(kTestMenu, &menu));
    // A class left by an earlier test would make RegisterClassW fail. In the first test there is
    // none, so the result is ignored.
    UnregisterClassW(kTestWindowClass, nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TestWindowProc;
    wc.lpszClassName = kTestWindowClass;
    wc.hInstance = GetModuleHandleW(nullptr);
    ASSERT_NE(RegisterClassW(&wc), 0u);
    window_ = CreateWindowExW(0, kTestWindowClass, kProgramCaption, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    SHMENUBARINFO info = {};
    info.cbSize = sizeof info;
    info.hwndParent = window_;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = kTestMenu;
    info.hInstRes = GetModuleHandleW(nullptr);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    notificationWindow = window_;
    // gWindowLog was cleared before the window was made, so a paint handled here already counts
    // when the test body begins.
    ASSERT_TRUE(PlatformSettle());
}

void LinkTest::TearDown() {
    if (serialLink.running) StopLink(&serialLink);
    // A stopped link keeps its port open until the next start; the next test starts afresh.
    if (serialLink.readerThread == nullptr && serialLink.portHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(serialLink.portHandle);
        // Marks the handle as closed, so the next TearDown does not close it a second time.
        serialLink.portHandle = INVALID_HANDLE_VALUE;
    }
    // Cleared before the window is destroyed, so the global does not keep a dead handle.
    notificationWindow = nullptr;
    if (window_ != nullptr) DestroyWindow(window_);
    PlatformSettle();
    PlatformStopMessageBoxRecorder();
}

void LinkTest::Push(const std::string &bytes) {
    // Passes the length explicitly, so zero bytes inside the string reach the port too.
    PlatformScriptPortPush(5, bytes.data(), bytes.size());
    ASSERT_TRUE(PlatformSettle());
}

// ms must not be negative: the cast would turn -1 into an enormous step.
void LinkTest::Advance(int ms) { PlatformAdvanceClock(static_cast<uint64_t>(ms)); }

void LinkTest::Start() {
    SendMessageW(window_, WM_COMMAND, CMD_START_GPS, 0);
    ASSERT_TRUE(PlatformSettle());
}

void LinkTest::Stop() {
    SendMessageW(window_, WM_COMMAND, CMD_STOP_GPS, 0);
    ASSERT_TRUE(PlatformSettle());
}

std::vector<std::wstring> LinkTest::MenuItems() const {
    std::vector<std::wstring> items;
    HWND bar = SHFindMenuBar(window_);
    HMENU popup = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, CMD_MENU_KEY));
    for (int i = 0; i < GetMenuItemCount(popup); i++) {
        // A separator has no text and stays an empty entry, so indexes in the result equal menu
        // positions.
        wchar_t text[64] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        items.push_back(text);
    }
    return items;
}

std::vector<std::string> LinkTest::Boxes() const {
    std::vector<std::string> boxes;
    for (const PlatformMessageBoxRecord &box : PlatformRecordedMessageBoxes()) {
        char text[1024];
        // Gives icon|buttons|caption|text, cut to 1023 bytes if longer.
        std::snprintf(text, sizeof text, "%s|%s|%ls|%ls", PlatformMessageBoxIconName(box.type),
                      PlatformMessageBoxButtonsName(box.type), box.caption.c_str(), box.text.c_str());
        boxes.push_back(text);
    }
    return boxes;
}

int LinkTest::IdleSeconds() const {
    EnterCriticalSection(&serialLink.lock);
    int idle = serialLink.idleSeconds;
    LeaveCriticalSection(&serialLink.lock);
    return idle;
}

std::string LinkTest::ReadHostFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    // An existing but empty file gives "", which keeps it apart from "<missing>".
    return out.str();
}

std::vector<std::string> LinkTest::FilesBelow(const std::string &relative) const {
    std::vector<std::string> files;
    std::error_code error;
    // With an error code a missing folder gives the end iterator, and so an empty list instead of
    // an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(Host(relative), error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file()) files.push_back(std::filesystem::relative(it->path(), Host(relative)).string());
    }
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Sentence(const std::string &body) {
    unsigned sum = 0;
    // XOR over the body only, without "$" and "*": the body "A" gives 41 and the sentence "$A*41".
    for (unsigned char c : body) sum ^= c;
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

std::string Burst(int second, char status) {
    char rmc[128], gga[128];
    // Second 75 becomes 153115.00 with latitude 4807.0075 and altitude 75.0. Up to 1799 the minute
    // stays within 59.
    const int ss = second % 60, mm = 30 + second / 60;
    std::snprintf(rmc, sizeof rmc, "GPRMC,15%02d%02d.00,%c,4807.%04d,N,01131.0000,E,12.5,54.7,190107,,", mm, ss,
                  status, second);
    std::snprintf(gga, sizeof gga, "GPGGA,15%02d%02d.00,4807.%04d,N,01131.0000,E,1,08,0.9,%d.0,M,46.9,M,,", mm,
                  ss, second, second);
    return Sentence(rmc) + Sentence(gga);
}

int BurstSecond(const GpsFix &fix) {
    int second = -1;
    // %d reads the padded digits as decimal, so "4807.0075" gives 75; an empty latitude matches
    // nothing and gives -1.
    if (std::sscanf(fix.latitude, "4807.%d", &second) != 1) return -1;
    return second;
}

bool FromOneBurst(const GpsFix &fix) {
    const int second = BurstSecond(fix);
    if (second < 0) return false;
    char time[16], altitude[16];
    std::snprintf(time, sizeof time, "15%02d%02d.00", 30 + second / 60, second % 60);
    std::snprintf(altitude, sizeof altitude, "%d.0", second);
    // Altitude comes from the GGA alone, so a new RMC over an old GGA shows here: latitude
    // 4807.0005 with altitude "4.0" is false.
    return std::string(fix.utcTime) == time && std::string(fix.altitude) == altitude;
}
