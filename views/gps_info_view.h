// View 0, GPS Info: the receiver's state as text on one screen. From the top: position, altitude
// and speed, local date and time, then a small world map with the position dot, the fix type,
// course, satellites in view, a heading arrow and twelve signal bars, and the three dilutions
// of precision at the bottom.
#pragma once
#include "platform/types.h"
#include "resources/program_resources.h"

// The world map picture's size on screen for the screen's dpi: 91 x 52 at 96 dpi.
SIZE WorldPictureExtent(int dpiX, int dpiY);
// Offset of the position dot inside the world picture of size tw x th: longitude -180..180 left
// to right, latitude 80..-80 top to bottom, held on the picture's edges beyond.
POINT WorldDotOffset(double latitude, double longitude, int tw, int th);

// Signal bars: bar k's height and colour for the satellite entry's SNR (running) or the short
// black bar of a stopped receiver, with unit u.
int SignalBarHeight(int running, const char *snr, int u);

// The heights of the texts the layout stacks, each measured in its own font: the longitude
// (position font), the altitude and speed line, the date line (both in the line font) and the
// satellites-in-view line (small font).
struct GpsInfoTextHeights {
    int position, line, date, small;
};

// Where everything of the view goes in `view` for LayoutUnit u, the world picture's size and the
// status icons' size. All in window pixels; "rule" is a one-pixel line across the view.
struct GpsInfoLayout {
    int textX;                     // left edge of the position, altitude/speed and date lines
    int latitudeY, longitudeY;
    int ruleLeft, ruleRight;       // the date rule ends at its text instead
    int positionRuleY;
    int lineY, lineRuleY;          // altitude and speed
    int dateY, dateRuleY, dateRoom;  // dateRoom: widest date line that ends inside the margin
    int blockBottom;               // below the date rule: the world map and right column start
    int dopBottom, dopLeft, dopCentre, dopRight;  // hdop left, vdop centred, pdop right
    int fixX, fixBottom;           // the fix type, centred under the world map
    int mapX, mapY;                // the world picture's top-left corner
    int rightX, courseTop;         // the right column (to the view's right edge), course at top
    int satellitesBottom;          // the satellites-in-view line ends here
    int arrowHalfLength, arrowX, arrowY;
    int barsX, barsBaseline;       // the twelve signal bars
    int iconsLeft, iconsRight, iconsTop;  // the two status icons
};
GpsInfoLayout GpsInfoLayoutFor(RECT view, int u, SIZE picture, GpsInfoTextHeights heights, int iconSize);

// The paint routine of view 0 (PaintView calls it).
void PaintGpsInfoView(HWND window, HDC dc, RECT viewRect, int layoutUnit);
