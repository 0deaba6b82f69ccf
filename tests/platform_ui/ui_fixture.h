// Shared set-up for the UI kit's tests: the headless platform with a step player in its idle
// hook (each step runs when the UI thread waits with nothing to do, as the script runner's
// commands do), a main window that logs what it is sent, and the handheld's menu resources.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_script.h"
#include "platform/win.h"
#include "tests/support/temp_folder.h"

// What the main window was sent, in order: "command 40039", "initmenupopup 1 Start GPS", ...
extern std::vector<std::string> gLog;
// Called for WM_INITMENUPOPUP before it is logged (a test sets checks and greys here).
extern std::function<void(HMENU menu)> gOnInitMenu;
// WM_PAINTs the main window handled.
extern int gMainPaints;

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(int width = 240, int height = 320, int dpi = 96) : width_(width), height_(height), dpi_(dpi) {}
    void SetUp() override;
    void TearDown() override;

    // Runs the thread's messages, playing `steps` one at a time whenever the UI thread is idle,
    // until every step ran and nothing is left to do.
    void Play(std::vector<std::function<void()>> steps);
    // Only queues the steps: a loop of the test's own plays them when its thread is idle.
    void Queue(std::vector<std::function<void()>> steps);
    // Creates the soft-key bar `id` for `parent`; fails the test if it cannot.
    HWND MakeBar(HWND parent, UINT id);

    // The screen pixel (0x00RRGGBB) at x, y.
    uint32_t Pixel(int x, int y) const;
    // Counts pixels of a colour (or near it, per channel) inside a screen rectangle.
    int CountColour(RECT r, uint32_t colour, int tolerance = 0) const;
    // Writes the screen as a PNG (screenshots for the documentation).
    bool WritePng(const std::string &path) const;

    HWND main_ = nullptr;
    int width_, height_, dpi_;
    TempFolder temp_{"satrova-ui"};
    std::string runtime_;
};

// Steps that act as the user does.
void TapAt(int x, int y);
void PressKey(UINT vk);

// 0x00RRGGBB of a COLORREF.
inline uint32_t Rgb(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// Counts log entries starting with `prefix`.
int CountLog(const std::string &prefix);
std::string Narrow(const std::wstring &text);
