/*
 * Works out where the strip's parts go and draws them. StripLayoutFor is pure arithmetic on sizes,
 * with one set of bitmap measures for u = 15 and another for the rest. DrawStrip lays the bitmaps
 * down with their key colour transparent, then copies the current cells again opaque, which makes
 * them stand out. An index of -1 from StripButtonIndex or AlarmCellIndex means that no cell is
 * highlighted.
 */
#include "views/strip.h"

#include "shell/settings.h"
#include "mapmodel/map_state.h"
#include "platform/gdi.h"
#include "views/heading_arrow.h"
#include "views/status_icons.h"
#include "views/view_bitmaps.h"
#include "shell/view_state.h"

int StripButtonIndex(int viewId, int mapMode) {
    switch (viewId) {
    case VIEW_GPS_INFO: return STRIP_GPS_INFO;
    case VIEW_SATELLITE: return STRIP_SATELLITE;
    case VIEW_COMPASS: return STRIP_COMPASS;
    case VIEW_SPEED: return STRIP_SPEED;
    case VIEW_MAP: return mapMode == MAP_MODE_LOADED ? STRIP_LOADED_MAP : STRIP_WORLD_MAP;
    default: return -1;
    }
}

int AlarmCellIndex(int limit) {
    // The range check keeps the result within the eight entries of alarmCell: 50 gives 0 and 120
    // gives 7. A limit between two steps falls to the lower cell, 65 to 1.
    if (limit < 50 || limit > 120) return -1;
    if (limit == 50) return 0;
    return (limit - 50) / 10;
}

int StripIsLandscape(int clientWidth, int clientHeight) { return clientWidth > clientHeight; }

StripLayout StripLayoutFor(int width, int height, int clientHeight, int u) {
    const int W = width, H = height;
    StripLayout s{};
    // Compares with the client height, not the paint height, which lacks the menu bar. A width of
    // 240 with 214 rows to paint and a 26-pixel bar is a square client, hence portrait; comparing
    // with 214 would give landscape.
    s.landscape = StripIsLandscape(W, clientHeight);
    s.low = u == 15;
    if (s.landscape) {
        const int stripHeight = s.low ? 168 : 332;
        const int pitch = s.low ? 28 : 56;
        const int side = s.low ? 27 : 51;
        // Centres the column in what is left below the top u rows: H = 214 and u = 15 on the small
        // strip give 15 + 31 / 2 = 30.
        const int m = u + (H - stripHeight - u) / 2;
        s.buttonsOrigin = POINT{0, m};
        for (int k = 0; k < STRIP_BUTTON_COUNT; k++) s.buttonCell[k] = RECT{0, k * pitch, side, k * pitch + side};

        const int columnWidth = s.low ? 21 : 42;
        const int columnHeight = s.low ? 169 : 337;
        const int ch = s.low ? 21 : 42, cw = columnWidth;
        s.alarmOrigin = POINT{W - u / 5 - columnWidth, u + (H - columnHeight - u) / 2};
        for (int k = 0; k < STRIP_ALARM_CELLS; k++) s.alarmCell[k] = RECT{0, k * ch, cw, k * ch + ch};

        if (s.low) {
            // The mini displays have their own offsets from m and must be kept in step with the
            // pitch: the Speed cell spans 112 to 139 in the bitmap, and the badge m + 113 to m +
            // 139.
            s.arrowHalfLength = 8, s.arrowX = 14, s.arrowY = m + 100;
            s.badge = RECT{1, m + 113, 29, m + 139}, s.badgeFontHeight = 2 * u / 3 + 1;
            s.skyRadius = 12, s.skyX = 14, s.skyY = m + 153, s.skyFontHeight = u / 3;
        } else {
            s.arrowHalfLength = 15, s.arrowX = 26, s.arrowY = m + 201;
            s.badge = RECT{1, m + 225, 53, m + 275}, s.badgeFontHeight = 2 * u / 3 - 2;
            s.skyRadius = 22, s.skyX = 27, s.skyY = m + 305, s.skyFontHeight = u / 4;
        }
        s.arrowUnit = u / 2;
        return s;
    }

    // Portrait. On the supported screens (240 and 480 wide) x0 is 0; on wider ones the mini
    // displays move with the strip.
    const int x0 = (W - (s.low ? 240 : 480)) / 2;
    const int y0 = H - (s.low ? 66 : 129);
    // One bitmap holds both the alarm values and the buttons, so the origins are the same.
    s.buttonsOrigin = s.alarmOrigin = POINT{x0, y0};
    // Small strip: the Speed button, k = 4, starts at 1 + 4 * 40 = 161 and ends at 199, and its
    // row runs from 27 to 65, below the alarm cells.
    const int b = s.low ? 1 : 5, p = s.low ? 40 : 79, r = s.low ? 27 : 55, side = s.low ? 38 : 74;
    for (int k = 0; k < STRIP_BUTTON_COUNT; k++) s.buttonCell[k] = RECT{b + k * p, r, b + k * p + side, r + side};
    const int cw = s.low ? 30 : 59, ch = s.low ? 23 : 46;
    for (int k = 0; k < STRIP_ALARM_CELLS; k++) s.alarmCell[k] = RECT{b + k * cw, 0, b + k * cw + cw, ch};

    if (s.low) {
        s.arrowHalfLength = 12, s.arrowX = x0 + 140, s.arrowY = H - 17;
        s.badge = RECT{x0 + 163, H - 37, x0 + 200, H - 3}, s.badgeFontHeight = u - 2;
        s.skyRadius = 17, s.skyX = x0 + 220, s.skyY = y0 + 45, s.skyFontHeight = u / 3;
    } else {
        s.arrowHalfLength = 22, s.arrowX = x0 + 280, s.arrowY = H - 29;
        s.badge = RECT{x0 + 322, y0 + 55, x0 + 396, H - 3}, s.badgeFontHeight = u - 3;
        s.skyRadius = 30, s.skyX = x0 + 438, s.skyY = y0 + 91, s.skyFontHeight = u / 4;
    }
    s.arrowUnit = u / 2;
    return s;
}

