// Each view's paint at 480 x 640 beside filling and copying a frame of the same size onto the
// same screen, taken in turns in one run so a busy machine slows both alike. ratio_to_frame is
// the paint's time over the fill-and-copy's. The fix is the demo drive's, a few minutes in; the
// Map view runs on the world map and on a loaded calibrated map, each with a recorded track of
// 5,000 points and the fix's heading cone, and on the world map with 10,000 points of interest.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "mapview/track_lists.h"
#include "shell/key_state.h"
#include "app/layout.h"
#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapview/map_adoption.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "app/fix_update.h"
#include "mapview/map_zoom.h"
#include "mapview/poi_layer.h"
#include "mapview/poi_records.h"
#include "mapview/track_draw.h"
#include "mapview/track_log.h"
#include "nmea/fix_values.h"
#include "nmea/gps_fix.h"
#include "gps/serial_link.h"
#include "nmea/nmea_parser.h"
#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menubar.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "app/paint_view.h"
#include "views/statistics_dialog.h"
#include "views/statistics_layout.h"
#include "views/view_bitmaps.h"
#include "shell/view_font.h"
#include "views/view_geometry.h"
#include "shell/view_state.h"

namespace {

// WM_PAINT goes straight to the program's PaintView, so the time measured is the view's own
// drawing. Answering WM_ERASEBKGND with 1 says the background is done, so no default erase fill is
// added to it.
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
    NmeaParser parser{};
    ResetFix(fix);
    fix->rmcSyncPending = 0;
    for (int i = 0; i < 3 && at < drive.size(); ++i, at += 2047) {
        std::string batch = drive.substr(at, 2047);
        ParseNmeaBuffer(&parser, fix, batch.c_str());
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
        screenMetrics.LayoutUnit = LayoutUnitForDpi(GetDeviceCaps(dc, LOGPIXELSY));
        ReadViewFontFace(dc);
        menuBarHeight = PlatformMenuBarHeight();
        RECT client;
        GetClientRect(window_, &client);
        ComputeLayoutRects(client, screenMetrics.LayoutUnit, menuBarHeight, &viewRect, &screenMetrics.MapViewRect);
        screenMetrics.ViewCentre = ViewCentreOf(screenMetrics.MapViewRect, screenMetrics.LayoutUnit);
        ComputeViewGeometry(window_, dc, viewRect);
        screenMetrics.OverviewLength = OverviewLengthForDpi(192);
        screenMetrics.ScaleBarLength = ScaleBarLengthForDpi(192);
        ReleaseDC(window_, dc);
        ok_ = window_ != nullptr && LoadViewBitmaps(GetModuleHandleW(nullptr), screenMetrics.LayoutUnit) == 0;
        mapModel.MapMode = MAP_MODE_OTHER_VIEW;
        settings.unitSystem = UNIT_METRIC;
        LoadDemoFix(0.4);
        SetStandInLink(1, LinkFix()->rmcStatus == 'A');
        BuildParallelScale();
        FitWorld(screenMetrics.MapViewRect);
        ResetMapViews(0, 1);
        ShowWindow(window_, SW_SHOW);
    }
    ~BenchScreen() {
        SetStandInLink(0, 0);
        Clear(&recordedTrackWorld);
        Clear(&recordedTrackMap);
        if (mapModel.MapImage) DeleteObject(mapModel.MapImage);
        mapModel.MapImage = nullptr;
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
        // The size is read once, so the window must keep its size while this object is in use. For
        // the statistics table the yardstick is therefore a frame of the dialog's size, not of the
        // screen's.
        GetClientRect(window, &client_);
        HDC dc = GetDC(window);
        frame_ = CreateCompatibleDC(dc);
        // Made from the window's DC and not from frame_: a new memory DC holds a 1 x 1 monochrome
        // bitmap, and a bitmap compatible with that would be monochrome too.
        bitmap_ = CreateCompatibleBitmap(dc, client_.right, client_.bottom);
        old_ = SelectObject(frame_, bitmap_);
        ReleaseDC(window, dc);
    }
    ~FrameCopy() {
        // The old bitmap goes back first, because a bitmap must not be deleted while it is
        // selected into a DC.
        SelectObject(frame_, old_);
        DeleteObject(bitmap_);
        DeleteDC(frame_);
    }
    // Not inlined, so an instruction count (scripts/bench-instructions.sh) finds it by name.
    __attribute__((noinline)) void Run() {
        // A stock brush belongs to the system and is not deleted here.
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

// UpdateWindow sends WM_PAINT directly to the window procedure and returns when it is done, so the
// whole paint falls between the caller's two clock readings. The null rectangle marks the entire
// client area, without which there would be nothing to repaint.
__attribute__((noinline)) void PaintNow(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// Differs from PaintNow in asking for an erase, so the dialog's background fill counts as part of
// its paint.
__attribute__((noinline)) void PaintDialogNow(HWND dialog) {
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
}

// Times `paint` and the frame copy in turns; `window` is the one the paint covers.
template <typename Paint>
void PaintBesideFrame(benchmark::State &state, HWND window, Paint paint) {
    FrameCopy frame(window);
    // Untimed paints first when SATROVA_BENCH_WARM_PAINTS asks for them: an instruction count
    // takes a steady paint as the difference of runs that differ only in these.
    const char *warm = std::getenv("SATROVA_BENCH_WARM_PAINTS");
    for (int i = warm ? std::atoi(warm) : 0; i > 0; --i) {
        paint();
        frame.Run();
    }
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

// The benchmark library may call this several times while it looks for an iteration count, and
// each call builds a new screen outside the timed loop. ViewId is set after the screen is up and
// before the first paint.
void PaintViewBench(benchmark::State &state, int view) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    ViewId = view;
    PaintBesideFrame(state, screen.window(), [&] { PaintNow(screen.window()); });
}

void BM_PaintGpsInfo(benchmark::State &state) { PaintViewBench(state, VIEW_GPS_INFO); }
void BM_PaintSatelliteGraph(benchmark::State &state) { PaintViewBench(state, VIEW_SATELLITE); }
void BM_PaintCompass(benchmark::State &state) { PaintViewBench(state, VIEW_COMPASS); }
void BM_PaintSpeed(benchmark::State &state) { PaintViewBench(state, VIEW_SPEED); }

// Also the divisor in SpiralTrack, so a larger count makes the spiral denser and not wider.
constexpr int kTrackPoints = 5000;

// Reads the fix that BenchScreen loaded, so a screen must exist first. Latitude comes out before
// longitude, the order in which the callers hand them on to SpiralTrack.
void FixPosition(double *latitude, double *longitude) {
    const GpsFix &fix = *LinkFix();
    PositionFromFix(fix.latitude, fix.latHemisphere, fix.longitude, fix.lonHemisphere, latitude, longitude);
}

// A spiral of kTrackPoints about (cx, cy), out to `reach`, as a long drive around the place.
template <typename Point>
void SpiralTrack(PointList<TrackPoint> *list, double cx, double cy, double reach, Point point) {
    for (int i = 0; i < kTrackPoints; ++i) {
        // t runs from 0 to just under 1 and the angle to 40 pi, which is 20 turns of 250 points.
        // Point 2500 has t = 0.5 and an angle of 20 pi, so it lies at (cx + reach / 2, cy).
        const double t = static_cast<double>(i) / kTrackPoints;
        const double angle = t * 40.0 * 3.14159265358979;
        Append(list, point(cx + reach * t * std::cos(angle), cy + reach * t * std::sin(angle)));
    }
}

// The world map with the fix, its cone and the recorded track about it.
void BM_PaintMapWorld(benchmark::State &state) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    double lat = 0, lon = 0;
    FixPosition(&lat, &lon);
    SpiralTrack(&recordedTrackWorld, lat, lon, 30.0, [](double y, double x) {
        return BaseWorldPoint(y, x, SYSTEMTIME{});
    });
    ViewId = VIEW_MAP;
    mapModel.MapMode = MAP_MODE_WORLD;
    PaintBesideFrame(state, screen.window(), [&] { PaintNow(screen.window()); });
}

// A 1024 x 1024 map about the fix, calibrated from two corners, with the recorded track on it.
void BM_PaintMapLoaded(benchmark::State &state) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    const int side = 1024;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!image) return state.SkipWithError("no map image");
    uint32_t *p = static_cast<uint32_t *>(bits);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) p[y * side + x] = 0xE0E0C0u ^ static_cast<uint32_t>((x ^ y) & 0x3F);
    if (AdoptMapImage(image, screenMetrics.MapViewRect) != 1) return state.SkipWithError("the map was not taken");
    double lat = 0, lon = 0;
    FixPosition(&lat, &lon);
    MapPoint corners[2] = {};
    const double imageXY[2][2] = {{0, 0}, {side - 1.0, side - 1.0}};
    for (int i = 0; i < 2; ++i) {
        corners[i].valid = 1;
        corners[i].latitude = lat + (i == 0 ? 0.05 : -0.05);
        corners[i].longitude = lon + (i == 0 ? -0.08 : 0.08);
        corners[i].imageX = imageXY[i][0];
        corners[i].imageY = imageXY[i][1];
    }
    for (MapPoint &ref : calibration.ReferencePoints) ref = MapPoint{};
    calibration.ReferencePoints[0] = corners[0];
    calibration.ReferencePoints[1] = corners[1];
    mapModel.EnabledRefPointCount = 2;
    CalibrateAdoptedMap(screen.window(), 1);
    if (!calibration.Calibrated) return state.SkipWithError("the map did not calibrate");
    SpiralTrack(&recordedTrackWorld, lat, lon, 0.04, [](double y, double x) {
        return BaseWorldPoint(y, x, SYSTEMTIME{});
    });
    SpiralTrack(&recordedTrackMap, side / 2.0, side / 2.0, side * 0.45, [](double x, double y) {
        return TrackPoint{static_cast<int32_t>(x), static_cast<int32_t>(y), SYSTEMTIME{}};
    });
    ViewId = VIEW_MAP;
    mapModel.MapMode = MAP_MODE_LOADED;
    PaintBesideFrame(state, screen.window(), [&] { PaintNow(screen.window()); });
}

