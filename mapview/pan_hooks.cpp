#include "mapview/pan_hooks.h"

// FIXME: stand-in until the map interaction moves the map.
void PanStep(HWND, int, int, int, int, int, int) {}
