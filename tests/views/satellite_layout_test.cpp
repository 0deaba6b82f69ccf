// The Satellite graph's and the statistics table's arithmetic: ring radii, label boxes, the
// legend's segments, the projection (with bad GSV values) and the draw order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "views/satellite_layout.h"
#include "views/statistics_layout.h"

namespace {

// Checks the arithmetic behind the sky plot, its labels and legend, and the statistics table
// against literal pixel values. The functions under test take sizes, angles and text extents as
// numbers and return radii, points or rectangles, so nothing is drawn. Rectangles are turned into
// strings on both sides of a comparison, because RECT has no equality operator, and a failure then
// shows the four edges. The tests share no state and can run in any order.
std::string Text(RECT r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}
// A macro rather than a function, so that a failure is reported at the line of the caller. The
// commas inside the braces are protected by the parentheses of Text.
#define EXPECT_RECT(actual, l, t, r, b) EXPECT_EQ(Text(actual), Text(RECT{l, t, r, b}))

TEST(SkyRings, InsideTheTrueProjectionByATenthAndAFifthOfTheUnit) {
    struct Case {
        // r30 and r60 are whole pixels, truncated; the r30d and r60d checked below keep the
        // fraction.
        int d, u, r30, r60;
    } cases[] = {
        {.d = 90, .u = 15, .r30 = 76, .r60 = 42},    // 77.94 - 1, 45 - 3
        {.d = 180, .u = 30, .r30 = 152, .r60 = 84},  // 155.88 - 3, 90 - 6
        {.d = 10, .u = 15, .r30 = 7, .r60 = 2},      // 8.66 - 1, 5 - 3
        {.d = 0, .u = 15, .r30 = -1, .r60 = -3},     // a degenerate plot gives rings that draw nothing
    };
    for (const Case &c : cases) {
        const SkyRings rings = SkyRingsFor(c.d, c.u);
        SCOPED_TRACE(std::to_string(c.d) + "/" + std::to_string(c.u));
        EXPECT_EQ(rings.r30, c.r30);
        EXPECT_EQ(rings.r60, c.r60);
        // The division u / 10 is an integer one: a unit of 15 takes off 1, not 1.5. The tolerance
        // only absorbs floating-point rounding.
        EXPECT_NEAR(rings.r30d, c.d * std::sqrt(3.0) / 2 - c.u / 10, 1e-9);
        EXPECT_NEAR(rings.r60d, c.d * 0.5 - c.u / 5, 1e-9);
    }
}

// The offset from the centre is radius * cos(elevation), times sin(azimuth) to the right and
// cos(azimuth) upward. Screen y grows downward, so north is subtracted: 100 - 90 = 10 on the
// horizon. At elevation 95 the cosine is negative, 90 * -0.087 = -7.8, which truncates to 7 pixels
// south of the centre, y 107.
TEST(SkyPlotPosition, ProjectionNorthUpEastRight) {
    struct Case {
        double elevation, azimuth;
        int x, y;
    } cases[] = {
        {.elevation = 90, .azimuth = 0, .x = 120, .y = 100},
        {.elevation = 90, .azimuth = 200, .x = 120, .y = 100},  // the zenith is the centre, whatever the azimuth
        {.elevation = 0, .azimuth = 0, .x = 120, .y = 10},
        {.elevation = 0, .azimuth = 90, .x = 210, .y = 100},
        {.elevation = 0, .azimuth = 180, .x = 120, .y = 190},
        {.elevation = 0, .azimuth = 270, .x = 30, .y = 100},
        {.elevation = 60, .azimuth = 90, .x = 165, .y = 100},  // 90 cos 60 = 45
        {.elevation = 45, .azimuth = 45, .x = 165, .y = 55},   // 90 cos 45 sin 45 = 45
        // 77.94 sin 135 = 55.11, truncated toward zero both ways
        {.elevation = 30, .azimuth = 135, .x = 175, .y = 155},
        {.elevation = 0, .azimuth = -90, .x = 30, .y = 100},   // a negative azimuth is the same direction as 270
        // beyond the zenith: across the centre, still inside the plot
        {.elevation = 95, .azimuth = 0, .x = 120, .y = 107},
        {.elevation = -20, .azimuth = 0, .x = 120, .y = 16},
        {.elevation = 1e6, .azimuth = 1e6, .x = 0, .y = 0},    // checked below: inside the plot
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.elevation) + "/" + std::to_string(c.azimuth));
        const POINT p = SkyPlotPosition(120, 100, 90, c.elevation, c.azimuth);
        // A row of 0, 0 marks a case without an exact expectation; the other rows have nonzero
        // coordinates. Such a row still goes through the distance check below.
        if (c.x || c.y) {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
        }
        // Truncating toward zero can only shorten both components, so the point stays within the
        // radius; rounding to nearest could push it past the rim.
        EXPECT_LE(std::hypot(p.x - 120.0, p.y - 100.0), 90.0 + 1e-9);
    }
    // The sine or cosine of these values is NaN, and converting NaN to an integer is undefined in
    // C++, so they need a result of their own: the centre.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        // One angle is bad at a time and the other is an ordinary 30, so either argument alone
        // must lead to the centre.
        const POINT a = SkyPlotPosition(120, 100, 90, bad, 30), b = SkyPlotPosition(120, 100, 90, 30, bad);
        EXPECT_EQ(a.x, 120);
        EXPECT_EQ(a.y, 100);
        EXPECT_EQ(b.x, 120);
        EXPECT_EQ(b.y, 100);
    }
}

