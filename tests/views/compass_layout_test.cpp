// The Compass view's arithmetic: the rose's rotation and ticks, label places, the markers and
// the heading arrow with the course-up rounding.
#include <gtest/gtest.h>

#include <set>

#include "views/compass_layout.h"

namespace {

void ExpectPoint(POINT p, int x, int y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

// Course-up passes the course through without folding it into one turn, so 720 stays 720 and -90
// stays -90. North-up ignores the course.
TEST(CompassLayout, RotationByMode) {
    struct Case {
        int mode;
        double course, rotation;
    } cases[] = {
        {.mode = COMPASS_NORTH_UP, .course = 90, .rotation = 0},
        {.mode = COMPASS_COURSE_UP, .course = 90, .rotation = 90},
        {.mode = COMPASS_COURSE_UP, .course = 720, .rotation = 720},
        {.mode = COMPASS_COURSE_UP, .course = -90, .rotation = -90},
        {.mode = COMPASS_NORTH_UP, .course = -90, .rotation = 0},
        {.mode = COMPASS_COURSE_UP, .course = 0, .rotation = 0},
    };
    for (const Case &c : cases) EXPECT_EQ(RoseRotation(c.mode, c.course), c.rotation) << c.mode << " " << c.course;
}

TEST(CompassLayout, TicksEveryFiveDegreesTurnedByTheRotation) {
    for (double rotation : {0.0, 90.0, -90.0, 720.0}) {
        SCOPED_TRACE(rotation);
        double major[kRoseMajorTicks], minor[kRoseMinorTicks];
        RoseTickAngles(rotation, major, minor);
        // The angles are not normalised either: with a rotation of 90 the first major tick is at
        // -90 and the third at 0.
        for (int i = 0; i < kRoseMajorTicks; i++) EXPECT_EQ(major[i], 45 * i - rotation);
        std::set<int> seen;
        // Adding the rotation back gives the angle on an unturned rose. A tick drawn twice would
        // shrink the set and fail the size check below.
        for (double m : minor) seen.insert(static_cast<int>(m + rotation));
        // All 64 five-degree steps that are not on a major tick, once each.
        EXPECT_EQ(seen.size(), 64u);
        // Every ninth step is a multiple of 45 degrees and belongs to a major tick. Of the 71
        // steps from 5 to 355 degrees that removes 7 and leaves 64, so together with the size
        // check no stray angle can hide in the set.
        for (int k = 1; k < 72; k++) {
            if (k % 9 == 0) continue;
            EXPECT_EQ(seen.count(5 * k), 1u) << 5 * k;
        }
    }
}

// The 8.60 is half the diagonal of a 10 x 14 text. For u = 15, u/10 is the integer 1, so the
// centre lies 69.6 out: at 0 degrees y is 30.4, cut to 30, and the box reaches 7 + 1 either way,
// from 22 to 38. At 180 degrees 169.6 is cut to 169, giving 161 to 177, which is why the two boxes
// are not mirror images.
TEST(CompassLayout, LabelBoxesOutsideTheCircle) {
    struct Case {
        int u;
        double degrees;
        SIZE extent;
        RECT box;
    } cases[] = {
        // a = 60 about (100, 100); the label's centre 60 + u/10 + 8.60 out.
        {.u = 15, .degrees = 0, .extent = {10, 14}, .box = {94, 22, 106, 38}},
        {.u = 15, .degrees = 180, .extent = {10, 14}, .box = {94, 161, 106, 177}},
        {.u = 30, .degrees = 270, .extent = {10, 14}, .box = {22, 92, 34, 108}},
        {.u = 15, .degrees = -90, .extent = {10, 14}, .box = {24, 92, 36, 108}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        const RECT r = RoseLabelBox(100, 100, 60, c.u, c.degrees, c.extent);
        EXPECT_EQ(r.left, c.box.left);
        EXPECT_EQ(r.top, c.box.top);
        EXPECT_EQ(r.right, c.box.right);
        EXPECT_EQ(r.bottom, c.box.bottom);
    }
}

// The expected ends lie a - u/4 out and 2u/3 further in, both in integer division. With u = 15
// that is 60 - 3 = 57 and 57 - 10 = 47, so y is 43 and 53 at the top; with u = 30 it is 53 and 33.
TEST(CompassLayout, MarkersRunInwardFromTheRing) {
    POINT outer, inner;
    RoseMarkerLine(100, 100, 60, 15, 0, &outer, &inner);
    ExpectPoint(outer, 100, 43);
    ExpectPoint(inner, 100, 53);
    RoseMarkerLine(100, 100, 60, 15, 180, &outer, &inner);
    ExpectPoint(outer, 100, 157);
    ExpectPoint(inner, 100, 147);
    RoseMarkerLine(100, 100, 60, 30, -90, &outer, &inner);  // course-up at 90: north on the left
    ExpectPoint(outer, 100 - 53, 100);
    ExpectPoint(inner, 100 - 33, 100);
}

TEST(CompassLayout, ArrowTurnsInNorthUpAndPointsUpInCourseUp) {
    // a = 60, u = 15 about (100, 100): tail 47 behind, length 84, wings 21 either side 15 from
    // the tail, notch 28.8 from the tail.
    struct Case {
        const char *name;
        int mode;
        double course;
        POINT left, notch, tip, right, tail;
    } cases[] = {
        {.name = "north-up 0", .mode = COMPASS_NORTH_UP, .course = 0, .left = {79, 132}, .notch = {100, 118},
         .tip = {100, 63}, .right = {121, 132}, .tail = {100, 147}},
        {.name = "north-up 720 as 0", .mode = COMPASS_NORTH_UP, .course = 720, .left = {79, 132}, .notch = {100, 118},
         .tip = {100, 63}, .right = {121, 132}, .tail = {100, 147}},
        {.name = "north-up 90: right", .mode = COMPASS_NORTH_UP, .course = 90, .left = {68, 79}, .notch = {82, 100},
         .tip = {137, 100}, .right = {68, 121}, .tail = {53, 100}},
        {.name = "north-up -90: left", .mode = COMPASS_NORTH_UP, .course = -90, .left = {132, 121},
         .notch = {118, 100}, .tip = {63, 100}, .right = {132, 79}, .tail = {147, 100}},
        // Course-up: up whatever the course, the notch 28.8 above the tail rounded down.
        {.name = "course-up 90", .mode = COMPASS_COURSE_UP, .course = 90, .left = {79, 132}, .notch = {100, 119},
         .tip = {100, 63}, .right = {121, 132}, .tail = {100, 147}},
        {.name = "course-up 0", .mode = COMPASS_COURSE_UP, .course = 0, .left = {79, 132}, .notch = {100, 119},
         .tip = {100, 63}, .right = {121, 132}, .tail = {100, 147}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        POINT p[5];
        // The order of the points is part of what is tested: left wing, notch, tip, right wing,
        // tail, with left and right as seen along the arrow. At course 90 the left wing is
        // therefore the upper one.
        RoseArrowPoints(c.mode, c.course, 100, 100, 60, 15, p);
        ExpectPoint(p[0], c.left.x, c.left.y);
        ExpectPoint(p[1], c.notch.x, c.notch.y);
        ExpectPoint(p[2], c.tip.x, c.tip.y);
        ExpectPoint(p[3], c.right.x, c.right.y);
        ExpectPoint(p[4], c.tail.x, c.tail.y);
    }
}

}  // namespace
