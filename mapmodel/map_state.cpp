/*
 * Computes where the world map and the loaded map lie on the screen and keeps the result in the
 * shared mapModel. The fit functions derive base sizes and scales from the view rectangle, and
 * reset, zoom, pan and new fixes then work from those. A fit therefore has to come before a reset
 * or zoom, and screenMetrics must be filled before either. Points carry view, image and geographic
 * coordinates side by side, so code that moves the map must shift the related points together.
 */
#include "mapmodel/map_state.h"

#include <cmath>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/calibration.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapmodel/zoom_steps.h"

namespace {

// Value-initialisation zeroes the whole model, so sizes, zoom steps and valid flags start at 0;
// MapMode alone is then set explicitly.
constexpr MapModel InitialMapModel() {
    MapModel m{};
    m.MapMode = MAP_MODE_OTHER_VIEW;
    return m;
}

}  // namespace

MapModel mapModel = InitialMapModel();

void ResetMapModelState() { mapModel = InitialMapModel(); }

namespace {

SizeD ImageSizeD() { return SizeD{static_cast<double>(mapModel.MapImageSize.cx), static_cast<double>(mapModel.MapImageSize.cy)}; }

void SetView(MapPoint *p, PointD v) {
    p->viewX = v.x;
    p->viewY = v.y;
}

// Subtracts the offset: passing a point's distance from the view centre moves that point onto the
// centre, and other points given the same offset keep their place relative to it.
void ShiftView(MapPoint *p, double dx, double dy) {
    p->viewX -= dx;
    p->viewY -= dy;
}

int CalibratedAndLoaded() { return calibration.Calibrated && MapImageLoaded(); }

}  // namespace

// Projects the north-west and south-east corners of the world frame and takes the difference, so
// the result is a size in pixels and the origin chosen here is just a common reference.
SizeD WorldFrameSize(double scale) {
    MapPoint origin = {};
    origin.viewX = screenMetrics.ViewCentre.x;
    origin.viewY = screenMetrics.ViewCentre.y;
    PointD a = ProjectToWorld(origin, kMaxProjectedLatitude, -180.0, scale);
    PointD b = ProjectToWorld(origin, -kMaxProjectedLatitude, 180.0, scale);
    return SizeD{b.x - a.x, b.y - a.y};
}

// This and MapImageToView rely on MapCentreImagePoint being the image point shown at ViewCentre,
// so whatever scrolls the map must update that field too.
PointD MapViewToImage(PointD viewPoint) {
    return ViewToImage(mapModel.MapShownSize, screenMetrics.ViewCentre, mapModel.MapCentreImagePoint, ImageSizeD(), viewPoint);
}

PointD MapImageToView(PointD imagePoint) {
    return ImageToView(mapModel.MapShownSize, screenMetrics.ViewCentre, mapModel.MapCentreImagePoint, ImageSizeD(), imagePoint);
}

// Returns the mean of the old-to-new height and width ratios, so 2 means the world is now half as
// large. On a freshly reset model the old extent is zero and the result is 0.
double FitWorld(const RECT &r) {
    int m = screenMetrics.LayoutUnit;
    SizeD old = mapModel.WorldExtent;

    // The scale is the number of kilometres one scale bar stands for, chosen so that 360 degrees
    // of equator fill the width less a margin of a third of a LayoutUnit. A larger value means a
    // smaller map.
    mapModel.WorldBaseScale = screenMetrics.ScaleBarLength * kKmPerDegreeLongitudeAtEquator * 360 / (r.right - r.left - m / 3);
    mapModel.WorldScale = mapModel.WorldBaseScale;
    mapModel.WorldLocalScale = mapModel.WorldBaseScale;

    SizeD size = WorldFrameSize(mapModel.WorldBaseScale);
    mapModel.WorldExtent = size;
    mapModel.WorldExtentShown = size;

    int available = r.bottom - r.top - m - m / 3;
    // Too tall for the area, so height decides instead. With a height of 300 and 200 available, z
    // is 1.5: a width of 240 becomes 160, and the three scales grow by 1.5 to match.
    if (size.cy > available) {
        double z = size.cy / available;
        size.cx = size.cx / z;
        size.cy = available;
        mapModel.WorldBaseScale *= z;
        mapModel.WorldScale *= z;
        mapModel.WorldLocalScale *= z;
        mapModel.WorldExtent = size;
        mapModel.WorldExtentShown = size;
    }
    return 0.5 * (old.cy / size.cy + old.cx / size.cx);
}

