// Each view's paint at 480 x 640 beside filling and copying a frame of the same size onto the
// same screen, taken in turns in one run so a busy machine slows both alike. ratio_to_frame is
// the paint's time over the fill-and-copy's. The fix is the demo drive's, a few minutes in.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/layout.h"
#include "app/settings.h"
#include "mapmodel/map_state.h"
#include "mapmodel/screen_metrics.h"
#include "app/fix_update.h"
#include "nmea/gps_fix.h"
#include "gps/serial_link.h"
#include "nmea/nmea_parser.h"
#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menubar.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "views/paint_view.h"
#include "views/statistics_dialog.h"
#include "views/statistics_layout.h"
#include "views/view_bitmaps.h"
#include "views/view_font.h"
#include "views/view_geometry.h"
#include "views/view_state.h"
#include "resources/program_resources.h"

namespace {

LRESULT BenchMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: PaintView(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// The demo drive's sentences from `fraction` of the way in, parsed as three batches.
void LoadDemoFix(double fraction) {
    std::ifstream in(SATROVA_SOURCE_DIR "/resources/demo/demo.nmea", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string drive = all.str();
    size_t at = static_cast<size_t>(static_cast<double>(drive.size()) * fraction);
    GpsFix *fix = LinkFix();
    ResetFix(fix);
    fix->rmcSyncPending = 0;
    for (int i = 0; i < 3 && at < drive.size(); ++i, at += 2047) {
        std::string batch = drive.substr(at, 2047);
        ParseNmeaBuffer(fix, batch.c_str());
    }
}

// A 480 x 640 handheld with the main window up, as start-up leaves it.
class BenchScreen {
public:
    BenchScreen() {
        char pattern[] = "/tmp/satrova-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) runtime_ = pattern;
        DeviceProfile &profile = PlatformMutableProfile();
        profile.width = 480;
        profile.height = 640;
        profile.dpi = 192;
        profile.program = SATROVA_BINARY_DIR "/resources";
        profile.runtime = runtime_;
        PlatformSetBackend(nullptr);
        ok_ = PlatformStart();
        if (!ok_) return;
        RegisterProgramStrings();
        RegisterProgramMenus();
        RegisterViewStrings();
        WNDCLASSW wc{};
        wc.lpfnWndProc = BenchMainProc;
        wc.lpszClassName = L"BenchMain";
        wc.hInstance = GetModuleHandleW(nullptr);
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, L"BenchMain", L"Satrova", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        HDC dc = GetDC(window_);
        LayoutUnit = LayoutUnitForDpi(GetDeviceCaps(dc, LOGPIXELSY));
        ReadViewFontFace(dc);
        menuBarHeight = PlatformMenuBarHeight();
        RECT client;
        GetClientRect(window_, &client);
        ComputeLayoutRects(client, LayoutUnit, menuBarHeight, &viewRect, &MapViewRect);
        ViewCentre = ViewCentreOf(MapViewRect, LayoutUnit);
        ComputeViewGeometry(window_, dc, viewRect);
        ReleaseDC(window_, dc);
        ok_ = window_ != nullptr && LoadViewBitmaps(GetModuleHandleW(nullptr), LayoutUnit) == 0;
        MapMode = MAP_MODE_OTHER_VIEW;
        unitSystem = UNIT_METRIC;
        LoadDemoFix(0.4);
        SetStandInLink(1, LinkFix()->rmcStatus == 'A');
        ShowWindow(window_, SW_SHOW);
    }
    ~BenchScreen() {
        if (window_) DestroyWindow(window_);
        DeleteViewBitmaps();
        PlatformStop();
        std::error_code ec;
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ec);
    }
    bool ok() const { return ok_; }
    HWND window() const { return window_; }

private:
    std::string runtime_;
    HWND window_ = nullptr;
    bool ok_ = false;
};

// The yardstick: fill a frame of the window's size and copy it to the window once.
class FrameCopy {
public:
    explicit FrameCopy(HWND window) : window_(window) {
        GetClientRect(window, &client_);
        HDC dc = GetDC(window);
        frame_ = CreateCompatibleDC(dc);
        bitmap_ = CreateCompatibleBitmap(dc, client_.right, client_.bottom);
        old_ = SelectObject(frame_, bitmap_);
        ReleaseDC(window, dc);
    }
    ~FrameCopy() {
        SelectObject(frame_, old_);
        DeleteObject(bitmap_);
        DeleteDC(frame_);
    }
    void Run() {
        FillRect(frame_, &client_, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HDC dc = GetDC(window_);
        BitBlt(dc, 0, 0, client_.right, client_.bottom, frame_, 0, 0, SRCCOPY);
        ReleaseDC(window_, dc);
    }

private:
    HWND window_;
    RECT client_{};
    HDC frame_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

void PaintNow(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// Times `paint` and the frame copy in turns; `window` is the one the paint covers.
template <typename Paint>
void PaintBesideFrame(benchmark::State &state, HWND window, Paint paint) {
    FrameCopy frame(window);
    using Clock = std::chrono::steady_clock;
    Clock::duration painting{}, copying{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        paint();
        Clock::time_point t1 = Clock::now();
        frame.Run();
        Clock::time_point t2 = Clock::now();
        painting += t1 - t0;
        copying += t2 - t1;
    }
    state.counters["ratio_to_frame"] =
        std::chrono::duration<double>(painting).count() / std::chrono::duration<double>(copying).count();
}

void PaintViewBench(benchmark::State &state, int view) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    ViewId = view;
    PaintBesideFrame(state, screen.window(), [&] { PaintNow(screen.window()); });
}

void BM_PaintGpsInfo(benchmark::State &state) { PaintViewBench(state, VIEW_GPS_INFO); }
void BM_PaintSatelliteGraph(benchmark::State &state) { PaintViewBench(state, VIEW_SATELLITE); }

void BM_PaintStatistics(benchmark::State &state) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    RegisterStatisticsResources();
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(DIALOG_STATISTICS),
                                     screen.window(), StatisticsDialogProc, 0);
    if (!dialog) return state.SkipWithError("the statistics table did not open");
    statisticsDialog = dialog;
    ShowWindow(dialog, SW_SHOW);
    RefreshStatisticsTable(dialog, *LinkFix());
    PaintBesideFrame(state, dialog, [&] {
        InvalidateRect(dialog, nullptr, TRUE);
        UpdateWindow(dialog);
    });
    DestroyWindow(dialog);
}

}  // namespace

BENCHMARK(BM_PaintGpsInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSatelliteGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintStatistics)->Unit(benchmark::kMicrosecond);
