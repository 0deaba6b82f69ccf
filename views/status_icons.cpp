/*
 * Chooses a cell of the icon strip from the link, blink and logger state and copies it with the
 * key colour left out. Choosing is kept apart from drawing, so the choice depends on its arguments
 * alone.
 */
#include "views/status_icons.h"

#include "shell/settings.h"
#include "gps/link_timers.h"
#include "platform/gdi.h"
#include "views/view_fix.h"

int ConnectionIconCell(int running, int validFix, int blinkPhase) {
    if (!running) return ICON_CELL_DISCONNECTED;
    if (validFix || blinkPhase) return ICON_CELL_CONNECTED;
    return -1;
}

int LoggerIconCell(int loggerEnabled) { return loggerEnabled ? ICON_CELL_LOGGER_ON : ICON_CELL_LOGGER_OFF; }

void DrawIconCell(HDC dest, HDC icons, int cell, int x, int y, int size) {
    // The blink's dark phase arrives as -1 and leaves the background untouched.
    if (cell < 0) return;
    TransparentImage(dest, x, y, size, size, icons, cell * size, 0, size, size, kIconKeyColour);
}

void DrawConnectionIcon(HDC dest, HDC icons, int x, int y, int size) {
    DrawIconCell(dest, icons, ConnectionIconCell(ViewLinkRunning(), ViewLinkValidFix(), blinkPhase), x, y, size);
}

void DrawLoggerIcon(HDC dest, HDC icons, int x, int y, int size) {
    DrawIconCell(dest, icons, LoggerIconCell(settings.trackLoggerEnabled), x, y, size);
}
