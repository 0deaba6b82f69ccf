/*
 * Works out the scale after a single zoom step. A step away from level 0 computes its amount from
 * the current scale and stores it; a step back towards 0 reads the stored amount instead of
 * computing one. This relies on the caller moving one level at a time and passing the level
 * already reached.
 */
#include "mapmodel/zoom_steps.h"

double worldZoomInSteps[kZoomTableSize];
double worldZoomOutSteps[kZoomTableSize];
double mapZoomInSteps[kZoomTableSize];
double worldClampedScale = 0.0;
int worldScaleClamped = 0;

namespace {

int InTable(int index) { return index >= 0 && index < kZoomTableSize; }

// A level beyond the tables (which the keys never reach) zooms without a record.
double Stored(const double *table, int index) { return InTable(index) ? table[index] : 0.0; }

void Store(double *table, int index, double step) {
    if (InTable(index)) table[index] = step;
}

}  // namespace

void ClearWorldZoomHistory() {
    for (int i = 0; i < kZoomTableSize; i++) worldZoomInSteps[i] = worldZoomOutSteps[i] = 0.0;
    worldClampedScale = 0.0;
    worldScaleClamped = 0;
}

void ClearMapZoomHistory() {
    for (int i = 0; i < kZoomTableSize; i++) mapZoomInSteps[i] = 0.0;
}

double WorldScaleZoomedIn(double scale, int level) {
    if (level > 0) {
        double step = scale * 0.1;
        // Stepping in to level 1 from scale 100 stores 10 in entry 0 and gives 90; stepping out to
        // level 0 reads entry 0 and gives 100.
        Store(worldZoomInSteps, level - 1, step);
        return scale - step;
    }
    double from = scale;
    // The stored step belongs to the scale before it was held. With a base of 100, zooming out
    // from 99 adds 11 and is held at 100; zooming in then gives 110 - 11 = 99.
    if (worldScaleClamped) {
        from = worldClampedScale;
        worldScaleClamped = 0;
    }
    return from - Stored(worldZoomOutSteps, -level);
}

double WorldScaleZoomedOut(double scale, int level, double baseScale) {
    if (level >= 0) return scale + Stored(worldZoomInSteps, level);
    double step = scale * (1.0 / 9);
    Store(worldZoomOutSteps, -level - 1, step);
    double result = scale + step;
    if (result > baseScale) {
        worldClampedScale = result;
        worldScaleClamped = 1;
        result = baseScale;
    }
    return result;
}

double MapScaleZoomedIn(double scale, int level) {
    double step = scale * 0.1;
    Store(mapZoomInSteps, level - 1, step);
    return scale - step;
}

double MapScaleZoomedOut(double scale, int level) { return scale + Stored(mapZoomInSteps, level); }