// The world map with 10,000 named points of interest spread over it, all in one file.
void BM_PaintMapPois(benchmark::State &state) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    if (LoadPoiIcons(screen.window()) != 1) return state.SkipWithError("the POI icons did not load");
    PoiFile file;
    file.iconIndex = 17;
    for (int i = 0; i < 10000; i++) {
        PoiEntry e = {};
        e.longitude = -170 + (i % 340);
        e.latitude = -70 + (i / 340) * 4.5;
        std::swprintf(e.name, POI_TEXT_CHARS, L"Point %d", i);
        AppendPoiEntry(&file, e);
    }
    Append(&poiFiles, std::move(file));
    const int wasShowing = settings.showPoi;
    settings.showPoi = 1;
    ViewId = VIEW_MAP;
    mapModel.MapMode = MAP_MODE_WORLD;
    PaintBesideFrame(state, screen.window(), [&] { PaintNow(screen.window()); });
    settings.showPoi = wasShowing;
    Clear(&poiFiles);
    DeletePoiIcons();
}

// The scaled cases: the Map view's paint at 0 up to 100,000 points of interest or track points,
// so that scripts/bench-instructions.sh --per-item can take the cost of one from two sizes.

// Deterministic spread: the n-th of a low-discrepancy sequence over [0, 1).
double Spread(int n, double step) {
    const double v = n * step;
    return v - std::floor(v);
}

