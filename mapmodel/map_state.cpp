#include "mapmodel/map_state.h"

#include <cmath>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/calibration.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapmodel/zoom_steps.h"

namespace {

constexpr MapModel InitialMapModel() {
    MapModel m{};
    m.MapMode = MAP_MODE_OTHER_VIEW;
    return m;
}

}  // namespace

MapModel mapModel = InitialMapModel();

void ResetMapModelState() { mapModel = InitialMapModel(); }

namespace {

SizeD ImageSizeD() { return SizeD{static_cast<double>(MapImageSize.cx), static_cast<double>(MapImageSize.cy)}; }

void SetView(MapPoint *p, PointD v) {
    p->viewX = v.x;
    p->viewY = v.y;
}

void ShiftView(MapPoint *p, double dx, double dy) {
    p->viewX -= dx;
    p->viewY -= dy;
}

int CalibratedAndLoaded() { return Calibrated && MapImageLoaded(); }

}  // namespace

SizeD WorldFrameSize(double scale) {
    MapPoint origin = {};
    origin.viewX = ViewCentre.x;
    origin.viewY = ViewCentre.y;
    PointD a = ProjectToWorld(origin, kMaxProjectedLatitude, -180.0, scale);
    PointD b = ProjectToWorld(origin, -kMaxProjectedLatitude, 180.0, scale);
    return SizeD{b.x - a.x, b.y - a.y};
}

PointD MapViewToImage(PointD viewPoint) {
    return ViewToImage(MapShownSize, ViewCentre, MapCentreImagePoint, ImageSizeD(), viewPoint);
}

PointD MapImageToView(PointD imagePoint) {
    return ImageToView(MapShownSize, ViewCentre, MapCentreImagePoint, ImageSizeD(), imagePoint);
}

double FitWorld(const RECT &r) {
    int m = LayoutUnit;
    SizeD old = WorldExtent;

    WorldBaseScale = ScaleBarLength * kKmPerDegreeLongitudeAtEquator * 360 / (r.right - r.left - m / 3);
    WorldScale = WorldBaseScale;
    WorldLocalScale = WorldBaseScale;

    SizeD size = WorldFrameSize(WorldBaseScale);
    WorldExtent = size;
    WorldExtentShown = size;

    int available = r.bottom - r.top - m - m / 3;
    if (size.cy > available) {
        double z = size.cy / available;
        size.cx = size.cx / z;
        size.cy = available;
        WorldBaseScale *= z;
        WorldScale *= z;
        WorldLocalScale *= z;
        WorldExtent = size;
        WorldExtentShown = size;
    }
    return 0.5 * (old.cy / size.cy + old.cx / size.cx);
}

double LoadedMapScale() {
    // The calibration puts east to the right, so a right edge west of the left edge means the
    // map spans the 180 meridian; its width in degrees is then one turn more.
    double span = MapCornerBottomRight.longitude - MapCornerTopLeft.longitude;
    if (span < 0) span += 360.0;
    return (span / MapBaseSize.cx) * KmPerDegreeLongitude(MapViewCentrePoint.latitude) * ScaleBarLength;
}

void FitLoadedMap(const RECT &r) {
    int availW = r.right - r.left;
    int availH = r.bottom - r.top - LayoutUnit;
    // A map area no higher than the coordinate bar still fits (and never divides by zero).
    if (availH < 1) availH = 1;
    int w = MapImageSize.cx;
    int h = MapImageSize.cy;
    int q = (availW * h) / availH;
    if (w < q) {
        MapFitByHeight = 1;
        MapBaseSize.cy = availH;
        MapBaseSize.cx = static_cast<double>(availH) * w / h;
        OverviewSize.cx = static_cast<LONG>(std::trunc(static_cast<double>(OverviewLength) * w / h));
        OverviewSize.cy = OverviewLength;
    } else {
        MapFitByHeight = 0;
        MapBaseSize.cx = availW;
        MapBaseSize.cy = static_cast<double>(h) * availW / w;
        OverviewSize.cx = OverviewLength;
        OverviewSize.cy = static_cast<LONG>(std::trunc(static_cast<double>(OverviewLength) * h / w));
    }
    MapShownSize = MapBaseSize;
    if (CalibratedAndLoaded()) MapScale = LoadedMapScale();
}