// Leaves room for the two status icons above: with u = 15 and icons of 24 the buttons start 20 + 2
// + 3 + 48 = 73 pixels below view.top.
POINT MapButtonsOrigin(RECT view, int u, int iconSize) {
    return POINT{view.right - u / 3 - iconSize + 1, view.top + 4 * u / 3 + u / 6 + u / 5 + 2 * iconSize};
}

namespace {

// Draws a whole bitmap with the strip key colour (or another) transparent.
void DrawKeyed(HDC dc, HBITMAP bitmap, SIZE size, POINT at, COLORREF key) {
    if (!bitmap) return;
    TransparentImage(dc, at.x, at.y, size.cx, size.cy, bitmap, 0, 0, size.cx, size.cy, key);
}

// Copies one cell of `bitmap` opaque, so it shows the strip's own light-blue background.
void DrawCellOpaque(HDC dc, HDC source, HBITMAP bitmap, POINT origin, RECT cell) {
    if (!bitmap) return;
    HGDIOBJ old = SelectObject(source, bitmap);
    if (!old) return;  // selected in another DC: leave the cell plain
    BitBlt(dc, origin.x + cell.left, origin.y + cell.top, cell.right - cell.left, cell.bottom - cell.top,
           source, cell.left, cell.top, SRCCOPY);
    // Puts the old bitmap back so this one is free again: in portrait the same bitmap is selected
    // a second time for the alarm cell.
    SelectObject(source, old);
}

}  // namespace

void DrawStrip(HDC dc, RECT paintArea, int u) {
    const int W = paintArea.right - paintArea.left, H = paintArea.bottom - paintArea.top;
    // The paint area ends above the menu bar, so its height is added back to get the client
    // height.
    const StripLayout s = StripLayoutFor(W, H, H + menuBarHeight, u);
    const int button = StripButtonIndex(ViewId, mapModel.MapMode);
    const int alarmCell = settings.speedAlarmOn ? AlarmCellIndex(settings.speedAlarmLimit) : -1;

    HDC source = CreateCompatibleDC(dc);
    HBITMAP buttons = s.landscape ? viewBitmaps[VIEW_BITMAP_LAUNCHER].handle : viewBitmaps[VIEW_BITMAP_BUTTON_STRIP].handle;
    SIZE buttonsSize = s.landscape ? viewBitmaps[VIEW_BITMAP_LAUNCHER].size : viewBitmaps[VIEW_BITMAP_BUTTON_STRIP].size;

    DrawKeyed(dc, buttons, buttonsSize, s.buttonsOrigin, kStripKeyColour);
    if (button >= 0) DrawCellOpaque(dc, source, buttons, s.buttonsOrigin, s.buttonCell[button]);

    // The mini displays follow the highlighted button, because its opaque copy would wipe them
    // out.
    DrawHeadingArrow(dc, s.arrowHalfLength, s.arrowX, s.arrowY, s.arrowUnit);
    DrawSpeedBadge(dc, s.badge, s.badgeFontHeight, s.landscape, u);
    DrawMiniSkyPlot(dc, s.skyRadius, s.skyX, s.skyY, s.skyFontHeight);

    HBITMAP alarms = s.landscape ? viewBitmaps[VIEW_BITMAP_ALARM_COLUMN].handle : viewBitmaps[VIEW_BITMAP_BUTTON_STRIP].handle;
    // In portrait the alarm values already came with the button strip; drawing that bitmap again
    // here would cover the mini displays.
    if (s.landscape) DrawKeyed(dc, alarms, viewBitmaps[VIEW_BITMAP_ALARM_COLUMN].size, s.alarmOrigin, kStripKeyColour);
    if (alarmCell >= 0) DrawCellOpaque(dc, source, alarms, s.alarmOrigin, s.alarmCell[alarmCell]);

    if (ViewId == VIEW_MAP) {
        DrawKeyed(dc, viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].handle, viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].size, MapButtonsOrigin(viewRect, u, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx),
                  kIconKeyColour);
    }
    DeleteDC(source);
}
