// Platform-internal: the geometry of pop-up menus, as pure functions of measured text widths.
#pragma once
#include <vector>

#include "platform/types.h"

struct UiMenuRowMetrics {
    bool separator;
    int labelWidth;
    int shortcutWidth;
    bool hasSub;
};
struct UiMenuMetrics {
    int itemHeight;
    int separatorHeight;
    int border;
    int checkGutter;   // left of the label: the check mark's column
    int shortcutGap;   // between the widest label and the shortcuts
    int subArrow;      // right column with the sub-menu arrow
    int rightPad;
    int minWidth;
};
// Sizes for a screen of `dpi` and a font of cell height `fontHeight`.
UiMenuMetrics UiMenuMetricsFor(int dpi, int fontHeight);

struct UiMenuLayout {
    int width = 0;
    int height = 0;
    std::vector<RECT> rows;  // in the pop-up's own coordinates
    int shortcutLeft = 0;    // where the shortcut column starts
};
UiMenuLayout UiLayoutMenu(const std::vector<UiMenuRowMetrics> &rows, const UiMenuMetrics &m);

// Screen placement of a pop-up of `size` inside `area`.
// At a point (TrackPopupMenu): TPM_LEFTALIGN / TPM_CENTERALIGN / TPM_RIGHTALIGN and TPM_TOPALIGN /
// TPM_VCENTERALIGN / TPM_BOTTOMALIGN; a pop-up that would leave the area is flipped to the other
// side of the point, and if that does not fit either, moved inside the area.
RECT UiPlaceAtPoint(SIZE size, POINT point, UINT flags, RECT area);
// Above a soft key: bottom on the area's bottom; the left key's pop-up starts at its left edge,
// the right key's ends at its right edge.
RECT UiPlaceAboveKey(SIZE size, RECT key, bool rightKey, RECT area);
// Beside the row of a parent pop-up: to its right, overlapping by `overlap`, else to its left,
// top at the row's top less `border`, moved up to stay in the area.
RECT UiPlaceSubmenu(SIZE size, RECT parent, RECT row, int overlap, int border, RECT area);