// Degrees per pixel at base size, times kilometres per degree at the view centre's latitude, times
// the bar's pixels gives kilometres per scale bar. It describes the unzoomed map and needs
// MapBaseSize from FitLoadedMap.
double LoadedMapScale() {
    // The calibration puts east to the right, so a right edge west of the left edge means the
    // map spans the 180 meridian; its width in degrees is then one turn more.
    double span = mapModel.MapCornerBottomRight.longitude - mapModel.MapCornerTopLeft.longitude;
    // Corners at 170 and -170 give -340, which becomes a span of 20 degrees.
    if (span < 0) span += 360.0;
    return (span / mapModel.MapBaseSize.cx) * KmPerDegreeLongitude(mapModel.MapViewCentrePoint.latitude) * screenMetrics.ScaleBarLength;
}

// Sizes the image to fill the area below the coordinate bar along one axis without overflowing the
// other. The image dimensions must be non-zero, since one of them is a divisor in either branch.
void FitLoadedMap(const RECT &r) {
    int availW = r.right - r.left;
    int availH = r.bottom - r.top - screenMetrics.LayoutUnit;
    // A map area no higher than the coordinate bar still fits (and never divides by zero).
    if (availH < 1) availH = 1;
    int w = mapModel.MapImageSize.cx;
    int h = mapModel.MapImageSize.cy;
    // q is the width an image of height h would need to have the area's proportions. For a 240 by
    // 240 area and a 400 by 800 image q is 800; 400 is less, so height is fitted and the base size
    // becomes 120 by 240.
    int q = (availW * h) / availH;
    if (w < q) {
        mapModel.MapFitByHeight = 1;
        mapModel.MapBaseSize.cy = availH;
        mapModel.MapBaseSize.cx = static_cast<double>(availH) * w / h;
        mapModel.OverviewSize.cx = static_cast<LONG>(std::trunc(static_cast<double>(screenMetrics.OverviewLength) * w / h));
        mapModel.OverviewSize.cy = screenMetrics.OverviewLength;
    } else {
        mapModel.MapFitByHeight = 0;
        mapModel.MapBaseSize.cx = availW;
        mapModel.MapBaseSize.cy = static_cast<double>(h) * availW / w;
        mapModel.OverviewSize.cx = screenMetrics.OverviewLength;
        mapModel.OverviewSize.cy = static_cast<LONG>(std::trunc(static_cast<double>(screenMetrics.OverviewLength) * h / w));
    }
    mapModel.MapShownSize = mapModel.MapBaseSize;
    if (CalibratedAndLoaded()) mapModel.MapScale = LoadedMapScale();
}

