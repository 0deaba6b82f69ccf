// The whole program in this process on the headless backend: a sandbox device (folders in a
// temp folder, COM0 a script port, the build's bitmaps), the program's entry run to its end,
// and a list of steps played whenever the program is settled, as the script runner plays
// commands. When the steps run out while the program still runs, the fixture ends it and the
// entry returns kStillRunning.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tests/support/temp_folder.h"

class ProgramTest : public ::testing::Test {
public:
    static constexpr int kStillRunning = 99;
    using Step = std::function<void()>;

    // Commands the main window received while the recorder was on (LOWORD of WM_COMMAND).
    static void RecordCommands();
    static std::vector<int> recordedCommands;

protected:
    void SetUp() override;
    void TearDown() override;

    // The screen of the device (before RunProgram).
    void SetScreen(int width, int height, int dpi);
    // Plays `steps` against the program; returns the entry's result. `atStart` runs once the
    // platform has started, just before the entry.
    int RunProgram(const std::vector<Step> &steps, const Step &atStart = nullptr);

    std::string Sandbox() const { return sandbox_; }
    // A host path below the sandbox's appdata folder: the options file.
    std::string OptionsFile() const;

private:
    TempFolder temp_{"satrova-app"};
    std::string sandbox_;
};

// Test-side helpers that act like the user.
void Key(UINT vk);              // WM_KEYDOWN and WM_KEYUP to the main window
void ChooseMenu(const wchar_t *path);  // fails the test if the path is not there
// Presses a soft key (1 left, 2 right).
void PressSoftKey(int which);
// What opening a pop-up of menu bar 101 does first: WM_INITMENUPOPUP to the main window, so
// the items show the checks and greys of the moment.
void OpenMenus();
// The text of the item at `position` of the "Menu" pop-up, as the menu bar shows it.
std::wstring MainMenuItemText(int position);
// Whether the item with `command` in the soft key's pop-ups (any depth) is greyed / checked.
bool ItemGrayed(UINT command);
bool ItemChecked(UINT command);
bool ItemExists(UINT command);
