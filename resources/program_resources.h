// The program's resources that live in code: the string table, the menus and the dialog
// templates. Every resource number is named here once; code and tests use the names. Start-up
// registers the resources with the platform before the main window is created.
#pragma once
#include "platform/types.h"

// The caption of the main window, its message boxes and its dialogs.
inline constexpr wchar_t kProgramCaption[] = L"Satrova";

// Menu resources.
enum : int {
    MENU_MAIN = 101,          // "View" and "Menu"
    MENU_GPS_SETUP = 102,     // "Search" and "Cancel"
    MENU_REF_POINT_PICK = 103,  // "OK" and "Cancel" while a reference point is picked
    MENU_FILE_BROWSER = 115,  // "Up" and "Cancel"
};

// Dialog templates.
enum : int {
    DIALOG_STATISTICS = 108,
    DIALOG_ABOUT = 110,
    DIALOG_FILE_BROWSER = 112,
    DIALOG_GPS_SETUP = 113,
};

// Controls of the About box.
enum : int { IDC_ABOUT_NAME = 1201, IDC_ABOUT_DISCLAIMER = 1202 };

// Bitmaps and sounds named in code, each the number of its file in resources/bitmaps and
// resources/sounds.
enum : int {
    PROGRAM_ICON = 106,   // the About box and the Map view's world map
    BEEP_SOUND = 114,
    MAP_ICON_LOW = 118,   // a loaded map's place on the world map, 96 dpi
    POI_ICON_STRIP = 120, // 31 cells side by side
    MAP_ICON_HIGH = 180,  // the same at 192 dpi
};

// Controls of the GPS Setup dialog.
enum : int {
    IDC_DEVICE_LIST = 1001,   // drop-down: the device table's names, or "System Setting"
    IDC_DEVICE_LABEL = 1006,  // "Device:"
    IDC_AUTO_SEARCH = 1106,   // check box: useBluetooth
    IDC_BAUD_LIST = 1107,     // drop-down: "4800" .. "57600"
    IDC_COM_LIST = 1108,      // drop-down: COM0 .. COM9, and "Automatic" with Auto Search
    IDC_BAUD_LABEL = 1109,    // "Baudrate:"
    IDC_COM_LABEL = 1110,     // "COM Port:"
};

// Controls of the Satellite Statistics table: the title and thirteen rows (the header and the
// twelve satellites) of four cells, PRN, elevation, azimuth and SNR.
//
//   control id = 1051 + row + 13 * column     row 0 header, 1..12 the table's entries 0..11
//   title      = 1104
enum : int {
    STATS_FIRST_CELL = 1051,
    STATS_TITLE = 1104,
    STATS_ROWS = 13,      // the header and 12 satellites
    STATS_COLUMNS = 4,    // PRN, elevation, azimuth, SNR
    STATS_CELLS = STATS_ROWS * STATS_COLUMNS,
};

// The control of row `row` and column `column`.
inline int StatisticsCellId(int row, int column) { return STATS_FIRST_CELL + row + STATS_ROWS * column; }

// The file browser's two lists: it shows one and fills the other for the next folder.
enum : int {
    IDC_BROWSER_LIST_FIRST = 40025,
    IDC_BROWSER_LIST_SECOND = 40026,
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
    CMD_BROWSE_UP = 40080,
    CMD_OPTIONS = 40197,
};

// The GPS Setup dialog's soft keys. Search becomes Retry once a search has run. 40065 is the
// second key the search greys and enables with Retry; no menu bar has it, so only the left key
// changes.
enum : UINT { IDM_BT_SEARCH = 40060, IDM_BT_SETUP_CANCEL = 40061, IDM_BT_RETRY = 40062, IDM_BT_SECOND_KEY = 40065 };

// Texts of the string table.
enum : int {
    IDS_OK = 40073,
    IDS_BLANK = 40074,
    IDS_CANCEL = 40075,
    IDS_MENU = 40077,
    IDS_VIEW = 40078,
    IDS_SET_TWO_REF_POINTS = 40090,  // "Please set at least two ref. points!"
    IDS_OUT_OF_RANGE = 40091,        // "Out of range!"
    IDS_SEARCH_GPS_FIRST = 40092,
    IDS_START_NO_COM_PORT = 40093,
    IDS_UNABLE_TO_CONNECT = 40094,
    IDS_START_GPS_FAILED = 40095,
    IDS_GPS_DISCONNECTED = 40096,
    IDS_GPS_DATA_TIMEOUT = 40097,
    IDS_EXIT_QUESTION = 40098,
    IDS_LOG_BEING_RECORDED = 40105,  // "Cannot open %s, it is already opened for logging!"
    IDS_STOP_GPS_ITEM = 40108,
    IDS_START_GPS_ITEM = 40109,
    IDS_CLOSE_LOG_PREFIX = 40110,
    IDS_BROWSE_MAPS = 40116,        // " Maps [BMP, JPG, GIF, PNG, MBTiles]"
    IDS_BROWSE_TRACK_LOGS = 40117,  // " Track Log [*.log]"
    IDS_OPEN_FILE = 40118,          // "Open File", every caller's caption
    IDS_BROWSE_UP = 40190,          // "Up"
    IDS_OPEN_BLUETOOTH_FAIL = 40192,
    IDS_LOAD_MAP_FIRST = 40191,
};

