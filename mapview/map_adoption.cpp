/*
 * Swaps a new bitmap into the map model and puts the records that depended on the old one back to
 * a starting state; separate calls then calibrate it. The order is adopt, fill the reference
 * points, calibrate, because adoption zeroes EnabledRefPointCount and the Calibrated flag. All of
 * it works through the shared mapModel and calibration globals.
 */
#include "mapview/map_adoption.h"

#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "shell/screen_metrics.h"
#include "mapview/map_zoom.h"
#include "mapview/scaled_map.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "platform/gdi.h"

int AdoptMapImage(HBITMAP image, const RECT &mapViewRect) {
    ForgetScaledMap();
    // Passing the handle that is already loaded must not delete it, hence the comparison.
    if (mapModel.MapImage && mapModel.MapImage != image) DeleteObject(mapModel.MapImage);
    mapModel.MapImage = image;
    BITMAP info = {};
    if (!image || !GetObjectW(image, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        if (image) DeleteObject(image);
        mapModel.MapImage = nullptr;
        return 0;
    }
    mapModel.MapMode = MAP_MODE_LOADED;
    mapModel.FixOutOfMap = 0;
    mapModel.MapImageSize = SIZE{info.bmWidth, info.bmHeight};
    mapModel.MapHalfSize = SizeD{info.bmWidth * 0.5, info.bmHeight * 0.5};
    ClearPairScales();
    calibration.Calibrated = 0;

    FitLoadedMap(mapViewRect);
    mapModel.MapCentreImagePoint = PointD{mapModel.MapHalfSize.cx, mapModel.MapHalfSize.cy};
    mapModel.MapOnWorldCentre = mapModel.MapCentrePoint = mapModel.MapCornerTopLeft = mapModel.MapCornerBottomRight = MapPoint{};
    mapModel.MapOnWorldTopLeft = mapModel.MapOnWorldBottomRight = mapModel.FixOnMap = MapPoint{};
    MapPoint centre = {};
    centre.valid = 1;
    centre.viewX = screenMetrics.ViewCentre.x;
    centre.viewY = screenMetrics.ViewCentre.y;
    mapModel.MapViewCentrePoint = centre;
    mapModel.MapCentrePoint = centre;
    // Copied before the image coordinates are filled in below, so WorldOrigin keeps those of the
    // cleared point.
    mapModel.WorldOrigin = mapModel.MapViewCentrePoint;
    // Worked out only after the fit and the centre records are set; the result replaces the
    // half-size value put in MapCentreImagePoint above.
    const PointD image0 = MapViewToImage(screenMetrics.ViewCentre);
    mapModel.MapViewCentrePoint.imageX = image0.x;
    mapModel.MapViewCentrePoint.imageY = image0.y;
    mapModel.MapCentreImagePoint = image0;

    mapModel.FixOnWorld = MapPoint{};
    mapModel.MapScale = 0.0;
    mapModel.WorldScale = mapModel.WorldLocalScale = mapModel.WorldBaseScale;
    mapModel.WorldCentre = mapModel.WorldOrigin;
    mapModel.WorldExtentShown = mapModel.WorldExtent;
    ClearRecordedTrackMap();
    mapModel.EnabledRefPointCount = 0;

    mapModel.WorldZoomSteps = 0;
    mapModel.MapZoomSteps = 0;
    ClearWorldZoomHistory();
    ClearMapZoomHistory();
    return 1;
}

void CalibrateAdoptedMap(HWND window, int pointsRead) {
    if (pointsRead) settings.showRefPoints = 1;
    // With no points read the calibration is not even tried; that case and a failed calibration
    // both end in ResetMapViews.
    if (!pointsRead || !RecalibrateMap(window)) ResetMapViews(1, 0);
    mapModel.WorldZoomSteps = 0;
    mapModel.MapZoomSteps = 0;
    ClearWorldZoomHistory();
    ClearMapZoomHistory();
}

void CalibratePlacedMap(HWND window) {
    if (!RecalibrateMap(window)) ResetMapViews(1, 0);
    mapModel.WorldZoomSteps = 0;
    mapModel.MapZoomSteps = 0;
    ClearWorldZoomHistory();
    ClearMapZoomHistory();
}
