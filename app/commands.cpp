/*
 * Carries out the program's commands. OnCommand maps a command number to a helper that changes
 * shared state (ViewId, mapModel, settings, keyState, the track and POI lists) and then asks for a
 * redraw, so drawing follows from that state. The statistics table is a modal dialog whose
 * commands also arrive here: `window` may be that dialog, with mainWindow behind it, and the view
 * commands end it first. Menu items made at run time are lost when a bar is replaced, so
 * RebuildMenus must follow ReplaceMenuBar for the main menu. ShutDownProgram releases what the
 * program holds and destroys the main window last.
 */
#include "app/commands.h"

#include <cwchar>

#include "app/about_box.h"
#include "app/backlight.h"
#include "mapmodel/follow_pause.h"
#include "mapview/poi_records.h"
#include "mapview/track_lists.h"
#include "shell/key_state.h"
#include "app/main_window.h"
#include "shell/menu_bar.h"
#include "shell/notify_window.h"
#include "app/options_dialog.h"
#include "shell/options_file.h"
#include "shell/settings.h"
#include "gps/bluetooth_search.h"
#include "gps/gps_setup_dialog.h"
#include "gps/radio_mode.h"
#include "gps/serial_link.h"
#include "app/start_stop.h"
#include "mapmodel/calibration.h"
#include "mapview/map_loader.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "mapview/ref_point_dialog.h"
#include "shell/screen_metrics.h"
#include "mapview/tileset_follow.h"
#include "mapview/map_frame.h"
#include "mapview/poi_file.h"
#include "mapview/poi_layer.h"
#include "mapview/point_caps.h"
#include "mapview/track_log.h"
#include "mapview/track_viewing.h"
#include "shell/text_copy.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"
#include "views/statistics_dialog.h"
#include "views/view_bitmaps.h"
#include "shell/view_state.h"