void ResetMapViews(int resetLoaded, int resetWorld) {
    if (resetWorld) {
        WorldCentre = MapPoint{};
        WorldCentre.valid = 1;
        SetView(&WorldCentre, ViewCentre);
        WorldOrigin = WorldCentre;
        WorldScale = WorldBaseScale;
        WorldLocalScale = WorldBaseScale;
        WorldExtentShown = WorldExtent;
        WorldZoomSteps = 0;
        ClearWorldZoomHistory();
        if (MapImageLoaded()) {
            MapPoint *copies[3] = {&MapOnWorldTopLeft, &MapOnWorldBottomRight, &MapOnWorldCentre};
            for (MapPoint *c : copies) {
                SetView(c, ProjectToWorld(WorldOrigin, *c, WorldScale));
                c->valid = 1;
            }
            if (LinkRunning()) {
                WorldLocalScale = LocalScale(MapOnWorldCentre.latitude, WorldScale);
                WorldCentre = MapOnWorldCentre;
                SetView(&WorldCentre, ViewCentre);
                double dx = MapOnWorldCentre.viewX - ViewCentre.x;
                double dy = MapOnWorldCentre.viewY - ViewCentre.y;
                ShiftView(&WorldOrigin, dx, dy);
                for (MapPoint *c : copies) ShiftView(c, dx, dy);
            }
        }
    }
    if (resetLoaded) {
        MapCentrePoint.valid = 1;
        SetView(&MapCentrePoint, ViewCentre);
        MapCentrePoint.imageX = MapHalfSize.cx;
        MapCentrePoint.imageY = MapHalfSize.cy;
        MapViewCentrePoint = MapCentrePoint;
        MapCornerTopLeft.valid = 1;
        MapCornerTopLeft.viewX = ViewCentre.x - MapBaseSize.cx / 2;
        MapCornerTopLeft.viewY = ViewCentre.y - MapBaseSize.cy / 2;
        MapCornerTopLeft.imageX = 0.0;
        MapCornerTopLeft.imageY = 0.0;
        MapCornerBottomRight.valid = 1;
        MapCornerBottomRight.viewX = ViewCentre.x + MapBaseSize.cx / 2;
        MapCornerBottomRight.viewY = ViewCentre.y + MapBaseSize.cy / 2;
        MapCornerBottomRight.imageX = MapImageSize.cx;
        MapCornerBottomRight.imageY = MapImageSize.cy;
        MapShownSize = MapBaseSize;
        MapCentreImagePoint = PointD{MapHalfSize.cx, MapHalfSize.cy};
        MapZoomSteps = 0;
        ClearMapZoomHistory();
    }
}

