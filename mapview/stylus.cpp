/*
 * Turns stylus presses, moves and releases on the main window into commands, key messages and map
 * pans. OnStylusDown tries its targets in a fixed order: launcher and alarm strip, compass rose or
 * unit name, map buttons, then the map itself. stylusState carries the press from one handler to
 * the next; buttonPressed separates a held button, repeated by a timer, from a drag, which goes
 * through PanStep. A press on a map button or the map saves the arrow-key mode, and OnStylusUp
 * restores it and clears the requests.
 */
#include "mapview/stylus.h"

#include <cwchar>

#include "mapmodel/follow_pause.h"
#include "shell/key_state.h"
#include "shell/program_window.h"
#include "shell/settings.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/hit_tests.h"
#include "mapview/pan_step.h"
#include "gps/serial_link.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "views/view_bitmaps.h"
#include "shell/view_font.h"
#include "views/view_geometry.h"
#include "shell/view_state.h"
#include "views/view_text.h"

StylusState stylusState = {};

// Leaves a running repeat timer alone: its next tick finds nothing pressed and stops it.
void ResetStylusState() { stylusState = StylusState{}; }

namespace {

const int kLauncherCommands[6] = {CMD_GPS_INFO, CMD_WORLD_MAP, CMD_LOADED_MAP,
                                  CMD_COMPASS,  CMD_SPEED,     CMD_SATELLITE_GRAPH};
// Indexed by heldButton. Zoom in and out (5, 6) send the same up and down keys as pan buttons 1
// and 2; the arrowKeyMode that HitMapButton sets beforehand, 0 for zoom and 1 for pan, tells them
// apart.
const UINT kButtonKeys[7] = {0, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};

UINT_PTR repeatTimer = 0;

void Send(HWND window, int command) { SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

void SendKey(HWND window, int button) {
    if (button >= 1 && button <= 6) SendMessageW(window, WM_KEYDOWN, kButtonKeys[button], 0);
}

StripFrame StripFrameOf(HWND window) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    return StripFrame{client.right - client.left, static_cast<int>(client.top),
                      static_cast<int>(client.bottom) - menuBarHeight, screenMetrics.LayoutUnit, menuBarHeight};
}

void StopRepeat() {
    if (repeatTimer) KillTimer(nullptr, repeatTimer);
    repeatTimer = 0;
}

void RepeatTick(HWND, UINT, UINT_PTR, DWORD) {
    if (!stylusState.stylusDown || !stylusState.buttonPressed) {
        StopRepeat();
        return;
    }
    // The key handler counts a pan repeat and grows panStep; a zoom repeat just zooms again.
    SendKey(mainWindow, stylusState.heldButton);
}

int InsideUnitLabel(HWND window, int x, int y) {
    const wchar_t *name = SpeedUnitName(settings.unitSystem);
    HDC dc = GetDC(window);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, 5 * screenMetrics.LayoutUnit / 2, 700, &previous);
    SIZE label = {0, 0};
    GetTextExtentPoint32W(dc, name, static_cast<int>(std::wcslen(name)), &label);
    ReleaseViewFont(dc, font, previous);
    ReleaseDC(window, dc);
    return StrictlyInside(UnitLabelHitRect(viewRect, viewGeometry.speedDial, label), x, y);
}

// The chosen item reaches the window as a WM_COMMAND, so no result is read here. The items stay
// visible but greyed while the map is a tileset.
void ShowRefPointMenu(HWND window, int x, int y) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    wchar_t text[32];
    for (int n = 0; n < 5; n++) {
        std::swprintf(text, 32, L"Set Ref Point %d", n + 1);
        AppendMenuW(menu, MF_STRING | (MapIsTileset() ? static_cast<UINT>(MF_GRAYED) : 0u), static_cast<UINT_PTR>(CMD_SET_REF_POINT_1 + n),
                    text);
    }
    POINT at = {x, y};
    ClientToScreen(window, &at);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, window, nullptr);
    DestroyMenu(menu);
}