namespace {


// Room for a menu text built from a name.
enum { NAMED_ITEM_CHARS = 2 * MAX_PATH };

void ShowStringMessage(HWND owner, int stringId, UINT icon) {
    wchar_t text[512];
    LoadStringW(programInstance, static_cast<UINT>(stringId), text, 512);
    MessageBoxW(owner, text, kProgramCaption, MB_OK | icon);
}

// A view command coming from the Satellite Statistics dialog ends it first.
void CloseStatisticsDialog() {
    // statisticsDialog is cleared before EndDialog, so a second call returns at once. EndDialog
    // only marks the dialog to end: it closes once control is back in its modal loop, so the
    // calling command can still use `window` and its menu bar.
    HWND dialog = statisticsDialog;
    if (!dialog) return;
    statisticsDialog = nullptr;
    EndDialog(dialog, IDCANCEL);
    notificationWindow = mainWindow;
}

// The table runs modally in place of the views; the main window behind it is blank meanwhile.
void ShowStatistics(HWND window) {
    // One table at a time: the command does nothing while it is open.
    if (statisticsDialog) return;
    ViewId = -1;
    Redraw(mainWindow);
    RunStatisticsDialog(mainWindow);
    // Exit ends the dialog and then destroys the main window before the run returns here.
    if (!IsWindow(mainWindow)) return;
    // Also covers a table that ended without CloseStatisticsDialog.
    notificationWindow = mainWindow;
    Redraw(window);
}

// When `window` is the statistics dialog, its run returns to ShowStatistics only after this
// command; the redraw there paints the main window with the ViewId set here.
void ShowView(HWND window, int view) {
    CloseStatisticsDialog();
    ViewId = view;
    mapModel.MapMode = MAP_MODE_OTHER_VIEW;
    Redraw(window);
}

void ShowWorldMap(HWND window) {
    CloseStatisticsDialog();
    // ViewId is -1 while the statistics table is open, so a command from the table does not stop
    // here and the map is shown.
    if (ViewId == VIEW_MAP && mapModel.MapMode == MAP_MODE_WORLD) return;
    EndFollowPause(mainWindow);
    ViewId = VIEW_MAP;
    mapModel.MapMode = MAP_MODE_WORLD;
    // With no valid centre so far, the world map starts at 0, 0 in the middle of the view, and the
    // origin is the same point.
    if (!mapModel.WorldCentre.valid) {
        mapModel.WorldCentre = MapPoint{1, 0.0, 0.0, screenMetrics.ViewCentre.x, screenMetrics.ViewCentre.y, 0.0, 0.0};
        mapModel.WorldOrigin = mapModel.WorldCentre;
    }
    Redraw(window);
}

void ShowLoadedMap(HWND window) {
    CloseStatisticsDialog();
    // Only the menu item and the key of a loaded map send this; without one there is nothing
    // to show.
    if (!MapImageLoaded()) return;
    if (ViewId == VIEW_MAP && mapModel.MapMode == MAP_MODE_LOADED) return;
    EndFollowPause(mainWindow);
    ViewId = VIEW_MAP;
    mapModel.MapMode = MAP_MODE_LOADED;
    Redraw(window);
}

// Add POI and View Log File end in the Map view: the loaded map when it can place the points,
// else the world map.
void SwitchToMapView(HWND window) {
    // A Map view that is already up keeps the map it shows, loaded or world.
    if (ViewId == VIEW_MAP) return;
    OnCommand(window, MapImageLoaded() && calibration.Calibrated ? CMD_LOADED_MAP : CMD_WORLD_MAP, 0, nullptr);
}

// Run-time menu items go on the main window's bar, and on the statistics dialog's bar too while
// the command comes from there.
template <typename Edit>
void EditMenus(HWND window, Edit edit) {
    edit(mainWindow);
    if (window && window != mainWindow) edit(window);
}

void PutLoadedMapItem(HWND window) {
    // The submenu is found by an item it holds, not by its position.
    HMENU mapMenu = MenuHolding(ViewPopup(window), CMD_WORLD_MAP);
    if (!mapMenu) return;
    wchar_t text[NAMED_ITEM_CHARS];
    LoadedMapItemText(mapFileName, text, NAMED_ITEM_CHARS);
    // The old item is deleted first, so loading another map does not leave two. Position 1 makes
    // the new one the second entry.
    DeleteMenu(mapMenu, CMD_LOADED_MAP, MF_BYCOMMAND);
    InsertMenuW(mapMenu, 1, MF_BYPOSITION | MF_STRING, CMD_LOADED_MAP, text);
}

void PutCloseLogItem(HWND window) {
    HMENU trackMenu = MenuHolding(MainMenuPopup(window), CMD_ENABLE_LOGGER);
    if (!trackMenu) return;
    wchar_t text[NAMED_ITEM_CHARS];
    CloseLogItemText(viewedLogTitle, text, NAMED_ITEM_CHARS);
    // Deleting before appending keeps a single entry when a second log is opened.
    DeleteMenu(trackMenu, CMD_CLOSE_LOG_FILE, MF_BYCOMMAND);
    AppendMenuW(trackMenu, MF_STRING, CMD_CLOSE_LOG_FILE, text);
}

void RemoveCloseLogItem(HWND window) {
    HMENU popup = MainMenuPopup(window);
    // By command, the delete also searches submenus, so the one holding the item need not be
    // located first.
    if (popup) DeleteMenu(popup, CMD_CLOSE_LOG_FILE, MF_BYCOMMAND);
}

// The track timer anew with trackIntervalMs; `failure` is shown (no owner) if it cannot be made.
void RestartTrackTimer(const wchar_t *failure) {
    if (!StartTrackTimer(mainWindow)) MessageBoxW(nullptr, failure, kProgramCaption, MB_OK | MB_ICONERROR);
}

void SetTrackInterval(HWND window, int intervalMs) {
    settings.trackIntervalMs = intervalMs;
    // Without a running link only the setting changes; a running track timer has to be made again
    // to take the new interval.
    if (LinkRunning()) RestartTrackTimer(kTrackTimerIntervalFailure);
    Redraw(window);
}

void ToggleTrackLogger(HWND window) {
    if (settings.trackLoggerEnabled) {
        settings.trackLoggerEnabled = 0;
        ClearTrackLogPath();
    } else {
        settings.trackLoggerEnabled = 1;
        // Log and timer start at once only when the link runs; otherwise just the setting is kept.
        if (LinkRunning()) {
            StartTrackLog(window);
            RestartTrackTimer(kTrackTimerLoggerFailure);
        }
    }
    Redraw(window);
}

// A file cut at its point cap is said once the command's own steps are done.
void OnLoadMap(HWND window) {
    // Without a loaded map the command ends before it touches the view or the menus.
    if (!LoadMap(window, screenMetrics.MapViewRect)) return;
    CloseStatisticsDialog();
    mapModel.MapMode = MAP_MODE_LOADED;
    ViewId = VIEW_MAP;
    EditMenus(window, PutLoadedMapItem);
    Redraw(window);
    ShowNotedFileCuts(window);
}

void AddPoi(HWND window) {
    if (!AddPoiFile(window)) return;
    settings.showPoi = 1;
    SwitchToMapView(window);
    ShowNotedFileCuts(window);
}

void ViewLogFile(HWND window) {
    if (!ViewTrackLogFile(window)) return;
    CloseStatisticsDialog();
    EditMenus(window, PutCloseLogItem);
    settings.showTrack = 1;
    viewedLogLoaded = 1;
    SwitchToMapView(window);
    ShowNotedFileCuts(window);
}

void CloseLogFile(HWND window) {
    CloseViewedLog();
    EditMenus(window, RemoveCloseLogItem);
    Redraw(window);
}

void CancelRefPointPicking(HWND window) {
    // Undoes the panning done during the pick: the centre saved by EnterRefPointPicking returns.
    mapModel.MapViewCentrePoint = mapModel.SavedViewCentrePoint;
    mapModel.RefPointPickMode = 0;
    ReplaceMenuBar(window, MENU_MAIN);
    // The fresh main bar lacks the items made at run time.
    RebuildMenus(window);
    Redraw(window);
}

void Toggle(HWND window, int *setting) {
    *setting = !*setting;
    Redraw(window);
}

// "%s" + suffix, with the name cut so that the suffix always fits.
void NameWithSuffix(const wchar_t *prefix, const wchar_t *name, const wchar_t *suffix, wchar_t *out, int size) {
    // A negative size would turn into a huge size_t below.
    if (size <= 0) return;
    size_t room = static_cast<size_t>(size);
    size_t used = CopyText(out, room, prefix);
    size_t suffixLength = std::wcslen(suffix);
    // The name gets what prefix and suffix leave: with 520 characters, an empty prefix and the
    // four of "\t[5]", that is 516. The comparison comes before the subtraction because size_t
    // would wrap below zero; when the suffix does not fit, the name's room is 1.
    size_t nameRoom = room - used > suffixLength ? room - used - suffixLength : 1;
    used += CopyText(out + used, nameRoom, name);
    CopyText(out + used, room - used, suffix);
}

}  // namespace

