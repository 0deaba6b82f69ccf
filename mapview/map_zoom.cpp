#include "mapview/map_zoom.h"

#include "shell/key_state.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"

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
