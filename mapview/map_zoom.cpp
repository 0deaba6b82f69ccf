/*
 * Applies the one zoom step left pending in keyState. The request is cleared before the map mode
 * is looked at, so one made in another mode or with no image loaded is dropped, not kept for
 * later. A loaded map is rescaled and laid out again. The world map gets its new scales first,
 * then its origin is shifted, and last the loaded map's points on it are projected from that
 * shifted origin.
 */
#include "mapview/map_zoom.h"

#include "shell/key_state.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"

void ApplyPendingZoom(const RECT &mapViewRect) {
    if (keyState.zoomRequest != ZOOM_IN && keyState.zoomRequest != ZOOM_OUT) {
        keyState.zoomRequest = ZOOM_NONE;
        return;
    }
    const int in = keyState.zoomRequest == ZOOM_IN;
    keyState.zoomRequest = ZOOM_NONE;
    if (mapModel.MapMode == MAP_MODE_LOADED) {
        if (!MapImageLoaded()) return;
        mapModel.MapScale = in ? MapScaleZoomedIn(mapModel.MapScale, mapModel.MapZoomSteps) : MapScaleZoomedOut(mapModel.MapScale, mapModel.MapZoomSteps);
        ZoomLoadedMap(mapViewRect);
        return;
    }
    if (mapModel.MapMode != MAP_MODE_WORLD) return;
    mapModel.WorldScale = in ? WorldScaleZoomedIn(mapModel.WorldScale, mapModel.WorldZoomSteps)
                    : WorldScaleZoomedOut(mapModel.WorldScale, mapModel.WorldZoomSteps, mapModel.WorldBaseScale);
    mapModel.WorldLocalScale = LocalScale(mapModel.WorldCentre.latitude, mapModel.WorldScale);

    // WorldCentre stays under ViewCentre.
    PointD p = ProjectToWorld(mapModel.WorldOrigin, mapModel.WorldCentre, mapModel.WorldScale);
    // If WorldCentre projects to x 420 at the new scale and ViewCentre.x is 400, the origin's
    // viewX drops by 20.
    mapModel.WorldOrigin.viewX -= p.x - screenMetrics.ViewCentre.x;
    mapModel.WorldOrigin.viewY -= p.y - screenMetrics.ViewCentre.y;
    mapModel.WorldCentre.viewX = screenMetrics.ViewCentre.x;
    mapModel.WorldCentre.viewY = screenMetrics.ViewCentre.y;
    mapModel.WorldExtentShown = WorldFrameSize(mapModel.WorldScale);
    if (MapImageLoaded()) {
        MapPoint *copies[3] = {&mapModel.MapOnWorldTopLeft, &mapModel.MapOnWorldBottomRight, &mapModel.MapOnWorldCentre};
        for (MapPoint *c : copies) {
            PointD v = ProjectToWorld(mapModel.WorldOrigin, *c, mapModel.WorldScale);
            c->viewX = v.x;
            c->viewY = v.y;
        }
    }
}
