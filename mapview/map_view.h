// The Map view's paint (PaintMapView, below): the pending zoom and pan, the newest fix, then the frame in layer order:
// map image, grid or reference-point digits with the scale bar, points of interest, tracks,
// status icons, locator inset, position marker, warnings, coordinate bar, margins and the
// strip, and one copy to the window.
#pragma once
#include "shell/map_point.h"
#include "platform/types.h"
#include "resources/program_resources.h"

// What the coordinate bar shows.
enum {
    BAR_WORLD_CENTRE = 0,   // WorldCentre, latitude and longitude
    BAR_PICK_CURSOR = 1,    // MapViewCentrePoint's image x and y
    BAR_FIX_ON_MAP = 2,     // FixOnMap, latitude and longitude
    BAR_VIEW_CENTRE = 3,    // MapViewCentrePoint, latitude and longitude
};
int CoordinateBarSource(int mapMode, int pickMode, int running, int validFix, int followPaused);

// A reference-point digit is drawn with its bottom-left corner at `view` when that lies on the
// map: left..right, top + U..bottom.
int RefDigitOnMap(PointD view, RECT mapViewRect, int layoutUnit);

// The red " ! " of `mark` size left of a warning `messageWidth` wide centred under the
// coordinate bar.
RECT WarningMarkRect(RECT mapViewRect, int layoutUnit, int messageWidth, SIZE mark);

// The Map view, drawn in MapViewRect; the main window's paint (app/paint_view.h) calls it.
void PaintMapView(HWND window, HDC dc, int left, int top, int right, int bottom, int layoutUnit);
