/*
 * Turns a client pixel into the button, cell or yes/no answer for whatever is drawn there. The
 * strip's functions settle the orientation first, then rebuild the drawn layout from the frame,
 * with one set of sizes for a layout unit of 15 and another otherwise, so these constants must
 * change together with the drawing. No state is kept between calls.
 */
#include "mapview/hit_tests.h"

#include "resources/program_resources.h"
#include "views/strip.h"

namespace {

// Both ends are excluded, so 10 to 37 accepts 11 to 36, and a shared border belongs to neither
// neighbour.
int Between(int low, int v, int high) { return low < v && v < high; }

}  // namespace

int StripFrameIsLandscape(StripFrame f) {
    return StripIsLandscape(f.clientWidth, f.bottom + f.menuBarHeight - f.clientTop);
}

int LauncherButtonAt(StripFrame f, int x, int y) {
    const int u = f.layoutUnit, low = u == 15;
    if (StripFrameIsLandscape(f)) {
        if (!Between(0, x, low ? 28 : 52)) return -1;
        // The table of the high-resolution column says a pitch of 57, but its bitmap holds the
        // buttons 56 apart; a tap has to meet the button the user sees.
        const int pitch = low ? 28 : 56, height = low ? 27 : 52, column = low ? 168 : 332;
        const int y0 = u + (f.bottom - u - f.clientTop - column) / 2;
        for (int k = 0; k < 6; k++)
            if (Between(y0 + k * pitch, y, y0 + k * pitch + height)) return k;
        return -1;
    }
    const int top = low ? f.bottom + 27 - 66 : f.bottom + 55 - 129;
    if (!Between(top, y, top + (low ? 38 : 75))) return -1;
    // Six buttons and five gaps take 238 of 240 pixels, or 470 of 480; x0 centres the row in a
    // wider client.
    const int g = low ? 38 : 75, gap = low ? 2 : 4;
    const int x0 = (f.clientWidth - (low ? 240 : 480)) / 2 + (low ? 1 : 5);
    for (int k = 0; k < 6; k++)
        if (Between(x0 + k * (g + gap), x, x0 + k * (g + gap) + g)) return k;
    return -1;
}

int AlarmCellAt(StripFrame f, int x, int y) {
    const int u = f.layoutUnit, low = u == 15;
    if (StripFrameIsLandscape(f)) {
        const int right = f.clientWidth - u / 5, width = low ? 21 : 42;
        if (!Between(right - width, x, right)) return -1;
        const int cell = low ? 21 : 42, column = low ? 169 : 337;
        const int y0 = u + (f.bottom - f.clientTop - u - column) / 2;
        for (int i = 0; i < 8; i++)
            if (Between(y0 + i * cell, y, y0 + (i + 1) * cell)) return i;
        return -1;
    }
    const int stripTop = f.bottom - (low ? 66 : 129);
    if (!Between(stripTop, y, stripTop + (low ? 23 : 46))) return -1;
    const int cell = low ? 30 : 59;
    const int x0 = (f.clientWidth - (low ? 240 : 480)) / 2 + (low ? 1 : 5);
    for (int i = 0; i < 8; i++)
        if (Between(x0 + i * cell, x, x0 + (i + 1) * cell)) return i;
    return -1;
}

int AlarmCellCommand(int cell, int alarmOn, int limit) {
    // Cell 3 stands for 50 + 30 = 80. The sum below needs consecutive command ids and a cell of 0
    // to 7, so a -1 from AlarmCellAt must be dropped first.
    if (alarmOn && limit == 50 + 10 * cell) return CMD_ALARM_OFF;
    return CMD_ALARM_50 + cell;
}

int MapButtonAt(RECT view, int u, int iconSize, int x, int y) {
    const int low = u == 15;
    const int r = view.right + 1 - u / 3 - iconSize;
    if (!Between(r, x, r + (low ? 16 : 30))) return 0;
    const int y1 = view.top + 4 * u / 3 + u / 6 + u / 5 + 2 * iconSize;
    const int height = low ? 15 : 29, gap = low ? 1 : 5;
    for (int j = 0; j < 6; j++) {
        const int top = y1 + j * (height + gap);
        if (Between(top, y, top + height)) return j + 1;
    }
    return 0;
}

int InsideRose(ViewFigure rose, int x, int y) {
    // Squared in 64 bits, since the square of an offset beyond 46340 overflows a 32-bit int.
    const long long dx = x - rose.x, dy = y - rose.y;
    return dx * dx + dy * dy <= static_cast<long long>(rose.radius) * rose.radius;
}

RECT UnitLabelHitRect(RECT view, ViewFigure dial, SIZE label) {
    // With a view from 0 to 240 and a label 40 wide, middle is 60 and the sides are 38 and 82, so
    // StrictlyInside accepts 39 to 81.
    const int middle = view.left + (view.right - view.left) / 4;
    const int base = dial.y + dial.radius / 5;
    return RECT{middle - label.cx / 2 - 2, base - label.cy - 1, middle + label.cx / 2 + 2, base + 1};
}

int StrictlyInside(RECT r, int x, int y) { return Between(r.left, x, r.right) && Between(r.top, y, r.bottom); }

int InsideMapContent(RECT area, PointD a, PointD b, int x, int y) {
    // Corner a must be the upper left one: were a.x greater than b.x, no x could pass.
    return area.left <= x && x <= area.right && area.top <= y && y <= area.bottom && a.x <= x && x <= b.x &&
           a.y <= y && y <= b.y;
}
