// Where the Satellite Statistics table's controls go for the dialog's client rectangle: the
// title centred at the top, then thirteen rows (the header and the twelve satellites) of four
// cells, PRN, elevation, azimuth and SNR, each two tenths of the width wide. The control ids are
// the dialog template's (resources/program_resources.h).
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

struct StatisticsLayout {
    RECT title;
    RECT cell[STATS_ROWS][STATS_COLUMNS];
};
// For the client rectangle, LayoutUnit u and the screen's dots per inch: column unit
// cw = width / 10 and row height rh = 6u / 5; the title (about 160 pixels at 96 dpi) at y = u/2,
// row n at y = rh (n + 1) + u, the cells at x = cw, 3cw, 5cw, 7cw, each 2cw wide.
StatisticsLayout StatisticsLayoutFor(RECT client, int u, int dpiX, int dpiY);
