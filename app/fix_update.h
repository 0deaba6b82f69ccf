// The handler of WM_APP_FIX_UPDATE, the serial link's once-a-second message: it moves the fix
// on the maps, checks the speed alarm, repaints and refreshes the Satellite Statistics table.
// It runs while the reader thread waits in its send, so the fix record is stable meanwhile.
#pragma once
#include "nmea/gps_fix.h"
#include "platform/types.h"

// A cell shows at most this many characters.
enum { STATS_CELL_CHARS = 10 };

// The text of one cell: the field as wide text of at most 10 characters; "-" when empty.
void StatisticsCellText(const char *field, int fieldWidth, wchar_t out[STATS_CELL_CHARS + 1]);

// Fills the dialog's 12 x 4 cells from the fix's satellite table: satellite i in row 1 + i of
// StatisticsCellId (resources/program_resources.h).
void RefreshStatisticsTable(HWND dialog, const GpsFix &fix);

// `window` is the one that received the message (the main window or the dialog). The main
// window's procedure then returns 1, the dialog's 0.
void OnFixUpdate(HWND window);
