// Pop-up menu geometry.
#include "platform/ui/menu_layout.h"

#include <algorithm>

namespace {

// Computes where a pop-up menu and its rows go, from text widths and a screen area, without
// touching windows or shared state. Sizes are first scaled from 96 dpi, the layout then stacks
// rows inside a border, and one of three placement functions turns the resulting size into a
// screen rectangle. Each placement ends in Clamp, which favours the top and left edges when the
// pop-up is larger than the area.
int Scale(int px, int dpi) { return std::max(1, (px * dpi + 48) / 96); }

// Moves [start, start + length) inside [low, high) where it can, keeping `start` at low if it
// is longer than the range.
int Clamp(int start, int length, int low, int high) {
    // The high edge is handled first so that low wins. In 0 to 100, start 90 with length 20
    // becomes 80, while length 120 gives -20 and then 0.
    if (start + length > high) start = high - length;
    if (start < low) start = low;
    return start;
}

}  // namespace

UiMenuMetrics UiMenuMetricsFor(int dpi, int fontHeight) {
    UiMenuMetrics m;
    // The font decides once it outgrows the base height: at 96 dpi a font of 16 gives 21, one of
    // 12 gives 18.
    m.itemHeight = std::max(Scale(18, dpi), fontHeight + Scale(5, dpi));
    m.separatorHeight = Scale(7, dpi);
    m.border = Scale(1, dpi);
    m.checkGutter = Scale(17, dpi);
    m.shortcutGap = Scale(16, dpi);
    m.subArrow = Scale(13, dpi);
    m.rightPad = Scale(6, dpi);
    m.minWidth = Scale(64, dpi);
    return m;
}

UiMenuLayout UiLayoutMenu(const std::vector<UiMenuRowMetrics> &rows, const UiMenuMetrics &m) {
    UiMenuLayout out;
    int label = 0, shortcut = 0;
    bool sub = false;
    for (const UiMenuRowMetrics &r : rows) {
        if (r.separator) continue;
        label = std::max(label, r.labelWidth);
        shortcut = std::max(shortcut, r.shortcutWidth);
        sub = sub || r.hasSub;
    }
    // With border 1, gutter 17, label 50 and right pad 6 the width is 75. A shortcut of 20 adds 16
    // + 20, making 111, and its column starts at 84.
    int width = m.border + m.checkGutter + label + m.rightPad + m.border;
    if (shortcut > 0) width += m.shortcutGap + shortcut;
    if (sub) width += m.subArrow;
    out.width = std::max(width, m.minWidth);
    out.shortcutLeft = m.border + m.checkGutter + label + m.shortcutGap;
    int y = m.border;
    for (const UiMenuRowMetrics &r : rows) {
        int h = r.separator ? m.separatorHeight : m.itemHeight;
        out.rows.push_back(RECT{m.border, y, out.width - m.border, y + h});
        y += h;
    }
    out.height = y + m.border;
    // An empty menu still gets half a row of height, so something visible opens.
    if (rows.empty()) out.height = std::max(out.height, m.itemHeight / 2 + 2 * m.border);
    return out;
}

RECT UiPlaceAtPoint(SIZE size, POINT point, UINT flags, RECT area) {
    // These must stay equal to the TPM_ alignment values in menu.h, since callers pass those flags
    // straight in.
    const UINT kCenter = 0x0004, kRight = 0x0008, kVCenter = 0x0010, kBottom = 0x0020;
    int w = size.cx, h = size.cy;
    int x = point.x, y = point.y;
    if (flags & kRight) x = point.x - w;
    else if (flags & kCenter) x = point.x - w / 2;
    if (flags & kBottom) y = point.y - h;
    else if (flags & kVCenter) y = point.y - h / 2;
    // Flip to the other side of the point before sliding.
    if (x + w > area.right && !(flags & (kRight | kCenter)) && point.x - w >= area.left) x = point.x - w;
    if (x < area.left && (flags & kRight) && point.x + w <= area.right) x = point.x;
    if (y + h > area.bottom && !(flags & (kBottom | kVCenter)) && point.y - h >= area.top) y = point.y - h;
    if (y < area.top && (flags & kBottom) && point.y + h <= area.bottom) y = point.y;
    x = Clamp(x, w, area.left, area.right);
    y = Clamp(y, h, area.top, area.bottom);
    return RECT{x, y, x + w, y + h};
}

RECT UiPlaceAboveKey(SIZE size, RECT key, bool rightKey, RECT area) {
    int w = size.cx, h = size.cy;
    int x = rightKey ? key.right - w : key.left;
    x = Clamp(x, w, area.left, area.right);
    // The pop-up sits on the bottom of the area, not on the key's top edge; the key only decides
    // the horizontal place.
    int y = Clamp(area.bottom - h, h, area.top, area.bottom);
    return RECT{x, y, x + w, y + h};
}

RECT UiPlaceSubmenu(SIZE size, RECT parent, RECT row, int overlap, int border, RECT area) {
    int w = size.cx, h = size.cy;
    int x = parent.right - overlap;
    if (x + w > area.right) {
        x = parent.left - w + overlap;
        if (x < area.left) x = area.right - w;
    }
    x = Clamp(x, w, area.left, area.right);
    // Subtracting the border lines the sub-menu's first row up with the parent row, as rows start
    // below the border.
    int y = Clamp(row.top - border, h, area.top, area.bottom);
    return RECT{x, y, x + w, y + h};
}
