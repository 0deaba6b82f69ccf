// The program's start: one instance per device, the main window, the options and folders, and
// the message loop.
#include "app/entry.h"

#include "app/about_box.h"
#include "app/backlight.h"
#include "shell/device_folders.h"
#include "shell/fatal_exit.h"
#include "app/main_window.h"
#include "shell/options_file.h"
#include "shell/settings.h"
#include "mapmodel/file_browser.h"
#include "mapview/tileset_follow.h"
#include "nmea/talker_filter.h"
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

enum { INSTANCE_TRIES = 5, INSTANCE_WAIT_MS = 500 };

// Held for the life of the process by the first instance.
HANDLE instanceMutex = nullptr;

enum InstanceCheck { FIRST_INSTANCE, OTHER_INSTANCE_RAISED, CHECK_FAILED };

// The named mutex tells whether another instance runs; its window is then brought forward.
// While the other one is still making its window (mutex there, window not yet), each try waits
// 500 ms for it; after five tries this one starts anyway.
InstanceCheck CheckSingleInstance() {
    for (int attempt = 0; attempt < INSTANCE_TRIES; ++attempt) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, kMainWindowClass);
        if (!mutex) return CHECK_FAILED;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            instanceMutex = mutex;
            return FIRST_INSTANCE;
        }
        CloseHandle(mutex);
        HWND other = FindWindowW(kMainWindowClass, kProgramCaption);
        if (!other) {
            Sleep(INSTANCE_WAIT_MS);
            other = FindWindowW(kMainWindowClass, kProgramCaption);
        }
        if (other) {
            // The lowest bit asks for the window to be restored as well.
            SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(other) | 1));
            return OTHER_INSTANCE_RAISED;
        }
    }
    return FIRST_INSTANCE;
}

void ReleaseInstanceMutex() {
    if (instanceMutex) CloseHandle(instanceMutex);
    instanceMutex = nullptr;
}

void RegisterResources() {
    RegisterProgramStrings();
    RegisterProgramMenus();
    RegisterAboutBox();
    RegisterFileBrowserResources();
}

}  // namespace

int SatrovaWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCmd) {
    programInstance = instance;
    PrepareForMemoryFailure();
    if (CheckSingleInstance() != FIRST_INSTANCE) return 0;

    RegisterResources();
    if (!RegisterMainWindowClass(instance) || !CreateMainWindow(instance, showCmd)) {
        ReleaseInstanceMutex();
        return fatalExitCode;
    }

    wchar_t dataFolder[MAX_PATH];
    PrepareProgramDataFolder(dataFolder);
    BuildAlarmSoundPath();
    LoadOptions();
    saveSettingsOnMemoryFailure = 1;
    LoadTalkerFilter();
    if (keepBacklightOn) SetBacklightRequirement();
    Redraw(mainWindow);
    EnsureDeviceFolders();
    CheckStorageCard();

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // A map rebuild may still be in flight when the loop ends without Exit.
    EndTilesetFollow();
    ReleaseInstanceMutex();
    return static_cast<int>(msg.wParam);
}