// Puts either view, or both, back to its unzoomed, centred state. The base sizes and scales are
// read and not recomputed, so they must already suit the current screen.
void ResetMapViews(int resetLoaded, int resetWorld) {
    if (resetWorld) {
        mapModel.WorldCentre = MapPoint{};
        mapModel.WorldCentre.valid = 1;
        SetView(&mapModel.WorldCentre, screenMetrics.ViewCentre);
        // The origin and the centre start as the same point, latitude 0 and longitude 0 at the
        // view centre. Both this and WorldScale must be set before the map's copies are projected
        // below.
        mapModel.WorldOrigin = mapModel.WorldCentre;
        mapModel.WorldScale = mapModel.WorldBaseScale;
        mapModel.WorldLocalScale = mapModel.WorldBaseScale;
        mapModel.WorldExtentShown = mapModel.WorldExtent;
        mapModel.WorldZoomSteps = 0;
        ClearWorldZoomHistory();
        if (MapImageLoaded()) {
            MapPoint *copies[3] = {&mapModel.MapOnWorldTopLeft, &mapModel.MapOnWorldBottomRight, &mapModel.MapOnWorldCentre};
            for (MapPoint *c : copies) {
                SetView(c, ProjectToWorld(mapModel.WorldOrigin, *c, mapModel.WorldScale));
                c->valid = 1;
            }
            // With the link running the world view opens on the loaded map instead of at 0, 0. The
            // offset is taken once, before anything moves, and applied to the origin and the three
            // copies alike, so they still agree with the projection.
            if (LinkRunning()) {
                mapModel.WorldLocalScale = LocalScale(mapModel.MapOnWorldCentre.latitude, mapModel.WorldScale);
                mapModel.WorldCentre = mapModel.MapOnWorldCentre;
                SetView(&mapModel.WorldCentre, screenMetrics.ViewCentre);
                double dx = mapModel.MapOnWorldCentre.viewX - screenMetrics.ViewCentre.x;
                double dy = mapModel.MapOnWorldCentre.viewY - screenMetrics.ViewCentre.y;
                ShiftView(&mapModel.WorldOrigin, dx, dy);
                for (MapPoint *c : copies) ShiftView(c, dx, dy);
            }
        }
    }
    // Lays the corners out symmetrically about the view centre. Only view and image coordinates
    // are written here; the latitudes and longitudes already in the points are kept.
    if (resetLoaded) {
        mapModel.MapCentrePoint.valid = 1;
        SetView(&mapModel.MapCentrePoint, screenMetrics.ViewCentre);
        mapModel.MapCentrePoint.imageX = mapModel.MapHalfSize.cx;
        mapModel.MapCentrePoint.imageY = mapModel.MapHalfSize.cy;
        mapModel.MapViewCentrePoint = mapModel.MapCentrePoint;
        mapModel.MapCornerTopLeft.valid = 1;
        mapModel.MapCornerTopLeft.viewX = screenMetrics.ViewCentre.x - mapModel.MapBaseSize.cx / 2;
        mapModel.MapCornerTopLeft.viewY = screenMetrics.ViewCentre.y - mapModel.MapBaseSize.cy / 2;
        mapModel.MapCornerTopLeft.imageX = 0.0;
        mapModel.MapCornerTopLeft.imageY = 0.0;
        mapModel.MapCornerBottomRight.valid = 1;
        mapModel.MapCornerBottomRight.viewX = screenMetrics.ViewCentre.x + mapModel.MapBaseSize.cx / 2;
        mapModel.MapCornerBottomRight.viewY = screenMetrics.ViewCentre.y + mapModel.MapBaseSize.cy / 2;
        mapModel.MapCornerBottomRight.imageX = mapModel.MapImageSize.cx;
        mapModel.MapCornerBottomRight.imageY = mapModel.MapImageSize.cy;
        mapModel.MapShownSize = mapModel.MapBaseSize;
        mapModel.MapCentreImagePoint = PointD{mapModel.MapHalfSize.cx, mapModel.MapHalfSize.cy};
        mapModel.MapZoomSteps = 0;
        ClearMapZoomHistory();
    }
}

namespace {

// One axis of the loaded map's layout: the two corners' view coordinates on it, the image
// point at the view's middle, the shown and image sizes, and the area's limits.
struct MapAxis {
    // The pointers lead into mapModel, so KeepOnScreen changes the live layout, while the sizes
    // and limits are copies.
    double *topLeft;
    double *bottomRight;
    double *centreImage;
    double shown;
    double image;
    double lowLimit;
    double highLimit;
};

// Pulls an edge that has come inside the area back to the area's edge.
void KeepOnScreen(const MapAxis &a) {
    // Moving the map left brings a point further right in the image to the centre. With a limit of
    // 0, an edge at 30, 600 pixels shown and 1200 in the image, the centre moves by 60 image
    // pixels. Only one edge is corrected, so the map must be at least as long as the area, or the
    // opposite edge would come inside.
    if (*a.topLeft > a.lowLimit) {
        double e = *a.topLeft - a.lowLimit;
        *a.centreImage += e / a.shown * a.image;
        *a.bottomRight -= e;
        *a.topLeft = a.lowLimit;
    } else if (*a.bottomRight < a.highLimit) {
        double e = a.highLimit - *a.bottomRight;
        *a.centreImage -= e / a.shown * a.image;
        *a.topLeft += e;
        *a.bottomRight = a.highLimit;
    }
}

}  // namespace