// A drag of the stylus from lastStylusPoint to (x, y): the map follows it, the cursor of a
// reference-point pick moves with it. An axis the stylus did not move on is left alone: a world
// pan of no steps still snaps the centre's row and would creep the map.
void Drag(HWND window, int x, int y) {
    if (LinkRunning() && !mapModel.RefPointPickMode) StartFollowPause(mainWindow);
    const int picking = mapModel.RefPointPickMode && mapModel.MapMode == MAP_MODE_LOADED;
    const RECT &r = screenMetrics.MapViewRect;
    if (x != stylusState.lastStylusPoint.x) {
        keyState.panStep = x > stylusState.lastStylusPoint.x ? x - stylusState.lastStylusPoint.x : stylusState.lastStylusPoint.x - x;
        // panStep holds the distance and the direction its sign. A move from x 100 to 112 pans by
        // 12 with PAN_LEFT, so the map shifts right under the stylus; during a pick the cursor
        // itself moves, hence PAN_RIGHT.
        const int direction = x < stylusState.lastStylusPoint.x ? (picking ? PAN_LEFT : PAN_RIGHT) : (picking ? PAN_RIGHT : PAN_LEFT);
        PanStep(window, r.left, r.top, r.right, r.bottom, direction, screenMetrics.LayoutUnit);
    }
    if (y != stylusState.lastStylusPoint.y) {
        keyState.panStep = y > stylusState.lastStylusPoint.y ? y - stylusState.lastStylusPoint.y : stylusState.lastStylusPoint.y - y;
        const int direction = y < stylusState.lastStylusPoint.y ? (picking ? PAN_UP : PAN_DOWN) : (picking ? PAN_DOWN : PAN_UP);
        PanStep(window, r.left, r.top, r.right, r.bottom, direction, screenMetrics.LayoutUnit);
    }
    keyState.panRequest = PAN_NONE;
    Redraw(window);
    // Updated only by a press on the map or a drag. Moves outside the map area are skipped, so on
    // re-entry the next drag covers the whole gap at once.
    stylusState.lastStylusPoint = POINT{x, y};
}

}  // namespace

int HitLauncher(HWND window, int x, int y) {
    if (mapModel.RefPointPickMode) return 0;
    const int k = LauncherButtonAt(StripFrameOf(window), x, y);
    if (k < 0) return 0;
    if (kLauncherCommands[k] == CMD_LOADED_MAP && !MapImageLoaded()) {
        wchar_t text[128];
        LoadStringW(programInstance, IDS_LOAD_MAP_FIRST, text, 128);
        if (MessageBoxW(window, text, kProgramCaption, MB_OKCANCEL | MB_ICONWARNING) == IDOK) Send(window, CMD_LOAD_MAP);
        // Returning 0 lets OnStylusDown go on testing the same press against its other targets
        // after the message box.
        return 0;
    }
    Send(window, kLauncherCommands[k]);
    return 1;
}

int HitAlarmCell(HWND window, int x, int y) {
    const int cell = AlarmCellAt(StripFrameOf(window), x, y);
    if (cell < 0) return 0;
    Send(window, AlarmCellCommand(cell, settings.speedAlarmOn, settings.speedAlarmLimit));
    return 1;
}

int HitMapButton(HWND, int x, int y, int atPress) {
    if (ViewId != VIEW_MAP) return 0;
    const int button = MapButtonAt(viewRect, screenMetrics.LayoutUnit, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx, x, y);
    if (!button) return 0;
    // Saved only at the press, before the lines below overwrite the mode. Moves call this again
    // with atPress 0; saving then would keep the button's mode and lose the one to restore.
    if (atPress) keyState.savedArrowKeyMode = keyState.arrowKeyMode;
    if (button <= 4) {
        keyState.arrowKeyMode = 1;
        // The button number is itself the pan request, so buttons 1 to 4 must keep the numbering
        // of the pan codes.
        keyState.panRequest = button;
    } else {
        keyState.arrowKeyMode = 0;
        keyState.zoomRequest = button == 5 ? ZOOM_IN : ZOOM_OUT;
    }
    stylusState.heldButton = button;
    return 1;
}

int IsInsideMapArea(HWND, int x, int y) {
    PointD a, b;
    if (mapModel.MapMode == MAP_MODE_LOADED) {
        a = ViewOf(mapModel.MapCornerTopLeft);
        b = ViewOf(mapModel.MapCornerBottomRight);
    } else {
        a = ProjectToWorld(mapModel.WorldOrigin, kMaxProjectedLatitude, -180.0, mapModel.WorldScale);
        b = ProjectToWorld(mapModel.WorldOrigin, -kMaxProjectedLatitude, 180.0, mapModel.WorldScale);
    }
    return InsideMapContent(screenMetrics.MapViewRect, a, b, x, y);
}

