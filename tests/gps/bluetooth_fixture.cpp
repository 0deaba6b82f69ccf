/*
 * Plays a test's steps against the real GPS Setup dialog on a headless platform. SetUp points the
 * device profile at a temporary folder tree, installs the idle hook and the backend, starts the
 * platform and creates the owner window; TearDown waits for search threads before it takes this
 * down. RunDialog fills a file-wide queue, and the idle hook takes one step from it per call while
 * the dialog waits. The helpers turn a refused UI request into a test failure, so steps can be
 * plain lambdas without return values.
 */
#include "bluetooth_fixture.h"

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "shell/bluetooth_table.h"
#include "gps/serial_link.h"
#include "shell/settings.h"
#include "gps/bluetooth_search.h"
#include "gps/gps_setup_dialog.h"
#include "gps/radio_mode.h"
#include "shell/screen_metrics.h"
#include "shell/text_copy.h"
#include "platform/bluetooth.h"
#include "platform/headless/headless_backend.h"
#include "platform/internal/bluetooth.h"
#include "resources/program_resources.h"

namespace {

// File-wide because the idle hook is a plain function and has no fixture object to reach.
std::deque<std::function<void()>> gSteps;
int gIdleSpins = 0;

void Idle() {
    if (!gSteps.empty()) {
        // The step leaves the queue before it runs, so if it lets the hook in again it cannot be
        // played twice.
        std::function<void()> step = std::move(gSteps.front());
        gSteps.pop_front();
        gIdleSpins = 0;
        step();
        return;
    }
    // Nothing left to do while a dialog still waits: end it rather than spin for ever.
    if (++gIdleSpins > 200) {
        // Reached on the 201st idle call in a row without a step; any step sets the count back to
        // 0.
        ADD_FAILURE() << "the dialog is still open after every step ran";
        gIdleSpins = 0;
        if (gpsSetupDialog != nullptr) EndDialog(gpsSetupDialog, 0);
        else PostQuitMessage(99);
    }
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// These globals outlive a test in the same process, so a receiver or rate left by one test would
// show up in the next.
void ResetProgramState() {
    for (BluetoothDeviceEntry &e : btDeviceTable) e = BluetoothDeviceEntry{};
    btDeviceCount = 0;
    btStartAddress = 0;
    ResetSettings();
    radioSwitchedOn = 0;
    serialLink.baudRate = 38400;
    serialLink.portName[0] = 0;
    serialLink.errorCode[0] = 0;
    ResetScreenMetrics();
}

void Fail(bool ok, const std::string &error) {
    if (!ok) ADD_FAILURE() << error;
}

}  // namespace

// Code units from 0x80 up become '?', so a non-ASCII character shows in a comparison instead of
// vanishing.
std::string Narrow(const std::wstring &text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void BluetoothTest::SetUp() {
    ASSERT_FALSE(temp_.Path().empty());
    top_ = temp_.Path();
    for (const char *sub : {"home", "root", "docs", "data", "run"}) std::filesystem::create_directories(top_ + "/" + sub);
    setenv("HOME", (top_ + "/home").c_str(), 1);
    DeviceProfile &p = PlatformMutableProfile();
    // Starts from a default profile, which also drops the receivers an earlier test put in range.
    p = DeviceProfile();
    p.width = width_;
    p.height = height_;
    p.dpi = dpi_;
    p.root = top_ + "/root";
    p.documents = top_ + "/docs";
    p.appdata = top_ + "/data";
    p.runtime = top_ + "/run";
    p.radioOn = true;
    PlatformBluetoothReset();
    gSteps.clear();
    gIdleSpins = 0;
    PlatformHeadlessSetIdleHook(Idle);
    PlatformSetBackend(PlatformHeadlessBackend());
    ASSERT_TRUE(PlatformStart());
    if (PlatformScreenWidth() != width_ || PlatformScreenHeight() != height_) PlatformResizeScreen(width_, height_);
    RegisterProgramStrings();
    ResetProgramState();
    // Has to follow ResetProgramState, which resets the screen metrics.
    screenMetrics.LayoutUnit = LayoutUnitForDpi(dpi_);
    PlatformStartMessageBoxRecorder();
    // An earlier test may have left the class registered, and registering the same name again
    // would fail. The result is ignored because the first test has nothing to unregister.
    UnregisterClassW(L"BluetoothTestMain", nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = L"BluetoothTestMain";
    ASSERT_NE(RegisterClassW(&wc), 0u);
    main_ = CreateWindowExW(0, L"BluetoothTestMain", L"Satrova", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main_, nullptr);
    PlatformSettle();
}

void BluetoothTest::TearDown() {
    // A search that outlived its dialog ends before the platform goes.
    EXPECT_TRUE(WaitForSearchThreads(60000));
    PlatformStopMessageBoxRecorder();
    PlatformStop();
    PlatformSetBackend(nullptr);
    PlatformHeadlessSetIdleHook(nullptr);
    PlatformBluetoothReset();
}

// Call it after SetUp, which replaces the whole profile. A test may call it again between two
// searches to change what is in range.
void BluetoothTest::SetDevices(std::vector<ProfileBluetoothDevice> devices) {
    PlatformMutableProfile().bluetoothDevices = std::move(devices);
}

void BluetoothTest::SaveReceiver(const wchar_t *name, uint64_t address) {
    CopyText(settings.btDeviceName, name);
    settings.btDeviceAddress = address;
    LoadSavedReceiverIntoTable();
}

// Parent folders are made first because a file stream does not create them. The stream closes on
// return, so the caller finds the bytes on disk.
std::string BluetoothTest::Write(const std::string &relative, const std::string &bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::ofstream out(Host(relative), std::ios::binary);
    out << bytes;
    return Host(relative);
}

void BluetoothTest::RunDialog(std::vector<std::function<void()>> steps) {
    for (auto &s : steps) gSteps.push_back(std::move(s));
    gIdleSpins = 0;
    EXPECT_EQ(RunGpsSetupDialog(main_), 0);
    EXPECT_EQ(gpsSetupDialog, nullptr);
    // The queue is looked at afresh each round, since a step that waits can let the idle hook take
    // the next one.
    while (!gSteps.empty()) {
        std::function<void()> step = std::move(gSteps.front());
        gSteps.pop_front();
        step();
        PlatformSettle();
    }
}

void Press(int id) {
    std::string error;
    Fail(PlatformUiDialogPress(id, error), error);
}

void SoftKey(int which) {
    std::string error;
    Fail(PlatformUiPressSoftKey(which, error), error);
}

void Check(int id, bool on) {
    std::string error;
    Fail(PlatformUiDialogCheck(id, on, error), error);
}

void Select(int id, int index) {
    std::string error;
    Fail(PlatformUiDialogSelect(id, index, error), error);
}

void Wait(uint64_t ms) { PlatformAdvanceClock(ms); }

// Takes a new snapshot on each call, so a view kept from an earlier step does not follow later
// changes. A missing id yields a default view and the test runs on.
UiControlView Control(int id) {
    UiDialogView view = PlatformUiDialogView();
    for (const UiControlView &c : view.controls) {
        if (c.id == id) return c;
    }
    ADD_FAILURE() << "no control " << id << " in the open dialog";
    return UiControlView{};
}

// Keys count from 1: key 2 needs at least two keys and reads index 1.
UiSoftKeyView Key(int which) {
    UiMenuView view = PlatformUiMenuView();
    if (!view.hasBar || static_cast<int>(view.keys.size()) < which) {
        ADD_FAILURE() << "no soft key " << which;
        return UiSoftKeyView{};
    }
    return view.keys[static_cast<size_t>(which - 1)];
}

// Takes the first column of each row; a row without columns gives an empty string, so the number
// of rows is kept.
std::vector<std::wstring> Items(const UiControlView &control) {
    std::vector<std::wstring> out;
    for (const auto &row : control.items) out.push_back(row.empty() ? std::wstring() : row[0]);
    return out;
}

std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PlatformMessageBoxRecord &r : PlatformRecordedMessageBoxes())
        out.push_back(std::string(PlatformMessageBoxIconName(r.type)) + "|" + Narrow(r.text));
    return out;
}
