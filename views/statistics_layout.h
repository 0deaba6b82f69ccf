// Where the Satellite Statistics table's controls go for the dialog's client rectangle: the
// title centred at the top, then thirteen rows (the header and the twelve satellites) of four
// cells, PRN, elevation, azimuth and SNR, each two tenths of the width wide. The control ids are
// the dialog template's (resources/program_resources.h).
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

// The row pitch and the two fonts for a client `height` pixels high. The pitch is 6u/5 with the
// cell font u and the bold title font u + 1 while the last row ends inside the client
// (14 pitches + u; every portrait screen). Otherwise (a landscape screen, whose rows 8 to 12
// would lie under the menu bar) the pitch is the largest that fits, and once it is below u both
// fonts are one step (u/5) smaller; the pitch never goes below the smaller cell font, so rows
// never overlap on a screen too low for them all.
struct StatisticsRows {
    int pitch;
    int cellFontHeight;
    int titleFontHeight;
};
StatisticsRows StatisticsRowsFor(int height, int u);

struct StatisticsLayout {
    RECT title;
    RECT cell[STATS_ROWS][STATS_COLUMNS];
    int cellFontHeight;
    int titleFontHeight;
};
// For the client rectangle, LayoutUnit u and the screen's dots per inch: column unit
// cw = width / 10 and row height rh (StatisticsRowsFor); the title (about 160 pixels at 96 dpi)
// at y = u/2, row n at y = rh (n + 1) + u, the cells at x = cw, 3cw, 5cw, 7cw, each 2cw wide.
StatisticsLayout StatisticsLayoutFor(RECT client, int u, int dpiX, int dpiY);
