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
#include "resources/program_resources.h"

enum { GPS_SETUP_CONTROLS = 7, GPS_SETUP_BAUD_COUNT = 6 };

// The open dialog, null while none is.
extern HWND gpsSetupDialog;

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
