#include "views/view_hooks.h"

// FIXME: stand-in until the Satellite Statistics dialog exists.
HWND SatelliteStatisticsDialog() { return nullptr; }
