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
    ResetScreenMetrics();
    ResetMapModelState();
    ResetCalibration();
    ResetSettings();
    screenMetrics.MapViewRect = area;
    screenMetrics.ViewCentre = ViewCentreOf(area, screenMetrics.LayoutUnit);
    BuildParallelScale();
    settings.showMap = 0;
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
    mapModel.MapImage = FakeMapImage();
    mapModel.MapMode = MAP_MODE_LOADED;
    mapModel.MapImageSize = SIZE{w, h};
    mapModel.MapHalfSize = SizeD{w * 0.5, h * 0.5};
    FitLoadedMap(screenMetrics.MapViewRect);
    mapModel.MapCentreImagePoint = PointD{mapModel.MapHalfSize.cx, mapModel.MapHalfSize.cy};
    int i = 0;
    for (const PointD &p : refImagePositions) calibration.ReferencePoints[i++] = model.At(p.x, p.y);
    ASSERT_EQ(Recalibrate(nullptr), 1);
}
