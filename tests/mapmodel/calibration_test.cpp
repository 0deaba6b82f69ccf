// Calibration of a loaded map from reference points: the pair scales, the corners, and the
// image/geographic transforms with their running average.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "map_model_fixture.h"

namespace {

// One row of the table below: p0 and p1 go into reference slots 0 and 1, so the measured results
// are read from pair index 0.
struct PairScaleCase {
    const char *name;
    MapPoint p0, p1;
    // Degrees per pixel, expected positive whichever way the two points lie. A 0.0 means the pair
    // gives no scale on that axis.
    double latScale, lonScale;
    // Expected both as the return value and in calibration.Calibrated. In this table it is 1 just
    // where both scales are nonzero: one usable axis is not enough.
    int calibrated;
};

TEST(ComputePairScales, OnePairCases) {
    // RefPoint takes latitude, longitude, column, row. The plain pair drops 5 degrees over 80 rows
    // and gains 10 over 160 columns, 0.0625 each. For 179 and -179 the difference is taken across
    // the meridian, 2 degrees over 100 columns = 0.02. Equal longitudes count as a full turn: 360
    // / 200 = 1.8.
    const PairScaleCase cases[] = {
        {"plain pair", RefPoint(50, 10, 160, 100), RefPoint(45, 20, 320, 180), 0.0625, 0.0625, 1},
        {"rows 100.4 and 100.2 round to one row", RefPoint(50, 10, 100, 100.4), RefPoint(45, 20, 200, 100.2),
         0.0, 0.1, 0},
        {"columns 99.6 and 100.4 round to one column", RefPoint(50, 10, 99.6, 100), RefPoint(45, 20, 100.4, 200),
         0.05, 0.0, 0},
        {"179 and -179 straddle the 180 meridian", RefPoint(10, 179, 100, 100), RefPoint(0, -179, 200, 200), 0.1,
         0.02, 1},
        {"equal longitudes take the wrap branch", RefPoint(10, 10, 100, 100), RefPoint(0, 10, 300, 200), 0.1, 1.8,
         1},
        {"negative coordinates give positive scales", RefPoint(-10, -20, 300, 100), RefPoint(-20, -30, 200, 0), 0.1,
         0.1, 1},
    };
    for (const PairScaleCase &c : cases) {
        // The calibration is shared state, so each row starts from a reset; otherwise points of
        // the row before could form extra pairs.
        ResetMapModel();
        calibration.ReferencePoints[0] = c.p0;
        calibration.ReferencePoints[1] = c.p1;
        EXPECT_EQ(ComputePairScales(), c.calibrated) << c.name;
        EXPECT_EQ(calibration.Calibrated, c.calibrated) << c.name;
        EXPECT_NEAR(calibration.PairLatScale[0], c.latScale, 1e-15) << c.name;
        EXPECT_NEAR(calibration.PairLonScale[0], c.lonScale, 1e-15) << c.name;
        // With two points set there is one pair to measure; the other slots must hold exactly 0,
        // the value that marks a pair without a scale.
        for (int k = 1; k < kPairCount; k++) {
            EXPECT_EQ(calibration.PairLatScale[k], 0.0) << c.name << " pair " << k + 1;
            EXPECT_EQ(calibration.PairLonScale[k], 0.0) << c.name << " pair " << k + 1;
        }
    }
}

// Pairs are numbered (0,1), (0,2), (0,3), (0,4), (1,2), (1,3), (1,4), (2,3), (2,4), (3,4). A pair
// keeps its index when other points are absent, which the tests below rely on when they read index
// 4 as the pair (1,2).
TEST(ComputePairScales, OnlyPairsOfEnabledPointsInTheirFixedOrder) {
    ResetMapModel();
    calibration.ReferencePoints[0] = RefPoint(50, 10, 0, 0);
    calibration.ReferencePoints[2] = RefPoint(40, 30, 100, 100);
    calibration.ReferencePoints[4] = RefPoint(30, 40, 300, 200);
    // A disabled point with usable coordinates: if valid were ignored, pair indexes 2, 7 and 9
    // would get scales and the loop at the end would fail.
    calibration.ReferencePoints[3] = RefPoint(0, 0, 999, 999);
    calibration.ReferencePoints[3].valid = 0;
    EXPECT_EQ(ComputePairScales(), 1);
    // Pairs (0,2) = 2, (0,4) = 4 and (2,4) = 9 are measured.
    EXPECT_DOUBLE_EQ(calibration.PairLatScale[1], 0.1);
    // Longitude over columns: (30 - 10) / 100 = 0.2 here, then (40 - 10) / 300 = 0.1 for (0,4) and
    // (40 - 30) / 200 = 0.05 for (2,4).
    EXPECT_DOUBLE_EQ(calibration.PairLonScale[1], 0.2);
    EXPECT_DOUBLE_EQ(calibration.PairLatScale[3], 0.1);
    EXPECT_DOUBLE_EQ(calibration.PairLonScale[3], 0.1);
    EXPECT_DOUBLE_EQ(calibration.PairLatScale[8], 0.1);
    EXPECT_DOUBLE_EQ(calibration.PairLonScale[8], 0.05);
    for (int k : {0, 2, 4, 5, 6, 7, 9}) {
        EXPECT_EQ(calibration.PairLatScale[k], 0.0) << "pair " << k + 1;
        EXPECT_EQ(calibration.PairLonScale[k], 0.0) << "pair " << k + 1;
    }
}

// Covers no point, one point, and two points of which one is disabled; the last shows that enabled
// points count, not filled slots.
TEST(ComputePairScales, FewerThanTwoPointsDoNotCalibrate) {
    ResetMapModel();
    EXPECT_EQ(ComputePairScales(), 0);
    calibration.ReferencePoints[3] = RefPoint(50, 10, 0, 0);
    EXPECT_EQ(ComputePairScales(), 0);
    calibration.ReferencePoints[1] = RefPoint(40, 20, 100, 100);
    calibration.ReferencePoints[1].valid = 0;
    EXPECT_EQ(ComputePairScales(), 0);
}

// The longitude scale is 0.5 / 8 = 0.0625, a binary fraction, so exact comparison works. The right
// edge lies 32 columns east of the base: 179 + 32 * 0.0625 = 181, which must be stored as -179.
TEST(ComputeMapCorners, CornerLongitudeAbove180ComesOutReduced) {
    ResetMapModel();
    mapModel.MapImageSize = SIZE{132, 200};
    calibration.ReferencePoints[0] = RefPoint(10, 179, 100, 100);
    calibration.ReferencePoints[1] = RefPoint(0, 179.5, 108, 200);
    ASSERT_EQ(ComputePairScales(), 1);
    ComputeMapCorners();
    EXPECT_EQ(mapModel.MapCornerTopLeft.longitude, 179 - 0.0625 * 100);
    EXPECT_EQ(mapModel.MapCornerBottomRight.longitude, -179.0);  // 181
    EXPECT_EQ(mapModel.MapCentrePoint.longitude, (66 - 100) * 0.0625 + 179);
    EXPECT_EQ(mapModel.MapCornerTopLeft.latitude, 0.1 * 100 + 10);
    EXPECT_EQ(mapModel.MapCornerBottomRight.latitude, 10 - (200 - 100) * 0.1);
    EXPECT_EQ(mapModel.MapOnWorldBottomRight.longitude, -179.0);
    EXPECT_EQ(mapModel.MapOnWorldTopLeft.latitude, mapModel.MapCornerTopLeft.latitude);
    EXPECT_EQ(mapModel.MapOnWorldCentre.longitude, mapModel.MapCentrePoint.longitude);
    // Only the geographic fields are written.
    EXPECT_EQ(mapModel.MapCornerBottomRight.valid, 0);
    EXPECT_EQ(mapModel.MapCornerBottomRight.imageX, 0.0);
}

// Each further estimate is averaged half and half with the result so far, so three estimates weigh
// 1/4, 1/4 and 1/2. Here they are 50, 50 and 60, giving 55 where a plain mean would give 53.3.
// Changing the pair order therefore changes the corners.
TEST(ComputeMapCorners, LaterPairsWeighMore) {
    ResetMapModel();
    mapModel.MapImageSize = SIZE{400, 400};
    // Three points that no single linear model fits: the three pairs estimate differently.
    calibration.ReferencePoints[0] = RefPoint(50, 10, 0, 0);
    calibration.ReferencePoints[1] = RefPoint(40, 20, 100, 100);
    calibration.ReferencePoints[2] = RefPoint(20, 25, 300, 200);
    ASSERT_EQ(ComputePairScales(), 1);
    ComputeMapCorners();
    // Extends a pair's scale from its base point up to row 0. The base is the pair's first point,
    // hence base 1 for pair index 4.
    auto latTop = [](int k, int base) { return calibration.PairLatScale[k] * calibration.ReferencePoints[base].imageY + calibration.ReferencePoints[base].latitude; };
    double e1 = latTop(0, 0), e2 = latTop(1, 0), e3 = latTop(4, 1);
    EXPECT_NE(e1, e3);
    EXPECT_NEAR(mapModel.MapCornerTopLeft.latitude, e1 / 4 + e2 / 4 + e3 / 2, 1e-12);
}

// At the base point the pixel offset is 0, so the scale drops out and the result must match
// exactly, without a tolerance.
TEST(ImageToGeo, SinglePairBasePointReturnsItself) {
    ResetMapModel();
    calibration.ReferencePoints[2] = RefPoint(47.5, -8.25, 120.5, 64);
    calibration.ReferencePoints[4] = RefPoint(46.1, -7.3, 300.25, 333.75);
    ASSERT_EQ(ComputePairScales(), 1);
    MapPoint p = {};
    p.imageX = 120.5;
    p.imageY = 64;
    ImageToGeo(&p);
    EXPECT_EQ(p.latitude, 47.5);
    EXPECT_EQ(p.longitude, -8.25);
}

// Without a pair the old 3 and 4 are overwritten by 0, not kept. GeoToImage still sets valid to 1,
// so that flag does not tell whether the map is calibrated.
TEST(ImageToGeo, NoContributingPairGivesZero) {
    ResetMapModel();
    calibration.ReferencePoints[0] = RefPoint(47.5, -8.25, 120.5, 64);
    MapPoint p = {};
    p.imageX = 10;
    p.imageY = 10;
    p.latitude = 3;
    p.longitude = 4;
    ImageToGeo(&p);
    EXPECT_EQ(p.latitude, 0.0);
    EXPECT_EQ(p.longitude, 0.0);
    MapPoint q = {};
    PointD r = GeoToImage(10, 10, &q);
    EXPECT_EQ(r.x, 0.0);
    EXPECT_EQ(r.y, 0.0);
    EXPECT_EQ(q.valid, 1);
}

// Going from image to degrees, a zero scale is harmless in the arithmetic and the flat pair still
// takes part. At row 250 the estimates are 50, about 42.5 and about 42.3, averaging to about 44.3;
// leaving the flat pair out would give about 42.4.
TEST(ImageToGeo, PairOnOneRowContributesItsBaseLatitude) {
    ResetMapModel();
    calibration.ReferencePoints[0] = RefPoint(50, 10, 100, 100.2);
    calibration.ReferencePoints[1] = RefPoint(49, 12, 300, 100.4);  // same rounded row as point 0
    calibration.ReferencePoints[2] = RefPoint(40, 20, 200, 300);
    ASSERT_EQ(ComputePairScales(), 1);
    EXPECT_EQ(calibration.PairLatScale[0], 0.0);
    MapPoint p = {};
    p.imageX = 150;
    p.imageY = 250;
    ImageToGeo(&p);
    double e1 = 50.0;  // pair (0,1): scale 0, the base latitude itself
    double e2 = 50 - (250 - 100.2) * calibration.PairLatScale[1];
    double e5 = 49 - (250 - 100.4) * calibration.PairLatScale[4];
    EXPECT_NEAR(p.latitude, ((e1 + e2) * 0.5 + e5) * 0.5, 1e-12);
}

// The opposite direction divides by the scale, so a zero would make the row infinite. The pair is
// skipped for the row alone and still counts for the column.
TEST(GeoToImage, PairWithoutScaleStaysOutOfThatCoordinate) {
    ResetMapModel();
    mapModel.MapImageSize = SIZE{400, 400};
    calibration.ReferencePoints[0] = RefPoint(50, 10, 100, 100.2);
    calibration.ReferencePoints[1] = RefPoint(49, 12, 300, 100.4);  // same rounded row: no latitude scale
    ASSERT_EQ(ComputePairScales(), 0);
    calibration.ReferencePoints[2] = RefPoint(40, 20, 400, 300);
    ASSERT_EQ(ComputePairScales(), 1);
    ASSERT_EQ(calibration.PairLatScale[0], 0.0);
    MapPoint t = {};
    PointD r = GeoToImage(45, 15, &t);
    ASSERT_TRUE(std::isfinite(r.y));
    // Only pairs (0,2) and (1,2) estimate the row.
    double y2 = 100.2 - (45 - 50) / calibration.PairLatScale[1];
    double y5 = 100.4 - (45 - 49) / calibration.PairLatScale[4];
    EXPECT_NEAR(r.y, (y2 + y5) * 0.5, 1e-12);
    // The estimates are 600, 250 and 337.5, averaging to 381.25. The first lies beyond the
    // 400-pixel width and still counts unclamped.
    double x1 = (15 - 10) / calibration.PairLonScale[0] + 100;
    double x2 = (15 - 10) / calibration.PairLonScale[1] + 100;
    double x5 = (15 - 12) / calibration.PairLonScale[4] + 300;
    EXPECT_NEAR(r.x, ((x1 + x2) * 0.5 + x5) * 0.5, 1e-12);
    EXPECT_EQ(t.latitude, 45.0);
    EXPECT_EQ(t.longitude, 15.0);
    EXPECT_EQ(t.imageX, r.x);
    EXPECT_EQ(t.imageY, r.y);
}

// Reference points are generated from one linear model, so all pairs agree and the averaging
// weights cannot affect the result. The order of refs matters: it decides the slots, and so which
// point is a pair's base.
struct RoundTripCase {
    const char *name;
    int w, h;
    LinearMapModel model;
    std::vector<PointD> refs;
};

TEST(ImageToGeo, RoundTripThroughGeoToImageOverAGrid) {
    const RoundTripCase cases[] = {
        {"two points", 600, 300, {48.2, 11.3, 0.0013, 0.0021}, {{50, 40}, {520, 260}}},
        {"five points", 800, 640, {-33.1, 150.7, 0.0009, 0.0011}, {{10, 10}, {700, 30}, {400, 600}, {90, 500}, {650, 620}}},
        {"across the 180 meridian, bases on both sides", 400, 300, {-16.0, 178.5, 0.01, 0.01},
         {{50, 20}, {350, 280}, {250, 100}}},
        {"across the 180 meridian, first base east of it", 400, 300, {-16.0, 178.5, 0.01, 0.01},
         {{350, 280}, {50, 20}, {250, 100}, {120, 200}}},
        {"west of Greenwich to east", 500, 500, {52.0, -1.0, 0.004, 0.004}, {{10, 400}, {450, 30}, {300, 300}}},
    };
    for (const RoundTripCase &c : cases) {
        ResetMapModel();
        mapModel.MapImageSize = SIZE{c.w, c.h};
        for (size_t i = 0; i < c.refs.size(); i++) calibration.ReferencePoints[i] = c.model.At(c.refs[i].x, c.refs[i].y);
        ASSERT_EQ(ComputePairScales(), 1) << c.name;
        for (int gx = 0; gx <= 10; gx++) {
            for (int gy = 0; gy <= 10; gy++) {
                MapPoint p = {};
                // The offsets keep samples off whole pixels and reach past the image, to row -0.5
                // and column w + 0.25, so extrapolation is tested too.
                p.imageX = c.w * gx / 10.0 + 0.25;
                p.imageY = c.h * gy / 10.0 - 0.5;
                ImageToGeo(&p);
                EXPECT_NEAR(p.latitude, c.model.Latitude(p.imageY), 1e-9) << c.name;
                EXPECT_NEAR(p.longitude, c.model.Longitude(p.imageX), 1e-9) << c.name;
                MapPoint q = {};
                PointD back = GeoToImage(p.latitude, p.longitude, &q);
                EXPECT_NEAR(back.x, p.imageX, 1e-9) << c.name << " at " << gx << "," << gy;
                EXPECT_NEAR(back.y, p.imageY, 1e-9) << c.name << " at " << gx << "," << gy;
            }
        }
    }
}

// The right edge comes out as 182.5 from the bases at 179 but as -177.5 from the base at -178.
// Averaged as they stand these would give 2.5, so the estimates must be brought to the same turn
// first.
TEST(ComputeMapCorners, MapAcrossThe180MeridianWithBasesOnBothSides) {
    ResetMapModel();
    const LinearMapModel model = {-16.0, 178.5, 0.01, 0.01};
    mapModel.MapImageSize = SIZE{400, 300};
    calibration.ReferencePoints[0] = model.At(50, 20);    // 179.0
    calibration.ReferencePoints[1] = model.At(350, 280);  // -178.0
    calibration.ReferencePoints[2] = model.At(250, 100);  // -179.0
    ASSERT_EQ(ComputePairScales(), 1);
    ComputeMapCorners();
    EXPECT_NEAR(mapModel.MapCornerTopLeft.longitude, 178.5, 1e-9);
    EXPECT_NEAR(mapModel.MapCornerBottomRight.longitude, -177.5, 1e-9);
    EXPECT_NEAR(mapModel.MapCentrePoint.longitude, -179.5, 1e-9);
    EXPECT_NEAR(mapModel.MapCornerTopLeft.latitude, -16.0, 1e-9);
    EXPECT_NEAR(mapModel.MapCornerBottomRight.latitude, -19.0, 1e-9);
}

// The fix at -179.5 is 1.5 degrees east of the base at 179, so column 100 + 150 = 250. The raw
// difference of -358.5 degrees would put it at column -35750.
TEST(GeoToImage, FixEastOfThe180MeridianOnAStraddlingMap) {
    ResetMapModel();
    const LinearMapModel model = {-16.0, 178.0, 0.01, 0.01};
    mapModel.MapImageSize = SIZE{400, 300};
    calibration.ReferencePoints[0] = model.At(100, 100);  // 179.0
    calibration.ReferencePoints[1] = model.At(300, 200);  // -179.0
    ASSERT_EQ(ComputePairScales(), 1);
    MapPoint fix = {};
    PointD r = GeoToImage(-17.5, -179.5, &fix);
    EXPECT_NEAR(r.x, 250.0, 1e-9);
    EXPECT_NEAR(r.y, 150.0, 1e-9);
    // A fix on the base's own side of the meridian must stay unshifted: 0.5 degrees west of 179 is
    // column 50.
    r = GeoToImage(-17.5, 178.5, &fix);
    EXPECT_NEAR(r.x, 50.0, 1e-9);
}

}  // namespace
