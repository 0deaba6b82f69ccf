// The zoom ladder's record: each step takes a tenth of the scale off (in) or adds a ninth (out),
// and the exact amount of every step is kept, so that zooming back to a level returns its scale
// bit for bit. The map model clears it whenever it resets a map; the Map view's zoom
// (mapview/map_zoom.h) steps along it.
#pragma once

constexpr int kZoomTableSize = 256;

// Amount removed at world zoom-in step L (entry L - 1), added at world zoom-out step -L (entry
// -L - 1), and removed at loaded-map zoom-in step L (entry L - 1).
extern double worldZoomInSteps[kZoomTableSize];
extern double worldZoomOutSteps[kZoomTableSize];
extern double mapZoomInSteps[kZoomTableSize];
// The world scale before a zoom-out step was held at WorldBaseScale, while worldScaleClamped.
extern double worldClampedScale;
extern int worldScaleClamped;

// Clears worldZoomInSteps, worldZoomOutSteps and the clamped world scale.
void ClearWorldZoomHistory();
// Clears mapZoomInSteps.
void ClearMapZoomHistory();

// The world scale after one step to the new level `level` (the key has already moved it).
// Zooming out never goes past `baseScale`: the scale it would have had is remembered instead.
double WorldScaleZoomedIn(double scale, int level);
double WorldScaleZoomedOut(double scale, int level, double baseScale);
// The loaded map's scale after one step to the new level (1..255 in, 0..254 out).
double MapScaleZoomedIn(double scale, int level);
double MapScaleZoomedOut(double scale, int level);
