// FIXME: stand-in until the GPS Setup dialog exists.
#include "gps/gps_setup_hook.h"

void ShowGpsSetup(HWND) {}
