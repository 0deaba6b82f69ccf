// The zoom ladder of both maps: any way back to a level gives its scale bit for bit, the world
// never zooms out past its fitted scale, and the world stays anchored on WorldCentre.
#include <gtest/gtest.h>

#include "shell/key_state.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/map_zoom.h"
#include "tests/mapmodel/map_model_fixture.h"

namespace {

// One press of the key and the paint that follows, as the keys and the Map view do it.
void WorldZoom(int in) {
    mapModel.WorldZoomSteps += in ? 1 : -1;
    keyState.zoomRequest = in ? ZOOM_IN : ZOOM_OUT;
    ApplyPendingZoom(screenMetrics.MapViewRect);
}

class WorldZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapModel();
        ResetMapViews(0, 1);
        mapModel.MapMode = MAP_MODE_WORLD;
        keyState.zoomRequest = ZOOM_NONE;
    }
};

TEST_F(WorldZoomTest, FiveInFiveOutRestoresTheScaleBitForBit) {
    WorldZoom(1);  // start away from the base scale, where zooming out is allowed
    WorldZoom(1);
    const double start = mapModel.WorldScale;
    const char *sequences[] = {"IIIIIOOOOO", "IOIOIOIOIO", "OOIIIIIOOO", "IIOOOOIIOOII"};
    for (const char *seq : sequences) {
        const int level = mapModel.WorldZoomSteps;
        for (const char *c = seq; *c; ++c) WorldZoom(*c == 'I');
        EXPECT_EQ(mapModel.WorldZoomSteps, level) << seq;
        EXPECT_EQ(mapModel.WorldScale, start) << seq;  // exact, not near
    }
    EXPECT_EQ(keyState.zoomRequest, ZOOM_NONE);
}

TEST_F(WorldZoomTest, StepsAreATenthInAndANinthOut) {
    const double base = mapModel.WorldScale;
    WorldZoom(1);
    EXPECT_DOUBLE_EQ(mapModel.WorldScale, base * 0.9);
    EXPECT_EQ(worldZoomInSteps[0], base * 0.1);
    WorldZoom(1);
    WorldZoom(0);
    EXPECT_DOUBLE_EQ(mapModel.WorldScale, base * 0.9);
}

TEST_F(WorldZoomTest, OutBeyondTheBaseIsHeldThereAndComesBackExactly) {
    const double base = mapModel.WorldBaseScale;
    WorldZoom(1);
    const double in1 = mapModel.WorldScale;
    WorldZoom(0);  // level 0: back to the base
    EXPECT_EQ(mapModel.WorldScale, base);
    WorldZoom(0);  // level -1: 10/9 of the base, held at the base
    EXPECT_EQ(mapModel.WorldScale, base);
    EXPECT_EQ(worldScaleClamped, 1);
    WorldZoom(1);  // level 0 again: from the remembered scale
    EXPECT_EQ(worldScaleClamped, 0);
    EXPECT_EQ(mapModel.WorldScale, base);
    WorldZoom(1);
    EXPECT_EQ(mapModel.WorldScale, in1);
}

TEST_F(WorldZoomTest, CentreStaysAtTheViewCentreAndTheExtentShrinks) {
    mapModel.WorldCentre.latitude = 53.5;
    mapModel.WorldCentre.longitude = 10.0;
    const PointD before = ProjectToWorld(mapModel.WorldOrigin, mapModel.WorldCentre, mapModel.WorldScale);
    mapModel.WorldOrigin.viewX -= before.x - screenMetrics.ViewCentre.x;
    mapModel.WorldOrigin.viewY -= before.y - screenMetrics.ViewCentre.y;
    const double extent = mapModel.WorldExtentShown.cx;
    for (int i = 0; i < 3; i++) {
        WorldZoom(1);
        const PointD p = ProjectToWorld(mapModel.WorldOrigin, mapModel.WorldCentre, mapModel.WorldScale);
        EXPECT_NEAR(p.x, screenMetrics.ViewCentre.x, 1e-9);
        EXPECT_NEAR(p.y, screenMetrics.ViewCentre.y, 1e-9);
    }
    EXPECT_NEAR(mapModel.WorldExtentShown.cx, extent / (0.9 * 0.9 * 0.9), 1e-6);
    EXPECT_DOUBLE_EQ(mapModel.WorldLocalScale, LocalScale(53.5, mapModel.WorldScale));
}

TEST_F(WorldZoomTest, AThousandStepsHeldInThenOutStayFinite) {
    for (int i = 0; i < 1000; i++) WorldZoom(1);  // past the tables' 256 entries
    EXPECT_GT(mapModel.WorldScale, 0.0);
    for (int i = 0; i < 1000; i++) WorldZoom(0);
    EXPECT_TRUE(mapModel.WorldScale > 0.0 && mapModel.WorldScale <= mapModel.WorldBaseScale);
}

TEST(MapZoom, LoadedMapScaleReturnsExactly) {
    ClearMapZoomHistory();
    const double start = 3.75;
    double scale = start;
    for (int level = 1; level <= 5; level++) scale = MapScaleZoomedIn(scale, level);
    EXPECT_DOUBLE_EQ(scale, start * 0.9 * 0.9 * 0.9 * 0.9 * 0.9);
    for (int level = 4; level >= 0; level--) scale = MapScaleZoomedOut(scale, level);
    EXPECT_EQ(scale, start);
}

TEST(MapZoom, ClearingForgetsEverything) {
    worldZoomInSteps[3] = worldZoomOutSteps[7] = mapZoomInSteps[255] = 1.0;
    worldScaleClamped = 1;
    ClearWorldZoomHistory();
    ClearMapZoomHistory();
    EXPECT_EQ(worldZoomInSteps[3], 0.0);
    EXPECT_EQ(worldZoomOutSteps[7], 0.0);
    EXPECT_EQ(mapZoomInSteps[255], 0.0);
    EXPECT_EQ(worldScaleClamped, 0);
}

}  // namespace