// The radius is half the diagonal of the text, rounded to nearest: 14 x 13 has a diagonal of 19.1,
// half is 9.55, giving 10. An empty extent gives 0.
TEST(SatelliteDots, RadiusFromTheExtentOfTwoDigits) {
    struct Case {
        int w, h, r;
    } cases[] = {{.w = 14, .h = 13, .r = 10}, {.w = 12, .h = 12, .r = 8}, {.w = 28, .h = 26, .r = 19},
                 {.w = 0, .h = 0, .r = 0}, {.w = 3, .h = 4, .r = 3}};  // 8.49 -> 8, 2.5 -> 3
    for (const Case &c : cases) EXPECT_EQ(SatelliteDotRadius(c.w, c.h), c.r) << c.w << "x" << c.h;
    // Half the extent plus one pixel on each side of the centre: 50 - 14 / 2 - 1 = 42 and 60 - 13
    // / 2 - 1 = 53.
    EXPECT_RECT(PrnLabelBox(POINT{50, 60}, 14, 13), 42, 53, 58, 67);
}

// The reported count is clamped to 0 through 12, so a count of 14 cannot lead to an index past the
// twelve stored entries.
TEST(SatelliteDots, AtMostTheTwelveStoredAndTheOrderAlternates) {
    struct Count {
        int inView, drawn;
    } counts[] = {{.inView = -1, .drawn = 0}, {.inView = 0, .drawn = 0}, {.inView = 1, .drawn = 1},
                  {.inView = 7, .drawn = 7}, {.inView = 12, .drawn = 12}, {.inView = 14, .drawn = 12},
                  {.inView = 99, .drawn = 12}};
    for (const Count &c : counts) EXPECT_EQ(SatellitesToDraw(c.inView), c.drawn) << c.inView;
    // The last argument picks the direction: 0 gives the step itself, 1 gives count - 1 - step.
    // Both visit 0, 1 and 2 exactly once, so only the order changes.
    const int ascending[3] = {0, 1, 2}, descending[3] = {2, 1, 0};
    for (int step = 0; step < 3; step++) {
        EXPECT_EQ(SatelliteDrawIndex(step, 3, 0), ascending[step]);
        EXPECT_EQ(SatelliteDrawIndex(step, 3, 1), descending[step]);
    }
}

