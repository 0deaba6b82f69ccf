// The two status icons: the receiver connection and the track logger, copied from the status
// icon strip (cells of size x size, magenta transparent).
#pragma once
#include "platform/types.h"

enum {
    ICON_CELL_CONNECTED = 0,
    ICON_CELL_DISCONNECTED = 1,  // crossed
    ICON_CELL_LOGGER_ON = 2,
    ICON_CELL_LOGGER_OFF = 3,
    ICON_CELL_REF_POINT_1 = 4,   // 4..8: reference-point digits 1..5
};

constexpr COLORREF kIconKeyColour = RGB(255, 0, 255);

// The connection icon's cell, or -1 for none (the blink's dark phase): crossed while the link is
// stopped, on with a valid fix, else on only while the blink phase is set.
int ConnectionIconCell(int running, int validFix, int blinkPhase);
// The logger icon's cell.
int LoggerIconCell(int loggerEnabled);

// Copies one cell of the strip selected in `icons` to (x, y) of `dest`.
void DrawIconCell(HDC dest, HDC icons, int cell, int x, int y, int size);

// The icons for the link's and the track logger's current state.
void DrawConnectionIcon(HDC dest, HDC icons, int x, int y, int size);
void DrawLoggerIcon(HDC dest, HDC icons, int x, int y, int size);
