/*
 * Defines the shared view state, starting on GPS Info with an empty drawing area.
 */
#include "shell/view_state.h"

int ViewId = VIEW_GPS_INFO;
RECT viewRect = {0, 0, 0, 0};
int menuBarHeight = 0;
