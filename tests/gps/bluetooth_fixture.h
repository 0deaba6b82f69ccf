// Shared set-up for the Bluetooth tests: a throw-away device (runtime, folders, the simulated
// adapter's receivers), the headless platform with a step player in its idle hook (each step runs
// when the UI thread waits with nothing to do, as the script runner's commands do), a main window
// to own the GPS Setup dialog, recorded message boxes, and the program's Bluetooth state at its
// start-up values.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/internal/profile.h"
#include "platform/ui/ui_script.h"
#include "platform/win.h"
#include "tests/support/temp_folder.h"

class BluetoothTest : public ::testing::Test {
protected:
    explicit BluetoothTest(int width = 240, int height = 320, int dpi = 96) : width_(width), height_(height), dpi_(dpi) {}
    void SetUp() override;
    void TearDown() override;

    // The receivers in range (name, address, stream).
    void SetDevices(std::vector<ProfileBluetoothDevice> devices);
    // The saved receiver, as LoadOptions leaves it: the settings, entry 0, the start address, count.
    void SaveReceiver(const wchar_t *name, uint64_t address);
    // Runs the GPS Setup dialog over the main window. `steps` run one at a time while the dialog
    // waits for the user; one of them is expected to close it. Steps left when it has closed run
    // afterwards, in order.
    void RunDialog(std::vector<std::function<void()>> steps);

    std::string Host(const std::string &relative) const { return top_ + "/" + relative; }
    std::string Write(const std::string &relative, const std::string &bytes) const;

    HWND main_ = nullptr;
    int width_, height_, dpi_;
    TempFolder temp_{"satrova-bluetooth"};
    std::string top_;
};

// Steps and looks, as the user would act and see.
void Press(int id);            // a control, IDOK (Done) or a soft-key command of the dialog
void SoftKey(int which);       // 1 left, 2 right
void Check(int id, bool on);
void Select(int id, int index);
void Wait(uint64_t ms);        // the virtual clock
UiControlView Control(int id); // of the open dialog; fails the test when it has no such control
UiSoftKeyView Key(int which);  // of the active menu bar
std::vector<std::wstring> Items(const UiControlView &control);
// The message boxes shown so far, as "icon|text".
std::vector<std::string> Boxes();
std::string Narrow(const std::wstring &text);
