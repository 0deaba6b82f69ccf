// The world projection: the parallel-scale table, the meridional sum, the world transform and
// the loaded map's view/image transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "map_model_fixture.h"

namespace {

// Checks the projection from the bottom up: the table of parallel scales, the north-south sum
// built on it, the world transform that uses both, and the transforms between view and loaded
// image. The table is global and has to be built before the others are called, either directly or
// through ResetMapModel. Expected values are mostly written from the formulas with G = 45, at
// scales chosen so that a degree comes to one pixel.
TEST(ParallelScale, RowsOfTheTable) {
    BuildParallelScale();
    EXPECT_EQ(ParallelScale[0], 1.0);  // 114.413 - 0.094 is exactly 114.319
    struct Row {
        int degree;
        double value;
    };
    // Each value is 114.319 over the length of a degree of longitude at that latitude: at 60
    // degrees 114.319 / 57.3005 = 1.995079. They are given to six decimals, hence the tolerance of
    // 5e-7.
    const Row rows[] = {{1, 1.000151}, {30, 1.153752}, {45, 1.411892}, {60, 1.995079}, {80, 5.740459}};
    for (const Row &r : rows) {
        EXPECT_NEAR(ParallelScale[r.degree], r.value, 5e-7) << "row " << r.degree;
    }
    // The scale has to grow with each row towards the pole.
    for (int i = 1; i <= 80; i++) EXPECT_GT(ParallelScale[i], ParallelScale[i - 1]) << "row " << i;
}

TEST(MeridionalOffset, SumsWholeDegreesIncludingTheLastOne) {
    ResetMapModel();
    // G = 45: at s = 45 * 111 a degree at the equator is w = 1 pixel.
    const double unit = 45 * 111.0;
    // At scale 10 a degree at the equator is 499.5 pixels.
    const double w10 = (45 / 10.0) * 111.0;
    struct Case {
        double latitude, scale, expected;
    };
    // The sum takes each whole row from 0 up to and including the latitude's own, then the
    // fraction times that last row: 1.25 gives rows 0 and 1 plus a quarter of row 1. Southern
    // latitudes give the same sum with a minus sign, so the result jumps from 1 at the equator to
    // below -1 just south of it.
    const Case cases[] = {
        {0.0, unit, 1.0},    // not 0: latitude 0 lies one degree north of the origin row
        {-0.5, unit, -1.5},  // -(1 + 0.5)
        {0.5, unit, 1.5},
        {0.0, 10.0, w10},
        {-0.5, 10.0, -1.5 * w10},
        {1.25, unit, 1.0 + ParallelScale[1] + ParallelScale[1] * 0.25},
        {-2.0, unit, -(1.0 + ParallelScale[1] + ParallelScale[2])},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(MeridionalOffset(c.latitude, c.scale), c.expected, 1e-12)
            << "latitude " << c.latitude << " scale " << c.scale;
    }
}

TEST(MeridionalOffset, LatitudesBeyond80ProjectAs80) {
    ResetMapModel();
    EXPECT_EQ(MeridionalOffset(85.0, 10.0), MeridionalOffset(80.0, 10.0));
    EXPECT_EQ(MeridionalOffset(-85.0, 10.0), MeridionalOffset(-80.0, 10.0));
    // Both signs are limited alike, so the two ends of the map mirror each other.
    EXPECT_EQ(MeridionalOffset(-85.0, 10.0), -MeridionalOffset(85.0, 10.0));
    MapPoint origin = {};
    origin.viewY = 100;
    EXPECT_EQ(ProjectToWorld(origin, 85.0, 0.0, 10.0).y, ProjectToWorld(origin, 80.0, 0.0, 10.0).y);
    // Not a number still lands on the table's last row instead of reading past it.
    EXPECT_EQ(LocalScale(std::nan(""), 10.0), 10.0 / ParallelScale[80]);
}

TEST(ProjectToWorld, LongitudeFromTheOriginAndLatitudeFromItsRow) {
    ResetMapModel();
    MapPoint origin = {};
    origin.latitude = 55.0;  // not used
    origin.longitude = 10.0;
    origin.viewX = 100.0;
    origin.viewY = 200.0;
    const double s = 45 * 114.319;  // one degree of longitude = 1 pixel
    struct Case {
        double latitude, longitude, x, y;
    };
    // x is the origin's viewX plus the longitude difference in pixels: -170 less 10 is -180, so
    // 100 becomes -80. y is viewY less the meridional offset, hence about 199.03 at the equator
    // and not 200.
    const Case cases[] = {
        {0.0, 10.0, 100.0, 200.0 - (45 / s) * 111.0},
        {0.0, 20.0, 110.0, 200.0 - (45 / s) * 111.0},
        {-0.5, -170.0, -80.0, 200.0 + 1.5 * (45 / s) * 111.0},
        {0.0, 370.0, 460.0, 200.0 - (45 / s) * 111.0},  // no wrap
    };
    for (const Case &c : cases) {
        PointD p = ProjectToWorld(origin, c.latitude, c.longitude, s);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.latitude << "," << c.longitude;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.latitude << "," << c.longitude;
    }
}

TEST(LocalScale, DividesByTheRowOfTheWholeDegree) {
    ResetMapModel();
    struct Case {
        double latitude;
        int row;
    };
    // The fraction is dropped towards zero on both sides of the equator, and rows stop at 80.
    const Case cases[] = {{0.0, 0}, {45.9, 45}, {-45.9, 45}, {80.0, 80}, {85.0, 80}, {-89.9, 80}};
    for (const Case &c : cases) {
        EXPECT_EQ(LocalScale(c.latitude, 1000.0), 1000.0 / ParallelScale[c.row]) << c.latitude;
    }
}

TEST(ScaleIntoBox, MapsProportionallyAndUnwrapsAcross180) {
    ResetMapModel();
    // The shown width stands for 360 degrees, so 300 is what gets added when a box crosses the 180
    // meridian.
    mapModel.WorldExtentShown = SizeD{300.0, 150.0};
    struct Case {
        PointD p, a, b;
        double w, h;
        PointD expected;
    };
    // The position inside the box from a to b, scaled to w x h: (60 - 10) / 100 * 50 = 25. In the
    // third case b.x becomes 350, so x is (275 - 200) / 150 * 150 = 75. The empty box must give 0
    // instead of dividing by zero.
    const Case cases[] = {
        {{60, 45}, {10, 20}, {110, 70}, 50, 10, {25, 5}},
        {{10, 20}, {10, 20}, {110, 70}, 50, 10, {0, 0}},
        {{275, 50}, {200, 0}, {50, 100}, 150, 100, {75, 50}},  // B.x < A.x: B.x + 300
        {{60, 45}, {10, 20}, {10, 20}, 50, 10, {0, 0}},        // empty rectangle
    };
    for (const Case &c : cases) {
        PointD r = ScaleIntoBox(c.p, c.a, c.b, c.w, c.h);
        EXPECT_DOUBLE_EQ(r.x, c.expected.x);
        EXPECT_DOUBLE_EQ(r.y, c.expected.y);
    }
}

TEST(ViewAndImage, TransformsAboutTheAnchors) {
    const SizeD shown = {264.0, 132.0};
    const SizeD image = {600.0, 300.0};
    const PointD view = {120.0, 132.5};
    const PointD anchor = {300.0, 150.0};
    // The distance from the view anchor is scaled by image over shown size and added to the image
    // anchor: 26.4 * 600 / 264 = 60, so column 360.
    PointD i = ViewToImage(shown, view, anchor, image, PointD{120.0 + 26.4, 132.5 - 13.2});
    EXPECT_NEAR(i.x, 360.0, 1e-9);
    EXPECT_NEAR(i.y, 120.0, 1e-9);
    PointD v = ImageToView(shown, view, anchor, image, PointD{0.0, 300.0});
    EXPECT_NEAR(v.x, 120.0 - 132.0, 1e-12);
    EXPECT_NEAR(v.y, 132.5 + 66.0, 1e-12);
    // The grid runs past the image on all sides, so the round trip also shows that neither
    // transform limits its input.
    for (double x = -50; x <= 650; x += 35.5) {
        for (double y = -20; y <= 320; y += 17.25) {
            PointD back = ViewToImage(shown, view, anchor, image, ImageToView(shown, view, anchor, image, {x, y}));
            EXPECT_NEAR(back.x, x, 1e-9);
            EXPECT_NEAR(back.y, y, 1e-9);
        }
    }
}

TEST(TruncToPixel, TruncatesAndHoldsFarPointsInRange) {
    struct Case {
        double v;
        int expected;
    };
    // The limits are 2 to the power of 30 either way. Converting a double outside the int range,
    // or one that is not a number, is undefined in C++, so such values are held first; not a
    // number takes the lower limit.
    const Case cases[] = {{2.9, 2}, {-2.9, -2}, {0.0, 0}, {1e14, 1073741824}, {-1e14, -1073741824},
                          {std::nan(""), -1073741824}};
    for (const Case &c : cases) EXPECT_EQ(TruncToPixel(c.v), c.expected) << c.v;
}

}  // namespace
