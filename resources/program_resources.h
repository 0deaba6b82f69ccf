// The program's resources that live in code: the string table, the menus and the dialog
// templates. Start-up registers them with the platform before the main window is created.
#pragma once

// Menu resources.
enum : int {
    MENU_MAIN = 101,          // "View" and "Menu"
    MENU_REF_POINT_PICK = 103,  // "OK" and "Cancel" while a reference point is picked
};

// Soft keys and the commands of the menus (WM_COMMAND numbers).
enum : int {
    CMD_EXIT = 40003,
    CMD_ABOUT = 40006,
    CMD_PICK_OK = 40007,
    CMD_MENU_KEY = 40009,
    CMD_VIEW_KEY = 40010,
    CMD_START_GPS = 40011,
    CMD_STOP_GPS = 40012,
    CMD_SATELLITE_GRAPH = 40013,
    CMD_STATISTICS = 40014,
    CMD_SPEED = 40015,
    CMD_COMPASS = 40016,
    CMD_UNIT_METRIC = 40017,
    CMD_UNIT_IMPERIAL = 40018,
    CMD_UNIT_NAUTICAL = 40019,
    CMD_LOAD_MAP = 40020,
    CMD_WORLD_MAP = 40029,
    CMD_LOADED_MAP = 40030,
    CMD_SHOW_MAP = 40031,
    CMD_SHOW_TRACK = 40032,
    CMD_SHOW_POI = 40033,
    CMD_SET_REF_POINT_1 = 40034,
    CMD_SET_REF_POINT_5 = 40038,
    CMD_ENABLE_LOGGER = 40039,
    CMD_VIEW_LOG_FILE = 40040,
    CMD_CLOSE_LOG_FILE = 40041,
    CMD_ADD_POI = 40042,
    CMD_GPS_SETUP = 40043,
    CMD_ALARM_OFF = 40044,
    CMD_ALARM_50 = 40045,
    CMD_ALARM_120 = 40052,
    CMD_SHOW_REF_POINTS = 40053,
    CMD_INTERVAL_10S = 40055,
    CMD_INTERVAL_20S = 40056,
    CMD_INTERVAL_30S = 40057,
    CMD_INTERVAL_60S = 40058,
    CMD_GPS_INFO = 40059,
    CMD_REMOVE_ALL_POI = 40068,
    CMD_PICK_CANCEL = 40071,
    CMD_OPTIONS = 40197,
};

// Texts of the string table.
enum : int {
    IDS_OK = 40073,
    IDS_BLANK = 40074,
    IDS_CANCEL = 40075,
    IDS_MENU = 40077,
    IDS_VIEW = 40078,
    IDS_SEARCH_GPS_FIRST = 40092,
    IDS_START_NO_COM_PORT = 40093,
    IDS_UNABLE_TO_CONNECT = 40094,
    IDS_START_GPS_FAILED = 40095,
    IDS_GPS_DISCONNECTED = 40096,
    IDS_GPS_DATA_TIMEOUT = 40097,
    IDS_EXIT_QUESTION = 40098,
    IDS_STOP_GPS_ITEM = 40108,
    IDS_START_GPS_ITEM = 40109,
    IDS_CLOSE_LOG_PREFIX = 40110,
    IDS_OPEN_BLUETOOTH_FAIL = 40192,
    IDS_LOAD_MAP_FIRST = 40191,
};

// Dialog templates.
enum : int { DIALOG_ABOUT = 110 };

void RegisterProgramStrings();
void RegisterProgramMenus();