// SHRecognizeGesture waits while it watches the stylus, so OnStylusDown calls this last, only on a
// loaded map with no pick under way.
int IsTapAndHold(HWND window, int x, int y) {
    SHRGINFO info = {};
    info.cbSize = sizeof info;
    info.hwndClient = window;
    info.ptDown = POINT{x, y};
    info.dwFlags = SHRG_RETURNCMD;
    return SHRecognizeGesture(&info) == GN_CONTEXTMENU;
}

void OnStylusDown(HWND window, int x, int y) {
    if (HitLauncher(window, x, y) || HitAlarmCell(window, x, y)) return;
    if (ViewId == VIEW_COMPASS && InsideRose(viewGeometry.compassRose, x, y)) {
        keyState.CompassMode = keyState.CompassMode == 1 ? 2 : 1;
        Redraw(window);
        return;
    }
    if (ViewId == VIEW_SPEED && InsideUnitLabel(window, x, y)) {
        settings.unitSystem = static_cast<UnitSystem>((settings.unitSystem + 1) % 3);
        Redraw(window);
        return;
    }
    // Set only after the strip, rose and unit name have returned, so moves following a press on
    // those are ignored.
    stylusState.stylusDown = 1;
    if (HitMapButton(window, x, y, 1)) {
        stylusState.buttonPressed = 1;
        // The first step is sent before the pause. The first timer tick then comes about 100 + 200
        // = 300 ms after it, later ones every 200 ms. Sleep holds up this thread, so a release
        // during the pause is handled once the timer exists and can stop it.
        SendKey(window, stylusState.heldButton);
        Sleep(MAP_BUTTON_PAUSE_MS);
        // Without a window SetTimer makes a new timer on each call. Overwriting the id of one
        // still running would leave it with no way to be killed.
        StopRepeat();
        repeatTimer = SetTimer(nullptr, 0, MAP_BUTTON_REPEAT_MS, RepeatTick);
        return;
    }
    if (ViewId == VIEW_MAP && IsInsideMapArea(window, x, y)) {
        keyState.savedArrowKeyMode = keyState.arrowKeyMode;
        if (keyState.arrowKeyMode == 0) keyState.arrowKeyMode = 1;
        stylusState.lastStylusPoint = POINT{x, y};
        if (mapModel.MapMode == MAP_MODE_LOADED && mapModel.RefPointPickMode) {
            // The pick cursor jumps to the press. View and image positions are set together so
            // that both name the same spot.
            mapModel.MapViewCentrePoint.viewX = x;
            mapModel.MapViewCentrePoint.viewY = y;
            const PointD image = MapViewToImage(PointD{static_cast<double>(x), static_cast<double>(y)});
            mapModel.MapViewCentrePoint.imageX = image.x;
            mapModel.MapViewCentrePoint.imageY = image.y;
        } else if (mapModel.MapMode == MAP_MODE_LOADED && IsTapAndHold(window, x, y)) {
            ShowRefPointMenu(window, x, y);
            // Ends the press here, so moves arriving after the menu closes do not drag the map.
            stylusState.stylusDown = 0;
        }
    }
    Redraw(window);
}

void OnStylusMove(HWND window, int x, int y) {
    if (!stylusState.stylusDown) return;
    if (stylusState.buttonPressed) {
        // The hit test also updates heldButton, so sliding straight onto another button makes the
        // running timer repeat that one. Sliding off stops the timer but leaves buttonPressed set,
        // so the press cannot turn into a map drag.
        if (!HitMapButton(window, x, y, 0)) {
            stylusState.heldButton = 0;
            StopRepeat();
        }
        return;
    }
    if (ViewId == VIEW_MAP && IsInsideMapArea(window, x, y)) Drag(window, x, y);
}

void OnStylusUp(HWND window) {
    stylusState.stylusDown = 0;
    keyState.arrowKeyMode = keyState.savedArrowKeyMode;
    keyState.repeatCount = 0;
    // Drags leave their last distance in panStep; back to 1, the next key pan starts from the
    // smallest step.
    keyState.panStep = 1;
    keyState.zoomRequest = ZOOM_NONE;
    keyState.panRequest = PAN_NONE;
    stylusState.heldButton = 0;
    stylusState.buttonPressed = 0;
    StopRepeat();
    Redraw(window);
}
