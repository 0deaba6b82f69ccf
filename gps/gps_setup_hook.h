// The GPS Setup dialog (113), run modally by command 40043 and key F8 while the GPS is stopped.
#pragma once
#include "platform/types.h"

// Runs the dialog (gps/gps_setup_dialog.h) over `window`.
void ShowGpsSetup(HWND window);
