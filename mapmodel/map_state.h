// Where the world map and the loaded map lie on the screen, and where the latest fix is.
//
// The Map view shows the world map (MapMode 0) or the loaded image (MapMode 1). This module
// keeps their layout state, fits both to MapViewRect, resets them, zooms the loaded map, pans
// the world map and places each fix so that the view follows it. Everything runs on the
// main window's thread.
#pragma once
#include "shell/map_point.h"
#include "platform/types.h"

enum : int { MAP_MODE_OTHER_VIEW = -1, MAP_MODE_WORLD = 0, MAP_MODE_LOADED = 1 };

// The map model in one record under its own names.
struct MapModel {
    // World map
    MapPoint WorldOrigin;       // anchor of ProjectToWorld: longitude, viewX, viewY
    MapPoint WorldCentre;       // the position kept at ViewCentre
    double WorldBaseScale;      // km per G pixels at which the world fits the map area
    double WorldScale;          // current km per G pixels (never above WorldBaseScale)
    double WorldLocalScale;     // LocalScale(WorldCentre.latitude, WorldScale)
    SizeD WorldExtent;          // pixels of longitude -180..180 by latitude 80..-80 at the base scale
    SizeD WorldExtentShown;     // the same at the current zoom
    int WorldZoomSteps;         // -255..255, 0 after a reset
    MapPoint MapOnWorldTopLeft;     // where the loaded map's corners and centre fall on the
    MapPoint MapOnWorldBottomRight; // world map
    MapPoint MapOnWorldCentre;
    MapPoint FixOnWorld;        // the latest fix on the world map

    // Loaded map
    int MapMode;
    HBITMAP MapImage;           // null while no map is loaded
    SIZE MapImageSize;          // W x H
    SizeD MapHalfSize;          // W * 0.5, H * 0.5
    int MapFitByHeight;         // 1: at zoom 0 the image fills the area's height; 0: its width
    SizeD MapBaseSize;          // shown size at zoom 0
    SizeD MapShownSize;         // shown size at the current zoom
    int MapZoomSteps;           // 0..255, each step multiplies the shown size by 1.1
    PointD MapCentreImagePoint; // the image position shown at ViewCentre
    MapPoint MapCornerTopLeft;      // image (0,0), (W,H), (W/2,H/2) with their latitude,
    MapPoint MapCornerBottomRight;  // longitude and current view position
    MapPoint MapCentrePoint;
    MapPoint MapViewCentrePoint;    // the image point at ViewCentre
    MapPoint SavedViewCentrePoint;  // MapViewCentrePoint when a Set Ref Point started
    double MapScale;            // km per G pixels on the loaded map at MapViewCentrePoint
    SIZE OverviewSize;          // the locator inset's box
    MapPoint FixOnMap;          // the latest fix on the loaded map
    int FixOutOfMap;            // the latest fix lies outside the image
    int RefPointPickMode;       // a Set Ref Point is in progress
    int EnabledRefPointCount;   // enabled reference points as last read or saved

    // Set for 10 s after a manual zoom or pan while the GPS runs (map interaction); while set,
    // fixes do not scroll the maps.
    int FollowPaused;
};
extern MapModel mapModel;

// Back to the values of process start (no map, nothing fitted).
void ResetMapModelState();

inline int MapImageLoaded() { return mapModel.MapImage != nullptr; }

// ---- Operations ------------------------------------------------------------------------------

// Fits the world to the area: the scales, WorldExtent and WorldExtentShown. Returns the
// old-to-new size ratio (0 the first time), by which stored world pixels are rescaled.
double FitWorld(const RECT &mapViewRect);

// Width and height of the world frame (latitude 80..-80, longitude -180..180) at a scale,
// projected from a temporary origin of longitude 0 at ViewCentre.
SizeD WorldFrameSize(double scale);

// Fits the loaded image at zoom 0: MapFitByHeight, MapBaseSize, MapShownSize, OverviewSize and,
// when calibrated, MapScale.
void FitLoadedMap(const RECT &mapViewRect);

// Kilometres per G pixels on the loaded map at zoom 0, at the latitude of MapViewCentrePoint.
double LoadedMapScale();

// Puts the chosen maps back to zoom 0, centred.
void ResetMapViews(int resetLoaded, int resetWorld);

// Lays the loaded map out for MapZoomSteps, zoomed about the view's middle and kept on screen.
void ZoomLoadedMap(const RECT &mapViewRect);

// Moves WorldCentre `steps` pixels in a direction (1 north, 2 south, 3 west, 4 east), stopping
// at latitude +-80 and longitude +-180. Returns the pixel distance the view has to scroll.
double PanWorldCentre(int direction, int steps, double localScale, double worldScale);

// Places a fix (degrees) on the world map and the loaded map and follows it.
void PlaceFix(double latitude, double longitude);

// After reference points change or a map is loaded: the calibration, both maps reset, the map
// scale and showMap. Returns 0 (and does nothing more) when the points do not calibrate. The
// tracks on the map follow in RecalibrateMap (mapview/track_reader.h).
int Recalibrate(HWND window);

// The loaded map's own transforms at its current zoom and scroll.
PointD MapViewToImage(PointD viewPoint);
PointD MapImageToView(PointD imagePoint);
