// A main-window-like screen for the view tests: the device profile of a 240x320 (96 dpi) or
// 480x640 (192 dpi) handheld, portrait or landscape, the program's bitmaps from the build's
// resources folder, the layout values start-up computes, and a full-screen window whose paint
// is PaintView. Shots are read from the frame buffer.
#pragma once
#include <algorithm>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/layout.h"
#include "shell/key_state.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "app/start_stop.h"
#include "mapmodel/map_state.h"
#include "shell/screen_metrics.h"
#include "nmea/gps_fix.h"
#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/strings.h"
#include "platform/ui/menubar.h"
#include "platform/win.h"
#include "tests/support/temp_folder.h"
#include "app/paint_view.h"
#include "views/view_bitmaps.h"
#include "shell/view_font.h"
#include "views/view_geometry.h"
#include "shell/view_state.h"
#include "resources/program_resources.h"

// Runs the real painting code on an emulated device and lets a test read the result pixel by
// pixel. A ScreenProfile picks the size and dpi; ViewScreen's constructor starts the platform with
// it, resets the program's globals, computes the layout and shows the window. A test then changes
// those globals, calls Paint and looks at the screen through At, Count and CountNot. The globals
// and the platform are shared by the whole process, so only one ViewScreen should exist at a time.
// The free helpers below convert colours, fill text fields and adjust rectangles for such checks.
struct ScreenProfile {
    int width, height, dpi;
    const char *name;
};
// GoogleTest finds this by argument lookup and prints the name for a parameter; without it the
// struct would be shown as raw bytes.
inline void PrintTo(const ScreenProfile &p, std::ostream *os) { *os << p.name; }
inline const ScreenProfile kPortraitLow = {240, 320, 96, "240x320@96"};
inline const ScreenProfile kLandscapeLow = {320, 240, 96, "320x240@96"};
inline const ScreenProfile kPortraitHigh = {480, 640, 192, "480x640@192"};
inline const ScreenProfile kLandscapeHigh = {640, 480, 192, "640x480@192"};
inline const ScreenProfile kAllProfiles[] = {kPortraitLow, kLandscapeLow, kPortraitHigh, kLandscapeHigh};

inline LRESULT ViewTestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: PaintView(hwnd); return 0;
    // Claims the background as erased, so nothing is cleared before a paint and a pixel that
    // PaintView leaves alone keeps its old colour.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

