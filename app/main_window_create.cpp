// WM_CREATE of the main window. It runs before the options are loaded, so it sees the settings'
// initial values.
#include "app/fatal_exit.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/menu_bar.h"
#include "app/notify_window.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "mapmodel/screen_metrics.h"
#include "mapview/track_log.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "views/view_bitmaps.h"
#include "views/view_font.h"

namespace {

// The message of each bitmap failure code, whole.
const wchar_t *InitializationFailedText(int code) {
    switch (code) {
    case 0x08200a15: return L"Initialization failed: 0x08200a15\n\nThe program will now exit.";
    case 0x08200a16: return L"Initialization failed: 0x08200a16\n\nThe program will now exit.";
    case 0x08200a17: return L"Initialization failed: 0x08200a17\n\nThe program will now exit.";
    case 0x08200a18: return L"Initialization failed: 0x08200a18\n\nThe program will now exit.";
    case 0x08200a28: return L"Initialization failed: 0x08200a28\n\nThe program will now exit.";
    case 0x08200a29: return L"Initialization failed: 0x08200a29\n\nThe program will now exit.";
    default: return L"Initialization failed: 0x08200a2a\n\nThe program will now exit.";
    }
}

// The map model's position records start empty.
void ZeroMapPoints() {
    MapPoint *records[] = {&WorldOrigin,       &WorldCentre,          &MapOnWorldTopLeft,
                           &MapOnWorldBottomRight, &MapOnWorldCentre, &FixOnWorld,
                           &MapCornerTopLeft,  &MapCornerBottomRight, &MapCentrePoint,
                           &MapViewCentrePoint, &SavedViewCentrePoint, &FixOnMap};
    for (MapPoint *p : records) *p = MapPoint{};
    for (MapPoint &p : ReferencePoints) p = MapPoint{};
}

}  // namespace

LRESULT OnMainWindowCreate(HWND window) {
    mainWindow = window;
    notificationWindow = window;

    if (!CreateProgramMenuBar(window, MENU_MAIN)) return -1;

    HDC dc = GetDC(window);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    ComputeScreenMetrics();
    ReadViewFontFace(dc);

    LayOutRects(window);

    ZeroMapPoints();
    CreateTrackLock();
    BuildParallelScale();

    FinishLayout(window, dc);

    ClearMapNames();

    int failure = LoadViewBitmaps(programInstance, LayoutUnit);
    ReleaseDC(window, dc);
    if (failure) {
        DeleteViewBitmaps();
        EndProgramAfterFailure(window, InitializationFailedText(failure));
        return -1;
    }
    return 0;
}
