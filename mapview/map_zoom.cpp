#include "mapview/map_zoom.h"

#include "shell/key_state.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"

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
        Store(worldZoomInSteps, level - 1, step);
        return scale - step;
    }
    double from = scale;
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

void ApplyPendingZoom(const RECT &mapViewRect) {
    if (zoomRequest != ZOOM_IN && zoomRequest != ZOOM_OUT) {
        zoomRequest = ZOOM_NONE;
        return;
    }
    const int in = zoomRequest == ZOOM_IN;
    zoomRequest = ZOOM_NONE;
    if (MapMode == MAP_MODE_LOADED) {
        if (!MapImageLoaded()) return;
        MapScale = in ? MapScaleZoomedIn(MapScale, MapZoomSteps) : MapScaleZoomedOut(MapScale, MapZoomSteps);
        ZoomLoadedMap(mapViewRect);
        return;
    }
    if (MapMode != MAP_MODE_WORLD) return;
    WorldScale = in ? WorldScaleZoomedIn(WorldScale, WorldZoomSteps)
                    : WorldScaleZoomedOut(WorldScale, WorldZoomSteps, WorldBaseScale);
    WorldLocalScale = LocalScale(WorldCentre.latitude, WorldScale);

    // WorldCentre stays under ViewCentre.
    PointD p = ProjectToWorld(WorldOrigin, WorldCentre, WorldScale);
    WorldOrigin.viewX -= p.x - ViewCentre.x;
    WorldOrigin.viewY -= p.y - ViewCentre.y;
    WorldCentre.viewX = ViewCentre.x;
    WorldCentre.viewY = ViewCentre.y;
    WorldExtentShown = WorldFrameSize(WorldScale);
    if (MapImageLoaded()) {
        MapPoint *copies[3] = {&MapOnWorldTopLeft, &MapOnWorldBottomRight, &MapOnWorldCentre};
        for (MapPoint *c : copies) {
            PointD v = ProjectToWorld(WorldOrigin, *c, WorldScale);
            c->viewX = v.x;
            c->viewY = v.y;
        }
    }
}
