/*
 * Works out the table's rectangles by integer arithmetic alone, without touching a window.
 */
#include "views/statistics_layout.h"

StatisticsLayout StatisticsLayoutFor(RECT client, int u, int dpiX, int dpiY) {
    const int l = client.left, r = client.right;
    const int cw = (r - l) / 10;
    const int rh = 6 * u / 5;
    StatisticsLayout layout;
    // Adding 48, half of 96, rounds the scaled half width: 80 at 96 dpi, 160 at 192.
    const int titleX = (l + r) / 2 - (dpiX * 80 + 48) / 96;
    const int titleY = u / 2;
    layout.title = RECT{titleX, titleY, titleX + (dpiY * 160 + 48) / 96, titleY + rh};
    for (int n = 0; n < STATS_ROWS; n++) {
        // With u = 15, rh is 18, so row 0 starts at 33 and row 12 at 249.
        const int y = rh * (n + 1) + u;
        for (int k = 0; k < STATS_COLUMNS; k++) {
            const int x = (2 * k + 1) * cw;
            layout.cell[n][k] = RECT{x, y, x + 2 * cw, y + rh};
        }
    }
    return layout;
}
