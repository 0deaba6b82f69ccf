/*
 * Turns a direction and keyState.panStep into a move of the pick cursor, the world map or the
 * loaded map. PanStep chooses by mode and tests for picking first, because picking also runs in
 * the loaded mode. The shift functions work out a limited move from their arguments alone. The Pan
 * functions then apply moves to mapModel, changing view and image positions together so that both
 * keep naming the same spot.
 */
#include "mapview/pan_step.h"

#include "shell/key_state.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"

namespace {

int Vertical(int direction) { return direction == 1 || direction == 2; }

void MoveView(MapPoint *p, double dx, double dy) {
    p->viewX += dx;
    p->viewY += dy;
}

// The image pixels a view shift stands for at the current zoom.
PointD ImageDistance(PointD viewShift) {
    // An image 2000 wide shown 500 wide turns a view shift of 10 into 40 image pixels. A shown
    // size of 0 gives 0 instead of a division by zero.
    return PointD{mapModel.MapShownSize.cx > 0 ? viewShift.x * mapModel.MapImageSize.cx / mapModel.MapShownSize.cx : 0.0,
                  mapModel.MapShownSize.cy > 0 ? viewShift.y * mapModel.MapImageSize.cy / mapModel.MapShownSize.cy : 0.0};
}

// Works from the image position, so callers update imageX and imageY first.
void RefreshCentreGeo() {
    if (calibration.Calibrated && MapImageLoaded()) ImageToGeo(&mapModel.MapViewCentrePoint);
}

void PanPickCursor(RECT r, int direction, int u) {
    const PointD shift = PickCursorShift(direction, keyState.panStep, r, u, ViewOf(mapModel.MapViewCentrePoint),
                                         ViewOf(mapModel.MapCornerTopLeft), ViewOf(mapModel.MapCornerBottomRight), mapModel.MapFitByHeight);
    const PointD image = ImageDistance(shift);
    MoveView(&mapModel.MapViewCentrePoint, shift.x, shift.y);
    // The cursor moves over a still image, so the image position changes with the same sign as the
    // view position, unlike in PanLoadedMap.
    mapModel.MapViewCentrePoint.imageX += image.x;
    mapModel.MapViewCentrePoint.imageY += image.y;
    RefreshCentreGeo();
}

void PanWorld(int direction) {
    if (WorldPanAtLimit(direction, mapModel.WorldCentre.latitude, mapModel.WorldCentre.longitude)) return;
    const double d = PanWorldCentre(direction, keyState.panStep, mapModel.WorldLocalScale, mapModel.WorldScale);
    // The step above used the old local scale. It is refreshed only now, from the latitude
    // WorldCentre has after the step.
    mapModel.WorldLocalScale = LocalScale(mapModel.WorldCentre.latitude, mapModel.WorldScale);
    double dx = 0.0, dy = 0.0;
    switch (direction) {
    case 1: dy = d; break;
    case 2: dy = -d; break;
    case 3: dx = d; break;
    default: dx = -d; break;
    }
    MoveView(&mapModel.WorldOrigin, dx, dy);
    // These points are held in view pixels, so they take the same shift as the origin or they
    // would drift off the world beneath them.
    if (MapImageLoaded()) {
        MoveView(&mapModel.MapOnWorldTopLeft, dx, dy);
        MoveView(&mapModel.MapOnWorldBottomRight, dx, dy);
        MoveView(&mapModel.MapOnWorldCentre, dx, dy);
    }
}

void PanLoadedMap(RECT r, int direction, int u) {
    if (mapModel.MapZoomSteps == 0) return;
    int dropped = 0;
    const PointD shift = LoadedMapPanShift(direction, keyState.panStep, r, u, ViewOf(mapModel.MapCornerTopLeft),
                                           ViewOf(mapModel.MapCornerBottomRight), mapModel.MapFitByHeight, &dropped);
    if (dropped) {
        // An axis that cannot scroll also ends the pending request.
        keyState.panRequest = PAN_NONE;
        return;
    }
    MoveView(&mapModel.MapCornerTopLeft, shift.x, shift.y);
    MoveView(&mapModel.MapCornerBottomRight, shift.x, shift.y);
    MoveView(&mapModel.MapCentrePoint, shift.x, shift.y);
    const PointD image = ImageDistance(shift);
    // Pushing the image right under a still view centre brings a spot further left to that centre,
    // hence the minus.
    mapModel.MapCentreImagePoint.x -= image.x;
    mapModel.MapCentreImagePoint.y -= image.y;
    mapModel.MapViewCentrePoint.imageX -= image.x;
    mapModel.MapViewCentrePoint.imageY -= image.y;
    RefreshCentreGeo();
}

}  // namespace