// North and south are centred on x with a spare pixel at each side, 120 - 10 / 2 - 1 = 114, and
// start one pixel off the rim: the north box ends at 100 - 90 - 1 = 9. Its top of -5 shows that
// boxes are not clamped to the view.
TEST(CompassLetters, BoxesJustOutsideTheRim) {
    // Centre (120, 100), radius 90, u 15, a letter 10 x 14.
    EXPECT_RECT(NorthLetterBox(120, 100, 90, 10, 14), 114, -5, 126, 9);
    // East and west stand a third of a unit off the rim instead: 120 + 90 + 15 / 3 = 215, and 120
    // - 90 - 5 = 25 as the right edge in the west.
    EXPECT_RECT(EastLetterBox(120, 100, 90, 15, 10, 14), 215, 92, 225, 108);
    EXPECT_RECT(SouthLetterBox(120, 100, 90, 10, 14), 114, 191, 126, 205);
    EXPECT_RECT(WestLetterBox(120, 100, 90, 15, 10, 14), 15, 92, 25, 108);
}

// The two digits of a ring's label meet at the ring: radius 76 puts the boundary at x 196, with
// the 3 left of it and the 0 right of it.
TEST(ElevationLabels, SplitAcrossTheRingsOnTheRightHalfAxis) {
    // d 90, u 15: r30 76 (76.94), r60 42 (42.0); digits 7 wide, "90" 14, height 12.
    const ElevationLabels labels = ElevationLabelsFor(120, 100, 90, 15, 7, 7, 7, 14, 12);
    struct Case {
        int index;
        const wchar_t *text;
        RECT box;
        // The colour depends on the band the digit lies in. The 3 of the outer ring and the 0 of
        // the inner one are both between the rings and share a background.
        COLORREF background;
    } cases[] = {
        {.index = ELEVATION_RIM_0, .text = L"0", .box = {206, 93, 214, 107}, .background = RGB(255, 255, 255)},
        {.index = ELEVATION_30_0, .text = L"0", .box = {196, 93, 203, 107}, .background = RGB(255, 255, 255)},
        // trunc(76.94 - 7) = 69
        {.index = ELEVATION_30_3, .text = L"3", .box = {189, 93, 196, 107}, .background = RGB(244, 244, 244)},
        {.index = ELEVATION_60_0, .text = L"0", .box = {162, 93, 169, 107}, .background = RGB(244, 244, 244)},
        {.index = ELEVATION_60_6, .text = L"6", .box = {155, 93, 162, 107}, .background = RGB(227, 227, 227)},
        {.index = ELEVATION_90, .text = L"90", .box = {112, 93, 128, 107}, .background = RGB(227, 227, 227)},
    };
    for (const Case &c : cases) {
        const ElevationLabel &label = labels.label[c.index];
        SCOPED_TRACE(c.index);
        EXPECT_STREQ(label.text, c.text);
        EXPECT_EQ(Text(label.box), Text(c.box));
        EXPECT_EQ(label.background, c.background);
    }
}

