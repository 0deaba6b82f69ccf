// The Map view's layout state: fitting both maps, resetting, zooming the loaded map, panning
// the world map, following the fix and recalibrating.
#include <gtest/gtest.h>

#include <cmath>

#include "map_model_fixture.h"

namespace {

// Exercises the layout state of the world map and the loaded map on a 240 x 250 area.
// ResetMapModel puts the shared globals into a known state; tests of a calibrated map then call
// LoadExactMap or LoadCalibratedMap, which depend on the area set by that reset. From there the
// tests fit, zoom, pan or place a fix, and read the results back from the same globals. Image
// positions, view positions and geographic coordinates must keep agreeing after each operation.
TEST(FitWorld, ThreeHundredSixtyDegreesFillTheWidthLessAThirdUnit) {
    ResetMapModel(RECT{0, 0, 240, 250});
    EXPECT_NEAR(WorldExtent.cx, 235.0, 1e-9);
    EXPECT_EQ(WorldExtentShown.cx, WorldExtent.cx);
    // 45 is the ScaleBarLength set by the reset and 114.319 the kilometres per degree at the
    // equator, so the scale is the ground distance covered by 45 pixels, here about 7880.7.
    EXPECT_DOUBLE_EQ(WorldBaseScale, 45 * 114.319 * 360 / 235);
    EXPECT_EQ(WorldScale, WorldBaseScale);
    EXPECT_EQ(WorldLocalScale, WorldBaseScale);
    // 80..-80 is 180.93 pixels high, within the 250 - 15 - 5 available: no shrink.
    EXPECT_NEAR(WorldExtent.cy, 180.93358969, 1e-8);
}

TEST(FitWorld, ShrinksToTheAvailableHeightAndReturnsTheSizeRatio) {
    ResetMapModel(RECT{0, 0, 240, 250});
    SizeD portrait = WorldExtent;
    // Landscape map area 320 x 180: 315 pixels wide would be 242.5 high, 160 are available.
    RECT landscape = {0, 0, 320, 180};
    ViewCentre = ViewCentreOf(landscape, LayoutUnit);
    double ratio = FitWorld(landscape);
    EXPECT_DOUBLE_EQ(WorldExtent.cy, 160.0);
    // The factor is about 1.516. Width is divided by it and the scale multiplied by it, giving 160
    // pixels of height and about 207.8 of width with the proportions kept.
    double z = 242.52800320507 / 160.0;
    EXPECT_NEAR(WorldExtent.cx, 315.0 / z, 1e-8);
    EXPECT_NEAR(WorldBaseScale, 45 * 114.319 * 360 / 315 * z, 1e-6);
    EXPECT_EQ(WorldScale, WorldBaseScale);
    EXPECT_EQ(WorldExtentShown.cx, WorldExtent.cx);
    // The extent agrees with the projection at the new scale.
    MapPoint origin = {};
    // Only differences between the two projected points are used, so a zeroed origin is good
    // enough.
    PointD a = ProjectToWorld(origin, 80, -180, WorldBaseScale);
    PointD b = ProjectToWorld(origin, -80, 180, WorldBaseScale);
    EXPECT_NEAR(b.y - a.y, 160.0, 1e-9);
    EXPECT_NEAR(b.x - a.x, WorldExtent.cx, 1e-9);
    // The result is old size over new size, averaged over both directions, here about 1.13.
    EXPECT_DOUBLE_EQ(ratio, 0.5 * (portrait.cy / WorldExtent.cy + portrait.cx / WorldExtent.cx));
}

// The expected base size is in view pixels, with one side filling the 240 width or the 235 height
// left below the top unit. The overview size is in whole pixels.
struct LoadedFitCase {
    int w, h;
    int fitByHeight;
    double baseW, baseH;
    LONG overviewW, overviewH;
};

// The last two rows sit on either side of the limit of 306. At 305 x 300 the map is fitted by
// height although it is wider than high, and the overview follows that choice: its height gets the
// full 32 and its width 32 * 305 / 300 = 32.5 is cut to 32.
TEST(FitLoadedMap, FitsByTheRelativelyLongerSide) {
    const LoadedFitCase cases[] = {
        {600, 300, 0, 240.0, 120.0, 32, 16},  // q = 240 * 300 / 235 = 306, 600 >= 306
        {300, 600, 1, 117.5, 235.0, 16, 32},  // q = 612, 300 < 612
        {306, 300, 0, 240.0, 300.0 * 240 / 306, 32, 31},
        {305, 300, 1, 235.0 * 305 / 300, 235.0, 32, 32},
    };
    for (const LoadedFitCase &c : cases) {
        ResetMapModel(RECT{0, 0, 240, 250});
        MapImage = FakeMapImage();
        MapImageSize = SIZE{c.w, c.h};
        FitLoadedMap(MapViewRect);
        EXPECT_EQ(MapFitByHeight, c.fitByHeight) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(MapBaseSize.cx, c.baseW) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(MapBaseSize.cy, c.baseH) << c.w << "x" << c.h;
        EXPECT_EQ(MapShownSize.cx, MapBaseSize.cx);
        EXPECT_EQ(MapShownSize.cy, MapBaseSize.cy);
        EXPECT_EQ(OverviewSize.cx, c.overviewW) << c.w << "x" << c.h;
        EXPECT_EQ(OverviewSize.cy, c.overviewH) << c.w << "x" << c.h;
        EXPECT_EQ(MapScale, 0.0);  // not calibrated
    }
}

// A 600 x 300 map in the 240 x 250 area, calibrated so that a degree is 16 image pixels:
// image (0, 0) is 56.25 N 0 E.
const LinearMapModel kExactModel = {56.25, 0.0, 0.0625, 0.0625};

// The two reference points are 50 N 10 E and 45 N 20 E. The scale of 0.0625 is exact in binary,
// which lets several tests compare without a tolerance. Call ResetMapModel first, because the fit
// reads MapViewRect.
void LoadExactMap() { LoadCalibratedMap(600, 300, kExactModel, {{160, 100}, {320, 180}}); }

// At zoom 0 the image is drawn at 240 / 600 = 0.4 view pixels per image pixel. Its 300 rows take
// 120 pixels, so centred on row 132.5 they run from 72.5 to 192.5.
TEST(ResetMapViews, LoadedMapCentredAtZoomZero) {
    ResetMapModel();
    LoadExactMap();
    MapZoomSteps = 3;
    ResetMapViews(1, 0);
    EXPECT_EQ(MapZoomSteps, 0);
    EXPECT_EQ(MapCentrePoint.viewX, 120.0);
    EXPECT_EQ(MapCentrePoint.viewY, 132.5);
    EXPECT_EQ(MapCentrePoint.imageX, 300.0);
    EXPECT_EQ(MapCentrePoint.imageY, 150.0);
    EXPECT_EQ(MapCornerTopLeft.viewX, 0.0);
    EXPECT_EQ(MapCornerTopLeft.viewY, 72.5);
    EXPECT_EQ(MapCornerBottomRight.viewX, 240.0);
    EXPECT_EQ(MapCornerBottomRight.viewY, 192.5);
    EXPECT_EQ(MapCornerBottomRight.imageX, 600.0);
    EXPECT_EQ(MapCornerBottomRight.imageY, 300.0);
    EXPECT_EQ(MapViewCentrePoint.imageX, 300.0);
    EXPECT_EQ(MapCentreImagePoint.x, 300.0);
}

// The first argument of ResetMapViews selects the loaded map and the second the world map. With
// the link set, the world view centres on the middle of the loaded map, at 46.875 N 18.75 E.
TEST(ResetMapViews, WorldResetWithTheGpsRunningCentresTheLoadedMap) {
    ResetMapModel();
    LoadExactMap();
    SetStandInLink(1, 1);
    ResetMapViews(0, 1);
    EXPECT_EQ(WorldCentre.latitude, MapOnWorldCentre.latitude);
    EXPECT_EQ(WorldCentre.viewX, ViewCentre.x);
    EXPECT_NEAR(MapOnWorldCentre.viewX, ViewCentre.x, 1e-9);
    EXPECT_NEAR(MapOnWorldCentre.viewY, ViewCentre.y, 1e-9);
    EXPECT_EQ(WorldLocalScale, LocalScale(MapOnWorldCentre.latitude, WorldScale));
    // The origin moved with the map: the centre projects to the middle of the view.
    PointD c = ProjectToWorld(WorldOrigin, MapOnWorldCentre, WorldScale);
    EXPECT_NEAR(c.x, ViewCentre.x, 1e-9);
    EXPECT_NEAR(c.y, ViewCentre.y, 1e-9);
}

// Steps compound: two steps give 1.1 * 1.1 = 1.21, so the width is 290.4. The size is derived from
// the base size and the step count, which is why going back to zero steps restores exactly 240.
TEST(ZoomLoadedMap, ShownSizeGrowsByATenthPerStep) {
    ResetMapModel();
    LoadExactMap();
    MapZoomSteps = 1;
    ZoomLoadedMap(MapViewRect);
    EXPECT_DOUBLE_EQ(MapShownSize.cx, 240.0 * 1.1);
    EXPECT_DOUBLE_EQ(MapShownSize.cy, 120.0 * 1.1);
    MapZoomSteps = 2;
    ZoomLoadedMap(MapViewRect);
    EXPECT_DOUBLE_EQ(MapShownSize.cx, 240.0 * 1.21);
    EXPECT_DOUBLE_EQ(MapShownSize.cy, 120.0 * 1.21);
    // Zoomed about the middle: the image centre stays at the view centre.
    EXPECT_NEAR(MapCornerTopLeft.viewX, 120.0 - 240.0 * 1.21 / 2, 1e-9);
    EXPECT_NEAR(MapCornerBottomRight.viewX, 120.0 + 240.0 * 1.21 / 2, 1e-9);
    EXPECT_NEAR(MapViewCentrePoint.latitude, kExactModel.Latitude(150), 1e-9);
    EXPECT_NEAR(MapViewCentrePoint.longitude, kExactModel.Longitude(300), 1e-9);
    MapZoomSteps = 0;
    ZoomLoadedMap(MapViewRect);
    EXPECT_EQ(MapShownSize.cx, 240.0);
    EXPECT_EQ(MapCornerTopLeft.viewX, 0.0);
}

TEST(ZoomLoadedMap, LeftEdgeComingInsideIsPulledBack) {
    ResetMapModel();
    LoadExactMap();
    // Scrolled towards the left edge: image column 10 at the view centre.
    MapCentreImagePoint.x = 10.0;
    MapZoomSteps = 1;
    ZoomLoadedMap(MapViewRect);
    // The left edge would be at 120 - 10 / 600 * 264 = 115.6; it is pulled back to 0.
    EXPECT_EQ(MapCornerTopLeft.viewX, 0.0);
    EXPECT_NEAR(MapCornerBottomRight.viewX, 264.0, 1e-9);
    // Pulling the edge back also moves the image point under the view centre, from column 10 to
    // about 272.7. If it kept the old value, later conversions would disagree with the corners.
    EXPECT_NEAR(MapCentreImagePoint.x, 120.0 / 264.0 * 600.0, 1e-9);
    // The height (132) is less than the area's 235: centred vertically.
    EXPECT_EQ(MapCentreImagePoint.y, 150.0);
    EXPECT_NEAR(MapCornerTopLeft.viewY, 132.5 - 66.0, 1e-9);
    EXPECT_NEAR(MapCornerBottomRight.viewY, 132.5 + 66.0, 1e-9);
    EXPECT_EQ(MapViewCentrePoint.imageX, MapCentreImagePoint.x);
}

TEST(ZoomLoadedMap, RightEdgeComingInsideIsPulledBack) {
    ResetMapModel();
    LoadExactMap();
    MapCentreImagePoint.x = 590.0;
    MapZoomSteps = 1;
    ZoomLoadedMap(MapViewRect);
    EXPECT_EQ(MapCornerBottomRight.viewX, 240.0);
    EXPECT_NEAR(MapCornerTopLeft.viewX, -24.0, 1e-9);
    EXPECT_NEAR(MapCentreImagePoint.x, 600.0 - 120.0 / 264.0 * 600.0, 1e-9);
}

TEST(PanWorldCentre, NorthStopsAtExactly80) {
    ResetMapModel();
    ResetMapViews(0, 1);
    WorldCentre.latitude = 79.99;
    // Direction 1 is north, 2 south, 3 west and 4 east, followed by the number of one-pixel steps.
    // The count is far more than needed, so the latitude has to be clamped; the return value is
    // still positive because the centre did move.
    double d = PanWorldCentre(1, 10000, LocalScale(79.99, WorldScale), WorldScale);
    EXPECT_EQ(WorldCentre.latitude, 80.0);
    EXPECT_GT(d, 0.0);
    EXPECT_EQ(WorldCentre.viewX, ViewCentre.x);
    EXPECT_EQ(WorldCentre.viewY, ViewCentre.y);
}

TEST(PanWorldCentre, StepsAndLimits) {
    ResetMapModel();
    ResetMapViews(0, 1);
    const double s = WorldScale;
    // One step east moves the centre one pixel: (1 / 114.319) / G * s degrees.
    double d = PanWorldCentre(4, 1, s, s);
    // At the fitted scale this step is 360 / 235, about 1.53 degrees, and the function returns the
    // distance moved in pixels.
    EXPECT_DOUBLE_EQ(WorldCentre.longitude, (1 / 114.319) / 45 * s);
    EXPECT_NEAR(d, 1.0, 1e-9);
    d = PanWorldCentre(3, 100000, s, s);
    EXPECT_EQ(WorldCentre.longitude, -180.0);
    // South from the equator: the first step at the given local scale, later ones at the table's.
    WorldCentre.latitude = 0.0;
    // Half the scale is passed as the local scale so that the first step can be told apart from
    // the later ones, which take theirs from ParallelScale.
    PanWorldCentre(2, 3, s / 2, s);
    double expected = 0.0;
    expected -= (1 / 111.0) / 45 * (s / 2);
    for (int i = 0; i < 2; i++) {
        // The table is indexed by whole degrees of latitude without sign. After a first step of
        // about 0.79 degrees the index is still 0.
        expected -= (1 / 111.0) / 45 * (s / ParallelScale[static_cast<int>(std::fabs(expected))]);
    }
    EXPECT_DOUBLE_EQ(WorldCentre.latitude, expected);
    PanWorldCentre(2, 100000, s, s);
    EXPECT_EQ(WorldCentre.latitude, -80.0);
}

// The 80 degree limit does not stop a centre from starting beyond it, and a southward step looks
// up its scale by latitude. The test asks only that the centre moves south from there.
TEST(PanWorldCentre, CentreBeyond80StaysInsideTheTable) {
    ResetMapModel();
    ResetMapViews(0, 1);
    WorldCentre.latitude = 89.5;  // a followed fix near the pole
    PanWorldCentre(2, 3, WorldScale, WorldScale);
    EXPECT_LT(WorldCentre.latitude, 89.5);
}

TEST(PlaceFix, WorldMapFollowsTheFix) {
    ResetMapModel();
    ResetMapViews(0, 1);
    MapMode = MAP_MODE_WORLD;
    PlaceFix(48.1173, 11.5);
    EXPECT_EQ(FixOnWorld.valid, 1);
    EXPECT_EQ(FixOnWorld.viewX, ViewCentre.x);
    EXPECT_EQ(FixOnWorld.viewY, ViewCentre.y);
    EXPECT_EQ(WorldCentre.latitude, 48.1173);
    EXPECT_EQ(WorldLocalScale, LocalScale(48.1173, WorldScale));
    PointD p = ProjectToWorld(WorldOrigin, 48.1173, 11.5, WorldScale);
    EXPECT_NEAR(p.x, ViewCentre.x, 1e-9);
    EXPECT_NEAR(p.y, ViewCentre.y, 1e-9);
    // Paused: the fix moves, the map does not.
    FollowPaused = 1;
    // The origin is copied before the next fix, since it is what shifts when the map follows. With
    // it unchanged, a fix 0.1 degrees further east must appear to the right of the view centre.
    MapPoint origin = WorldOrigin;
    PlaceFix(48.2, 11.6);
    EXPECT_EQ(WorldOrigin.viewX, origin.viewX);
    EXPECT_GT(FixOnWorld.viewX, ViewCentre.x);
    EXPECT_EQ(WorldCentre.latitude, 48.1173);
}

// The fix is given as an image position, and outOfMap is the flag expected after PlaceFix.
struct EdgeFixCase {
    const char *name;
    double imageX, imageY;
    int outOfMap;
};

// At 0.4 view pixels per image pixel, 2.5 image pixels make exactly one view pixel. The edges
// themselves count as inside, so column 0 and column 600 are both in range.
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
        MapPoint before = MapCornerTopLeft;
        PlaceFix(kExactModel.Latitude(c.imageY), kExactModel.Longitude(c.imageX));
        EXPECT_EQ(FixOutOfMap, c.outOfMap) << c.name;
        EXPECT_NEAR(FixOnMap.imageX, c.imageX, 1e-9) << c.name;
        EXPECT_EQ(FixOnMap.valid, 1);
        // At zoom 0 the map already fills the width and is shorter than the area: nothing moves.
        EXPECT_EQ(MapCornerTopLeft.viewX, before.viewX) << c.name;
        EXPECT_EQ(MapCornerTopLeft.viewY, before.viewY) << c.name;
    }
}