void LoadedMapItemText(const wchar_t *mapName, wchar_t *out, int size) {
    NameWithSuffix(L"", mapName, L"\t[5]", out, size);
}

void CloseLogItemText(const wchar_t *title, wchar_t *out, int size) {
    wchar_t prefix[32];
    LoadStringW(programInstance, IDS_CLOSE_LOG_PREFIX, prefix, 32);
    NameWithSuffix(prefix, title, L"", out, size);
}

void ReplaceMenuBar(HWND window, int menuId) {
    HWND old = SHFindMenuBar(window);
    // The old bar is destroyed first, so that the window does not end up with two.
    if (old) DestroyWindow(old);
    CreateProgramMenuBar(window, menuId);
}

void RebuildMenus(HWND window) {
    if (MapImageLoaded()) PutLoadedMapItem(window);
    SetStartStopMenuItem(window, LinkRunning());
    if (viewedLogLoaded) PutCloseLogItem(window);
}

void EnterRefPointPicking(HWND window) {
    EndFollowPause(mainWindow);
    // Both values are saved before the pick changes them: the centre for CancelRefPointPicking,
    // arrowKeyMode for FinishRefPointDialog. Mode 1 makes the arrows pan instead of zoom, so that
    // the point can be aimed at.
    mapModel.SavedViewCentrePoint = mapModel.MapViewCentrePoint;
    keyState.savedArrowKeyMode = keyState.arrowKeyMode;
    mapModel.RefPointPickMode = 1;
    keyState.arrowKeyMode = 1;
    ReplaceMenuBar(window, MENU_REF_POINT_PICK);
    SetSoftKeyText(window, CMD_PICK_OK, IDS_OK);
    Redraw(window);
}

void FinishRefPointDialog(HWND window, INT_PTR result) {
    keyState.arrowKeyMode = keyState.savedArrowKeyMode;
    if (result == IDOK) {
        ReplaceMenuBar(window, MENU_MAIN);
        RebuildMenus(window);
    } else {
        // The pick keeps its own bar, so only the key text is set again.
        SetSoftKeyText(window, CMD_PICK_OK, IDS_OK);
    }
    Redraw(window);
    ShowNotedFileCuts(window);
}