TEST(SnrLegend, FiveSegmentsOfASeventhAndTheWideBlueOne) {
    struct Case {
        RECT view;
        int u, snrWidth, h;
        // The bar starts after the margin, the label and another margin, 5 + 24 + 5 = 34, counted
        // from the view's left edge: 45 + 10 + 46 + 10 = 111 in landscape.
        int xs, g;
    } cases[] = {
        {.view = {0, 0, 240, 221}, .u = 15, .snrWidth = 24, .h = 12, .xs = 34, .g = 29},     // (240 - 34) / 7 = 29
        // landscape, high resolution
        {.view = {45, 0, 595, 402}, .u = 30, .snrWidth = 46, .h = 24, .xs = 111, .g = 69},
        {.view = {0, 0, 480, 442}, .u = 30, .snrWidth = 46, .h = 24, .xs = 66, .g = 59},
    };
    for (const Case &c : cases) {
        const SnrLegend legend = SnrLegendFor(c.view, c.u, c.snrWidth, c.h);
        SCOPED_TRACE(Text(c.view));
        EXPECT_EQ(legend.xs, c.xs);
        EXPECT_EQ(legend.g, c.g);
        // The strip is half a text height tall: with h 12 it runs from 221 - 18 + 1 = 204 to 221 -
        // 12 + 1 = 210.
        const int B = c.view.bottom, top = B - 3 * c.h / 2 + 1, bottom = B - c.h + 1;
        for (int i = 0; i < LEGEND_BOUNDS; i++) {
            EXPECT_EQ(Text(legend.segment[i]), Text(RECT{c.xs + i * c.g, top, c.xs + (i + 1) * c.g, bottom})) << i;
            EXPECT_EQ(legend.boundX[i], c.xs + (i + 1) * c.g);
        }
        // The last segment takes what is left up to the right margin, here 34 + 5 * 29 = 179 to
        // 235, so it also absorbs the remainder of the division by seven.
        EXPECT_EQ(Text(legend.segment[5]), Text(RECT{c.xs + 5 * c.g, top, c.view.right - c.u / 3, bottom}));
    }
    const RECT view = {0, 0, 240, 221};
    EXPECT_RECT(LegendSnrBox(view, 15, 24, 12), 5, 208, 29, 220);
    EXPECT_RECT(LegendZeroBox(34, view, 7, 12), 32, 209, 39, 221);
    // 63 is the first bound of the first case above, 34 + 29. The box is centred on it with a
    // pixel to spare: 63 - 7 - 1 = 55.
    EXPECT_RECT(LegendBoundBox(63, view, 14, 12), 55, 209, 71, 221);
    EXPECT_RECT(LegendNinetyNineBox(view, 14, 12), 225, 209, 239, 221);
}

TEST(StatisticsLayout, TitleAndThirteenRowsOfFourCells) {
    struct Case {
        RECT client;
        int u, dpi;
        // The title has a width set by the dpi, 160 pixels at 96 and 320 at 192, and is centred in
        // the client: 120 - 80 = 40.
        RECT title, header0, row12Snr;
    } cases[] = {
        {.client = {0, 0, 240, 268}, .u = 15, .dpi = 96, .title = {40, 7, 200, 25}, .header0 = {24, 33, 72, 51},
         .row12Snr = {168, 249, 216, 267}},
        {.client = {0, 0, 480, 536}, .u = 30, .dpi = 192, .title = {80, 15, 400, 51}, .header0 = {48, 66, 144, 102},
         .row12Snr = {336, 498, 432, 534}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Text(c.client));
        const StatisticsLayout layout = StatisticsLayoutFor(c.client, c.u, c.dpi, c.dpi);
        EXPECT_EQ(Text(layout.title), Text(c.title));
        EXPECT_EQ(Text(layout.cell[0][0]), Text(c.header0));
        EXPECT_EQ(Text(layout.cell[12][3]), Text(c.row12Snr));
        // The columns are two tenths of the width, after a margin of one tenth. Row 12 starts at
        // 18 * 13 + 15 = 249 and ends at 267.
        const int cw = (c.client.right - c.client.left) / 10, rh = 6 * c.u / 5;
        for (int n = 0; n < STATS_ROWS; n++)
            for (int k = 0; k < STATS_COLUMNS; k++)
                EXPECT_EQ(Text(layout.cell[n][k]),
                          Text(RECT{(2 * k + 1) * cw, rh * (n + 1) + c.u, (2 * k + 3) * cw, rh * (n + 2) + c.u}));
    }
}