// At this zoom half the area covers about 96 image columns and 94 rows. Image point (290, 160) is
// further than that from all four edges, so the map can put it exactly at the view centre.
TEST(PlaceFix, LoadedMapCentresOnAFixFarFromTheEdges) {
    ResetMapModel();
    LoadExactMap();
    MapZoomSteps = 12;  // 753.1 x 376.6 shown: wider and taller than the area
    ZoomLoadedMap(MapViewRect);
    PlaceFix(kExactModel.Latitude(160), kExactModel.Longitude(290));
    EXPECT_EQ(FixOutOfMap, 0);
    EXPECT_EQ(FixOnMap.viewX, ViewCentre.x);
    EXPECT_EQ(FixOnMap.viewY, ViewCentre.y);
    EXPECT_NEAR(MapCentreImagePoint.x, 290.0, 1e-9);
    EXPECT_NEAR(MapCentreImagePoint.y, 160.0, 1e-9);
    EXPECT_EQ(MapViewCentrePoint.imageX, MapCentreImagePoint.x);
    // Converting image point (0, 0) afresh must give the stored corner, otherwise the scroll
    // updated one and not the other.
    PointD tl = MapImageToView(PointD{0, 0});
    EXPECT_NEAR(MapCornerTopLeft.viewX, tl.x, 1e-9);
    EXPECT_NEAR(MapCornerTopLeft.viewY, tl.y, 1e-9);
}

