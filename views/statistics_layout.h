// Where the Satellite Statistics table's controls go for the dialog's client rectangle: the
// title centred at the top, then thirteen rows (the header and the twelve satellites) of four
// cells, PRN, elevation, azimuth and SNR, each two tenths of the width wide.
//
//   control id = 1051 + row + 13 * column     row 0 header, 1..12 the table's entries 0..11
//   title      = 1104
#pragma once
#include "platform/types.h"

enum : int {
    DIALOG_STATISTICS = 108,
    STATS_FIRST_CELL = 1051,
    STATS_TITLE = 1104,
    STATS_ROWS = 13,      // the header and 12 satellites
    STATS_COLUMNS = 4,    // PRN, elevation, azimuth, SNR
    STATS_CELLS = STATS_ROWS * STATS_COLUMNS,
};

// The control of row `row` and column `column`.
int StatisticsCellId(int row, int column);

struct StatisticsLayout {
    RECT title;
    RECT cell[STATS_ROWS][STATS_COLUMNS];
};
// For the client rectangle, LayoutUnit u and the screen's dots per inch: column unit
// cw = width / 10 and row height rh = 6u / 5; the title (about 160 pixels at 96 dpi) at y = u/2,
// row n at y = rh (n + 1) + u, the cells at x = cw, 3cw, 5cw, 7cw, each 2cw wide.
StatisticsLayout StatisticsLayoutFor(RECT client, int u, int dpiX, int dpiY);
