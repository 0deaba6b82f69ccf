// Start-of-run state of the map model for tests that run several cases in one process, and a
// map calibrated from an exact linear model.
#pragma once
#include <gtest/gtest.h>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"

// A stand-in bitmap handle: the map model only asks whether a map is loaded.
inline HBITMAP FakeMapImage() {
    static int token;
    return reinterpret_cast<HBITMAP>(&token);
}

// A 96-dpi portrait screen: the map area 240 x 250 from the client top.
inline void ResetMapModel(RECT area = RECT{0, 0, 240, 250}) {
    LayoutUnit = 15;
    OverviewLength = 32;
    ScaleBarLength = 45;
    MapViewRect = area;
    ViewCentre = ViewCentreOf(area, LayoutUnit);
    BuildParallelScale();

    WorldOrigin = WorldCentre = MapOnWorldTopLeft = MapOnWorldBottomRight = MapOnWorldCentre = MapPoint{};
    FixOnWorld = FixOnMap = MapPoint{};
    MapCornerTopLeft = MapCornerBottomRight = MapCentrePoint = MapPoint{};
    MapViewCentrePoint = SavedViewCentrePoint = MapPoint{};
    WorldExtent = WorldExtentShown = SizeD{0, 0};
    WorldBaseScale = WorldScale = WorldLocalScale = 0;
    WorldZoomSteps = MapZoomSteps = 0;
    MapMode = MAP_MODE_OTHER_VIEW;
    MapImage = nullptr;
    MapImageSize = SIZE{0, 0};
    MapHalfSize = MapBaseSize = MapShownSize = SizeD{0, 0};
    MapFitByHeight = 0;
    MapCentreImagePoint = PointD{0, 0};
    MapScale = 0;
    OverviewSize = SIZE{0, 0};
    FixOutOfMap = RefPointPickMode = EnabledRefPointCount = FollowPaused = 0;
    for (MapPoint &p : ReferencePoints) p = MapPoint{};
    ClearPairScales();
    Calibrated = 0;
    showMap = 0;
    trackLoggerEnabled = 0;
    SetStandInLink(0, 0);
    FitWorld(area);
}

inline MapPoint RefPoint(double latitude, double longitude, double imageX, double imageY) {
    MapPoint p = {};
    p.valid = 1;
    p.latitude = latitude;
    p.longitude = longitude;
    p.imageX = imageX;
    p.imageY = imageY;
    return p;
}

// latitude = lat0 - y * a, longitude = lon0 + x * b (normalised), north-up and east-right.
struct LinearMapModel {
    double lat0, lon0, a, b;
    double Latitude(double y) const { return lat0 - y * a; }
    double Longitude(double x) const { return NormaliseLongitude(lon0 + x * b); }
    MapPoint At(double x, double y) const { return RefPoint(Latitude(y), Longitude(x), x, y); }
};

// Loads a W x H map image the way map loading does, calibrates it from reference points at the
// given image positions of the model and runs the recalibration.
inline void LoadCalibratedMap(int w, int h, const LinearMapModel &model,
                              std::initializer_list<PointD> refImagePositions) {
    MapImage = FakeMapImage();
    MapMode = MAP_MODE_LOADED;
    MapImageSize = SIZE{w, h};
    MapHalfSize = SizeD{w * 0.5, h * 0.5};
    FitLoadedMap(MapViewRect);
    MapCentreImagePoint = PointD{MapHalfSize.cx, MapHalfSize.cy};
    int i = 0;
    for (const PointD &p : refImagePositions) ReferencePoints[i++] = model.At(p.x, p.y);
    ASSERT_EQ(Recalibrate(nullptr), 1);
}