void ExitProgram(HWND window) {
    wchar_t question[128];
    LoadStringW(programInstance, IDS_EXIT_QUESTION, question, 128);
    if (MessageBoxW(window, question, kProgramCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    ShutDownProgram(window);
}

void ShutDownProgram(HWND window) {
    // The timers are killed and the recorded lists emptied under the track lock, so code that
    // takes the same lock cannot find them half cleared. The options are saved before ViewId is
    // reset.
    EnterTrackLock();
    SaveOptions();
    KillTrackTimer();
    KillClockTimer();
    KillBlinkTimer();
    blinkPhase = 0;
    ViewId = -1;
    Clear(&recordedTrackWorld);
    Clear(&recordedTrackMap);
    ClearTrackLogPath();
    LeaveTrackLock();

    if (LinkRunning()) {
        // The reason StopLink returns tells how the link ended: a disconnection or a data timeout
        // is reported to the user, any other reason passes silently.
        int reason = StopLink(&serialLink);
        if (reason == STOP_REASON_DISCONNECTED) ShowStringMessage(window, IDS_GPS_DISCONNECTED, MB_ICONERROR);
        else if (reason == STOP_REASON_TIMEOUT) ShowStringMessage(window, IDS_GPS_DATA_TIMEOUT, MB_ICONERROR);
    }
    CloseStatisticsDialog();

    // A map rebuild may still be in flight, so following ends before the image and the frame
    // surfaces are deleted.
    EndTilesetFollow();
    if (mapModel.MapImage) DeleteObject(mapModel.MapImage);
    mapModel.MapImage = nullptr;
    ReleaseMapFrameSurfaces();
    DeleteViewBitmaps();
    DeletePoiIcons();

    CloseViewedLog();
    Clear(&poiFiles);

    // A search left running by a closed GPS Setup dialog must not outlive the program's globals.
    WaitForSearchThreads(15000);
    SwitchRadioOffIfSwitchedOn();
    DeleteTrackLock();
    if (settings.keepBacklightOn) ReleaseBacklightRequirement();
    // This comes last because the steps above still need the main window: CloseStatisticsDialog,
    // for one, makes it the notification window again.
    DestroyWindow(mainWindow);
}

void OnCommand(HWND window, int command, int, HWND) {
    switch (command) {
    case CMD_GPS_INFO: ShowView(window, VIEW_GPS_INFO); return;
    case CMD_SATELLITE_GRAPH: ShowView(window, VIEW_SATELLITE); return;
    case CMD_COMPASS: ShowView(window, VIEW_COMPASS); return;
    case CMD_SPEED: ShowView(window, VIEW_SPEED); return;
    case CMD_STATISTICS: ShowStatistics(window); return;
    case CMD_WORLD_MAP: ShowWorldMap(window); return;
    case CMD_LOADED_MAP: ShowLoadedMap(window); return;
    case CMD_SHOW_MAP: Toggle(window, &settings.showMap); return;
    case CMD_SHOW_REF_POINTS: Toggle(window, &settings.showRefPoints); return;
    case CMD_SHOW_TRACK: Toggle(window, &settings.showTrack); return;
    case CMD_SHOW_POI: Toggle(window, &settings.showPoi); return;
    case CMD_START_GPS: StartGps(window); return;
    case CMD_STOP_GPS: StopGps(window); return;
    case CMD_GPS_SETUP: RunGpsSetupDialog(window); return;
    case CMD_LOAD_MAP: OnLoadMap(window); return;
    // The argument runs the modal dialog first; its result then decides whether the pick ends
    // (IDOK) or goes on.
    case CMD_PICK_OK: FinishRefPointDialog(window, RunSetRefPointDialog(window)); return;
    case CMD_PICK_CANCEL: CancelRefPointPicking(window); return;
    case CMD_ADD_POI: AddPoi(window); return;
    case CMD_REMOVE_ALL_POI:
        Clear(&poiFiles);
        Redraw(window);
        return;
    case CMD_INTERVAL_10S: SetTrackInterval(window, 10000); return;
    case CMD_INTERVAL_20S: SetTrackInterval(window, 20000); return;
    case CMD_INTERVAL_30S: SetTrackInterval(window, 30000); return;
    case CMD_INTERVAL_60S: SetTrackInterval(window, 60000); return;
    case CMD_ENABLE_LOGGER: ToggleTrackLogger(window); return;
    case CMD_VIEW_LOG_FILE: ViewLogFile(window); return;
    case CMD_CLOSE_LOG_FILE: CloseLogFile(window); return;
    case CMD_ALARM_OFF:
        settings.speedAlarmOn = 0;
        Redraw(window);
        return;
    case CMD_UNIT_METRIC:
    case CMD_UNIT_IMPERIAL:
    case CMD_UNIT_NAUTICAL:
        // The stored unit is the distance from the metric command, so metric is 0 and the command
        // numbers must keep their order.
        settings.unitSystem = command - CMD_UNIT_METRIC;
        Redraw(window);
        return;
    case CMD_OPTIONS: RunOptionsDialog(window); return;
    case CMD_ABOUT: RunAboutBox(window); return;
    case CMD_EXIT: ExitProgram(window); return;
    default: break;
    }
    // These two groups are ranges of numbers; the position within the range carries the value.
    if (command >= CMD_SET_REF_POINT_1 && command <= CMD_SET_REF_POINT_5) {
        // With a tileset map the command ends here, before a setting or the pick index changes.
        if (MapIsTileset()) return;
        settings.showRefPoints = 1;
        keyState.refPointPickIndex = command - CMD_SET_REF_POINT_1;
        EnterRefPointPicking(window);
    } else if (command >= CMD_ALARM_50 && command <= CMD_ALARM_120) {
        // The third command after CMD_ALARM_50 gives 50 + 10 * 3 = 80. Choosing a limit also
        // switches the alarm on.
        settings.speedAlarmLimit = 50 + 10 * (command - CMD_ALARM_50);
        settings.speedAlarmOn = 1;
        Redraw(window);
    }
}