// The views' labels.
enum : UINT {
    IDS_ALT = 40081,       // "Alt"
    IDS_SPEED = 40082,     // "Speed"
    IDS_COURSE = 40083,    // "Course"
    IDS_SAT_VIEW = 40084,  // "Sat. View"
    IDS_ALARM = 40088,     // "Alarm"
    IDS_OFF = 40089,       // "OFF"
};

// The GPS Setup dialog's and the Bluetooth search's texts.
enum : UINT {
    IDS_BT_SEARCH_FAILED = 40101,      // "Search Bluetooth GPS failed: %s\n\nPlease try again!"
    IDS_BT_TURN_ON = 40102,            // "Please turn on Bluetooth first!"
    IDS_BT_NONE_FOUND = 40103,         // "No Bluetooth GPS found!\n\n..."
    IDS_BT_RETRY = 40112,              // "Retry"
    IDS_COM_AVAILABLE = 40113,         // "available"
    IDS_COM_AUTOMATIC = 40114,         // "Automatic"
    IDS_DEVICE_SYSTEM_SETTING = 40115, // "System Setting"
};

// The OK/Cancel menu bar of the Options and Set Ref. Point dialogs; its right key cancels.
enum : int { MENU_OK_CANCEL = 116, CMD_DIALOG_CANCEL = 40004 };

// The Options dialog (182).
enum : int { DIALOG_OPTIONS = 182 };
enum : int {
    IDC_AUTO_BT_POWER = 1144,     // check box: autoBluetoothPower
    IDC_KEEP_BACKLIGHT = 1146,    // check box: keepBacklightOn
    IDC_LOG_NMEA = 1147,          // check box: logNmea
    IDC_STORAGE_LIST = 1148,      // drop-down: "Phone", and "\Storage Card" with a card
    IDC_STORAGE_LABEL = 1150,     // "Storage Location:"
    IDC_GENERAL_LABEL = 1151,     // "General"
};
enum : UINT {
    IDS_STORAGE_PHONE = 40193,     // "Phone"
    IDS_STORAGE_CARD = 40194,      // "\Storage Card"
    IDS_STORAGE_LOCATION = 40196,  // "Storage Location:"
};

// The Set Ref. Point dialog (111) and its menu bar 104.
enum : int { DIALOG_REF_POINT = 111, MENU_REF_POINT_DIALOG = 104 };
enum : int {
    IDC_LAT_DEGREES = 1003, IDC_LAT_MINUTES = 1004, IDC_LAT_SECONDS = 1005,
    IDC_LON_DEGREES = 1007, IDC_LON_MINUTES = 1008, IDC_LON_SECONDS = 1009,
    IDC_LAT_HEMISPHERE = 1010, IDC_LON_HEMISPHERE = 1011, IDC_REF_ENABLED = 1013,
    IDC_LAT_DEGREE_LABEL = 1111,  // 1111..1113 "Degree:", "Minute:", "Second:"
    IDC_LON_HEMISPHERE_LABEL = 1114,
    IDC_LON_DEGREE_LABEL = 1115,  // 1115..1117
    IDC_LAT_HEMISPHERE_LABEL = 1118,
    IDC_LAT_GROUP = 1119, IDC_LON_GROUP = 1120, IDC_REF_TEXT_LINE = 1121,
};
enum : int { CMD_INSERT_GPS_COORD = 40198 };
enum : int {
    IDS_ENABLE_REF_POINT = 40111, IDS_NORTH = 40119, IDS_SOUTH = 40120, IDS_EAST = 40121, IDS_WEST = 40122,
    IDS_INSERT_GPS_COORD = 40195,
};

// Load Map's failure text.
enum : int { IDS_LOADING_MAP_FAILED = 40104 };  // "Loading %s failed! There may not have enough memory!"

// The whole string table and the main window's menu bars; start-up registers them.
void RegisterProgramStrings();
void RegisterProgramMenus();
// Parts of the string table, for the features that make sure of their own texts.
void RegisterLinkStrings();       // Start GPS and Stop GPS: 40092 to 40097 and 40192
void RegisterViewStrings();       // the views' labels, with the Map view's warnings
void RegisterMapViewStrings();    // the Map view's warnings
void RegisterBluetoothStrings();  // the GPS Setup dialog and the Bluetooth search
// Dialog templates with their menu bars and texts; each dialog registers its own again before
// each run, so start-up need not.
void RegisterGpsSetupResources();     // dialog 113, menu bar 102 and the Bluetooth texts
void RegisterFileBrowserResources();  // dialog 112, menu bar 115 and the browser's texts
void RegisterStatisticsResources();   // dialog 108
void RegisterOptionsResources();      // dialog 182, menu bar 116 and the Options texts
void RegisterRefPointDialogResources();  // dialog 111, menu bar 104 and the dialog's texts