TEST(PlaceFix, FixNearAnEdgeScrollsOnlyUntilTheImageEdgeReachesTheArea) {
    ResetMapModel();
    LoadExactMap();
    MapZoomSteps = 12;
    ZoomLoadedMap(MapViewRect);
    double shownW = MapShownSize.cx;
    // Column 20 is closer to the edge than the 96 or so columns that half the area needs. The view
    // therefore stops with about column 95.6 at its centre, and the fix is shown some 25 pixels
    // from the left.
    PlaceFix(kExactModel.Latitude(150), kExactModel.Longitude(20));
    EXPECT_EQ(FixOutOfMap, 0);
    // The image's left edge stops at the area's left edge.
    EXPECT_NEAR(MapCornerTopLeft.viewX, 0.0, 1e-9);
    EXPECT_NEAR(MapCornerBottomRight.viewX, shownW, 1e-9);
    EXPECT_NEAR(FixOnMap.viewX, 20.0 / 600.0 * shownW, 1e-9);
    EXPECT_NEAR(MapCentreImagePoint.x, 120.0 / shownW * 600.0, 1e-9);
    EXPECT_EQ(MapViewCentrePoint.viewX, ViewCentre.x);
    EXPECT_NEAR(MapViewCentrePoint.longitude, kExactModel.Longitude(MapCentreImagePoint.x), 1e-9);
}

