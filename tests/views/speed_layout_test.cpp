// The Speed view's arithmetic: scales by unit system, alarm angle, needle, hub, the open bottom,
// label places, the alarm line and the unit name's box.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "views/speed_layout.h"

namespace {

// Checks the arithmetic behind the Speed view's dial without painting anything: the tests pass
// small hand-picked centres, radii and text extents to the layout functions and compare the
// results exactly. Angles are degrees clockwise from straight up, and the scale runs from 240 to
// 480, so 360 is its middle. The expected coordinates fix the rounding as well as the geometry, so
// a formula that shifts by one pixel fails here.
void ExpectRect(RECT r, int left, int top, int right, int bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// Failures are reported at these lines and not at the caller's, so looping tests name their case
// with SCOPED_TRACE.
void ExpectPoint(POINT p, int x, int y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

// In each case full scale times degrees per unit is the same 240 degree sweep: 200 * 1.2 or 160 *
// 1.5.
TEST(SpeedLayout, ScaleByUnitSystem) {
    struct Case {
        UnitSystem system;
        const wchar_t *labels[5];
        double fullScale, degreesPerUnit;
    } cases[] = {
        {.system = UNIT_METRIC, .labels = {L"0", L"50", L"100", L"150", L"200"}, .fullScale = 200,
         .degreesPerUnit = 1.2},
        {.system = UNIT_IMPERIAL, .labels = {L"0", L"40", L"80", L"120", L"160"}, .fullScale = 160,
         .degreesPerUnit = 1.5},
        {.system = UNIT_NAUTICAL, .labels = {L"0", L"40", L"80", L"120", L"160"}, .fullScale = 160,
         .degreesPerUnit = 1.5},
        // an unknown system reads as metric
        {.system = 9, .labels = {L"0", L"50", L"100", L"150", L"200"}, .fullScale = 200, .degreesPerUnit = 1.2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.system);
        const SpeedScale &scale = SpeedScaleFor(c.system);
        for (int i = 0; i < 5; i++) EXPECT_STREQ(scale.labels[i], c.labels[i]) << i;
        EXPECT_EQ(scale.fullScale, c.fullScale);
        EXPECT_EQ(scale.degreesPerUnit, c.degreesPerUnit);
    }
}

TEST(SpeedLayout, TickAnglesSpanTheScale) {
    const double major[] = {240, 300, 360, 420, 480};
    for (int i = 0; i < kSpeedMajorTicks; i++) EXPECT_EQ(kSpeedMajorAngles[i], major[i]);
    // A step of 12 degrees is 10 units on the 200 scale (12 / 1.2) and 8 on the 160 scales (12 /
    // 1.5).
    for (int i = 0; i < kSpeedMinorTicks; i++) EXPECT_EQ(kSpeedMinorAngles[i], 240 + 12 * i);
}

// With the alarm on, the angle is 240 + limit * degrees per unit: 70 metric gives 240 + 84 = 324.
// Off gives 720, beyond the last tick at 480, so no tick reaches it.
TEST(SpeedLayout, AlarmAngle) {
    struct Case {
        int on, limit;
        UnitSystem system;
        double angle;
    } cases[] = {
        {.on = 0, .limit = 100, .system = UNIT_METRIC, .angle = 720},
        {.on = 0, .limit = 50, .system = UNIT_NAUTICAL, .angle = 720},
        {.on = 1, .limit = 100, .system = UNIT_METRIC, .angle = 360},
        {.on = 1, .limit = 80, .system = UNIT_IMPERIAL, .angle = 360},
        {.on = 1, .limit = 80, .system = UNIT_NAUTICAL, .angle = 360},
        {.on = 1, .limit = 50, .system = UNIT_METRIC, .angle = 300},
        {.on = 1, .limit = 120, .system = UNIT_METRIC, .angle = 384},
        {.on = 1, .limit = 120, .system = UNIT_IMPERIAL, .angle = 420},
        {.on = 1, .limit = 60, .system = UNIT_NAUTICAL, .angle = 330},
        {.on = 1, .limit = 70, .system = UNIT_METRIC, .angle = 324},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpeedAlarmAngle(c.on, c.limit, c.system), c.angle) << c.on << " " << c.limit << " " << c.system;
}

// Offsets from the centre are cut toward zero: at 240 degrees the tip is 38.97 left and 22.5 down,
// giving (100 - 38, 100 + 22). Speeds above full scale are not clamped: 250 of 200 turns 300
// degrees from 240, to 540.
TEST(SpeedLayout, NeedleTipAndBase) {
    // Centre (100, 100), radius 46: the needle is 45 long, its base 4.5 either side.
    struct Case {
        const char *name;
        double speed, fullScale;
        int tipX, tipY, x1, y1, x2, y2;
    } cases[] = {
        {.name = "0: lower left, at dial angle 240", .speed = 0, .fullScale = 200, .tipX = 62, .tipY = 122, .x1 = 102,
         .y1 = 103, .x2 = 98, .y2 = 97},
        {.name = "half scale: straight up", .speed = 100, .fullScale = 200, .tipX = 100, .tipY = 55, .x1 = 96,
         .y1 = 100, .x2 = 104, .y2 = 100},
        {.name = "80 of 160: straight up", .speed = 80, .fullScale = 160, .tipX = 100, .tipY = 55, .x1 = 96, .y1 = 100,
         .x2 = 104, .y2 = 100},
        {.name = "full scale: lower right", .speed = 200, .fullScale = 200, .tipX = 138, .tipY = 122, .x1 = 102,
         .y1 = 97, .x2 = 98, .y2 = 103},
        {.name = "250 of 200: straight down into the open part", .speed = 250, .fullScale = 200, .tipX = 100,
         .tipY = 145, .x1 = 104, .y1 = 100, .x2 = 96, .y2 = 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        POINT p[3];
        SpeedNeedlePoints(c.speed, c.fullScale, 100, 100, 46, p);
        ExpectPoint(p[0], c.tipX, c.tipY);
        ExpectPoint(p[1], c.x1, c.y1);
        ExpectPoint(p[2], c.x2, c.y2);
    }
}

TEST(SpeedLayout, HubAroundTheNeedleBase) {
    // q = half the larger side of the base: 4 for a base 8 wide, 3 for one 4 wide and 6 high.
    ExpectRect(SpeedHubBox(POINT{96, 100}, POINT{104, 100}, 100, 100), 94, 95, 105, 105);
    ExpectRect(SpeedHubBox(POINT{102, 103}, POINT{98, 97}, 100, 100), 95, 96, 104, 104);
    // Even a base shrunk to one point keeps a small box: q is 0, and the margins of 2 left and 1
    // on the other sides remain.
    ExpectRect(SpeedHubBox(POINT{100, 100}, POINT{100, 100}, 100, 100), 98, 99, 101, 101);
}

TEST(SpeedLayout, OpeningCoversTheBottomBetweenTheScaleEnds) {
    // b cos 30 = 39.84 for b = 46.
    ExpectRect(SpeedDialOpening(100, 100, 46), 62, 124, 141, 146);
    // 31 cos 30 = 26.85 is cut to 26, giving 50 - 26 + 1 and 50 + 26 + 2; the top is 200 + 15 + 1,
    // with 31 / 2 cut to 15.
    ExpectRect(SpeedDialOpening(50, 200, 31), 50 - 25, 216, 50 + 28, 231);
}

TEST(SpeedLayout, LabelsAroundTheDial) {
    // Wider texts are centred farther out: 42 pixels sideways for a width of 8, 44 for 14 and 47
    // for 22. The side boxes exceed the text by one pixel all round; the top one is exactly
    // text-sized.
    const SIZE extents[5] = {{8, 12}, {14, 12}, {22, 12}, {22, 12}, {22, 12}};
    RECT boxes[5];
    SpeedLabelBoxes(100, 100, 40, extents, boxes);
    ExpectRect(boxes[0], 53, 117, 63, 131);   // centred on (58, 124)
    ExpectRect(boxes[1], 48, 68, 64, 82);     // centred on (56, 75)
    ExpectRect(boxes[2], 88, 47, 112, 59);    // just above the top of the dial
    ExpectRect(boxes[3], 135, 66, 159, 80);   // centred on (147, 73)
    ExpectRect(boxes[4], 135, 120, 159, 134); // centred on (147, 127)
}

TEST(SpeedLayout, AlarmLine) {
    // The arrows are 2 * 15 / 3 - 1 = 9 wide, and their tips lie at 20 + 15 - 7 = 28.
    const AlarmLineLayout line = SpeedAlarmLine(10, 20, 40, 50, 15);
    ExpectRect(line.label, 9, 20, 51, 35);
    ExpectPoint(line.leftArrow[0], 51, 28);
    ExpectPoint(line.leftArrow[1], 60, 23);
    ExpectPoint(line.leftArrow[2], 60, 33);
    ExpectRect(line.value, 60, 20, 110, 35);
    ExpectPoint(line.rightArrow[0], 110, 23);
    ExpectPoint(line.rightArrow[1], 110, 33);
    ExpectPoint(line.rightArrow[2], 119, 28);
}

TEST(SpeedLayout, UnitNameInTheLeftHalfAtTheDialsHeight) {
    // The bottom is 150 + 40 / 5 + 1 = 159 and the top 150 + 8 - 30 - 1 = 127, one pixel beyond
    // the text each way.
    ExpectRect(SpeedUnitNameBox(0, 240, 150, 40, 30), 0, 127, 120, 159);
    ExpectRect(SpeedUnitNameBox(35, 276, 120, 54, 40), 35, 89, 155, 131);
}

}  // namespace
