// The view-selection and speed-alarm strip drawn last by every view: in landscape a launcher
// column at the left and an alarm column at the right, in portrait one combined strip at the
// bottom (alarm values above the six view buttons). The current view's button and, while the
// alarm is armed, the alarm limit's cell show the strip's light-blue background; the Compass,
// Speed and Satellite buttons carry live mini displays; the Map view adds its navigation
// buttons.
#pragma once
#include "platform/types.h"

constexpr COLORREF kStripKeyColour = RGB(214, 233, 250);

// View buttons in strip order.
enum {
    STRIP_GPS_INFO = 0,
    STRIP_WORLD_MAP = 1,
    STRIP_LOADED_MAP = 2,
    STRIP_COMPASS = 3,
    STRIP_SPEED = 4,
    STRIP_SATELLITE = 5,
    STRIP_BUTTON_COUNT = 6,
    STRIP_ALARM_CELLS = 8,
};

// The highlighted button for a ViewId and MapMode, or -1 (no view button is current).
int StripButtonIndex(int viewId, int mapMode);
// The highlighted alarm cell for a limit: 50 the first, 60..120 (limit - 50) / 10; a limit
// outside 50..120 highlights none (-1).
int AlarmCellIndex(int limit);

// Portrait unless the client area is wider than high (a square screen is portrait), the rule
// the layout of viewRect follows.
int StripIsLandscape(int clientWidth, int clientHeight);

// Where everything of the strip goes, for a paint area of width x height (top 0) and LayoutUnit.
struct StripLayout {
    int landscape;
    int low;                      // LayoutUnit 15: the small bitmaps
    // Landscape: the launcher column and the alarm column. Portrait: both are the combined strip.
    POINT buttonsOrigin;          // where the bitmap holding the view buttons is drawn
    POINT alarmOrigin;            // where the bitmap holding the alarm values is drawn
    RECT buttonCell[STRIP_BUTTON_COUNT];  // in bitmap pixels; on screen offset by buttonsOrigin
    RECT alarmCell[STRIP_ALARM_CELLS];    // in bitmap pixels; on screen offset by alarmOrigin
    // Mini displays, in paint-area pixels.
    int arrowHalfLength, arrowX, arrowY, arrowUnit;
    RECT badge;
    int badgeFontHeight;
    int skyRadius, skyX, skyY, skyFontHeight;
};
StripLayout StripLayoutFor(int width, int height, int clientHeight, int layoutUnit);

// Top-left corner of the Map view's navigation buttons, from viewRect and the status-icon size.
POINT MapButtonsOrigin(RECT view, int layoutUnit, int iconSize);

// Draws the strip over the paint area (top-left 0, 0) of the view's off-screen frame.
void DrawStrip(HDC dc, RECT paintArea, int layoutUnit);

// The mini displays, also drawn on their own by tests.
// Speed in the display unit over its unit name, centred in `box`.
void DrawSpeedBadge(HDC dc, RECT box, int fontHeight, int landscape, int layoutUnit);
// The satellites of the fix as dots on a sky plot of radius `radius` about (cx, cy).
void DrawMiniSkyPlot(HDC dc, int radius, int cx, int cy, int fontHeight);
// Which end the mini sky plot starts from (0 first entry first, 1 last entry first); flips at
// every DrawMiniSkyPlot, so overlapping dots take turns on top.
extern int miniSkyPlotOrder;