namespace {

// One axis of the loaded map's layout: the two corners' view coordinates on it, the image
// point at the view's middle, the shown and image sizes, and the area's limits.
struct MapAxis {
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

void ZoomLoadedMap(const RECT &r) {
    if (MapZoomSteps == 0) {
        ResetMapViews(1, 0);
        if (CalibratedAndLoaded()) ImageToGeo(&MapViewCentrePoint);
        return;
    }
    MapShownSize = MapBaseSize;
    for (int i = 0; i < MapZoomSteps; i++) {
        MapShownSize.cx *= 1.1;
        MapShownSize.cy *= 1.1;
    }
    SetView(&MapCornerTopLeft, MapImageToView(ImageOf(MapCornerTopLeft)));
    SetView(&MapCornerBottomRight, MapImageToView(ImageOf(MapCornerBottomRight)));

    MapAxis horizontal = {&MapCornerTopLeft.viewX, &MapCornerBottomRight.viewX, &MapCentreImagePoint.x,
                          MapShownSize.cx, static_cast<double>(MapImageSize.cx),
                          static_cast<double>(r.left), static_cast<double>(r.right)};
    MapAxis vertical = {&MapCornerTopLeft.viewY, &MapCornerBottomRight.viewY, &MapCentreImagePoint.y,
                        MapShownSize.cy, static_cast<double>(MapImageSize.cy),
                        static_cast<double>(r.top + LayoutUnit), static_cast<double>(r.bottom)};
    const MapAxis &fitted = MapFitByHeight ? vertical : horizontal;
    const MapAxis &other = MapFitByHeight ? horizontal : vertical;
    double otherArea = MapFitByHeight ? r.right - r.left : r.bottom - LayoutUnit - r.top;
    double otherViewCentre = MapFitByHeight ? ViewCentre.x : ViewCentre.y;

    KeepOnScreen(fitted);
    if (*other.bottomRight - *other.topLeft >= otherArea) {
        KeepOnScreen(other);
    } else {
        *other.centreImage = other.image / 2;
        *other.topLeft = otherViewCentre - other.shown / 2;
        *other.bottomRight = otherViewCentre + other.shown / 2;
    }

    MapViewCentrePoint.imageX = MapCentreImagePoint.x;
    MapViewCentrePoint.imageY = MapCentreImagePoint.y;
    ImageToGeo(&MapViewCentrePoint);
}

double PanWorldCentre(int direction, int steps, double localScale, double worldScale) {
    double sign = (direction == 1 || direction == 4) ? 1.0 : -1.0;
    double g = ScaleBarLength;
    if (direction == 1 || direction == 2) {
        for (int i = 0; i < steps; i++) {
            // A followed fix may have left the centre beyond 80 degrees: the row stays in the table.
            double scale = i == 0 ? localScale : worldScale / ParallelScale[ParallelScaleRow(WorldCentre.latitude)];
            WorldCentre.latitude += (1 / kKmPerDegreeLatitude) / g * scale * sign;
            if (WorldCentre.latitude > kMaxProjectedLatitude) {
                WorldCentre.latitude = kMaxProjectedLatitude;
                break;
            }
            if (WorldCentre.latitude < -kMaxProjectedLatitude) {
                WorldCentre.latitude = -kMaxProjectedLatitude;
                break;
            }
        }
    } else {
        for (int i = 0; i < steps; i++) {
            WorldCentre.longitude += (1 / kKmPerDegreeLongitudeAtEquator) / g * worldScale * sign;
            if (WorldCentre.longitude > 180.0) {
                WorldCentre.longitude = 180.0;
                break;
            }
            if (WorldCentre.longitude < -180.0) {
                WorldCentre.longitude = -180.0;
                break;
            }
        }
    }
    PointD p = ProjectToWorld(WorldOrigin, WorldCentre, WorldScale);
    double d = (direction == 1 || direction == 2) ? std::fabs(p.y - ViewCentre.y) : std::fabs(p.x - ViewCentre.x);
    SetView(&WorldCentre, ViewCentre);
    return d;
}

void PlaceFix(double latitude, double longitude) {
    FixOnWorld.valid = 1;
    FixOnWorld.latitude = latitude;
    FixOnWorld.longitude = longitude;
    SetView(&FixOnWorld, ProjectToWorld(WorldOrigin, FixOnWorld, WorldScale));
    double dx = FixOnWorld.viewX - WorldCentre.viewX;
    double dy = FixOnWorld.viewY - WorldCentre.viewY;

    if (!FollowPaused && MapMode == MAP_MODE_WORLD) {
        if (CalibratedAndLoaded()) {
            ShiftView(&MapOnWorldTopLeft, dx, dy);
            ShiftView(&MapOnWorldBottomRight, dx, dy);
            ShiftView(&MapOnWorldCentre, dx, dy);
        }
        ShiftView(&WorldOrigin, dx, dy);
        SetView(&FixOnWorld, ViewCentre);
        WorldCentre = FixOnWorld;
        WorldLocalScale = LocalScale(latitude, WorldScale);
    }

    if (!CalibratedAndLoaded()) return;
    GeoToImage(latitude, longitude, &FixOnMap);
    SetView(&FixOnMap, MapImageToView(ImageOf(FixOnMap)));
    FixOnMap.valid = 1;

    if (RefPointPickMode || FollowPaused || MapMode != MAP_MODE_LOADED) return;

    const RECT &r = MapViewRect;
    double dl = FixOnMap.viewX - MapCornerTopLeft.viewX;
    double dr = MapCornerBottomRight.viewX - FixOnMap.viewX;
    double dt = FixOnMap.viewY - MapCornerTopLeft.viewY;
    double db = MapCornerBottomRight.viewY - FixOnMap.viewY;
    double h2 = (r.bottom - LayoutUnit - r.top) * 0.5;

    if (dl >= ViewCentre.x && dr >= ViewCentre.x && dt >= h2 && db >= h2) {
        double ex = FixOnMap.viewX - ViewCentre.x;
        double ey = FixOnMap.viewY - ViewCentre.y;
        ShiftView(&MapCornerTopLeft, ex, ey);
        ShiftView(&MapCornerBottomRight, ex, ey);
        ShiftView(&MapCentrePoint, ex, ey);
        SetView(&FixOnMap, ViewCentre);
        MapViewCentrePoint = FixOnMap;
        MapCentreImagePoint = ImageOf(FixOnMap);
        FixOutOfMap = 0;
    } else if (dl >= 0 && dr >= 0 && dt >= 0 && db >= 0) {
        // On the image but near an edge: scroll only as far as the image still fills the area.
        FixOutOfMap = 0;
        int width = r.right - r.left;
        int wide = MapShownSize.cx >= width;
        int tall = MapShownSize.cy >= r.bottom - LayoutUnit - r.top;
        PointD target = ViewCentre;
        if (wide) {
            double lo = MapCornerTopLeft.viewX + width / 2;
            double hi = MapCornerBottomRight.viewX - width / 2;
            target.x = FixOnMap.viewX;
            if (target.x < lo) target.x = lo;
            if (target.x > hi) target.x = hi;
        }
        if (tall) {
            double lo = MapCornerTopLeft.viewY + h2;
            double hi = MapCornerBottomRight.viewY - h2;
            target.y = FixOnMap.viewY;
            if (target.y < lo) target.y = lo;
            if (target.y > hi) target.y = hi;
        }
        MapPoint centre = {};
        centre.valid = 1;
        PointD image = MapViewToImage(target);
        centre.imageX = image.x;
        centre.imageY = image.y;
        ImageToGeo(&centre);
        double ex = wide ? target.x - ViewCentre.x : 0.0;
        double ey = tall ? target.y - ViewCentre.y : 0.0;
        ShiftView(&MapCornerTopLeft, ex, ey);
        ShiftView(&MapCornerBottomRight, ex, ey);
        ShiftView(&MapCentrePoint, ex, ey);
        ShiftView(&FixOnMap, ex, ey);
        SetView(&centre, ViewCentre);
        MapViewCentrePoint = centre;
        MapCentreImagePoint = ImageOf(centre);
    } else {
        FixOutOfMap = 1;
    }
}

int Recalibrate(HWND window) {
    if (!ComputePairScales()) return 0;
    ComputeMapCorners();
    ResetMapViews(1, 1);
    if (CalibratedAndLoaded()) ImageToGeo(&MapViewCentrePoint);
    MapViewCentrePoint = MapCentrePoint;
    if (CalibratedAndLoaded()) MapScale = LoadedMapScale();
    showMap = 1;
    (void)window;
    return 1;
}