enum PoiSpread { POIS_IN_VIEW, POIS_COUNTRY, POIS_WORLD_ZOOMED };

// `count` named points: over the world map as fitted (all in view); over a country-sized box
// (10 by 7 degrees) about the fix with the view zoomed in 36 steps onto it (a part in view); or
// over the whole world with the view zoomed in 40 steps (nearly all off screen).
void PaintPoisBench(benchmark::State &state, PoiSpread spread) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    if (LoadPoiIcons(screen.window()) != 1) return state.SkipWithError("the POI icons did not load");
    const int count = static_cast<int>(state.range(0));
    double lat = 0, lon = 0;
    FixPosition(&lat, &lon);
    PoiFile file;
    file.iconIndex = 17;
    for (int i = 0; i < count; i++) {
        PoiEntry e = {};
        const double u = Spread(i, 0.6180339887498949), v = Spread(i, 0.7548776662466927);
        if (spread == POIS_COUNTRY) {
            e.longitude = lon - 5 + 10 * u;
            e.latitude = lat - 3.5 + 7 * v;
        } else {
            e.longitude = -170 + 340 * u;
            e.latitude = -70 + 140 * v;
        }
        std::swprintf(e.name, POI_TEXT_CHARS, L"Point %d", i);
        AppendPoiEntry(&file, e);
    }
    if (count > 0) Append(&poiFiles, std::move(file));
    const int wasShowing = settings.showPoi;
    settings.showPoi = 1;
    ViewId = VIEW_MAP;
    mapModel.MapMode = MAP_MODE_WORLD;
    const int steps = spread == POIS_COUNTRY ? 36 : spread == POIS_WORLD_ZOOMED ? 40 : 0;
    for (int i = 0; i < steps; i++) {
        ++mapModel.WorldZoomSteps;
        keyState.zoomRequest = ZOOM_IN;
        ApplyPendingZoom(screenMetrics.MapViewRect);
    }
    PaintBesideFrame(state, screen.window(), [&] { PaintNow(screen.window()); });
    state.counters["items"] = count;
    settings.showPoi = wasShowing;
    Clear(&poiFiles);
    DeletePoiIcons();
}