// Where 6U/5 rows would run under the menu bar (landscape, near-square), the pitch shrinks until
// the last row ends above it, and the fonts step down once the pitch is below U.
TEST(StatisticsLayout, RowsShrinkToFitAboveTheMenuBar) {
    struct Case {
        const char *screen;
        int height, u;
        // Title and rows need 14 pitches plus U, so a height of 266 allows (266 - 15) / 14 = 17.
        // The pitch does not go below 4U/5: a height of 100 would allow 6 but gets 12. The title
        // font is one larger than the cell font.
        int pitch, cellFont, titleFont;
    } cases[] = {
        {.screen = "240x320 portrait: the rule fits", .height = 268, .u = 15, .pitch = 18, .cellFont = 15,
         .titleFont = 16},
        {.screen = "480x640 portrait", .height = 536, .u = 30, .pitch = 36, .cellFont = 30, .titleFont = 31},
        {.screen = "exactly 14 pitches + U", .height = 267, .u = 15, .pitch = 18, .cellFont = 15, .titleFont = 16},
        {.screen = "one pixel short: pitch 17, fonts kept", .height = 266, .u = 15, .pitch = 17, .cellFont = 15,
         .titleFont = 16},
        {.screen = "pitch U still keeps the fonts", .height = 225, .u = 15, .pitch = 15, .cellFont = 15,
         .titleFont = 16},
        {.screen = "320x240 landscape", .height = 188, .u = 15, .pitch = 12, .cellFont = 12, .titleFont = 13},
        {.screen = "640x480 landscape", .height = 376, .u = 30, .pitch = 24, .cellFont = 24, .titleFont = 25},
        {.screen = "260x280 less title and bar", .height = 228, .u = 15, .pitch = 15, .cellFont = 15, .titleFont = 16},
        {.screen = "too low for all: pitch stays at the small font", .height = 100, .u = 15, .pitch = 12,
         .cellFont = 12, .titleFont = 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        const StatisticsRows rows = StatisticsRowsFor(c.height, c.u);
        EXPECT_EQ(rows.pitch, c.pitch);
        EXPECT_EQ(rows.cellFontHeight, c.cellFont);
        EXPECT_EQ(rows.titleFontHeight, c.titleFont);
    }
}

TEST(StatisticsLayout, LandscapeTableEndsAboveTheMenuBar) {
    struct Case {
        RECT client;
        int u, dpi;
        // The title keeps its top at u / 2, but its height follows the reduced pitch: 7 + 12 = 19.
        RECT title, header0, row12Snr;
        int cellFont;
    } cases[] = {
        // 320 x 240 less the title strip and the menu bar: pitch 12, row 12 ends at 183 of 188.
        {.client = {0, 0, 320, 188}, .u = 15, .dpi = 96, .title = {80, 7, 240, 19}, .header0 = {32, 27, 96, 39},
         .row12Snr = {224, 171, 288, 183}, .cellFont = 12},
        {.client = {0, 0, 640, 376}, .u = 30, .dpi = 192, .title = {160, 15, 480, 39}, .header0 = {64, 54, 192, 78},
         .row12Snr = {448, 342, 576, 366}, .cellFont = 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Text(c.client));
        const StatisticsLayout layout = StatisticsLayoutFor(c.client, c.u, c.dpi, c.dpi);
        EXPECT_EQ(Text(layout.title), Text(c.title));
        EXPECT_EQ(Text(layout.cell[0][0]), Text(c.header0));
        EXPECT_EQ(Text(layout.cell[12][3]), Text(c.row12Snr));
        // States the bound itself, so changed literals in the table cannot let the last row slip
        // under the menu bar.
        EXPECT_LE(layout.cell[12][3].bottom, c.client.bottom);
        EXPECT_EQ(layout.cellFontHeight, c.cellFont);
    }
}

// Ids run down a column before moving to the next: 1051 + 13 * column + row, so row 12 of column 3
// is 1051 + 39 + 12 = 1102.
TEST(StatisticsLayout, CellIdsByRowAndColumn) {
    struct Case {
        int row, column, id;
    } cases[] = {{.row = 0, .column = 0, .id = 1051}, {.row = 1, .column = 0, .id = 1052},
                 {.row = 12, .column = 0, .id = 1063}, {.row = 0, .column = 1, .id = 1064},
                 {.row = 0, .column = 2, .id = 1077}, {.row = 0, .column = 3, .id = 1090},
                 {.row = 12, .column = 3, .id = 1102}};
    for (const Case &c : cases) EXPECT_EQ(StatisticsCellId(c.row, c.column), c.id) << c.row << "," << c.column;
}

}  // namespace