TEST(PlaceFix, NoFollowingWhilePickingOrOnAnotherMode) {
    ResetMapModel();
    LoadExactMap();
    MapZoomSteps = 12;
    ZoomLoadedMap(MapViewRect);
    // The fix used below is ten columns left of the current centre, so following it would shift
    // this corner by more than 12 pixels.
    MapPoint corner = MapCornerTopLeft;
    RefPointPickMode = 1;
    PlaceFix(kExactModel.Latitude(160), kExactModel.Longitude(290));
    EXPECT_EQ(MapCornerTopLeft.viewX, corner.viewX);
    // The position on the map is still worked out while a reference point is being picked; only
    // the scrolling is held back.
    EXPECT_NEAR(FixOnMap.imageX, 290.0, 1e-9);
    RefPointPickMode = 0;
    MapMode = MAP_MODE_WORLD;
    PlaceFix(kExactModel.Latitude(160), kExactModel.Longitude(290));
    EXPECT_EQ(MapCornerTopLeft.viewX, corner.viewX);
}

TEST(Recalibrate, SetsUpTheCalibratedMap) {
    ResetMapModel();
    MapImage = FakeMapImage();
    MapMode = MAP_MODE_LOADED;
    MapImageSize = SIZE{600, 300};
    // The state is set by hand here, without LoadCalibratedMap, so MapCentreImagePoint is not
    // assigned; the view centre must still come out at column 300.
    MapHalfSize = SizeD{300, 150};
    FitLoadedMap(MapViewRect);
    ReferencePoints[0] = kExactModel.At(160, 100);
    ReferencePoints[1] = kExactModel.At(320, 180);
    ASSERT_EQ(Recalibrate(nullptr), 1);
    EXPECT_EQ(Calibrated, 1);
    EXPECT_EQ(showMap, 1);
    EXPECT_EQ(MapViewCentrePoint.latitude, MapCentrePoint.latitude);
    EXPECT_EQ(MapViewCentrePoint.imageX, 300.0);
    EXPECT_NEAR(MapCentrePoint.latitude, kExactModel.Latitude(150), 1e-12);
    EXPECT_NEAR(MapCornerBottomRight.longitude, 37.5, 1e-12);
    // 37.5 degrees over 240 pixels at the centre's latitude, per G = 45 pixels.
    double phi = kExactModel.Latitude(150);
    // Length of a degree of longitude at this latitude. The factor 1/60 is 3/180, so the second
    // cosine is of three times the angle; at latitude 0 the formula gives 114.319.
    double kmPerDegree = 114.413 * std::cos(phi * 3.14159265358979323846 * (1.0 / 180)) -
                         0.094 * std::cos(phi * 3.14159265358979323846 * (1.0 / 60));
    // At 46.875 N a degree is about 78.3 km, so 0.15625 degrees per pixel over 45 pixels comes to
    // about 550 km.
    EXPECT_NEAR(MapScale, 37.5 / 240.0 * kmPerDegree * 45, 1e-9);
    EXPECT_EQ(MapOnWorldCentre.valid, 1);
    EXPECT_EQ(MapOnWorldTopLeft.latitude, 56.25);
}

