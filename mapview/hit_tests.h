// Where a stylus press lands: the strip's launcher buttons and alarm cells, the Map view's
// buttons, the compass rose, the Speed view's unit name and the map content. Pure arithmetic on
// client pixels; all bounds are exclusive unless a function says otherwise.
#pragma once
#include "shell/map_point.h"
#include "platform/types.h"
#include "views/view_geometry.h"

// The strip's frame: client width and top, B = client bottom less the menu bar, LayoutUnit and
// the menu bar's height.
struct StripFrame {
    int clientWidth;
    int clientTop;
    int bottom;  // B
    int layoutUnit;
    int menuBarHeight;
};

// The orientation the strip is drawn in (StripIsLandscape of the whole client area, menu bar
// included): on a near-square screen such as 240 x 240 the strip is drawn portrait although the
// client less the menu bar is wider than high, and a tap has to meet what is drawn.
int StripFrameIsLandscape(StripFrame f);

// The launcher button (0 GPS Info .. 5 Satellite graph) under (x, y), or -1. The high-resolution
// landscape column is hit-tested at the 56-pixel pitch it is drawn at.
int LauncherButtonAt(StripFrame f, int x, int y);
// The alarm cell (0 for 50 .. 7 for 120) under (x, y), or -1.
int AlarmCellAt(StripFrame f, int x, int y);
// The command a tap on alarm cell `cell` sends: Off when it is the armed limit, else that limit.
int AlarmCellCommand(int cell, int alarmOn, int limit);

// The Map view's button (1 up, 2 down, 3 left, 4 right, 5 zoom in, 6 zoom out) under (x, y), or 0.
int MapButtonAt(RECT view, int layoutUnit, int iconSize, int x, int y);

// A press on the compass rose: squared distance from its centre at most its squared radius.
int InsideRose(ViewFigure rose, int x, int y);
// The rectangle around the Speed view's unit name of `label` extent, whose inside is a hit.
RECT UnitLabelHitRect(RECT view, ViewFigure dial, SIZE label);
// Strictly inside a rectangle.
int StrictlyInside(RECT r, int x, int y);

// On the map content: inside `area` and inside the rectangle of corners a, b, bounds included.
int InsideMapContent(RECT area, PointD a, PointD b, int x, int y);
