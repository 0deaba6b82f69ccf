// One Map view paint at 480 x 640 (192 dpi) with a valid fix and its heading cone, beside a bare
// fill of the same frame and one copy to the window, in the same run: the ratio is what the
// map's layers cost over the frame itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>

#include "app/global_objects.h"
#include "app/layout.h"
#include "app/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "mapmodel/screen_metrics.h"
#include "mapview/poi_layer.h"
#include "nmea/gps_fix.h"
#include "platform/internal/backend.h"
#include "platform/gdi.h"
#include "platform/internal/profile.h"
#include "platform/ui/menubar.h"
#include "platform/win.h"
#include "views/paint_view.h"
#include "views/view_bitmaps.h"
#include "views/view_font.h"
#include "views/view_geometry.h"
#include "views/view_state.h"

namespace {

LRESULT BenchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A non-zero answer tells Windows the background is done, so DefWindowProcW does not fill it.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// N is deduced from the array, so a plain pointer does not compile. Clearing first guarantees the
// terminator, which strncpy leaves out when the text fills all N - 1 characters.
template <size_t N>
void Put(char (&field)[N], const char *text) {
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// The program's screen at 480 x 640 with the Map view on the world map and a running fix.
HWND OpenScreen(std::string *runtime) {
    // A writable array, since mkdtemp replaces the X's in place with the name of the folder it
    // made.
    char pattern[] = "/tmp/satrova-bench-XXXXXX";
    if (!mkdtemp(pattern)) return nullptr;
    *runtime = pattern;
    // The profile is filled before PlatformStart, so that the platform comes up with this screen
    // and these folders.
    DeviceProfile &profile = PlatformMutableProfile();
    profile.width = 480;
    profile.height = 640;
    profile.dpi = 192;
    profile.program = SATROVA_BENCH_RESOURCES;
    profile.runtime = *runtime;
    PlatformSetBackend(nullptr);
    if (!PlatformStart()) return nullptr;
    WNDCLASSW wc{};
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = L"MapBench";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"MapBench", L"Satrova", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(window);
    // The order matters from here on: the unit and the menu bar's height feed the layout
    // rectangles, and the map rectangle feeds the view centre and FitWorld. The start-up test
    // expects a unit of 30 and a map area of 0,0,480,444 for a screen of this size.
    LayoutUnit = LayoutUnitForDpi(GetDeviceCaps(dc, LOGPIXELSY));
    OverviewLength = OverviewLengthForDpi(192);
    ScaleBarLength = ScaleBarLengthForDpi(192);
    ReadViewFontFace(dc);
    menuBarHeight = PlatformMenuBarHeight();
    RECT client;
    GetClientRect(window, &client);
    ComputeLayoutRects(client, LayoutUnit, menuBarHeight, &viewRect, &MapViewRect);
    ViewCentre = ViewCentreOf(MapViewRect, LayoutUnit);
    ReleaseDC(window, dc);
    LoadViewBitmaps(nullptr, LayoutUnit);
    BuildParallelScale();
    FitWorld(MapViewRect);
    ResetMapViews(0, 1);
    ViewId = VIEW_MAP;
    MapMode = MAP_MODE_WORLD;
    GpsFix *fix = LinkFix();
    // NMEA packs degrees and minutes together: 5330.0000 is 53 degrees 30 minutes, or 53.5 north,
    // and 01000.0000 is 10 degrees east. The status A marks the fix as valid.
    Put(fix->latitude, "5330.0000");
    fix->latHemisphere = 'N';
    Put(fix->longitude, "01000.0000");
    fix->lonHemisphere = 'E';
    Put(fix->courseDegrees, "42.0");
    fix->rmcStatus = 'A';
    SetStandInLink(1, 1);
    ShowWindow(window, SW_SHOW);
    return window;
}

// Undoes OpenScreen: the window and bitmaps go while the platform still runs. The error_code
// overload keeps a failed removal of the folder from throwing.
void CloseScreen(HWND window, const std::string &runtime) {
    SetStandInLink(0, 0);
    DestroyWindow(window);
    DeleteViewBitmaps();
    PlatformStop();
    std::error_code ec;
    std::filesystem::remove_all(runtime, ec);
}

void BM_PaintMapViewWithCone(benchmark::State &state) {
    std::string runtime;
    HWND window = OpenScreen(&runtime);
    if (!window) {
        state.SkipWithError("no screen");
        return;
    }
    HDC dc = GetDC(window);
    // Opening the screen stays outside the loop and is not timed. ClobberMemory makes the compiler
    // treat the painted memory as read, so the writes cannot be optimised away.
    for (auto _ : state) {
        PaintMapView(window, dc, MapViewRect.left, MapViewRect.top, MapViewRect.right, MapViewRect.bottom, LayoutUnit);
        benchmark::ClobberMemory();
    }
    ReleaseDC(window, dc);
    CloseScreen(window, runtime);
}

// The same paint with 10,000 named points of interest spread over the world, all in one file.
void BM_PaintMapViewWith10000Pois(benchmark::State &state) {
    std::string runtime;
    HWND window = OpenScreen(&runtime);
    if (!window) {
        state.SkipWithError("no screen");
        return;
    }
    LoadPoiIcons(window);
    PoiFile file;
    file.iconIndex = 17;
    for (int i = 0; i < 10000; i++) {
        PoiEntry e = {};
        // A grid of 340 columns one degree apart and rows 4.5 degrees apart, so no two points
        // coincide. The last, i = 9999, falls in row 29, column 139: longitude -31, latitude 60.5.
        e.longitude = -170 + (i % 340);
        e.latitude = -70 + (i / 340) * 4.5;
        std::swprintf(e.name, POI_TEXT_CHARS, L"Point %d", i);
        Append(&file.entries, e);
    }
    Append(&poiFiles, file);
    showPoi = 1;
    HDC dc = GetDC(window);
    for (auto _ : state) {
        PaintMapView(window, dc, MapViewRect.left, MapViewRect.top, MapViewRect.right, MapViewRect.bottom, LayoutUnit);
        benchmark::ClobberMemory();
    }
    ReleaseDC(window, dc);
    // The list is global and the benchmark library may call this function several times to settle
    // the iteration count; without clearing, each call would add another 10,000 points.
    Clear(&poiFiles);
    DeletePoiIcons();
    CloseScreen(window, runtime);
}

// The frame alone: a bitmap of the paint area made, filled white, copied to the window, released.
void BM_BareFillAndCopy(benchmark::State &state) {
    std::string runtime;
    HWND window = OpenScreen(&runtime);
    if (!window) {
        state.SkipWithError("no screen");
        return;
    }
    HDC dc = GetDC(window);
    RECT client;
    GetClientRect(window, &client);
    // GetClientRect sets left and top to 0, so right and bottom are the size itself.
    const int width = client.right, height = client.bottom - menuBarHeight;
    for (auto _ : state) {
        // Made from the window's DC, not the memory DC: a new memory DC holds a monochrome bitmap,
        // and one compatible with it would be monochrome too.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, width, height, WHITENESS);
        BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
        benchmark::ClobberMemory();
    }
    ReleaseDC(window, dc);
    CloseScreen(window, runtime);
}

}  // namespace

BENCHMARK(BM_PaintMapViewWithCone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintMapViewWith10000Pois)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFillAndCopy)->Unit(benchmark::kMicrosecond);