// Rows 100.4 and 100.2 round to the same row, so the only pair has no latitude scale and the map
// must not be switched on.
TEST(Recalibrate, PointsThatDoNotCalibrateChangeNothingMore) {
    ResetMapModel();
    MapImage = FakeMapImage();
    MapImageSize = SIZE{600, 300};
    ReferencePoints[0] = RefPoint(50, 10, 100, 100.4);
    ReferencePoints[1] = RefPoint(49, 12, 300, 100.2);
    EXPECT_EQ(Recalibrate(nullptr), 0);
    EXPECT_EQ(Calibrated, 0);
    EXPECT_EQ(showMap, 0);
}

TEST(Recalibrate, MapAcrossThe180MeridianHasAPositiveScale) {
    ResetMapModel();
    const LinearMapModel model = {-16.0, 178.0, 0.01, 0.01};
    LoadCalibratedMap(400, 300, model, {{100, 100}, {300, 200}});
    EXPECT_NEAR(MapCornerTopLeft.longitude, 178.0, 1e-9);
    EXPECT_NEAR(MapCornerBottomRight.longitude, -178.0, 1e-9);
    double phi = MapViewCentrePoint.latitude;
    double kmPerDegree = 114.413 * std::cos(phi * 3.14159265358979323846 * (1.0 / 180)) -
                         0.094 * std::cos(phi * 3.14159265358979323846 * (1.0 / 60));
    // The corners are 178 and -178, whose plain difference of -356 would make the scale negative.
    // The wrapped width is 4 degrees, which gives about 82 km per 45 pixels.
    EXPECT_NEAR(MapScale, 4.0 / MapBaseSize.cx * kmPerDegree * 45, 1e-9);
}

}  // namespace
