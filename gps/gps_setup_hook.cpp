/*
 * Opens the modal GPS Setup dialog over the window, ignoring its result.
 */
#include "gps/gps_setup_hook.h"

#include "gps/gps_setup_dialog.h"

void ShowGpsSetup(HWND window) { RunGpsSetupDialog(window); }
