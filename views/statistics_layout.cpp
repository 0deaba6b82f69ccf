/*
 * Turns the client size, u and the resolution into rectangles and font heights by integer
 * arithmetic alone; StatisticsRowsFor settles the row pitch first, and StatisticsLayoutFor builds
 * each rectangle from it.
 */
#include "views/statistics_layout.h"

StatisticsRows StatisticsRowsFor(int height, int u) {
    const int rows = STATS_ROWS + 1;  // the title's pitch above the thirteen rows
    StatisticsRows fit = {6 * u / 5, u, u + 1};
    if (rows * fit.pitch + u <= height) return fit;
    // With u = 15, a height of 240 gives 225 / 14 = 16 and keeps the fonts; 160 gives 10, so the
    // cell font drops to 12 and the pitch is raised to 12.
    fit.pitch = (height - u) / rows;
    if (fit.pitch < u) {
        const int step = u / 5;
        fit.cellFontHeight = u - step;
        fit.titleFontHeight = u + 1 - step;
        if (fit.pitch < fit.cellFontHeight) fit.pitch = fit.cellFontHeight;
    }
    return fit;
}

StatisticsLayout StatisticsLayoutFor(RECT client, int u, int dpiX, int dpiY) {
    const int l = client.left, r = client.right;
    const int cw = (r - l) / 10;
    const StatisticsRows rows = StatisticsRowsFor(client.bottom - client.top, u);
    const int rh = rows.pitch;
    StatisticsLayout layout;
    layout.cellFontHeight = rows.cellFontHeight;
    layout.titleFontHeight = rows.titleFontHeight;
    // Adding 48 before dividing by 96 rounds to the nearest pixel.
    const int titleX = (l + r) / 2 - (dpiX * 80 + 48) / 96;
    const int titleY = u / 2;
    layout.title = RECT{titleX, titleY, titleX + (dpiY * 160 + 48) / 96, titleY + rh};
    for (int n = 0; n < STATS_ROWS; n++) {
        const int y = rh * (n + 1) + u;
        for (int k = 0; k < STATS_COLUMNS; k++) {
            const int x = (2 * k + 1) * cw;
            layout.cell[n][k] = RECT{x, y, x + 2 * cw, y + rh};
        }
    }
    return layout;
}
