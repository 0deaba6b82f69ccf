// The Map view's layout state: fitting both maps, resetting, zooming the loaded map, panning
// the world map, following the fix and recalibrating.
#include <gtest/gtest.h>

#include <cmath>

#include "map_model_fixture.h"

namespace {

// Checks how the layout state of the two maps follows from the screen area, the loaded image and
// the calibration. The tests start from ResetMapModel, which resets the shared mapModel,
// calibration, settings and screenMetrics and fits the world map; LoadExactMap adds a calibrated
// image where one is needed. A test then sets inputs such as MapZoomSteps or MapCentreImagePoint,
// calls the layout functions and reads back the corners, centres and scales left in mapModel. The
// state is global, so the loops over cases repeat the reset for each case.
TEST(FitWorld, ThreeHundredSixtyDegreesFillTheWidthLessAThirdUnit) {
    ResetMapModel(RECT{0, 0, 240, 250});
    // 240 less 5, a third of the layout unit of 15.
    EXPECT_NEAR(mapModel.WorldExtent.cx, 235.0, 1e-9);
    EXPECT_EQ(mapModel.WorldExtentShown.cx, mapModel.WorldExtent.cx);
    // The scale is the ground distance covered by 45 pixels: 360 degrees of 114.319 km spread over
    // 235 pixels is about 175.1 km a pixel, times 45 about 7880.7.
    EXPECT_DOUBLE_EQ(mapModel.WorldBaseScale, 45 * 114.319 * 360 / 235);
    EXPECT_EQ(mapModel.WorldScale, mapModel.WorldBaseScale);
    EXPECT_EQ(mapModel.WorldLocalScale, mapModel.WorldBaseScale);
    // 80..-80 is 180.93 pixels high, within the 250 - 15 - 5 available: no shrink.
    EXPECT_NEAR(mapModel.WorldExtent.cy, 180.93358969, 1e-8);
}

TEST(FitWorld, ShrinksToTheAvailableHeightAndReturnsTheSizeRatio) {
    ResetMapModel(RECT{0, 0, 240, 250});
    // Copied before the second fit overwrites WorldExtent; the expected ratio needs the old size.
    SizeD portrait = mapModel.WorldExtent;
    // Landscape map area 320 x 180: 315 pixels wide would be 242.5 high, 160 are available.
    RECT landscape = {0, 0, 320, 180};
    // The view centre is set for the new area before FitWorld runs, in the same order as in
    // ResetMapModel.
    screenMetrics.ViewCentre = ViewCentreOf(landscape, screenMetrics.LayoutUnit);
    double ratio = FitWorld(landscape);
    EXPECT_DOUBLE_EQ(mapModel.WorldExtent.cy, 160.0);
    // The factor by which the height has to shrink, about 1.516. The width shrinks by the same
    // factor, from 315 to about 207.8, so the map keeps its shape. The scale grows by it, because
    // each pixel now covers more ground.
    double z = 242.52800320507 / 160.0;
    EXPECT_NEAR(mapModel.WorldExtent.cx, 315.0 / z, 1e-8);
    EXPECT_NEAR(mapModel.WorldBaseScale, 45 * 114.319 * 360 / 315 * z, 1e-6);
    EXPECT_EQ(mapModel.WorldScale, mapModel.WorldBaseScale);
    EXPECT_EQ(mapModel.WorldExtentShown.cx, mapModel.WorldExtent.cx);
    // The extent agrees with the projection at the new scale.
    MapPoint origin = {};
    // The north-west and south-east corners of the world. Only their differences are compared, so
    // the position of the zero origin cancels out.
    PointD a = ProjectToWorld(origin, 80, -180, mapModel.WorldBaseScale);
    PointD b = ProjectToWorld(origin, -80, 180, mapModel.WorldBaseScale);
    EXPECT_NEAR(b.y - a.y, 160.0, 1e-9);
    EXPECT_NEAR(b.x - a.x, mapModel.WorldExtent.cx, 1e-9);
    // The ratio is old size over new, averaged over both axes: 180.93 / 160 and 235 / 207.8 are
    // both about 1.131. A value above 1 means the map got smaller.
    EXPECT_DOUBLE_EQ(ratio, 0.5 * (portrait.cy / mapModel.WorldExtent.cy + portrait.cx / mapModel.WorldExtent.cx));
}

// One image size with the fit it must give. The image is fitted by width when w reaches q, the
// area's width times h over the usable height of 235, cut to a whole number; otherwise it is
// fitted by height. The overview is the same shape inside a 32 x 32 box, also cut to whole pixels.
struct LoadedFitCase {
    int w, h;
    int fitByHeight;
    double baseW, baseH;
    LONG overviewW, overviewH;
};

// The last two cases sit on either side of the limit. For h = 300 the exact q is 306.4, but 306
// wide still fits by width, which gives a height of 235.3, a little over 235. The overviews show
// the cut: 32 * 300 / 306 = 31.4 becomes 31, and 32 * 305 / 300 = 32.5 becomes 32.
TEST(FitLoadedMap, FitsByTheRelativelyLongerSide) {
    const LoadedFitCase cases[] = {
        {600, 300, 0, 240.0, 120.0, 32, 16},  // q = 240 * 300 / 235 = 306, 600 >= 306
        {300, 600, 1, 117.5, 235.0, 16, 32},  // q = 612, 300 < 612
        {306, 300, 0, 240.0, 300.0 * 240 / 306, 32, 31},
        {305, 300, 1, 235.0 * 305 / 300, 235.0, 32, 32},
    };
    for (const LoadedFitCase &c : cases) {
        ResetMapModel(RECT{0, 0, 240, 250});
        mapModel.MapImage = FakeMapImage();
        mapModel.MapImageSize = SIZE{c.w, c.h};
        FitLoadedMap(screenMetrics.MapViewRect);
        EXPECT_EQ(mapModel.MapFitByHeight, c.fitByHeight) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(mapModel.MapBaseSize.cx, c.baseW) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(mapModel.MapBaseSize.cy, c.baseH) << c.w << "x" << c.h;
        EXPECT_EQ(mapModel.MapShownSize.cx, mapModel.MapBaseSize.cx);
        EXPECT_EQ(mapModel.MapShownSize.cy, mapModel.MapBaseSize.cy);
        EXPECT_EQ(mapModel.OverviewSize.cx, c.overviewW) << c.w << "x" << c.h;
        EXPECT_EQ(mapModel.OverviewSize.cy, c.overviewH) << c.w << "x" << c.h;
        EXPECT_EQ(mapModel.MapScale, 0.0);  // not calibrated
    }
}

// A 600 x 300 map in the 240 x 250 area, calibrated so that a degree is 16 image pixels:
// image (0, 0) is 56.25 N 0 E.
const LinearMapModel kExactModel = {56.25, 0.0, 0.0625, 0.0625};

// The reference points come out at 50 N 10 E and 45 N 20 E. At zoom 0 the image is fitted by width
// to 240 x 120, so one view pixel is 2.5 image pixels; the edge cases below rely on that.
void LoadExactMap() { LoadCalibratedMap(600, 300, kExactModel, {{160, 100}, {320, 180}}); }

TEST(ResetMapViews, LoadedMapCentredAtZoomZero) {
    ResetMapModel();
    LoadExactMap();
    // Only the count is changed here, without ZoomLoadedMap, so the sizes stay those of zoom 0 and
    // the reset has to clear the count.
    mapModel.MapZoomSteps = 3;
    // The first argument resets the loaded map, the second the world map.
    ResetMapViews(1, 0);
    EXPECT_EQ(mapModel.MapZoomSteps, 0);
    EXPECT_EQ(mapModel.MapCentrePoint.viewX, 120.0);
    // The middle of the usable height, (15 + 250) / 2. The corners lie half the shown height of
    // 120 away from it, at 72.5 and 192.5.
    EXPECT_EQ(mapModel.MapCentrePoint.viewY, 132.5);
    EXPECT_EQ(mapModel.MapCentrePoint.imageX, 300.0);
    EXPECT_EQ(mapModel.MapCentrePoint.imageY, 150.0);
    EXPECT_EQ(mapModel.MapCornerTopLeft.viewX, 0.0);
    EXPECT_EQ(mapModel.MapCornerTopLeft.viewY, 72.5);
    EXPECT_EQ(mapModel.MapCornerBottomRight.viewX, 240.0);
    EXPECT_EQ(mapModel.MapCornerBottomRight.viewY, 192.5);
    EXPECT_EQ(mapModel.MapCornerBottomRight.imageX, 600.0);
    EXPECT_EQ(mapModel.MapCornerBottomRight.imageY, 300.0);
    EXPECT_EQ(mapModel.MapViewCentrePoint.imageX, 300.0);
    EXPECT_EQ(mapModel.MapCentreImagePoint.x, 300.0);
}

TEST(ResetMapViews, WorldResetWithTheGpsRunningCentresTheLoadedMap) {
    ResetMapModel();
    LoadExactMap();
    // Set before the reset, which takes the loaded map's centre for the world map while the GPS
    // runs.
    SetStandInLink(1, 1);
    ResetMapViews(0, 1);
    EXPECT_EQ(mapModel.WorldCentre.latitude, mapModel.MapOnWorldCentre.latitude);
    EXPECT_EQ(mapModel.WorldCentre.viewX, screenMetrics.ViewCentre.x);
    // Compared with a tolerance because this position comes out of the projection, while
    // WorldCentre is set to the view centre exactly.
    EXPECT_NEAR(mapModel.MapOnWorldCentre.viewX, screenMetrics.ViewCentre.x, 1e-9);
    EXPECT_NEAR(mapModel.MapOnWorldCentre.viewY, screenMetrics.ViewCentre.y, 1e-9);
    // The map's centre is at 46.875 N, so the local scale divides by row 46 of the parallel table.
    EXPECT_EQ(mapModel.WorldLocalScale, LocalScale(mapModel.MapOnWorldCentre.latitude, mapModel.WorldScale));
    // The origin moved with the map: the centre projects to the middle of the view.
    PointD c = ProjectToWorld(mapModel.WorldOrigin, mapModel.MapOnWorldCentre, mapModel.WorldScale);
    EXPECT_NEAR(c.x, screenMetrics.ViewCentre.x, 1e-9);
    EXPECT_NEAR(c.y, screenMetrics.ViewCentre.y, 1e-9);
}

TEST(ZoomLoadedMap, ShownSizeGrowsByATenthPerStep) {
    ResetMapModel();
    LoadExactMap();
    // The caller sets the step count and ZoomLoadedMap derives the size from it: base size times
    // 1.1 to the power of the count, so 264 x 132 after one step and 290.4 x 145.2 after two.
    mapModel.MapZoomSteps = 1;
    ZoomLoadedMap(screenMetrics.MapViewRect);
    EXPECT_DOUBLE_EQ(mapModel.MapShownSize.cx, 240.0 * 1.1);
    EXPECT_DOUBLE_EQ(mapModel.MapShownSize.cy, 120.0 * 1.1);
    mapModel.MapZoomSteps = 2;
    ZoomLoadedMap(screenMetrics.MapViewRect);
    EXPECT_DOUBLE_EQ(mapModel.MapShownSize.cx, 240.0 * 1.21);
    EXPECT_DOUBLE_EQ(mapModel.MapShownSize.cy, 120.0 * 1.21);
    // Zoomed about the middle: the image centre stays at the view centre.
    EXPECT_NEAR(mapModel.MapCornerTopLeft.viewX, 120.0 - 240.0 * 1.21 / 2, 1e-9);
    EXPECT_NEAR(mapModel.MapCornerBottomRight.viewX, 120.0 + 240.0 * 1.21 / 2, 1e-9);
    EXPECT_NEAR(mapModel.MapViewCentrePoint.latitude, kExactModel.Latitude(150), 1e-9);
    EXPECT_NEAR(mapModel.MapViewCentrePoint.longitude, kExactModel.Longitude(300), 1e-9);
    mapModel.MapZoomSteps = 0;
    ZoomLoadedMap(screenMetrics.MapViewRect);
    // Back at zoom 0 the width is compared exactly: it comes from the base size again, so zooming
    // in and out leaves no rounding behind.
    EXPECT_EQ(mapModel.MapShownSize.cx, 240.0);
    EXPECT_EQ(mapModel.MapCornerTopLeft.viewX, 0.0);
}

TEST(ZoomLoadedMap, LeftEdgeComingInsideIsPulledBack) {
    ResetMapModel();
    LoadExactMap();
    // Scrolled towards the left edge: image column 10 at the view centre.
    mapModel.MapCentreImagePoint.x = 10.0;
    // One step makes the image 264 wide, more than the 240 of the area, so the horizontal scroll
    // position matters and has to be limited.
    mapModel.MapZoomSteps = 1;
    ZoomLoadedMap(screenMetrics.MapViewRect);
    // The left edge would be at 120 - 10 / 600 * 264 = 115.6; it is pulled back to 0.
    EXPECT_EQ(mapModel.MapCornerTopLeft.viewX, 0.0);
    // The whole image moves with its left edge, so 264 - 240 = 24 pixels stay hidden on the right.
    EXPECT_NEAR(mapModel.MapCornerBottomRight.viewX, 264.0, 1e-9);
    // The image point under the view centre is worked out again after the shift: column 272.7
    // instead of 10. Without this the next zoom would start from a centre that is no longer shown.
    EXPECT_NEAR(mapModel.MapCentreImagePoint.x, 120.0 / 264.0 * 600.0, 1e-9);
    // The height (132) is less than the area's 235: centred vertically.
    EXPECT_EQ(mapModel.MapCentreImagePoint.y, 150.0);
    EXPECT_NEAR(mapModel.MapCornerTopLeft.viewY, 132.5 - 66.0, 1e-9);
    EXPECT_NEAR(mapModel.MapCornerBottomRight.viewY, 132.5 + 66.0, 1e-9);
    EXPECT_EQ(mapModel.MapViewCentrePoint.imageX, mapModel.MapCentreImagePoint.x);
}

TEST(ZoomLoadedMap, RightEdgeComingInsideIsPulledBack) {
    ResetMapModel();
    LoadExactMap();
    // The mirror case: column 590 at the view centre would put the right edge at 120 + 10 / 600 *
    // 264 = 124.4. It is moved out to 240, which leaves column 327.3 in the middle.
    mapModel.MapCentreImagePoint.x = 590.0;
    mapModel.MapZoomSteps = 1;
    ZoomLoadedMap(screenMetrics.MapViewRect);
    EXPECT_EQ(mapModel.MapCornerBottomRight.viewX, 240.0);
    EXPECT_NEAR(mapModel.MapCornerTopLeft.viewX, -24.0, 1e-9);
    EXPECT_NEAR(mapModel.MapCentreImagePoint.x, 600.0 - 120.0 / 264.0 * 600.0, 1e-9);
}

TEST(PanWorldCentre, NorthStopsAtExactly80) {
    ResetMapModel();
    ResetMapViews(0, 1);
    mapModel.WorldCentre.latitude = 79.99;
    // Direction 1 is north. At row 79 of the table a step is about 0.3 degree, so the first one
    // already passes 80 and the limit has to hold for the remaining steps too.
    double d = PanWorldCentre(1, 10000, LocalScale(79.99, mapModel.WorldScale), mapModel.WorldScale);
    EXPECT_EQ(mapModel.WorldCentre.latitude, 80.0);
    // The centre moved by only 0.01 degree, yet the returned distance is still above zero.
    EXPECT_GT(d, 0.0);
    EXPECT_EQ(mapModel.WorldCentre.viewX, screenMetrics.ViewCentre.x);
    EXPECT_EQ(mapModel.WorldCentre.viewY, screenMetrics.ViewCentre.y);
}

TEST(PanWorldCentre, StepsAndLimits) {
    ResetMapModel();
    ResetMapViews(0, 1);
    const double s = mapModel.WorldScale;
    // One step east moves the centre one pixel: (1 / 114.319) / G * s degrees.
    double d = PanWorldCentre(4, 1, s, s);
    EXPECT_DOUBLE_EQ(mapModel.WorldCentre.longitude, (1 / 114.319) / 45 * s);
    EXPECT_NEAR(d, 1.0, 1e-9);
    // Direction 3 is west. The centre stops at -180 and does not wrap round to the eastern side.
    d = PanWorldCentre(3, 100000, s, s);
    EXPECT_EQ(mapModel.WorldCentre.longitude, -180.0);
    // South from the equator: the first step at the given local scale, later ones at the table's.
    mapModel.WorldCentre.latitude = 0.0;
    // Direction 2 is south. Half the scale is passed on purpose: the table would give s itself at
    // the equator, so the result shows that the first step uses the argument.
    PanWorldCentre(2, 3, s / 2, s);
    double expected = 0.0;
    expected -= (1 / 111.0) / 45 * (s / 2);
    for (int i = 0; i < 2; i++) {
        // The row follows the centre as it moves: 0.79 degrees after the first step uses row 0,
        // 2.37 after the second uses row 2, and the third ends near 3.94 south.
        expected -= (1 / 111.0) / 45 * (s / ParallelScale[static_cast<int>(std::fabs(expected))]);
    }
    EXPECT_DOUBLE_EQ(mapModel.WorldCentre.latitude, expected);
    PanWorldCentre(2, 100000, s, s);
    EXPECT_EQ(mapModel.WorldCentre.latitude, -80.0);
}

TEST(PanWorldCentre, CentreBeyond80StaysInsideTheTable) {
    ResetMapModel();
    ResetMapViews(0, 1);
    mapModel.WorldCentre.latitude = 89.5;  // a followed fix near the pole
    // Whole degree 89 has no row in the table, which ends at 80, so the row has to be limited
    // before the lookup. The check asks only that the centre moved south.
    PanWorldCentre(2, 3, mapModel.WorldScale, mapModel.WorldScale);
    EXPECT_LT(mapModel.WorldCentre.latitude, 89.5);
}

TEST(PlaceFix, WorldMapFollowsTheFix) {
    ResetMapModel();
    ResetMapViews(0, 1);
    mapModel.MapMode = MAP_MODE_WORLD;
    PlaceFix(48.1173, 11.5);
    EXPECT_EQ(mapModel.FixOnWorld.valid, 1);
    EXPECT_EQ(mapModel.FixOnWorld.viewX, screenMetrics.ViewCentre.x);
    EXPECT_EQ(mapModel.FixOnWorld.viewY, screenMetrics.ViewCentre.y);
    EXPECT_EQ(mapModel.WorldCentre.latitude, 48.1173);
    // Row 48 of the table, taken at the fix and not at the old centre.
    EXPECT_EQ(mapModel.WorldLocalScale, LocalScale(48.1173, mapModel.WorldScale));
    // Projects the fix once more through the stored origin. This catches an origin that was not
    // moved along with the centre.
    PointD p = ProjectToWorld(mapModel.WorldOrigin, 48.1173, 11.5, mapModel.WorldScale);
    EXPECT_NEAR(p.x, screenMetrics.ViewCentre.x, 1e-9);
    EXPECT_NEAR(p.y, screenMetrics.ViewCentre.y, 1e-9);
    // Paused: the fix moves, the map does not.
    mapModel.FollowPaused = 1;
    // A copy, taken before the next fix, to show that the origin stays put.
    MapPoint origin = mapModel.WorldOrigin;
    PlaceFix(48.2, 11.6);
    EXPECT_EQ(mapModel.WorldOrigin.viewX, origin.viewX);
    // 0.1 degree further east is only about 0.07 pixel at this scale, but the mark must still move
    // off the centre.
    EXPECT_GT(mapModel.FixOnWorld.viewX, screenMetrics.ViewCentre.x);
    EXPECT_EQ(mapModel.WorldCentre.latitude, 48.1173);
}

// A fix given as an image position, and whether it counts as off the map. An offset of 2.5 image
// pixels is one view pixel at zoom 0.
struct EdgeFixCase {
    const char *name;
    double imageX, imageY;
    int outOfMap;
};

TEST(PlaceFix, FixOnTheLeftEdgeIsInRangeOnePixelFurtherIsNot) {
    const EdgeFixCase cases[] = {
        {"on the left edge (dl = 0)", 0.0, 150.0, 0},
        {"one view pixel further left", -2.5, 150.0, 1},
        {"on the right edge", 600.0, 150.0, 0},
        {"one view pixel below the bottom", 300.0, 302.5, 1},
    };
    for (const EdgeFixCase &c : cases) {
        ResetMapModel();
        LoadExactMap();
        SetStandInLink(1, 1);
        // A copy of the corner, to compare with after the fix has been placed.
        MapPoint before = mapModel.MapCornerTopLeft;
        PlaceFix(kExactModel.Latitude(c.imageY), kExactModel.Longitude(c.imageX));
        EXPECT_EQ(mapModel.FixOutOfMap, c.outOfMap) << c.name;
        // The position is not held at the image's edge: a fix to the left keeps its column of
        // -2.5.
        EXPECT_NEAR(mapModel.FixOnMap.imageX, c.imageX, 1e-9) << c.name;
        // A fix off the map is still a valid fix; only FixOutOfMap tells the two apart.
        EXPECT_EQ(mapModel.FixOnMap.valid, 1);
        // At zoom 0 the map already fills the width and is shorter than the area: nothing moves.
        EXPECT_EQ(mapModel.MapCornerTopLeft.viewX, before.viewX) << c.name;
        EXPECT_EQ(mapModel.MapCornerTopLeft.viewY, before.viewY) << c.name;
    }
}

TEST(PlaceFix, LoadedMapCentresOnAFixFarFromTheEdges) {
    ResetMapModel();
    LoadExactMap();
    mapModel.MapZoomSteps = 12;  // 753.1 x 376.6 shown: wider and taller than the area
    ZoomLoadedMap(screenMetrics.MapViewRect);
    // Image point 290, 160 can go to the view centre because the image still covers the area: its
    // left edge comes to about -244, its right edge to 509, its top to -68 and its bottom to 308.
    PlaceFix(kExactModel.Latitude(160), kExactModel.Longitude(290));
    EXPECT_EQ(mapModel.FixOutOfMap, 0);
    EXPECT_EQ(mapModel.FixOnMap.viewX, screenMetrics.ViewCentre.x);
    EXPECT_EQ(mapModel.FixOnMap.viewY, screenMetrics.ViewCentre.y);
    EXPECT_NEAR(mapModel.MapCentreImagePoint.x, 290.0, 1e-9);
    EXPECT_NEAR(mapModel.MapCentreImagePoint.y, 160.0, 1e-9);
    EXPECT_EQ(mapModel.MapViewCentrePoint.imageX, mapModel.MapCentreImagePoint.x);
    // The corners must agree with the transform that uses the new centre; otherwise the image and
    // the marks on it would drift apart.
    PointD tl = MapImageToView(PointD{0, 0});
    EXPECT_NEAR(mapModel.MapCornerTopLeft.viewX, tl.x, 1e-9);
    EXPECT_NEAR(mapModel.MapCornerTopLeft.viewY, tl.y, 1e-9);
}

TEST(PlaceFix, FixNearAnEdgeScrollsOnlyUntilTheImageEdgeReachesTheArea) {
    ResetMapModel();
    LoadExactMap();
    mapModel.MapZoomSteps = 12;
    ZoomLoadedMap(screenMetrics.MapViewRect);
    double shownW = mapModel.MapShownSize.cx;
    // Centring column 20 would bring the left edge in to about 95, so the map stops at 0 and the
    // fix is shown off centre, at about 25.
    PlaceFix(kExactModel.Latitude(150), kExactModel.Longitude(20));
    EXPECT_EQ(mapModel.FixOutOfMap, 0);
    // The image's left edge stops at the area's left edge.
    EXPECT_NEAR(mapModel.MapCornerTopLeft.viewX, 0.0, 1e-9);
    EXPECT_NEAR(mapModel.MapCornerBottomRight.viewX, shownW, 1e-9);
    EXPECT_NEAR(mapModel.FixOnMap.viewX, 20.0 / 600.0 * shownW, 1e-9);
    // The column at the view centre is then about 95.6, not the fix's 20.
    EXPECT_NEAR(mapModel.MapCentreImagePoint.x, 120.0 / shownW * 600.0, 1e-9);
    EXPECT_EQ(mapModel.MapViewCentrePoint.viewX, screenMetrics.ViewCentre.x);
    EXPECT_NEAR(mapModel.MapViewCentrePoint.longitude, kExactModel.Longitude(mapModel.MapCentreImagePoint.x), 1e-9);
}

TEST(PlaceFix, NoFollowingWhilePickingOrOnAnotherMode) {
    ResetMapModel();
    LoadExactMap();
    mapModel.MapZoomSteps = 12;
    ZoomLoadedMap(screenMetrics.MapViewRect);
    MapPoint corner = mapModel.MapCornerTopLeft;
    // While a reference point is being picked, the map must stay still under the user; the fix's
    // own position is still updated, as the image column below shows.
    mapModel.RefPointPickMode = 1;
    PlaceFix(kExactModel.Latitude(160), kExactModel.Longitude(290));
    EXPECT_EQ(mapModel.MapCornerTopLeft.viewX, corner.viewX);
    EXPECT_NEAR(mapModel.FixOnMap.imageX, 290.0, 1e-9);
    mapModel.RefPointPickMode = 0;
    // In world mode a fix does not scroll the loaded map, even though the image stays loaded.
    mapModel.MapMode = MAP_MODE_WORLD;
    PlaceFix(kExactModel.Latitude(160), kExactModel.Longitude(290));
    EXPECT_EQ(mapModel.MapCornerTopLeft.viewX, corner.viewX);
}

TEST(Recalibrate, SetsUpTheCalibratedMap) {
    ResetMapModel();
    mapModel.MapImage = FakeMapImage();
    mapModel.MapMode = MAP_MODE_LOADED;
    mapModel.MapImageSize = SIZE{600, 300};
    // Unlike LoadCalibratedMap, this set-up does not assign MapCentreImagePoint; the centre at
    // column 300 has to come out of the recalibration.
    mapModel.MapHalfSize = SizeD{300, 150};
    FitLoadedMap(screenMetrics.MapViewRect);
    calibration.ReferencePoints[0] = kExactModel.At(160, 100);
    calibration.ReferencePoints[1] = kExactModel.At(320, 180);
    ASSERT_EQ(Recalibrate(nullptr), 1);
    EXPECT_EQ(calibration.Calibrated, 1);
    EXPECT_EQ(settings.showMap, 1);
    EXPECT_EQ(mapModel.MapViewCentrePoint.latitude, mapModel.MapCentrePoint.latitude);
    EXPECT_EQ(mapModel.MapViewCentrePoint.imageX, 300.0);
    EXPECT_NEAR(mapModel.MapCentrePoint.latitude, kExactModel.Latitude(150), 1e-12);
    EXPECT_NEAR(mapModel.MapCornerBottomRight.longitude, 37.5, 1e-12);
    // 37.5 degrees over 240 pixels at the centre's latitude, per G = 45 pixels.
    double phi = kExactModel.Latitude(150);
    // The length of a degree of longitude at latitude phi. The 1 / 60 is 3 / 180, so the second
    // term takes the cosine of three times the angle. At 46.875 N this is about 78.3 km, which
    // makes MapScale about 550.
    double kmPerDegree = 114.413 * std::cos(phi * 3.14159265358979323846 * (1.0 / 180)) -
                         0.094 * std::cos(phi * 3.14159265358979323846 * (1.0 / 60));
    EXPECT_NEAR(mapModel.MapScale, 37.5 / 240.0 * kmPerDegree * 45, 1e-9);
    EXPECT_EQ(mapModel.MapOnWorldCentre.valid, 1);
    EXPECT_EQ(mapModel.MapOnWorldTopLeft.latitude, 56.25);
}

TEST(Recalibrate, PointsThatDoNotCalibrateChangeNothingMore) {
    ResetMapModel();
    mapModel.MapImage = FakeMapImage();
    mapModel.MapImageSize = SIZE{600, 300};
    // The two points are a whole degree of latitude apart but only 0.2 image row, with the
    // northern one on the lower row.
    calibration.ReferencePoints[0] = RefPoint(50, 10, 100, 100.4);
    calibration.ReferencePoints[1] = RefPoint(49, 12, 300, 100.2);
    EXPECT_EQ(Recalibrate(nullptr), 0);
    EXPECT_EQ(calibration.Calibrated, 0);
    EXPECT_EQ(settings.showMap, 0);
}

TEST(Recalibrate, MapAcrossThe180MeridianHasAPositiveScale) {
    ResetMapModel();
    // The image spans 4 degrees, from 178 E to 182, which is normalised to -178. The reference
    // points fall on either side of the meridian as well, at 179 and -179.
    const LinearMapModel model = {-16.0, 178.0, 0.01, 0.01};
    LoadCalibratedMap(400, 300, model, {{100, 100}, {300, 200}});
    EXPECT_NEAR(mapModel.MapCornerTopLeft.longitude, 178.0, 1e-9);
    EXPECT_NEAR(mapModel.MapCornerBottomRight.longitude, -178.0, 1e-9);
    double phi = mapModel.MapViewCentrePoint.latitude;
    double kmPerDegree = 114.413 * std::cos(phi * 3.14159265358979323846 * (1.0 / 180)) -
                         0.094 * std::cos(phi * 3.14159265358979323846 * (1.0 / 60));
    // The span must be taken as 4 degrees. Subtracting the corner longitudes as they stand gives
    // -356, and with it a negative scale.
    EXPECT_NEAR(mapModel.MapScale, 4.0 / mapModel.MapBaseSize.cx * kmPerDegree * 45, 1e-9);
}

}  // namespace
