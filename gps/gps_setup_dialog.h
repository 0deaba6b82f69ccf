// The GPS Setup dialog (113): how the receiver is reached, and at which baud rate.
//
// With "Auto Search" checked the receiver is a Bluetooth GPS chosen from the device list, found by
// the search (gps/bluetooth_search.h); Start GPS then registers the virtual port for it. With it
// unchecked the receiver is wired or built in, on the chosen COM port. The dialog is modal and
// full screen, with the Done button and menu bar 102 ("Search", "Cancel"). It changes the settings
// only on Done; the options file is written at Exit.
#pragma once
#include <cstddef>

#include "platform/win.h"

enum : int { DIALOG_GPS_SETUP = 113, MENU_GPS_SETUP = 102 };

// Controls.
enum : int {
    IDC_DEVICE_LIST = 1001,   // drop-down: the device table's names, or "System Setting"
    IDC_DEVICE_LABEL = 1006,  // "Device:"
    IDC_AUTO_SEARCH = 1106,   // check box: useBluetooth
    IDC_BAUD_LIST = 1107,     // drop-down: "4800" .. "57600"
    IDC_COM_LIST = 1108,      // drop-down: COM0 .. COM9, and "Automatic" with Auto Search
    IDC_BAUD_LABEL = 1109,    // "Baudrate:"
    IDC_COM_LABEL = 1110,     // "COM Port:"
};

// Soft-key commands. Search becomes Retry once a search has run. 40065 is the second key the
// search greys and enables with Retry; no menu bar has it, so only the left key changes.
enum : UINT { IDM_BT_SEARCH = 40060, IDM_BT_SETUP_CANCEL = 40061, IDM_BT_RETRY = 40062, IDM_BT_SECOND_KEY = 40065 };

// Texts.
enum : UINT {
    IDS_BT_SEARCH_FAILED = 40101,      // "Search Bluetooth GPS failed: %s\n\nPlease try again!"
    IDS_BT_TURN_ON = 40102,            // "Please turn on Bluetooth first!"
    IDS_BT_NONE_FOUND = 40103,         // "No Bluetooth GPS found!\n\n..."
    IDS_BT_RETRY = 40112,              // "Retry"
    IDS_COM_AVAILABLE = 40113,         // "available"
    IDS_COM_AUTOMATIC = 40114,         // "Automatic"
    IDS_DEVICE_SYSTEM_SETTING = 40115, // "System Setting"
};

enum { GPS_SETUP_CONTROLS = 7, GPS_SETUP_BAUD_COUNT = 6 };

// The open dialog, null while none is.
extern HWND gpsSetupDialog;

// Registers dialog 113 and menu bar 102 (resources/dialog_gps_setup.cpp) and the texts of the
// dialog and the search (resources/strings_bluetooth.cpp). The dialog registers them again before
// each run, so start-up need not.
void RegisterGpsSetupResources();
void RegisterBluetoothStrings();

// Runs the dialog modally over `owner`. Its result is 0 in every case.
INT_PTR RunGpsSetupDialog(HWND owner);
INT_PTR GpsSetupDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// --- pure parts ----------------------------------------------------------------------------------

// Where the seven controls go for LayoutUnit `unit` and the client width: each at x = U, width
// client width - 2U, height U * 6 / 5, at its own y. ids[i] is the control placed by rects[i].
struct GpsSetupLayout {
    int ids[GPS_SETUP_CONTROLS];
    RECT rects[GPS_SETUP_CONTROLS];
};
GpsSetupLayout ComputeGpsSetupLayout(int unit, int clientWidth);
// Height of both dialog fonts: U * 6 / 5 - 1.
int GpsSetupFontHeight(int unit);

// A COM list entry: "COM%d (%s)" with `availableWord` when the index is free, else "COM%d".
void FormatComEntry(int index, int available, const wchar_t *availableWord, wchar_t *out, size_t size);
// The baud rate a list text stands for ("4800" -> 4800); 0 for text that is no number.
DWORD BaudRateFromText(const wchar_t *text);

// Greys (FALSE) or enables the search soft keys: the left one (Retry) and the second one.
void EnableSetupSoftKeys(HWND dialog, BOOL enable);