// Rebuilds the zoomed layout around the current MapCentreImagePoint, then corrects that point if
// the map no longer covers the area.
void ZoomLoadedMap(const RECT &r) {
    if (mapModel.MapZoomSteps == 0) {
        ResetMapViews(1, 0);
        if (CalibratedAndLoaded()) ImageToGeo(&mapModel.MapViewCentrePoint);
        return;
    }
    mapModel.MapShownSize = mapModel.MapBaseSize;
    // Growing from the base size each time keeps rounding from piling up over repeated zooms;
    // three steps give 1.331 times the base.
    for (int i = 0; i < mapModel.MapZoomSteps; i++) {
        mapModel.MapShownSize.cx *= 1.1;
        mapModel.MapShownSize.cy *= 1.1;
    }
    SetView(&mapModel.MapCornerTopLeft, MapImageToView(ImageOf(mapModel.MapCornerTopLeft)));
    SetView(&mapModel.MapCornerBottomRight, MapImageToView(ImageOf(mapModel.MapCornerBottomRight)));

    MapAxis horizontal = {&mapModel.MapCornerTopLeft.viewX, &mapModel.MapCornerBottomRight.viewX, &mapModel.MapCentreImagePoint.x,
                          mapModel.MapShownSize.cx, static_cast<double>(mapModel.MapImageSize.cx),
                          static_cast<double>(r.left), static_cast<double>(r.right)};
    MapAxis vertical = {&mapModel.MapCornerTopLeft.viewY, &mapModel.MapCornerBottomRight.viewY, &mapModel.MapCentreImagePoint.y,
                        mapModel.MapShownSize.cy, static_cast<double>(mapModel.MapImageSize.cy),
                        static_cast<double>(r.top + screenMetrics.LayoutUnit), static_cast<double>(r.bottom)};
    // The fitted axis fills the area at base size, so once zoomed in it can go to KeepOnScreen
    // unchecked. The other axis may still be too short.
    const MapAxis &fitted = mapModel.MapFitByHeight ? vertical : horizontal;
    const MapAxis &other = mapModel.MapFitByHeight ? horizontal : vertical;
    double otherArea = mapModel.MapFitByHeight ? r.right - r.left : r.bottom - screenMetrics.LayoutUnit - r.top;
    double otherViewCentre = mapModel.MapFitByHeight ? screenMetrics.ViewCentre.x : screenMetrics.ViewCentre.y;

    KeepOnScreen(fitted);
    // A map 120 wide in a 240 wide area is about 234 after seven steps and stays centred; after
    // eight it is about 257 and may be scrolled, with its edges kept out of view.
    if (*other.bottomRight - *other.topLeft >= otherArea) {
        KeepOnScreen(other);
    } else {
        *other.centreImage = other.image / 2;
        *other.topLeft = otherViewCentre - other.shown / 2;
        *other.bottomRight = otherViewCentre + other.shown / 2;
    }

    mapModel.MapViewCentrePoint.imageX = mapModel.MapCentreImagePoint.x;
    mapModel.MapViewCentrePoint.imageY = mapModel.MapCentreImagePoint.y;
    ImageToGeo(&mapModel.MapViewCentrePoint);
}

