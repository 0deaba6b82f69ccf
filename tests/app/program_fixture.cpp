/*
 * Runs the program's entry on the test's own thread and lets the headless backend's idle hook play
 * a list of closures against it. SetUp fills the device profile and empties the recorded state,
 * RunProgram installs steps, hook, backend and recorder ahead of the entry, and TearDown takes the
 * platform down again. The step list and its cursor sit at file level because the hook is a plain
 * function without a context argument. The menu queries take a new view of the menu bar on each
 * call, so they show its state at that moment.
 */
#include "tests/app/program_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "app/entry.h"
#include "app/main_window.h"
#include "shell/menu_bar.h"
#include "platform/internal/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/internal/profile.h"
#include "platform/ui/ui_script.h"
#include "platform/win.h"

std::vector<int> ProgramTest::recordedCommands;

namespace {

std::vector<ProgramTest::Step> steps;
size_t nextStep = 0;
WNDPROC mainProc = nullptr;

// The cursor moves on before the step is called, so a step that leads back here gets the one after
// it and not itself again.
void PlayNextStep() {
    if (nextStep < steps.size()) {
        steps[nextStep++]();
        return;
    }
    PostQuitMessage(ProgramTest::kStillRunning);
}

// Records before forwarding, so a command counts even if its handler ends the program. The high
// word of wParam holds the notification code or accelerator flag and is dropped.
LRESULT RecordingProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) ProgramTest::recordedCommands.push_back(LOWORD(wParam));
    return CallWindowProcW(mainProc, window, msg, wParam, lParam);
}

// Depth-first search of the soft keys' pop-ups.
const UiMenuItemView *FindItem(const std::vector<UiMenuItemView> &items, UINT command) {
    for (const UiMenuItemView &item : items) {
        if (!item.popup && !item.separator && item.command == command) return &item;
        if (const UiMenuItemView *found = FindItem(item.items, command)) return found;
    }
    return nullptr;
}

const UiMenuItemView *FindItem(UINT command) {
    // The returned pointer leads into this static view, so it holds only until the next lookup
    // overwrites it.
    static UiMenuView view;
    view = PlatformUiMenuView();
    for (const UiSoftKeyView &key : view.keys)
        if (const UiMenuItemView *found = FindItem(key.items, command)) return found;
    return nullptr;
}

}  // namespace

void ProgramTest::SetUp() {
    // A failed assertion here also skips the test body. With an empty path the folders below would
    // be made at the host's root, "/root" for one.
    ASSERT_FALSE(temp_.Path().empty());
    sandbox_ = temp_.Path();
    for (const char *folder : {"root", "documents", "appdata", "runtime"})
        std::filesystem::create_directories(sandbox_ + "/" + folder);
    DeviceProfile &p = PlatformMutableProfile();
    p.width = 240;
    p.height = 320;
    p.dpi = 96;
    p.root = sandbox_ + "/root";
    p.documents = sandbox_ + "/documents";
    p.appdata = sandbox_ + "/appdata";
    p.runtime = sandbox_ + "/runtime";
    p.storageCard = "";
    p.program = std::string(SATROVA_BINARY_DIR) + "/resources";
    p.ports[0] = "script";
    p.clockStart = "2007-01-19 15:30:45";
    p.clockZone = "UTC";
    recordedCommands.clear();
    steps.clear();
    nextStep = 0;
}

void ProgramTest::TearDown() {
    PlatformStopMessageBoxRecorder();
    PlatformStop();
    PlatformSetBackend(nullptr);
}

void ProgramTest::SetScreen(int width, int height, int dpi) {
    DeviceProfile &p = PlatformMutableProfile();
    p.width = width;
    p.height = height;
    p.dpi = dpi;
}

std::string ProgramTest::OptionsFile() const { return sandbox_ + "/appdata/Satrova/options"; }

int ProgramTest::RunProgram(const std::vector<Step> &played, const Step &atStart) {
    steps = played;
    nextStep = 0;
    PlatformHeadlessSetIdleHook(PlayNextStep);
    PlatformSetBackend(PlatformHeadlessBackend());
    // EXPECT, because ASSERT returns without a value and cannot stand in a function that returns
    // int.
    EXPECT_TRUE(PlatformStart());
    PlatformStartMessageBoxRecorder();
    if (atStart) atStart();
    wchar_t commandLine[1] = {0};
    return SatrovaWinMain(GetModuleHandleW(nullptr), nullptr, commandLine, SW_SHOW);
}

// Call it from a step, when mainWindow exists, and once per window: a second call would store
// RecordingProc as its own target and recurse without end.
void ProgramTest::RecordCommands() {
    mainProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(mainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc)));
}

void Key(UINT vk) {
    PlatformInjectKey(vk, true);
    PlatformSettle();
    PlatformInjectKey(vk, false);
    PlatformSettle();
}

void ChooseMenu(const wchar_t *path) {
    std::string error;
    EXPECT_TRUE(PlatformUiChooseMenu(path, error)) << error;
    PlatformSettle();
}

void PressSoftKey(int which) {
    std::string error;
    EXPECT_TRUE(PlatformUiPressSoftKey(which, error)) << error;
    PlatformSettle();
}

void OpenMenus() {
    SendMessageW(mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(MainMenuPopup(mainWindow)), 1);
}

std::wstring MainMenuItemText(int position) {
    UiMenuView view = PlatformUiMenuView();
    for (const UiSoftKeyView &key : view.keys) {
        if (key.command != 40009) continue;
        if (position < static_cast<int>(key.items.size())) return key.items[static_cast<size_t>(position)].text;
    }
    return L"(none)";
}

bool ItemGrayed(UINT command) {
    const UiMenuItemView *item = FindItem(command);
    EXPECT_NE(item, nullptr) << "no item " << command;
    return item && item->grayed;
}

bool ItemChecked(UINT command) {
    const UiMenuItemView *item = FindItem(command);
    EXPECT_NE(item, nullptr) << "no item " << command;
    return item && item->checked;
}

bool ItemExists(UINT command) { return FindItem(command) != nullptr; }
