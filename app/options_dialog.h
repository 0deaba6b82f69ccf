// The Options dialog (182): keep the backlight on, log NMEA data, the storage location, and
// switching the Bluetooth radio with the GPS. Modal and full screen with the Done button and
// menu bar 116 ("OK", "Cancel"). OK (or Done) takes the values and acts on what changed at once;
// Cancel changes nothing. The options file is written at Exit.
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

enum { OPTIONS_CONTROLS = 6 };

// The open dialog, null while none is.
extern HWND optionsDialog;

// Runs the dialog modally over `owner`, unless it is open already.
void RunOptionsDialog(HWND owner);
INT_PTR OptionsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// --- pure parts ----------------------------------------------------------------------------------

// Where the six controls go for LayoutUnit U, the client width and the width of "Storage
// Location:" in the bold font: x = U/2, h = U * 6 / 5, w = client width - U, each at its own y.
struct OptionsLayout {
    int ids[OPTIONS_CONTROLS];
    RECT rects[OPTIONS_CONTROLS];
};
OptionsLayout ComputeOptionsLayout(int unit, int clientWidth, int labelTextWidth);
// The fonts: the normal one U high, the bold one U * 9 / 8 high (weight 700).
int OptionsNormalFontHeight(int unit);
int OptionsBoldFontHeight(int unit);
