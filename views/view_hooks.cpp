#include "views/view_hooks.h"

// FIXME: stand-ins until the Satellite Statistics dialog exists.
HWND SatelliteStatisticsDialog() { return nullptr; }

void SetStatisticsCellText(HWND, int, const wchar_t *) {}
