// WM_CREATE of the main window. It runs before the options are loaded, so it sees the settings'
// initial values.
#include <cwchar>

#include "shell/fatal_exit.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "shell/menu_bar.h"
#include "shell/notify_window.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/track_log.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"
#include "views/view_bitmaps.h"
#include "shell/view_font.h"

namespace {

// The message of a bitmap failure code, whole; any other code reads as the last bitmap's.
void InitializationFailedText(int code, wchar_t *out, int size) {
    switch (code) {
    case FAIL_STATUS_ICONS:
    case FAIL_WORLD_THUMB:
    case FAIL_WORLD_PICTURE:
    case FAIL_ZOOM_ICON:
    case FAIL_MAP_BUTTONS:
    case FAIL_LAUNCHER: break;
    default: code = FAIL_ALARM_COLUMN;
    }
    // The size counts wide characters, not bytes, as swprintf expects.
    std::swprintf(out, static_cast<size_t>(size), kInitializationFailedFormat, static_cast<unsigned>(code));
}

// The map model's position records start empty.
void ZeroMapPoints() {
    MapPoint *records[] = {&mapModel.WorldOrigin,       &mapModel.WorldCentre,          &mapModel.MapOnWorldTopLeft,
                           &mapModel.MapOnWorldBottomRight, &mapModel.MapOnWorldCentre, &mapModel.FixOnWorld,
                           &mapModel.MapCornerTopLeft,  &mapModel.MapCornerBottomRight, &mapModel.MapCentrePoint,
                           &mapModel.MapViewCentrePoint, &mapModel.SavedViewCentrePoint, &mapModel.FixOnMap};
    for (MapPoint *p : records) *p = MapPoint{};
    for (MapPoint &p : calibration.ReferencePoints) p = MapPoint{};
}

}  // namespace

// The order matters: the menu bar comes first so that LayOutRects can measure it, and the screen
// metrics come before the layout that uses LayoutUnit. A result of -1 makes CreateWindowExW
// destroy the window and return null.
LRESULT OnMainWindowCreate(HWND window) {
    // Stored here because CreateWindowExW returns the handle only after this handler is done.
    mainWindow = window;
    notificationWindow = window;

    if (!CreateProgramMenuBar(window, MENU_MAIN)) return -1;

    HDC dc = GetDC(window);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    ComputeScreenMetrics();
    ReadViewFontFace(dc);

    LayOutRects(window);

    // Cleared before FinishLayout, so that nothing the world fit sets is wiped afterwards.
    ZeroMapPoints();
    // Relayout enters this lock, so it has to exist before the first rotation can arrive.
    CreateTrackLock();
    BuildParallelScale();

    FinishLayout(window, dc);

    ClearMapNames();
    ResetMapSource();

    // 0 means that every bitmap loaded; another value is the failure code that the message shows.
    // The device context is released before the test, so both outcomes give it back.
    int failure = LoadViewBitmaps(programInstance, screenMetrics.LayoutUnit);
    ReleaseDC(window, dc);
    if (failure) {
        DeleteViewBitmaps();
        wchar_t text[64];
        InitializationFailedText(failure, text, 64);
        EndProgramAfterFailure(window, text);
        return -1;
    }
    return 0;
}
