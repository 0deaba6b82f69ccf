/*
 * Brings both pop-ups of the menu bar into line with the settings, the GPS link and the map state
 * just before one opens. Every item is enabled first, so the rules that follow need to grey only
 * the exceptions. The pure functions turn a state into the command to mark, or 0 for none, and
 * Radio applies that answer to a whole group.
 */
#include "app/menu_rules.h"

#include "shell/menu_bar.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "shell/view_state.h"

namespace {

// Goes by position because an item that opens a submenu is reached that way, and calls itself for
// each submenu. A failed count is -1, which skips the loop.
void EnableAll(HMENU menu) {
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
        HMENU sub = GetSubMenu(menu, i);
        if (sub) EnableAll(sub);
    }
}

// A search by command also looks inside submenus, so the handle of the top pop-up is enough for
// nested items.
void Enable(HMENU menu, int command, int enabled) {
    EnableMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Check(HMENU menu, int command, int checked) {
    CheckMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// One radio mark among first..last, or none when `item` is 0.
void Radio(HMENU menu, int first, int last, int item) {
    // CheckMenuRadioItem clears the rest of the group itself, but it needs an item to mark; the
    // loop below serves the case without one. The group's commands must be consecutive.
    if (item) {
        CheckMenuRadioItem(menu, static_cast<UINT>(first), static_cast<UINT>(last), static_cast<UINT>(item),
                           MF_BYCOMMAND);
        return;
    }
    for (int command = first; command <= last; ++command) Check(menu, command, 0);
}

}  // namespace

int AlarmRadioItem(int alarmOn, int limit) {
    if (!alarmOn) return CMD_ALARM_OFF;
    // The steps are 10 apart: 50 gives CMD_ALARM_50, 120 gives seven more, and 55 is marked as 50.
    // A limit of 40 lands below the range and gives 0, so "Off" is not marked while the alarm is
    // on.
    int item = CMD_ALARM_50 - 5 + limit / 10;
    return item >= CMD_ALARM_50 && item <= CMD_ALARM_120 ? item : 0;
}

int IntervalRadioItem(int intervalMs) {
    // Whole seconds count: 10999 ms still marks 10 s, while 45000 ms matches no item.
    switch (intervalMs / 1000) {
    case 10: return CMD_INTERVAL_10S;
    case 20: return CMD_INTERVAL_20S;
    case 30: return CMD_INTERVAL_30S;
    case 60: return CMD_INTERVAL_60S;
    default: return 0;
    }
}

int UnitRadioItem(int system) {
    // Relies on the unit commands standing in the same order as the unit values, counted from 0.
    return system >= UNIT_METRIC && system <= UNIT_NAUTICAL ? CMD_UNIT_METRIC + system : 0;
}

int MapRadioItem(int viewId, int mapMode) {
    if (viewId != VIEW_MAP) return 0;
    return mapMode == MAP_MODE_WORLD ? CMD_WORLD_MAP : CMD_LOADED_MAP;
}

// The handle of the opening pop-up is ignored: both are refreshed each time, whichever one opens.
void OnInitMenuPopup(HWND window, HMENU) {
    HMENU view = ViewPopup(window);
    HMENU menu = MainMenuPopup(window);
    if (view) EnableAll(view);
    if (menu) {
        EnableAll(menu);
        Enable(menu, CMD_GPS_SETUP, !LinkRunning());

        Radio(menu, CMD_ALARM_OFF, CMD_ALARM_120, AlarmRadioItem(settings.speedAlarmOn, settings.speedAlarmLimit));
        Radio(menu, CMD_INTERVAL_10S, CMD_INTERVAL_60S, IntervalRadioItem(settings.trackIntervalMs));
        Radio(menu, CMD_UNIT_METRIC, CMD_UNIT_NAUTICAL, UnitRadioItem(settings.unitSystem));

        Check(menu, CMD_ENABLE_LOGGER, settings.trackLoggerEnabled);
        // A tileset places itself: its points are not the user's to set.
        int picking = ViewId == VIEW_MAP && MapImageLoaded() && mapModel.MapMode == MAP_MODE_LOADED && !MapIsTileset();
        for (int i = 0; i < kReferencePointCount; ++i) {
            // The check mark shows that a point is set, even while the item is greyed because
            // points cannot be picked now.
            Check(menu, CMD_SET_REF_POINT_1 + i, calibration.ReferencePoints[i].valid);
            Enable(menu, CMD_SET_REF_POINT_1 + i, picking);
        }
    }
    if (view) {
        // The loaded map's item exists only while a map is loaded.
        int mapItem = MapRadioItem(ViewId, mapModel.MapMode);
        // GetMenuState gives this value for a command that is not in the menu. Radio then clears
        // the group instead of marking a missing item.
        if (mapItem == CMD_LOADED_MAP && GetMenuState(view, CMD_LOADED_MAP, MF_BYCOMMAND) == 0xFFFFFFFFu)
            mapItem = 0;
        Radio(view, CMD_WORLD_MAP, CMD_LOADED_MAP, mapItem);
        Check(view, CMD_SHOW_POI, settings.showPoi);
        Check(view, CMD_SHOW_REF_POINTS, settings.showRefPoints);
        Check(view, CMD_SHOW_TRACK, settings.showTrack);
        Check(view, CMD_SHOW_MAP, settings.showMap);
        // Needs a loaded, calibrated map, and is greyed while that map is itself the one on show.
        Enable(view, CMD_SHOW_MAP, MapImageLoaded() && calibration.Calibrated && mapModel.MapMode != MAP_MODE_LOADED);
    }
    UpdateWindow(window);
}