class ViewScreen {
public:
    explicit ViewScreen(const ScreenProfile &p) {
        EXPECT_FALSE(temp_.Path().empty());
        runtime_ = temp_.Path();
        // The profile has to be complete before PlatformStart, which brings the screen up from it;
        // the width check after the start confirms that it was taken.
        DeviceProfile &profile = PlatformMutableProfile();
        profile.width = p.width;
        profile.height = p.height;
        profile.dpi = p.dpi;
        profile.program = SATROVA_BINARY_DIR "/resources";
        profile.runtime = runtime_;
        PlatformSetBackend(nullptr);
        EXPECT_TRUE(PlatformStart());
        EXPECT_EQ(PlatformScreenWidth(), p.width);
        RegisterViewStrings();  // as start-up does with the program's strings

        // The destructor leaves the class registered, and registering a name twice fails, so a
        // class from an earlier screen is removed first. On the first screen this call fails
        // harmlessly.
        UnregisterClassW(L"ViewTestMain", nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = ViewTestProc;
        wc.lpszClassName = L"ViewTestMain";
        wc.hInstance = GetModuleHandleW(nullptr);
        EXPECT_NE(RegisterClassW(&wc), 0u);
        window_ = CreateWindowExW(0, L"ViewTestMain", L"Satrova", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window_, nullptr);

        // What start-up does at window creation.
        ResetSettings();
        ResetKeyState();
        // Globals outlive a screen, so they are reset before the lines below fill in the layout
        // values again.
        ResetScreenMetrics();
        ResetMapModelState();
        ResetViewBitmapTable();
        HDC dc = GetDC(window_);
        screenMetrics.LayoutUnit = LayoutUnitForDpi(GetDeviceCaps(dc, LOGPIXELSY));
        ReadViewFontFace(dc);
        menuBarHeight = PlatformMenuBarHeight();
        RECT client;
        GetClientRect(window_, &client);
        // Fills both the view rectangle and the map's; the view centre and the figure geometry are
        // computed from them next, so this order must stay.
        ComputeLayoutRects(client, screenMetrics.LayoutUnit, menuBarHeight, &viewRect, &screenMetrics.MapViewRect);
        screenMetrics.ViewCentre = ViewCentreOf(screenMetrics.MapViewRect, screenMetrics.LayoutUnit);
        ComputeViewGeometry(window_, dc, viewRect);
        ReleaseDC(window_, dc);
        EXPECT_EQ(LoadViewBitmaps(GetModuleHandleW(nullptr), screenMetrics.LayoutUnit), 0);

        ViewId = VIEW_GPS_INFO;
        blinkPhase = 0;
        clockRunning = 0;
        ResetFix(LinkFix());
        SetStandInLink(0, 0);
        // Shown last, so that the first paint finds layout, bitmaps and fix in place.
        ShowWindow(window_, SW_SHOW);
    }
    ~ViewScreen() {
        // The window and the bitmaps go while the platform still runs. The members are destroyed
        // after this body, so the runtime folder outlasts the platform.
        DestroyWindow(window_);
        DeleteViewBitmaps();
        PlatformStop();
        PlatformSetBackend(nullptr);
    }
    ViewScreen(const ViewScreen &) = delete;
    ViewScreen &operator=(const ViewScreen &) = delete;

    HWND window() const { return window_; }

    // Repaints the whole window now.
    void Paint() {
        InvalidateRect(window_, nullptr, FALSE);
        // Sends WM_PAINT straight to the window procedure, so the new pixels can be read as soon
        // as Paint returns.
        UpdateWindow(window_);
    }
    // 0x00RRGGBB of a screen pixel.
    uint32_t At(int x, int y) const {
        EXPECT_TRUE(x >= 0 && y >= 0 && x < PlatformScreenWidth() && y < PlatformScreenHeight()) << x << "," << y;
        // Rows follow one another without gaps: on a 240-wide screen the pixel (3, 2) is at 2 *
        // 240 + 3 = 483.
        return PlatformScreenPixels()[y * PlatformScreenWidth() + x];
    }
    // Pixels of a colour inside a rectangle.
    int Count(RECT r, uint32_t colour) const {
        int n = 0;
        // Right and bottom are exclusive, as in Win32, which matches the area that CountNot
        // subtracts from.
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += At(x, y) == colour;
        return n;
    }
    int CountNot(RECT r, uint32_t colour) const { return (r.right - r.left) * (r.bottom - r.top) - Count(r, colour); }
    // The paint area (client less the menu bar).
    RECT PaintArea() const {
        RECT client;
        GetClientRect(window_, &client);
        client.bottom -= menuBarHeight;
        return client;
    }

private:
    TempFolder temp_{"satrova-views"};
    std::string runtime_;
    HWND window_ = nullptr;
};

// A COLORREF keeps red in its lowest byte while the frame buffer has blue there, so the two cannot
// be compared directly: RGB(0, 51, 204) becomes 0x0033CC.
inline uint32_t Pixel(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr uint32_t kBlackPixel = 0x000000;
constexpr uint32_t kStripBluePixel = 0xD6E9FA;  // RGB(214, 233, 250)

// Fills the fix's text fields the way the parser leaves them.
template <size_t N>
inline void SetField(char (&field)[N], const char *text) {
    // Clears the whole field so nothing of a longer earlier text remains. At most N - 1 characters
    // are then copied, which keeps a terminating zero: "12345" in a field of 4 becomes "123".
    std::memset(field, 0, N);
    const size_t length = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, length);
}

// A pixel of one of the program's bitmaps, as 0x00RRGGBB.
inline uint32_t BitmapPixel(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    // The old bitmap is put back before the DC is deleted, which leaves the caller's bitmap free
    // to be selected elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    return Pixel(c);
}

// Moves a strip cell to its place in the client: (1,27,39,65) by (0,228) gives (1,255,39,293).
inline RECT Offset(RECT r, POINT by) { return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }
// Keeps a rectangle within what At accepts. One that lies wholly off the right edge ends with
// right below left, and Count then finds 0 pixels.
inline RECT ClipToScreen(RECT r) {
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > PlatformScreenWidth()) r.right = PlatformScreenWidth();
    if (r.bottom > PlatformScreenHeight()) r.bottom = PlatformScreenHeight();
    return r;
}
