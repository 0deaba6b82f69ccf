/*
 * Turns keys and the mouse wheel into commands or into pan and zoom requests. OnKeyDown sends
 * digits as WM_COMMAND to the window that got the key, and handles arrows and Enter according to
 * ViewId. On the map, Pan, ZoomIn and ZoomOut leave their request in keyState and ask for a
 * redraw; with the link running they usually pause following first. OnKeyUp clears the requests
 * and the pan speed-up.
 */
#include "app/keys.h"

#include "mapmodel/follow_pause.h"
#include "shell/key_state.h"
#include "app/main_window.h"
#include "shell/settings.h"
#include "app/commands.h"
#include "gps/serial_link.h"
#include "mapmodel/map_state.h"
#include "mapview/ref_point_dialog.h"
#include "shell/screen_metrics.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "shell/view_state.h"

namespace {

enum : int { MAX_ZOOM_STEPS = 255 };

void Send(HWND window, int command) { SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

// A limit the alarm menu offers: 50 to 120 in steps of ten.
int IsAlarmLimit(int limit) { return limit >= 50 && limit <= 120 && limit % 10 == 0; }

void Pan(HWND window, int direction) {
    // Panning during a reference point pick starts no pause; EnterRefPointPicking has ended any
    // earlier one.
    if (LinkRunning() && !mapModel.RefPointPickMode) StartFollowPause(mainWindow);
    keyState.panRequest = direction;
    AcceleratePan();
    Redraw(window);
}

void ZoomIn(HWND window) {
    if (mapModel.MapMode == MAP_MODE_WORLD) {
        // At the limit there is just a beep, before a pause starts or a count changes.
        if (mapModel.WorldZoomSteps >= MAX_ZOOM_STEPS) {
            Beep();
            return;
        }
        if (LinkRunning()) StartFollowPause(mainWindow);
        ++mapModel.WorldZoomSteps;
    } else {
        if (mapModel.MapZoomSteps >= MAX_ZOOM_STEPS) {
            Beep();
            return;
        }
        if (LinkRunning() && !mapModel.RefPointPickMode) StartFollowPause(mainWindow);
        ++mapModel.MapZoomSteps;
    }
    keyState.zoomRequest = ZOOM_IN;
    Redraw(window);
}

void ZoomOut(HWND window) {
    // WorldScale grows as the map zooms out: with a base of 1.0, a scale of 0.995 is within 0.01
    // of it and only beeps, while 0.5 goes on. The loaded map stops at 0 steps instead.
    if (mapModel.MapMode == MAP_MODE_WORLD) {
        // The world map never zooms out beyond the scale at which it fits.
        if (mapModel.WorldZoomSteps < -(MAX_ZOOM_STEPS - 1) || !(mapModel.WorldScale < mapModel.WorldBaseScale - 0.01)) {
            Beep();
            return;
        }
        if (LinkRunning()) StartFollowPause(mainWindow);
        keyState.zoomRequest = ZOOM_OUT;
        --mapModel.WorldZoomSteps;
    } else {
        if (mapModel.MapZoomSteps <= 0) {
            Beep();
            return;
        }
        if (LinkRunning() && !mapModel.RefPointPickMode) StartFollowPause(mainWindow);
        keyState.zoomRequest = ZOOM_OUT;
        --mapModel.MapZoomSteps;
    }
    Redraw(window);
}

void MapArrowKey(HWND window, UINT vk) {
    // Mode 1 pans; in the other mode up and down zoom, and left and right beep.
    if (keyState.arrowKeyMode == 1) {
        switch (vk) {
        case VK_UP: Pan(window, PAN_UP); break;
        case VK_DOWN: Pan(window, PAN_DOWN); break;
        case VK_LEFT: Pan(window, PAN_LEFT); break;
        case VK_RIGHT: Pan(window, PAN_RIGHT); break;
        }
        return;
    }
    switch (vk) {
    case VK_UP: ZoomIn(window); break;
    case VK_DOWN: ZoomOut(window); break;
    default: Beep(); break;
    }
}

void EnterKey(HWND window) {
    if (ViewId == VIEW_GPS_INFO || ViewId == VIEW_COMPASS) {
        keyState.CompassMode = keyState.CompassMode == 1 ? 2 : 1;
        Redraw(window);
    } else if (ViewId == VIEW_MAP && mapModel.RefPointPickMode) {
        FinishRefPointDialog(window, RunSetRefPointDialog(window));
    } else if (ViewId == VIEW_MAP) {
        keyState.arrowKeyMode = (keyState.arrowKeyMode + 1) % 2;
        Redraw(window);
    }
}

void SpeedArrowKey(HWND window, UINT vk) {
    // Left with the alarm off has no step to take, so not even a redraw follows.
    if (vk == VK_LEFT && !settings.speedAlarmOn) return;
    int command = AlarmStepCommand(vk, settings.speedAlarmOn, settings.speedAlarmLimit);
    if (command) Send(window, command);
    Redraw(window);
}

}  // namespace

// The first three presses keep the step; later ones add a fifth of layoutUnit, up to
// scaleBarLength. With 20 and 30 for these, a step of 1 becomes 5 at the fourth press, and 29
// becomes 30, not 33.
int NextPanStep(int pressCount, int step, int layoutUnit, int scaleBarLength) {
    if (pressCount <= 3 || step >= scaleBarLength) return step;
    step += layoutUnit / 5;
    return step > scaleBarLength ? scaleBarLength : step;
}

void AcceleratePan() {
    ++keyState.repeatCount;
    keyState.panStep = NextPanStep(keyState.repeatCount, keyState.panStep, screenMetrics.LayoutUnit, screenMetrics.ScaleBarLength);
}

// Gives the command one step of ten away, or 0 for none. Left from 80 is (80 - 60) / 10 = 2, the
// command for 70; right is (80 - 50) / 10 + 1 = 4, for 90. Left from 50 switches the alarm off.
int AlarmStepCommand(UINT vk, int alarmOn, int limit) {
    if (vk == VK_LEFT) {
        if (!alarmOn || !IsAlarmLimit(limit)) return 0;
        return limit == 50 ? CMD_ALARM_OFF : CMD_ALARM_50 + (limit - 60) / 10;
    }
    if (vk == VK_RIGHT) {
        if (!alarmOn) return CMD_ALARM_50;
        if (!IsAlarmLimit(limit) || limit == 120) return 0;
        return CMD_ALARM_50 + (limit - 50) / 10 + 1;
    }
    return 0;
}

void Beep() { PlaySoundW(MAKEINTRESOURCEW(BEEP_SOUND), nullptr, SND_RESOURCE | SND_ASYNC); }

void OnKeyDown(HWND window, UINT vk) {
    switch (vk) {
    case '0': Send(window, LinkRunning() ? CMD_STOP_GPS : CMD_START_GPS); return;
    case '1': Send(window, CMD_GPS_INFO); return;
    case '2': Send(window, CMD_SATELLITE_GRAPH); return;
    case '3': Send(window, CMD_STATISTICS); return;
    case '4': Send(window, CMD_WORLD_MAP); return;
    case '5':
        if (MapImageLoaded()) Send(window, CMD_LOADED_MAP);
        return;
    case '6': Send(window, CMD_COMPASS); return;
    case '7': Send(window, CMD_SPEED); return;
    case VK_F8:
        if (!LinkRunning()) Send(window, CMD_GPS_SETUP);
        return;
    case VK_RETURN: EnterKey(window); return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (ViewId == VIEW_SPEED && (vk == VK_LEFT || vk == VK_RIGHT)) SpeedArrowKey(window, vk);
        else if (ViewId == VIEW_MAP) MapArrowKey(window, vk);
        return;
    default: return;
    }
}

void OnMouseWheel(HWND window, int delta) {
    if (ViewId != VIEW_MAP) return;
    int notches = delta / WHEEL_DELTA;
    // A turn smaller than one notch still counts as one: 60 / 120 is 0 and becomes 1.
    if (notches == 0 && delta != 0) notches = delta > 0 ? 1 : -1;
    for (; notches > 0; --notches) ZoomIn(window);
    for (; notches < 0; ++notches) ZoomOut(window);
}

void OnKeyUp(HWND, UINT vk) {
    // The four arrow keys have adjacent codes from VK_LEFT to VK_DOWN.
    if (ViewId != VIEW_MAP || vk < VK_LEFT || vk > VK_DOWN) return;
    keyState.panRequest = PAN_NONE;
    keyState.zoomRequest = ZOOM_NONE;
    keyState.repeatCount = 0;
    keyState.panStep = 1;
}
