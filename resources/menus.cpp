// The menu bars of the main window: 101 with its "View" and "Menu" pop-ups, and 103 while a
// reference point is picked. Items that exist only at times (the loaded map, "Stop GPS", the
// viewed track file) are added and removed at run time.
#include "platform/ui/menu.h"
#include "platform/ui/menubar.h"
#include "resources/program_resources.h"

namespace {

const PlatformMenuItemResource kMainItems[] = {
    {0, L"View", 0, 0},
    {1, L"GPS Info\t[1]", CMD_GPS_INFO, 0},
    {1, L"Satellite", 0, 0},
    {2, L"Graph\t[2]", CMD_SATELLITE_GRAPH, 0},
    {2, L"Statistics\t[3]", CMD_STATISTICS, 0},
    {1, nullptr, 0, 0},
    {1, L"Map", 0, 0},
    {2, L"World Map\t[4]", CMD_WORLD_MAP, 0},
    {2, nullptr, 0, 0},
    {2, L"Show Map", CMD_SHOW_MAP, 0},
    {2, L"Show Ref Points", CMD_SHOW_REF_POINTS, 0},
    {2, L"Show Track", CMD_SHOW_TRACK, 0},
    {2, L"Show POI", CMD_SHOW_POI, 0},
    {1, L"Compass\t[6]", CMD_COMPASS, 0},
    {1, L"Speed\t[7]", CMD_SPEED, 0},

    {0, L"Menu", 0, 0},
    {1, L"Start GPS\t[0]", CMD_START_GPS, 0},
    {1, L"GPS Setup\t[*]", CMD_GPS_SETUP, 0},
    {1, nullptr, 0, 0},
    {1, L"Map", 0, 0},
    {2, L"Load Map", CMD_LOAD_MAP, 0},
    {2, nullptr, 0, 0},
    {2, L"Set Ref Point 1", CMD_SET_REF_POINT_1, 0},
    {2, L"Set Ref Point 2", CMD_SET_REF_POINT_1 + 1, 0},
    {2, L"Set Ref Point 3", CMD_SET_REF_POINT_1 + 2, 0},
    {2, L"Set Ref Point 4", CMD_SET_REF_POINT_1 + 3, 0},
    {2, L"Set Ref Point 5", CMD_SET_REF_POINT_5, 0},
    {1, L"POI", 0, 0},
    {2, L"Add POI", CMD_ADD_POI, 0},
    {2, L"Remove All", CMD_REMOVE_ALL_POI, 0},
    {1, L"Track", 0, 0},
    {2, L"Interval 10s", CMD_INTERVAL_10S, 0},
    {2, L"Interval 20s", CMD_INTERVAL_20S, 0},
    {2, L"Interval 30s", CMD_INTERVAL_30S, 0},
    {2, L"Interval 60s", CMD_INTERVAL_60S, 0},
    {2, nullptr, 0, 0},
    {2, L"Enable Logger", CMD_ENABLE_LOGGER, 0},
    {2, L"View Log File", CMD_VIEW_LOG_FILE, 0},
    {1, L"Speed Alarm", 0, 0},
    {2, L"Off", CMD_ALARM_OFF, 0},
    {2, nullptr, 0, 0},
    {2, L"50", CMD_ALARM_50, 0},
    {2, L"60", CMD_ALARM_50 + 1, 0},
    {2, L"70", CMD_ALARM_50 + 2, 0},
    {2, L"80", CMD_ALARM_50 + 3, 0},
    {2, L"90", CMD_ALARM_50 + 4, 0},
    {2, L"100", CMD_ALARM_50 + 5, 0},
    {2, L"110", CMD_ALARM_50 + 6, 0},
    {2, L"120", CMD_ALARM_120, 0},
    {1, L"Unit", 0, 0},
    {2, L"Metric", CMD_UNIT_METRIC, 0},
    {2, L"Imperial", CMD_UNIT_IMPERIAL, 0},
    {2, L"Nautical", CMD_UNIT_NAUTICAL, 0},
    {1, nullptr, 0, 0},
    {1, L"Options", CMD_OPTIONS, 0},
    {1, L"About", CMD_ABOUT, 0},
    {1, L"Exit", CMD_EXIT, 0},
};

// Both soft keys drop down their pop-up: View on the left, Menu on the right.
const PlatformSoftKeyResource kMainKeys[] = {
    {CMD_VIEW_KEY, nullptr, IDS_VIEW, 0, TBSTATE_ENABLED},
    {CMD_MENU_KEY, nullptr, IDS_MENU, 1, TBSTATE_ENABLED},
};

// Picking a reference point: the left key is relabelled "OK" when the bar is made.
const PlatformSoftKeyResource kPickKeys[] = {
    {CMD_PICK_OK, nullptr, IDS_BLANK, -1, TBSTATE_ENABLED},
    {CMD_PICK_CANCEL, nullptr, IDS_CANCEL, -1, TBSTATE_ENABLED},
};

template <typename T, int N>
constexpr int CountOf(const T (&)[N]) {
    return N;
}

}  // namespace

void RegisterProgramMenus() {
    const PlatformMenuResource mainBar = {kMainItems, CountOf(kMainItems), kMainKeys, CountOf(kMainKeys)};
    PlatformRegisterMenuResource(MENU_MAIN, &mainBar);
    const PlatformMenuResource pickBar = {nullptr, 0, kPickKeys, CountOf(kPickKeys)};
    PlatformRegisterMenuResource(MENU_REF_POINT_PICK, &pickBar);
}