// Direction 1 raises latitude, 2 lowers it, 4 raises longitude and other values lower it. Each
// step is one pixel of ground: with a 50 pixel bar standing for 100 km, 2 km converted to degrees.
// WorldOrigin is not moved; the distance travelled in pixels is returned.
double PanWorldCentre(int direction, int steps, double localScale, double worldScale) {
    double sign = (direction == 1 || direction == 4) ? 1.0 : -1.0;
    double g = screenMetrics.ScaleBarLength;
    if (direction == 1 || direction == 2) {
        // North-south steps go one at a time because the local scale changes with latitude: the
        // first uses the caller's value, later ones look it up for the row just reached.
        for (int i = 0; i < steps; i++) {
            // A followed fix may have left the centre beyond 80 degrees: the row stays in the table.
            double scale = i == 0 ? localScale : worldScale / ParallelScale[ParallelScaleRow(mapModel.WorldCentre.latitude)];
            mapModel.WorldCentre.latitude += (1 / kKmPerDegreeLatitude) / g * scale * sign;
            // Stopping at the limit can make the returned distance shorter than steps. A centre
            // still beyond the limit after a step is brought back to it.
            if (mapModel.WorldCentre.latitude > kMaxProjectedLatitude) {
                mapModel.WorldCentre.latitude = kMaxProjectedLatitude;
                break;
            }
            if (mapModel.WorldCentre.latitude < -kMaxProjectedLatitude) {
                mapModel.WorldCentre.latitude = -kMaxProjectedLatitude;
                break;
            }
        }
    } else {
        for (int i = 0; i < steps; i++) {
            mapModel.WorldCentre.longitude += (1 / kKmPerDegreeLongitudeAtEquator) / g * worldScale * sign;
            // Longitude stops at the 180 meridian and does not wrap round.
            if (mapModel.WorldCentre.longitude > 180.0) {
                mapModel.WorldCentre.longitude = 180.0;
                break;
            }
            if (mapModel.WorldCentre.longitude < -180.0) {
                mapModel.WorldCentre.longitude = -180.0;
                break;
            }
        }
    }
    // Projected with the unmoved origin, the new centre shows how far it has travelled; only
    // afterwards is its view position put back to the middle.
    PointD p = ProjectToWorld(mapModel.WorldOrigin, mapModel.WorldCentre, mapModel.WorldScale);
    double d = (direction == 1 || direction == 2) ? std::fabs(p.y - screenMetrics.ViewCentre.y) : std::fabs(p.x - screenMetrics.ViewCentre.x);
    SetView(&mapModel.WorldCentre, screenMetrics.ViewCentre);
    return d;
}

