// Taking a decoded map image into the map model: what Load Map does once the file has become a
// bitmap, and after it has read the map's reference points.
#pragma once
#include "platform/types.h"

// Makes `image` the loaded map (the previous one is deleted): its size, the fit into
// mapViewRect, the map records cleared and centred, the world at its base scale, no
// calibration, zoom 0 on both maps. Returns 0 when the bitmap's size cannot be read; the image
// is then deleted and no map is loaded any more (the caller says "Read Image Information
// failed!").
int AdoptMapImage(HBITMAP image, const RECT &mapViewRect);

// After the map's reference points were read (`pointsRead` 1) into ReferencePoints and
// EnabledRefPointCount: showRefPoints, and the calibration with both maps reset when they
// calibrate; otherwise the loaded map alone centred at zoom 0.
void CalibrateAdoptedMap(HWND window, int pointsRead);

// A map placed by the file it came from (a tileset's mosaic): ReferencePoints already hold its
// corners; the calibration and both maps reset, without showing the points.
void CalibratePlacedMap(HWND window);