void BM_PaintMapPoisInView(benchmark::State &state) { PaintPoisBench(state, POIS_IN_VIEW); }
void BM_PaintMapPoisCountry(benchmark::State &state) { PaintPoisBench(state, POIS_COUNTRY); }
void BM_PaintMapPoisWorldZoomed(benchmark::State &state) { PaintPoisBench(state, POIS_WORLD_ZOOMED); }

// The world map with a recorded track or a viewed log of `count` points: a spiral of 20 turns out
// to 30 degrees about the fix, as PaintMapWorld's. `remapped`: each paint maps every point again,
// as the first paint after a zoom, a pan or a new list does.
void PaintTrackBench(benchmark::State &state, bool viewedLog, bool remapped = false) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    const int count = static_cast<int>(state.range(0));
    double lat = 0, lon = 0;
    FixPosition(&lat, &lon);
    PointList<TrackPoint> *list = viewedLog ? &viewedLogWorld : &recordedTrackWorld;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double angle = t * 40.0 * 3.14159265358979;
        Append(list, BaseWorldPoint(lat + 30.0 * t * std::sin(angle), lon + 30.0 * t * std::cos(angle), SYSTEMTIME{}));
    }
    const int wasLoaded = viewedLogLoaded;
    if (viewedLog) viewedLogLoaded = 1;
    ViewId = VIEW_MAP;
    mapModel.MapMode = MAP_MODE_WORLD;
    PaintBesideFrame(state, screen.window(), [&] {
        if (remapped) ForgetTrackScreenPoints();
        PaintNow(screen.window());
    });
    state.counters["items"] = count;
    viewedLogLoaded = wasLoaded;
    Clear(&viewedLogWorld);
}

void BM_PaintMapTrack(benchmark::State &state) { PaintTrackBench(state, false); }
void BM_PaintMapLog(benchmark::State &state) { PaintTrackBench(state, true); }
void BM_PaintMapTrackRemapped(benchmark::State &state) { PaintTrackBench(state, false, true); }

void BM_PaintStatistics(benchmark::State &state) {
    BenchScreen screen;
    if (!screen.ok()) return state.SkipWithError("the screen or the program's bitmaps did not start");
    // Registered before the dialog is created, which looks its template up by DIALOG_STATISTICS.
    RegisterStatisticsResources();
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(DIALOG_STATISTICS),
                                     screen.window(), StatisticsDialogProc, 0);
    if (!dialog) return state.SkipWithError("the statistics table did not open");
    statisticsDialog = dialog;
    ShowWindow(dialog, SW_SHOW);
    // The table is filled once, ahead of the loop, so the loop times painting and not the refresh.
    RefreshStatisticsTable(dialog, *LinkFix());
    PaintBesideFrame(state, dialog, [&] { PaintDialogNow(dialog); });
    // Closed here, while its owner window and the platform still exist; the screen's destructor
    // runs after this.
    DestroyWindow(dialog);
}

}  // namespace

BENCHMARK(BM_PaintGpsInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSatelliteGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintCompass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSpeed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapLoaded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapPois)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapPoisInView)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapPoisCountry)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapPoisWorldZoomed)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapTrack)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapLog)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapTrackRemapped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintStatistics)->Unit(benchmark::kMicrosecond);