double ShortenedStep(double s, double room) {
    // For s = 10, room 4 gives 4 and room 25 gives 10. An edge already reached or passed gives 0,
    // not a move backwards.
    if (room <= 0) return 0.0;
    return s < room ? s : room;
}

int WorldPanAtLimit(int direction, double latitude, double longitude) {
    switch (direction) {
    case 1: return latitude >= kMaxProjectedLatitude;
    case 2: return latitude <= -kMaxProjectedLatitude;
    case 3: return longitude <= -180.0;
    case 4: return longitude >= 180.0;
    // An unknown direction counts as at the limit, so PanWorld returns before its switch, whose
    // default would treat it as right.
    default: return 1;
    }
}

PointD LoadedMapPanShift(int direction, double s, RECT r, int u, PointD topLeft, PointD bottomRight,
                         int fitByHeight, int *dropped) {
    *dropped = 0;
    // The usable area starts u pixels below r.top, so the height leaves that strip out.
    const double height = r.bottom - r.top - u, width = r.right - r.left;
    if (Vertical(direction) && !fitByHeight && bottomRight.y - topLeft.y <= height) {
        *dropped = 1;
        return PointD{0.0, 0.0};
    }
    if (!Vertical(direction) && fitByHeight && bottomRight.x - topLeft.x <= width) {
        *dropped = 1;
        return PointD{0.0, 0.0};
    }
    switch (direction) {
    // Room is how far the image reaches past the area's edge. With r.top + u at 40 and topLeft.y
    // at 10, a step of 50 is cut to 30 and the two edges meet.
    case 1: return PointD{0.0, ShortenedStep(s, r.top + u - topLeft.y)};
    case 2: return PointD{0.0, -ShortenedStep(s, bottomRight.y - r.bottom)};
    case 3: return PointD{ShortenedStep(s, r.left - topLeft.x), 0.0};
    case 4: return PointD{-ShortenedStep(s, bottomRight.x - r.right), 0.0};
    default: return PointD{0.0, 0.0};
    }
}

PointD PickCursorShift(int direction, double s, RECT r, int u, PointD cursor, PointD topLeft, PointD bottomRight,
                       int fitByHeight) {
    const double height = r.bottom - r.top - u, width = r.right - r.left;
    const int shortImage = !fitByHeight && bottomRight.y - topLeft.y < height;
    const int narrowImage = fitByHeight && bottomRight.x - topLeft.x < width;
    switch (direction) {
    // With a short image whose top is at 100 and the cursor at 120, a step of 50 becomes -20.
    case 1: return PointD{0.0, -ShortenedStep(s, cursor.y - (shortImage ? topLeft.y : r.top + u))};
    case 2: return PointD{0.0, ShortenedStep(s, (shortImage ? bottomRight.y : r.bottom) - cursor.y)};
    case 3: return PointD{-ShortenedStep(s, cursor.x - (narrowImage ? topLeft.x : r.left)), 0.0};
    case 4: return PointD{ShortenedStep(s, (narrowImage ? bottomRight.x : r.right) - cursor.x), 0.0};
    default: return PointD{0.0, 0.0};
    }
}

void PanStep(HWND, int left, int top, int right, int bottom, int direction, int u) {
    const RECT r = {left, top, right, bottom};
    if (mapModel.MapMode == MAP_MODE_LOADED && mapModel.RefPointPickMode) PanPickCursor(r, direction, u);
    else if (mapModel.MapMode == MAP_MODE_WORLD) PanWorld(direction);
    else if (mapModel.MapMode == MAP_MODE_LOADED) PanLoadedMap(r, direction, u);
}
