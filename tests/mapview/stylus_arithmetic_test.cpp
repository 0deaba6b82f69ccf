// Where a press lands and how far one pan step goes, case by case: the launcher and the alarm
// cells at both resolutions and orientations, the map buttons, the rose, the unit name, the map
// content, and the pan step's clamps on the world, the loaded map and the pick cursor.
#include <gtest/gtest.h>

#include "mapview/hit_tests.h"
#include "mapview/pan_step.h"
#include "resources/program_resources.h"

namespace {

// One press on the strip and the index it should give. The launcher and the alarm tests share this
// row type because both count their targets from 0 along the strip.
struct PressCase {
    StripFrame frame;
    int x, y;
    // -1 means the press hit nothing, which covers the border lines and the gaps between targets
    // as well as points far away.
    int expected;
};

// The values are given by position, so their order must follow StripFrame. The third is the
// strip's bottom and the last is the height of the menu bar below it: 214 + 26 = 240, the full
// height of a 320x240 screen.
const StripFrame kLowLandscape = {320, 0, 214, 15, 26};
// Each number is twice its low resolution counterpart, but the targets are not simply doubled: the
// first launcher button starts at y 63 here and at 30 on the small screen. That is why both sizes
// need rows of their own.
const StripFrame kHighLandscape = {640, 0, 428, 30, 52};
const StripFrame kLowPortrait = {240, 0, 294, 15, 26};
const StripFrame kHighPortrait = {480, 0, 588, 30, 52};

// A button's bounds are open on all four sides. In the low landscape column, button 0 spans 30 to
// 57, so y 31 and 56 hit while 30 and 57 miss. Button 1 starts at 30 + 28 = 58, so 58 misses too
// and 59 is its first hit. Button 5 starts at 30 + 5 * 28 = 170 and ends before 197.
TEST(LauncherHit, ButtonsOfBothResolutionsAndOrientations) {
    // The rows sit on or next to a bound where they can, so an error of one pixel in an origin, a
    // pitch or a size fails. In high landscape the last button starts at 63 + 5 * 56 = 343 and is
    // 52 high: 394 still hits, 395 does not. In high portrait button 1 starts at 5 + 79 = 84, so x
    // 85 is its first hit.
    const PressCase cases[] = {
        // Landscape column: 0 < x < 28, y0 = 15 + (214 - 15 - 168) / 2 = 30, pitch 28, height 27.
        {.frame = kLowLandscape, .x = 1, .y = 31, .expected = 0},
        {.frame = kLowLandscape, .x = 27, .y = 56, .expected = 0},
        {.frame = kLowLandscape, .x = 0, .y = 31, .expected = -1},
        {.frame = kLowLandscape, .x = 28, .y = 31, .expected = -1},
        {.frame = kLowLandscape, .x = 10, .y = 30, .expected = -1},
        {.frame = kLowLandscape, .x = 10, .y = 57, .expected = -1},
        {.frame = kLowLandscape, .x = 10, .y = 58, .expected = -1},
        {.frame = kLowLandscape, .x = 10, .y = 59, .expected = 1},
        {.frame = kLowLandscape, .x = 10, .y = 194, .expected = 5},
        {.frame = kLowLandscape, .x = 10, .y = 197, .expected = -1},
        // High resolution: y0 = 30 + (428 - 30 - 332) / 2 = 63, drawn 56 apart.
        {.frame = kHighLandscape, .x = 51, .y = 64, .expected = 0},
        {.frame = kHighLandscape, .x = 52, .y = 64, .expected = -1},
        {.frame = kHighLandscape, .x = 20, .y = 120, .expected = 1},
        // above button 5 with a pitch of 57, on it as drawn
        {.frame = kHighLandscape, .x = 20, .y = 345, .expected = 5},
        {.frame = kHighLandscape, .x = 20, .y = 394, .expected = 5},
        {.frame = kHighLandscape, .x = 20, .y = 395, .expected = -1},
        // Portrait row: y in (255, 293), buttons 38 wide every 40 from x0 = 1.
        {.frame = kLowPortrait, .x = 2, .y = 256, .expected = 0},
        {.frame = kLowPortrait, .x = 2, .y = 255, .expected = -1},
        {.frame = kLowPortrait, .x = 2, .y = 293, .expected = -1},
        {.frame = kLowPortrait, .x = 39, .y = 270, .expected = -1},
        {.frame = kLowPortrait, .x = 42, .y = 270, .expected = 1},
        {.frame = kLowPortrait, .x = 238, .y = 292, .expected = 5},
        // High resolution: y in (514, 589), 75 wide every 79 from x0 = 5.
        {.frame = kHighPortrait, .x = 6, .y = 515, .expected = 0},
        {.frame = kHighPortrait, .x = 80, .y = 515, .expected = -1},
        {.frame = kHighPortrait, .x = 85, .y = 588, .expected = 1},
        {.frame = kHighPortrait, .x = 401, .y = 550, .expected = 5},
        {.frame = kHighPortrait, .x = 401, .y = 514, .expected = -1},
    };
    // The rows have no names, so a failure is identified by client width, strip bottom and press,
    // for example "320x214 at 10,57".
    for (const PressCase &c : cases)
        EXPECT_EQ(LauncherButtonAt(c.frame, c.x, c.y), c.expected)
            << c.frame.clientWidth << "x" << c.frame.bottom << " at " << c.x << "," << c.y;
}

// Unlike the launcher buttons, neighbouring cells have no gap: they share one border line, which
// belongs to neither. In low landscape cell 0 lies between 30 and 51 and cell 1 between 51 and 72,
// so y 51 misses while 52 gives cell 1.
TEST(AlarmCellHit, CellsOfBothResolutionsAndOrientations) {
    // The last cell checks that the pitch adds up without drift: cell 7 starts at 30 + 7 * 21 =
    // 177 and ends at 198, so 197 hits and 198 misses. In low portrait it starts at 1 + 7 * 30 =
    // 211, which puts x 230 inside it.
    const PressCase cases[] = {
        // Landscape column: x in (296, 317), y0 = 15 + (214 - 15 - 169) / 2 = 30, cells of 21.
        {.frame = kLowLandscape, .x = 300, .y = 31, .expected = 0},
        {.frame = kLowLandscape, .x = 300, .y = 51, .expected = -1},
        {.frame = kLowLandscape, .x = 300, .y = 52, .expected = 1},
        {.frame = kLowLandscape, .x = 316, .y = 197, .expected = 7},
        {.frame = kLowLandscape, .x = 316, .y = 198, .expected = -1},
        {.frame = kLowLandscape, .x = 296, .y = 31, .expected = -1},
        {.frame = kLowLandscape, .x = 317, .y = 31, .expected = -1},
        // High: x in (592, 634), y0 = 60, cells of 42.
        {.frame = kHighLandscape, .x = 600, .y = 61, .expected = 0},
        {.frame = kHighLandscape, .x = 600, .y = 103, .expected = 1},
        {.frame = kHighLandscape, .x = 592, .y = 61, .expected = -1},
        // Portrait: y in (228, 251), cells of 30 from x0 = 1.
        {.frame = kLowPortrait, .x = 2, .y = 229, .expected = 0},
        {.frame = kLowPortrait, .x = 31, .y = 240, .expected = -1},
        {.frame = kLowPortrait, .x = 32, .y = 240, .expected = 1},
        {.frame = kLowPortrait, .x = 230, .y = 250, .expected = 7},
        {.frame = kLowPortrait, .x = 230, .y = 251, .expected = -1},
        {.frame = kLowPortrait, .x = 230, .y = 228, .expected = -1},
        // High: y in (459, 505), cells of 59 from x0 = 5.
        {.frame = kHighPortrait, .x = 6, .y = 460, .expected = 0},
        {.frame = kHighPortrait, .x = 64, .y = 460, .expected = -1},
        {.frame = kHighPortrait, .x = 65, .y = 504, .expected = 1},
    };
    for (const PressCase &c : cases)
        EXPECT_EQ(AlarmCellAt(c.frame, c.x, c.y), c.expected)
            << c.frame.clientWidth << "x" << c.frame.bottom << " at " << c.x << "," << c.y;
}

// The strip is hit-tested in the orientation it is drawn in: landscape only while the whole client
// (menu bar included) is wider than high, so near-square screens tap a portrait strip.
TEST(StripHit, OrientationOfTheDrawnStrip) {
    // Each row gives one press to both hit tests, so it also shows that a launcher button and an
    // alarm cell do not both claim the point. The screen name holds the full height, which is the
    // frame's bottom plus its last number, as in 254 + 26 = 280.
    struct Case {
        const char *screen;
        StripFrame frame;
        // The comparison is strict: 240 wide against 214 + 26 = 240 high is portrait, and so is
        // 480 against 428 + 52. 280 against 234 + 26 = 260 is landscape. Comparing the width with
        // the strip's bottom alone would turn the square screens to landscape.
        int landscape;
        // At 240x240 the press at 14,44 would hit button 0 of a landscape column, whose y0 would
        // be 30. Both results must be -1 there, which catches a hit test that picks the
        // orientation differently from the drawing.
        int x, y, button, cell;
    } cases[] = {
        {.screen = "240x320", .frame = {240, 0, 294, 15, 26}, .landscape = 0, .x = 20, .y = 275, .button = 0,
         .cell = -1},
        {.screen = "320x240", .frame = {320, 0, 214, 15, 26}, .landscape = 1, .x = 14, .y = 44, .button = 0,
         .cell = -1},
        // Drawn portrait with y0 = 214 - 66 = 148: GPS Info at (1..39, 175..213), 50 at (1..31, 148..171).
        {.screen = "240x240 GPS Info", .frame = {240, 0, 214, 15, 26}, .landscape = 0, .x = 20, .y = 194, .button = 0,
         .cell = -1},
        {.screen = "240x240 the 50 cell", .frame = {240, 0, 214, 15, 26}, .landscape = 0, .x = 15, .y = 160,
         .button = -1, .cell = 0},
        {.screen = "240x240 where a column would be", .frame = {240, 0, 214, 15, 26}, .landscape = 0, .x = 14, .y = 44,
         .button = -1, .cell = -1},
        // x0 = 10, y0 = 188.
        {.screen = "260x280 GPS Info", .frame = {260, 0, 254, 15, 26}, .landscape = 0, .x = 30, .y = 234, .button = 0,
         .cell = -1},
        {.screen = "260x280 the 50 cell", .frame = {260, 0, 254, 15, 26}, .landscape = 0, .x = 25, .y = 200,
         .button = -1, .cell = 0},
        {.screen = "280x260 is landscape", .frame = {280, 0, 234, 15, 26}, .landscape = 1, .x = 14, .y = 54,
         .button = 0, .cell = -1},
        {.screen = "480x480 GPS Info", .frame = {480, 0, 428, 30, 52}, .landscape = 0, .x = 42, .y = 391, .button = 0,
         .cell = -1},
    };
    for (const Case &c : cases) {
        // The trace stays active until the end of the iteration, so a failure of any of the three
        // checks below names the screen.
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(StripFrameIsLandscape(c.frame), c.landscape);
        EXPECT_EQ(LauncherButtonAt(c.frame, c.x, c.y), c.button);
        EXPECT_EQ(AlarmCellAt(c.frame, c.x, c.y), c.cell);
    }
}

// The cells stand for limits in steps of ten, from 50 in cell 0 to 120 in cell 7. A tap switches
// the alarm off only if it is on and its limit is that cell's own; otherwise it arms the cell's
// limit.
TEST(AlarmCellHit, TheArmedLimitSwitchesOffAnyOtherArmsIt) {
    struct Case {
        // With the alarm on at 110, cell 7 arms 120 instead of switching off. With the alarm off,
        // a stored limit of 120 does not count as armed. The row for cell 3 expects CMD_ALARM_50 +
        // 3, so the command ids must stay consecutive in cell order.
        int cell, on, limit, command;
    } cases[] = {
        {.cell = 0, .on = 1, .limit = 50, .command = CMD_ALARM_OFF},
        {.cell = 0, .on = 0, .limit = 50, .command = CMD_ALARM_50},
        {.cell = 3, .on = 1, .limit = 50, .command = CMD_ALARM_50 + 3},
        {.cell = 7, .on = 1, .limit = 120, .command = CMD_ALARM_OFF},
        {.cell = 7, .on = 1, .limit = 110, .command = CMD_ALARM_120},
        {.cell = 7, .on = 0, .limit = 120, .command = CMD_ALARM_120},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AlarmCellCommand(c.cell, c.on, c.limit), c.command) << c.cell << " " << c.on << " " << c.limit;
}

// Buttons count from 1 here and 0 is a miss, unlike the launcher and the alarm cells with their
// -1. A caller must not treat the two kinds of result alike.
TEST(MapButtonHit, SixButtonsDownTheRightEdge) {
    struct Case {
        RECT view;
        // The column hangs on the view's right edge, so a view that starts at x 35 changes nothing
        // by itself. Button 6 starts at 59 + 5 * 16 = 139 at low resolution and at 115 + 5 * 34 =
        // 285 at high, so y 140 and 286 are the first rows that hit it. The y of 74 and 144 fall
        // on button 1's lower bound and miss.
        int u, icon, x, y, button;
    } cases[] = {
        // R = 240 + 1 - 5 - 17 = 219, x in (219, 235); y1 = 59, buttons 15 high every 16.
        {.view = {0, 0, 240, 221}, .u = 15, .icon = 17, .x = 220, .y = 60, .button = 1},
        {.view = {0, 0, 240, 221}, .u = 15, .icon = 17, .x = 220, .y = 74, .button = 0},
        {.view = {0, 0, 240, 221}, .u = 15, .icon = 17, .x = 220, .y = 76, .button = 2},
        {.view = {0, 0, 240, 221}, .u = 15, .icon = 17, .x = 234, .y = 140, .button = 6},
        {.view = {0, 0, 240, 221}, .u = 15, .icon = 17, .x = 219, .y = 60, .button = 0},
        {.view = {0, 0, 240, 221}, .u = 15, .icon = 17, .x = 235, .y = 60, .button = 0},
        {.view = {0, 0, 240, 221}, .u = 15, .icon = 17, .x = 220, .y = 59, .button = 0},
        // Landscape view rectangle: R = 285 + 1 - 5 - 17 = 264.
        {.view = {35, 0, 285, 214}, .u = 15, .icon = 17, .x = 265, .y = 124, .button = 5},
        // High: R = 439, x in (439, 469); y1 = 115, 29 high every 34.
        {.view = {0, 0, 480, 459}, .u = 30, .icon = 32, .x = 440, .y = 116, .button = 1},
        {.view = {0, 0, 480, 459}, .u = 30, .icon = 32, .x = 440, .y = 144, .button = 0},
        {.view = {0, 0, 480, 459}, .u = 30, .icon = 32, .x = 440, .y = 150, .button = 2},
        {.view = {0, 0, 480, 459}, .u = 30, .icon = 32, .x = 468, .y = 286, .button = 6},
        {.view = {0, 0, 480, 459}, .u = 30, .icon = 32, .x = 469, .y = 286, .button = 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapButtonAt(c.view, c.u, c.icon, c.x, c.y), c.button) << c.x << "," << c.y << " U " << c.u;
}

TEST(ViewTaps, RoseIncludesItsEdgeAndUnitNameIsStrict) {
    // A centre at 100,100 and a radius of 50.
    const ViewFigure rose = {100, 100, 50};
    EXPECT_TRUE(InsideRose(rose, 150, 100));
    // 35² + 35² = 2450 is within 50² = 2500, while one pixel further 36² + 36² = 2592 is outside.
    // The pair rules out a test against the bounding square, which would accept both.
    EXPECT_TRUE(InsideRose(rose, 135, 135));
    EXPECT_FALSE(InsideRose(rose, 136, 136));
    EXPECT_FALSE(InsideRose(rose, 100, 151));

    // Middle of the left half: 0 + 240 / 4 = 60; the text's bottom at 110 + 80 / 5 = 126.
    const RECT box = UnitLabelHitRect(RECT{0, 0, 240, 221}, ViewFigure{120, 110, 80}, SIZE{40, 30});
    // The 40 wide text centred on 60 covers 40 to 80, and the box adds 2 on each side, giving 38
    // and 82. Vertically the 30 high text covers 96 to 126 and the box adds 1, giving 95 and 127.
    EXPECT_EQ(box.left, 38);
    EXPECT_EQ(box.top, 95);
    EXPECT_EQ(box.right, 82);
    EXPECT_EQ(box.bottom, 127);
    // The box's own edges do not count, so the presses that hit run from 39 to 81 across and from
    // 96 to 126 down.
    EXPECT_TRUE(StrictlyInside(box, 39, 96));
    EXPECT_FALSE(StrictlyInside(box, 38, 96));
    EXPECT_FALSE(StrictlyInside(box, 60, 127));
}

// A press must lie in the view area and in the map's box at once, and all edges belong to both.
// This differs from the usual RECT convention, where right and bottom are outside, so PtInRect
// would not give the same answers.
TEST(MapContentHit, BothRectanglesBoundsIncluded) {
    const RECT area = {0, 0, 240, 221};
    EXPECT_TRUE(InsideMapContent(area, PointD{10, 20}, PointD{100, 200}, 10, 20));
    EXPECT_TRUE(InsideMapContent(area, PointD{10, 20}, PointD{100, 200}, 100, 200));
    EXPECT_FALSE(InsideMapContent(area, PointD{10, 20}, PointD{100, 200}, 9, 20));
    EXPECT_FALSE(InsideMapContent(area, PointD{10, 20}, PointD{100, 200}, 101, 100));
    // With a map larger than the view the area alone decides: 240,221 is its last point, and one
    // pixel beyond in either direction is refused.
    EXPECT_TRUE(InsideMapContent(area, PointD{-50, -50}, PointD{500, 500}, 240, 221));
    EXPECT_FALSE(InsideMapContent(area, PointD{-50, -50}, PointD{500, 500}, 241, 100));
    EXPECT_FALSE(InsideMapContent(area, PointD{-50, -50}, PointD{500, 500}, 100, 222));
}

TEST(PanClamp, ShortenedToTheRoomNeverNegative) {
    EXPECT_EQ(ShortenedStep(5, 10), 5);
    EXPECT_EQ(ShortenedStep(5, 3), 3);
    EXPECT_EQ(ShortenedStep(5, 0), 0);
    // Negative room means the edge has already been passed. Returning it unchanged would move the
    // pan backwards.
    EXPECT_EQ(ShortenedStep(5, -2), 0);
}

// Latitude stops at 80 either way and longitude at 180. Only a step towards the reached edge is
// refused, so at latitude 80 direction 2 still works and the user can leave the edge again.
TEST(PanClamp, WorldRefusedAtItsEdges) {
    struct Case {
        int direction;
        double latitude, longitude;
        int refused;
    } cases[] = {
        {.direction = 1, .latitude = 80, .longitude = 0, .refused = 1},
        {.direction = 1, .latitude = 79.9, .longitude = 0, .refused = 0},
        {.direction = 2, .latitude = -80, .longitude = 0, .refused = 1},
        {.direction = 2, .latitude = 80, .longitude = 0, .refused = 0},
        {.direction = 3, .latitude = 0, .longitude = -180, .refused = 1},
        {.direction = 3, .latitude = 0, .longitude = 180, .refused = 0},
        {.direction = 4, .latitude = 0, .longitude = 180, .refused = 1},
        {.direction = 4, .latitude = 0, .longitude = -179.5, .refused = 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorldPanAtLimit(c.direction, c.latitude, c.longitude), c.refused)
            << c.direction << " at " << c.latitude << "," << c.longitude;
}

// The map moves against the pan direction: direction 1 shifts it down to reveal what lies above.
// The room is how far the map reaches past the area, for example 15 - (-10) = 25 at the top, 300 -
// 221 = 79 at the bottom and 260 - 240 = 20 at the right.
TEST(PanClamp, LoadedMapStopsAtTheAreaEdgeOrDoesNotScroll) {
    const RECT r = {0, 0, 240, 221};  // the map itself from y 15, 206 high, 240 wide
    struct Case {
        int direction;
        double s;
        PointD topLeft, bottomRight;
        int fitByHeight;
        double dx, dy;
        // A dropped pan differs from a shift of zero. A map whose top edge is already at 15 gives
        // no shift but is not dropped. Dropped means the map has nothing to scroll along that
        // axis: fitted by height and no wider than the area, or fitted by width and no higher.
        int dropped;
    } cases[] = {
        {.direction = 1, .s = 5, .topLeft = {-20, -10}, .bottomRight = {260, 300}, .fitByHeight = 1, .dx = 0, .dy = 5,
         .dropped = 0},
        {.direction = 1, .s = 30, .topLeft = {-20, -10}, .bottomRight = {260, 300}, .fitByHeight = 1, .dx = 0,
         .dy = 25, .dropped = 0},  // top edge stops at 15
        {.direction = 1, .s = 30, .topLeft = {-20, 15}, .bottomRight = {260, 300}, .fitByHeight = 1, .dx = 0, .dy = 0,
         .dropped = 0},  // already there
        {.direction = 2, .s = 5, .topLeft = {-20, -10}, .bottomRight = {260, 300}, .fitByHeight = 1, .dx = 0, .dy = -5,
         .dropped = 0},
        {.direction = 2, .s = 100, .topLeft = {-20, -10}, .bottomRight = {260, 300}, .fitByHeight = 1, .dx = 0,
         .dy = -79, .dropped = 0},  // bottom edge stops at 221
        {.direction = 3, .s = 30, .topLeft = {-20, -10}, .bottomRight = {260, 300}, .fitByHeight = 1, .dx = 20,
         .dy = 0, .dropped = 0},
        {.direction = 4, .s = 30, .topLeft = {-20, -10}, .bottomRight = {260, 300}, .fitByHeight = 1, .dx = -20,
         .dy = 0, .dropped = 0},
        {.direction = 3, .s = 5, .topLeft = {20, -10}, .bottomRight = {220, 300}, .fitByHeight = 1, .dx = 0, .dy = 0,
         .dropped = 1},  // fitted by height and narrower
        {.direction = 4, .s = 5, .topLeft = {0, -10}, .bottomRight = {240, 300}, .fitByHeight = 1, .dx = 0, .dy = 0,
         .dropped = 1},  // exactly as wide
        {.direction = 1, .s = 5, .topLeft = {-20, 40}, .bottomRight = {260, 190}, .fitByHeight = 0, .dx = 0, .dy = 0,
         .dropped = 1},  // fitted by width and shorter
        {.direction = 4, .s = 5, .topLeft = {-20, 40}, .bottomRight = {260, 190}, .fitByHeight = 0, .dx = -5, .dy = 0,
         .dropped = 0},
    };
    for (const Case &c : cases) {
        // Starts at a value no row expects, so a call that leaves the flag unwritten fails.
        int dropped = -1;
        const PointD shift = LoadedMapPanShift(c.direction, c.s, r, 15, c.topLeft, c.bottomRight, c.fitByHeight, &dropped);
        // Comparing doubles exactly works because all inputs are whole numbers. A result of -0.0
        // also equals 0, so the sign of an unused axis does not matter.
        EXPECT_EQ(shift.x, c.dx) << "direction " << c.direction << " s " << c.s;
        EXPECT_EQ(shift.y, c.dy) << "direction " << c.direction << " s " << c.s;
        EXPECT_EQ(dropped, c.dropped) << "direction " << c.direction;
    }
}

// Here the cursor moves and the image stays, so the signs are opposite to those of the loaded map:
// direction 1 gives a negative dy. The cursor stops at whichever comes first, the area's edge or
// the image's.
TEST(PanClamp, PickCursorStopsAtTheAreaOrTheImage) {
    const RECT r = {0, 0, 240, 221};
    // The limits are measured from this point. For the short image the room is 113 - 40 = 73 up
    // and 190 - 113 = 77 down; for the tall one it is 113 - 15 = 98 up and 221 - 113 = 108 down.
    // The narrow image leaves 60 to either side.
    const PointD cursor = {120, 113};
    struct Case {
        int direction;
        double s;
        PointD topLeft, bottomRight;
        int fitByHeight;
        double dx, dy;
    } cases[] = {
        // a short image: its top edge
        {.direction = 1, .s = 100, .topLeft = {0, 40}, .bottomRight = {240, 190}, .fitByHeight = 0, .dx = 0, .dy = -73},
        {.direction = 2, .s = 100, .topLeft = {0, 40}, .bottomRight = {240, 190}, .fitByHeight = 0, .dx = 0, .dy = 77},
        {.direction = 3, .s = 200, .topLeft = {0, 40}, .bottomRight = {240, 190}, .fitByHeight = 0, .dx = -120,
         .dy = 0},
        {.direction = 4, .s = 200, .topLeft = {0, 40}, .bottomRight = {240, 190}, .fitByHeight = 0, .dx = 120, .dy = 0},
        {.direction = 1, .s = 200, .topLeft = {-50, -50}, .bottomRight = {300, 400}, .fitByHeight = 0, .dx = 0,
         .dy = -98},  // a tall one: the area's top at 15
        {.direction = 2, .s = 200, .topLeft = {-50, -50}, .bottomRight = {300, 400}, .fitByHeight = 0, .dx = 0,
         .dy = 108},
        {.direction = 1, .s = 5, .topLeft = {-50, -50}, .bottomRight = {300, 400}, .fitByHeight = 0, .dx = 0, .dy = -5},
        {.direction = 3, .s = 100, .topLeft = {60, 15}, .bottomRight = {180, 221}, .fitByHeight = 1, .dx = -60,
         .dy = 0},  // a narrow image: its left edge
        {.direction = 4, .s = 100, .topLeft = {60, 15}, .bottomRight = {180, 221}, .fitByHeight = 1, .dx = 60, .dy = 0},
        {.direction = 4, .s = 7, .topLeft = {60, 15}, .bottomRight = {180, 221}, .fitByHeight = 1, .dx = 7, .dy = 0},
    };
    for (const Case &c : cases) {
        const PointD shift = PickCursorShift(c.direction, c.s, r, 15, cursor, c.topLeft, c.bottomRight, c.fitByHeight);
        EXPECT_EQ(shift.x, c.dx) << "direction " << c.direction << " s " << c.s;
        EXPECT_EQ(shift.y, c.dy) << "direction " << c.direction << " s " << c.s;
    }
}

}  // namespace
