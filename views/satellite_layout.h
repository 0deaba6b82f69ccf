// Where everything of the Satellite graph view goes, as pure functions of the sky plot's centre
// (x, y) and radius d, viewRect and LayoutUnit u, and the text extents measured in the view's
// fonts. Every division truncates where it stands.
//
//            N
//        .-------.          rings: d (white), 30 degrees (244 grey), 60 degrees (227 grey)
//      W |  "90" | E        labels on the right half-axis: "0" at the rim, "30" and "60" split
//        '-------'          across their rings, "90" on the centre
//            S
//   SNR 0 [red|orange|yellow|green|teal|  blue  ] 99      legend along the bottom of viewRect
#pragma once
#include "platform/types.h"

constexpr COLORREF kRing30Fill = RGB(244, 244, 244);
constexpr COLORREF kRing60Fill = RGB(227, 227, 227);
constexpr COLORREF kSatelliteCountColour = RGB(100, 101, 103);

// The two inner rings sit slightly inside the true projection of 30 and 60 degrees.
struct SkyRings {
    double r30d, r60d;  // before truncation: d cos 30 - u/10, d cos 60 - u/5
    int r30, r60;
};
SkyRings SkyRingsFor(int d, int u);

// The compass letters' boxes for letter extents (w, h), each text centred in its box.
RECT NorthLetterBox(int x, int y, int d, int w, int h);
RECT EastLetterBox(int x, int y, int d, int u, int w, int h);
RECT SouthLetterBox(int x, int y, int d, int w, int h);
RECT WestLetterBox(int x, int y, int d, int u, int w, int h);

// The elevation labels along the right half of the horizontal axis, each box running from
// y - h/2 - 1 to y + h/2 + 1, for the extents of "0", "3", "6" and "90" (one height h).
enum {
    ELEVATION_RIM_0 = 0,   // "0" centred on the rim point, white
    ELEVATION_30_0,        // "0" from x + r30, white
    ELEVATION_30_3,        // "3" ending at x + r30, 30-degree grey
    ELEVATION_60_0,        // "0" from x + r60, 30-degree grey
    ELEVATION_60_6,        // "6" ending at x + r60, 60-degree grey
    ELEVATION_90,          // "90" centred on the centre, 60-degree grey
    ELEVATION_LABELS,
};
struct ElevationLabel {
    const wchar_t *text;
    RECT box;
    COLORREF background;
};
struct ElevationLabels {
    ElevationLabel label[ELEVATION_LABELS];
};
ElevationLabels ElevationLabelsFor(int x, int y, int d, int u, int zeroWidth, int threeWidth,
                                   int sixWidth, int ninetyWidth, int h);

// The SNR legend for viewRect, the width of "SNR" and h, the height of the digit labels.
enum { LEGEND_SEGMENTS = 6, LEGEND_BOUNDS = 5 };
struct SnrLegend {
    int xs;                           // where the scale starts
    int g;                            // width of one segment: (R - xs) / 7
    RECT segment[LEGEND_SEGMENTS];    // red, orange, yellow, green, teal, then the wide blue one
    int boundX[LEGEND_BOUNDS];        // centres of "10" .. "50"
};
SnrLegend SnrLegendFor(RECT view, int u, int snrWidth, int h);
// Label boxes of the legend for a text of width w: "SNR" at the left, "0" at the scale's start
// (its text starts at the box's left edge), a bound centred on boundX, "99" right-aligned.
RECT LegendSnrBox(RECT view, int u, int w, int h);
RECT LegendZeroBox(int xs, RECT view, int w, int h);
RECT LegendBoundBox(int boundX, RECT view, int w, int h);
RECT LegendNinetyNineBox(RECT view, int w, int h);

// Where a satellite at elevation e and azimuth a (degrees) is drawn: radius d cos e from the
// centre, north up, east right. A value that is no number puts it on the centre; any finite
// one stays within d of it, so bad data cannot draw outside the plot.
POINT SkyPlotPosition(int x, int y, int d, double elevation, double azimuth);

// The dot radius for the extent (w, h) of "09": rounded sqrt(w^2/4 + h^2/4).
int SatelliteDotRadius(int w, int h);
// The PRN label's box around a dot centre, for the extent of "09".
RECT PrnLabelBox(POINT centre, int w, int h);

// How many table entries are drawn for satellitesInView n: 0..12.
int SatellitesToDraw(int n);
// The entry drawn at `step` (0 first) of `count`: ascending with order 0, descending with 1.
int SatelliteDrawIndex(int step, int count, int order);
