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
    if (MapImage && MapImage != image) DeleteObject(MapImage);
    MapImage = image;
    BITMAP info = {};
    if (!image || !GetObjectW(image, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        if (image) DeleteObject(image);
        MapImage = nullptr;
        return 0;
    }
    MapMode = MAP_MODE_LOADED;
    FixOutOfMap = 0;
    MapImageSize = SIZE{info.bmWidth, info.bmHeight};
    MapHalfSize = SizeD{info.bmWidth * 0.5, info.bmHeight * 0.5};
    ClearPairScales();
    Calibrated = 0;

    FitLoadedMap(mapViewRect);
    MapCentreImagePoint = PointD{MapHalfSize.cx, MapHalfSize.cy};
    MapOnWorldCentre = MapCentrePoint = MapCornerTopLeft = MapCornerBottomRight = MapPoint{};
    MapOnWorldTopLeft = MapOnWorldBottomRight = FixOnMap = MapPoint{};
    MapPoint centre = {};
    centre.valid = 1;
    centre.viewX = ViewCentre.x;
    centre.viewY = ViewCentre.y;
    MapViewCentrePoint = centre;
    MapCentrePoint = centre;
    WorldOrigin = MapViewCentrePoint;
    const PointD image0 = MapViewToImage(ViewCentre);
    MapViewCentrePoint.imageX = image0.x;
    MapViewCentrePoint.imageY = image0.y;
    MapCentreImagePoint = image0;

    FixOnWorld = MapPoint{};
    MapScale = 0.0;
    WorldScale = WorldLocalScale = WorldBaseScale;
    WorldCentre = WorldOrigin;
    WorldExtentShown = WorldExtent;
    ClearRecordedTrackMap();
    EnabledRefPointCount = 0;

    WorldZoomSteps = 0;
    MapZoomSteps = 0;
    ClearWorldZoomHistory();
    ClearMapZoomHistory();
    return 1;
}

void CalibrateAdoptedMap(HWND window, int pointsRead) {
    if (pointsRead) showRefPoints = 1;
    if (!pointsRead || !RecalibrateMap(window)) ResetMapViews(1, 0);
    WorldZoomSteps = 0;
    MapZoomSteps = 0;
    ClearWorldZoomHistory();
    ClearMapZoomHistory();
}

void CalibratePlacedMap(HWND window) {
    if (!RecalibrateMap(window)) ResetMapViews(1, 0);
    WorldZoomSteps = 0;
    MapZoomSteps = 0;
    ClearWorldZoomHistory();
    ClearMapZoomHistory();
}
