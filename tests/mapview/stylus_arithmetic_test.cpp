// Where a press lands and how far one pan step goes, case by case: the launcher and the alarm
// cells at both resolutions and orientations, the map buttons, the rose, the unit name, the map
// content, and the pan step's clamps on the world, the loaded map and the pick cursor.
#include <gtest/gtest.h>

#include "mapview/hit_tests.h"
#include "mapview/pan_step.h"
#include "resources/program_resources.h"

namespace {

struct PressCase {
    StripFrame frame;
    int x, y;
    int expected;
};

const StripFrame kLowLandscape = {320, 0, 214, 15, 26};
const StripFrame kHighLandscape = {640, 0, 428, 30, 52};
const StripFrame kLowPortrait = {240, 0, 294, 15, 26};
const StripFrame kHighPortrait = {480, 0, 588, 30, 52};

TEST(LauncherHit, ButtonsOfBothResolutionsAndOrientations) {
    const PressCase cases[] = {
        // Landscape column: 0 < x < 28, y0 = 15 + (214 - 15 - 168) / 2 = 30, pitch 28, height 27.
        {kLowLandscape, 1, 31, 0},
        {kLowLandscape, 27, 56, 0},
        {kLowLandscape, 0, 31, -1},
        {kLowLandscape, 28, 31, -1},
        {kLowLandscape, 10, 30, -1},
        {kLowLandscape, 10, 57, -1},
        {kLowLandscape, 10, 58, -1},
        {kLowLandscape, 10, 59, 1},
        {kLowLandscape, 10, 194, 5},
        {kLowLandscape, 10, 197, -1},
        // High resolution: y0 = 30 + (428 - 30 - 332) / 2 = 63, drawn 56 apart.
        {kHighLandscape, 51, 64, 0},
        {kHighLandscape, 52, 64, -1},
        {kHighLandscape, 20, 120, 1},
        {kHighLandscape, 20, 345, 5},  // above button 5 with a pitch of 57, on it as drawn
        {kHighLandscape, 20, 394, 5},
        {kHighLandscape, 20, 395, -1},
        // Portrait row: y in (255, 293), buttons 38 wide every 40 from x0 = 1.
        {kLowPortrait, 2, 256, 0},
        {kLowPortrait, 2, 255, -1},
        {kLowPortrait, 2, 293, -1},
        {kLowPortrait, 39, 270, -1},
        {kLowPortrait, 42, 270, 1},
        {kLowPortrait, 238, 292, 5},
        // High resolution: y in (514, 589), 75 wide every 79 from x0 = 5.
        {kHighPortrait, 6, 515, 0},
        {kHighPortrait, 80, 515, -1},
        {kHighPortrait, 85, 588, 1},
        {kHighPortrait, 401, 550, 5},
        {kHighPortrait, 401, 514, -1},
    };
    for (const PressCase &c : cases)
        EXPECT_EQ(LauncherButtonAt(c.frame, c.x, c.y), c.expected)
            << c.frame.clientWidth << "x" << c.frame.bottom << " at " << c.x << "," << c.y;
}

TEST(AlarmCellHit, CellsOfBothResolutionsAndOrientations) {
    const PressCase cases[] = {
        // Landscape column: x in (296, 317), y0 = 15 + (214 - 15 - 169) / 2 = 30, cells of 21.
        {kLowLandscape, 300, 31, 0},
        {kLowLandscape, 300, 51, -1},
        {kLowLandscape, 300, 52, 1},
        {kLowLandscape, 316, 197, 7},
        {kLowLandscape, 316, 198, -1},
        {kLowLandscape, 296, 31, -1},
        {kLowLandscape, 317, 31, -1},
        // High: x in (592, 634), y0 = 60, cells of 42.
        {kHighLandscape, 600, 61, 0},
        {kHighLandscape, 600, 103, 1},
        {kHighLandscape, 592, 61, -1},
        // Portrait: y in (228, 251), cells of 30 from x0 = 1.
        {kLowPortrait, 2, 229, 0},
        {kLowPortrait, 31, 240, -1},
        {kLowPortrait, 32, 240, 1},
        {kLowPortrait, 230, 250, 7},
        {kLowPortrait, 230, 251, -1},
        {kLowPortrait, 230, 228, -1},
        // High: y in (459, 505), cells of 59 from x0 = 5.
        {kHighPortrait, 6, 460, 0},
        {kHighPortrait, 64, 460, -1},
        {kHighPortrait, 65, 504, 1},
    };
    for (const PressCase &c : cases)
        EXPECT_EQ(AlarmCellAt(c.frame, c.x, c.y), c.expected)
            << c.frame.clientWidth << "x" << c.frame.bottom << " at " << c.x << "," << c.y;
}

// The strip is hit-tested in the orientation it is drawn in: landscape only while the whole client
// (menu bar included) is wider than high, so near-square screens tap a portrait strip.
TEST(StripHit, OrientationOfTheDrawnStrip) {
    struct Case {
        const char *screen;
        StripFrame frame;
        int landscape;
        int x, y, button, cell;
    } cases[] = {
        {"240x320", {240, 0, 294, 15, 26}, 0, 20, 275, 0, -1},
        {"320x240", {320, 0, 214, 15, 26}, 1, 14, 44, 0, -1},
        // Drawn portrait with y0 = 214 - 66 = 148: GPS Info at (1..39, 175..213), 50 at (1..31, 148..171).
        {"240x240 GPS Info", {240, 0, 214, 15, 26}, 0, 20, 194, 0, -1},
        {"240x240 the 50 cell", {240, 0, 214, 15, 26}, 0, 15, 160, -1, 0},
        {"240x240 where a column would be", {240, 0, 214, 15, 26}, 0, 14, 44, -1, -1},
        // x0 = 10, y0 = 188.
        {"260x280 GPS Info", {260, 0, 254, 15, 26}, 0, 30, 234, 0, -1},
        {"260x280 the 50 cell", {260, 0, 254, 15, 26}, 0, 25, 200, -1, 0},
        {"280x260 is landscape", {280, 0, 234, 15, 26}, 1, 14, 54, 0, -1},
        {"480x480 GPS Info", {480, 0, 428, 30, 52}, 0, 42, 391, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(StripFrameIsLandscape(c.frame), c.landscape);
        EXPECT_EQ(LauncherButtonAt(c.frame, c.x, c.y), c.button);
        EXPECT_EQ(AlarmCellAt(c.frame, c.x, c.y), c.cell);
    }
}

TEST(AlarmCellHit, TheArmedLimitSwitchesOffAnyOtherArmsIt) {
    struct Case {
        int cell, on, limit, command;
    } cases[] = {
        {0, 1, 50, CMD_ALARM_OFF}, {0, 0, 50, CMD_ALARM_50},      {3, 1, 50, CMD_ALARM_50 + 3},
        {7, 1, 120, CMD_ALARM_OFF}, {7, 1, 110, CMD_ALARM_120}, {7, 0, 120, CMD_ALARM_120},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AlarmCellCommand(c.cell, c.on, c.limit), c.command) << c.cell << " " << c.on << " " << c.limit;
}

TEST(MapButtonHit, SixButtonsDownTheRightEdge) {
    struct Case {
        RECT view;
        int u, icon, x, y, button;
    } cases[] = {
        // R = 240 + 1 - 5 - 17 = 219, x in (219, 235); y1 = 59, buttons 15 high every 16.
        {{0, 0, 240, 221}, 15, 17, 220, 60, 1},
        {{0, 0, 240, 221}, 15, 17, 220, 74, 0},
        {{0, 0, 240, 221}, 15, 17, 220, 76, 2},
        {{0, 0, 240, 221}, 15, 17, 234, 140, 6},
        {{0, 0, 240, 221}, 15, 17, 219, 60, 0},
        {{0, 0, 240, 221}, 15, 17, 235, 60, 0},
        {{0, 0, 240, 221}, 15, 17, 220, 59, 0},
        // Landscape view rectangle: R = 285 + 1 - 5 - 17 = 264.
        {{35, 0, 285, 214}, 15, 17, 265, 124, 5},
        // High: R = 439, x in (439, 469); y1 = 115, 29 high every 34.
        {{0, 0, 480, 459}, 30, 32, 440, 116, 1},
        {{0, 0, 480, 459}, 30, 32, 440, 144, 0},
        {{0, 0, 480, 459}, 30, 32, 440, 150, 2},
        {{0, 0, 480, 459}, 30, 32, 468, 286, 6},
        {{0, 0, 480, 459}, 30, 32, 469, 286, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapButtonAt(c.view, c.u, c.icon, c.x, c.y), c.button) << c.x << "," << c.y << " U " << c.u;
}

TEST(ViewTaps, RoseIncludesItsEdgeAndUnitNameIsStrict) {
    const ViewFigure rose = {100, 100, 50};
    EXPECT_TRUE(InsideRose(rose, 150, 100));
    EXPECT_TRUE(InsideRose(rose, 135, 135));
    EXPECT_FALSE(InsideRose(rose, 136, 136));
    EXPECT_FALSE(InsideRose(rose, 100, 151));

    // Middle of the left half: 0 + 240 / 4 = 60; the text's bottom at 110 + 80 / 5 = 126.
    const RECT box = UnitLabelHitRect(RECT{0, 0, 240, 221}, ViewFigure{120, 110, 80}, SIZE{40, 30});
    EXPECT_EQ(box.left, 38);
    EXPECT_EQ(box.top, 95);
    EXPECT_EQ(box.right, 82);
    EXPECT_EQ(box.bottom, 127);
    EXPECT_TRUE(StrictlyInside(box, 39, 96));
    EXPECT_FALSE(StrictlyInside(box, 38, 96));
    EXPECT_FALSE(StrictlyInside(box, 60, 127));
}

TEST(MapContentHit, BothRectanglesBoundsIncluded) {
    const RECT area = {0, 0, 240, 221};
    EXPECT_TRUE(InsideMapContent(area, PointD{10, 20}, PointD{100, 200}, 10, 20));
    EXPECT_TRUE(InsideMapContent(area, PointD{10, 20}, PointD{100, 200}, 100, 200));
    EXPECT_FALSE(InsideMapContent(area, PointD{10, 20}, PointD{100, 200}, 9, 20));
    EXPECT_FALSE(InsideMapContent(area, PointD{10, 20}, PointD{100, 200}, 101, 100));
    EXPECT_TRUE(InsideMapContent(area, PointD{-50, -50}, PointD{500, 500}, 240, 221));
    EXPECT_FALSE(InsideMapContent(area, PointD{-50, -50}, PointD{500, 500}, 241, 100));
    EXPECT_FALSE(InsideMapContent(area, PointD{-50, -50}, PointD{500, 500}, 100, 222));
}

TEST(PanClamp, ShortenedToTheRoomNeverNegative) {
    EXPECT_EQ(ShortenedStep(5, 10), 5);
    EXPECT_EQ(ShortenedStep(5, 3), 3);
    EXPECT_EQ(ShortenedStep(5, 0), 0);
    EXPECT_EQ(ShortenedStep(5, -2), 0);
}

TEST(PanClamp, WorldRefusedAtItsEdges) {
    struct Case {
        int direction;
        double latitude, longitude;
        int refused;
    } cases[] = {
        {1, 80, 0, 1},  {1, 79.9, 0, 0}, {2, -80, 0, 1},   {2, 80, 0, 0},
        {3, 0, -180, 1}, {3, 0, 180, 0}, {4, 0, 180, 1},  {4, 0, -179.5, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorldPanAtLimit(c.direction, c.latitude, c.longitude), c.refused)
            << c.direction << " at " << c.latitude << "," << c.longitude;
}

TEST(PanClamp, LoadedMapStopsAtTheAreaEdgeOrDoesNotScroll) {
    const RECT r = {0, 0, 240, 221};  // the map itself from y 15, 206 high, 240 wide
    struct Case {
        int direction;
        double s;
        PointD topLeft, bottomRight;
        int fitByHeight;
        double dx, dy;
        int dropped;
    } cases[] = {
        {1, 5, {-20, -10}, {260, 300}, 1, 0, 5, 0},
        {1, 30, {-20, -10}, {260, 300}, 1, 0, 25, 0},   // top edge stops at 15
        {1, 30, {-20, 15}, {260, 300}, 1, 0, 0, 0},     // already there
        {2, 5, {-20, -10}, {260, 300}, 1, 0, -5, 0},
        {2, 100, {-20, -10}, {260, 300}, 1, 0, -79, 0}, // bottom edge stops at 221
        {3, 30, {-20, -10}, {260, 300}, 1, 20, 0, 0},
        {4, 30, {-20, -10}, {260, 300}, 1, -20, 0, 0},
        {3, 5, {20, -10}, {220, 300}, 1, 0, 0, 1},      // fitted by height and narrower
        {4, 5, {0, -10}, {240, 300}, 1, 0, 0, 1},       // exactly as wide
        {1, 5, {-20, 40}, {260, 190}, 0, 0, 0, 1},      // fitted by width and shorter
        {4, 5, {-20, 40}, {260, 190}, 0, -5, 0, 0},
    };
    for (const Case &c : cases) {
        int dropped = -1;
        const PointD shift = LoadedMapPanShift(c.direction, c.s, r, 15, c.topLeft, c.bottomRight, c.fitByHeight, &dropped);
        EXPECT_EQ(shift.x, c.dx) << "direction " << c.direction << " s " << c.s;
        EXPECT_EQ(shift.y, c.dy) << "direction " << c.direction << " s " << c.s;
        EXPECT_EQ(dropped, c.dropped) << "direction " << c.direction;
    }
}

TEST(PanClamp, PickCursorStopsAtTheAreaOrTheImage) {
    const RECT r = {0, 0, 240, 221};
    const PointD cursor = {120, 113};
    struct Case {
        int direction;
        double s;
        PointD topLeft, bottomRight;
        int fitByHeight;
        double dx, dy;
    } cases[] = {
        {1, 100, {0, 40}, {240, 190}, 0, 0, -73},   // a short image: its top edge
        {2, 100, {0, 40}, {240, 190}, 0, 0, 77},
        {3, 200, {0, 40}, {240, 190}, 0, -120, 0},
        {4, 200, {0, 40}, {240, 190}, 0, 120, 0},
        {1, 200, {-50, -50}, {300, 400}, 0, 0, -98},  // a tall one: the area's top at 15
        {2, 200, {-50, -50}, {300, 400}, 0, 0, 108},
        {1, 5, {-50, -50}, {300, 400}, 0, 0, -5},
        {3, 100, {60, 15}, {180, 221}, 1, -60, 0},    // a narrow image: its left edge
        {4, 100, {60, 15}, {180, 221}, 1, 60, 0},
        {4, 7, {60, 15}, {180, 221}, 1, 7, 0},
    };
    for (const Case &c : cases) {
        const PointD shift = PickCursorShift(c.direction, c.s, r, 15, cursor, c.topLeft, c.bottomRight, c.fitByHeight);
        EXPECT_EQ(shift.x, c.dx) << "direction " << c.direction << " s " << c.s;
        EXPECT_EQ(shift.y, c.dy) << "direction " << c.direction << " s " << c.s;
    }
}

}  // namespace