// Records a new fix on both maps, then scrolls the map being shown if following is allowed. The
// positions are updated even when no scrolling takes place.
void PlaceFix(double latitude, double longitude) {
    mapModel.FixOnWorld.valid = 1;
    mapModel.FixOnWorld.latitude = latitude;
    mapModel.FixOnWorld.longitude = longitude;
    SetView(&mapModel.FixOnWorld, ProjectToWorld(mapModel.WorldOrigin, mapModel.FixOnWorld, mapModel.WorldScale));
    double dx = mapModel.FixOnWorld.viewX - mapModel.WorldCentre.viewX;
    double dy = mapModel.FixOnWorld.viewY - mapModel.WorldCentre.viewY;

    // The origin takes the same shift as the map's copies, so later projections agree with them,
    // and the fix becomes the new world centre.
    if (!mapModel.FollowPaused && mapModel.MapMode == MAP_MODE_WORLD) {
        if (CalibratedAndLoaded()) {
            ShiftView(&mapModel.MapOnWorldTopLeft, dx, dy);
            ShiftView(&mapModel.MapOnWorldBottomRight, dx, dy);
            ShiftView(&mapModel.MapOnWorldCentre, dx, dy);
        }
        ShiftView(&mapModel.WorldOrigin, dx, dy);
        SetView(&mapModel.FixOnWorld, screenMetrics.ViewCentre);
        mapModel.WorldCentre = mapModel.FixOnWorld;
        mapModel.WorldLocalScale = LocalScale(latitude, mapModel.WorldScale);
    }

    if (!CalibratedAndLoaded()) return;
    GeoToImage(latitude, longitude, &mapModel.FixOnMap);
    SetView(&mapModel.FixOnMap, MapImageToView(ImageOf(mapModel.FixOnMap)));
    mapModel.FixOnMap.valid = 1;

    // While a reference point is being picked, following is paused or another view is shown, the
    // map stays put and FixOutOfMap keeps its last value.
    if (mapModel.RefPointPickMode || mapModel.FollowPaused || mapModel.MapMode != MAP_MODE_LOADED) return;

    const RECT &r = screenMetrics.MapViewRect;
    // Distances from the fix to the four image edges; a negative one means the fix lies beyond
    // that edge.
    double dl = mapModel.FixOnMap.viewX - mapModel.MapCornerTopLeft.viewX;
    double dr = mapModel.MapCornerBottomRight.viewX - mapModel.FixOnMap.viewX;
    double dt = mapModel.FixOnMap.viewY - mapModel.MapCornerTopLeft.viewY;
    double db = mapModel.MapCornerBottomRight.viewY - mapModel.FixOnMap.viewY;
    double h2 = (r.bottom - screenMetrics.LayoutUnit - r.top) * 0.5;

    // With half a view of image on every side, the fix can be centred without uncovering an edge.
    // For a centre at x 120, a left distance of 150 passes and 90 does not.
    if (dl >= screenMetrics.ViewCentre.x && dr >= screenMetrics.ViewCentre.x && dt >= h2 && db >= h2) {
        double ex = mapModel.FixOnMap.viewX - screenMetrics.ViewCentre.x;
        double ey = mapModel.FixOnMap.viewY - screenMetrics.ViewCentre.y;
        ShiftView(&mapModel.MapCornerTopLeft, ex, ey);
        ShiftView(&mapModel.MapCornerBottomRight, ex, ey);
        ShiftView(&mapModel.MapCentrePoint, ex, ey);
        SetView(&mapModel.FixOnMap, screenMetrics.ViewCentre);
        mapModel.MapViewCentrePoint = mapModel.FixOnMap;
        mapModel.MapCentreImagePoint = ImageOf(mapModel.FixOnMap);
        mapModel.FixOutOfMap = 0;
    } else if (dl >= 0 && dr >= 0 && dt >= 0 && db >= 0) {
        // On the image but near an edge: scroll only as far as the image still fills the area.
        mapModel.FixOutOfMap = 0;
        int width = r.right - r.left;
        // An axis on which the image is shorter than the area is not scrolled, so it keeps its
        // present position.
        int wide = mapModel.MapShownSize.cx >= width;
        int tall = mapModel.MapShownSize.cy >= r.bottom - screenMetrics.LayoutUnit - r.top;
        PointD target = screenMetrics.ViewCentre;
        if (wide) {
            // With a width of 240 and image edges at -30 and 570, the centre may lie from 90 to
            // 450. A fix at 50 gives a target of 90, and the shift of -30 brings the left edge
            // exactly to 0.
            double lo = mapModel.MapCornerTopLeft.viewX + width / 2;
            double hi = mapModel.MapCornerBottomRight.viewX - width / 2;
            target.x = mapModel.FixOnMap.viewX;
            if (target.x < lo) target.x = lo;
            if (target.x > hi) target.x = hi;
        }
        if (tall) {
            double lo = mapModel.MapCornerTopLeft.viewY + h2;
            double hi = mapModel.MapCornerBottomRight.viewY - h2;
            target.y = mapModel.FixOnMap.viewY;
            if (target.y < lo) target.y = lo;
            if (target.y > hi) target.y = hi;
        }
        MapPoint centre = {};
        centre.valid = 1;
        // Must be converted before MapCentreImagePoint changes below, because the conversion uses
        // the old centre.
        PointD image = MapViewToImage(target);
        centre.imageX = image.x;
        centre.imageY = image.y;
        ImageToGeo(&centre);
        double ex = wide ? target.x - screenMetrics.ViewCentre.x : 0.0;
        double ey = tall ? target.y - screenMetrics.ViewCentre.y : 0.0;
        ShiftView(&mapModel.MapCornerTopLeft, ex, ey);
        ShiftView(&mapModel.MapCornerBottomRight, ex, ey);
        ShiftView(&mapModel.MapCentrePoint, ex, ey);
        // Here the fix moves along with the map and may end up away from the middle, unlike in the
        // branch above.
        ShiftView(&mapModel.FixOnMap, ex, ey);
        SetView(&centre, screenMetrics.ViewCentre);
        mapModel.MapViewCentrePoint = centre;
        mapModel.MapCentreImagePoint = ImageOf(centre);
    } else {
        mapModel.FixOutOfMap = 1;
    }
}

// Returns 0 if the pair scales cannot be computed, before the corners, views or showMap setting
// are touched here.
int Recalibrate(HWND window) {
    if (!ComputePairScales()) return 0;
    ComputeMapCorners();
    ResetMapViews(1, 1);
    if (CalibratedAndLoaded()) ImageToGeo(&mapModel.MapViewCentrePoint);
    mapModel.MapViewCentrePoint = mapModel.MapCentrePoint;
    // Comes after the centre point is set, because LoadedMapScale reads its latitude.
    if (CalibratedAndLoaded()) mapModel.MapScale = LoadedMapScale();
    settings.showMap = 1;
    (void)window;
    return 1;
}
