/*
 * Turns latitude and longitude into world-map pixels, and converts linearly between view and image
 * pixels. BuildParallelScale has to fill the table first: until then its entries are zero, so
 * MeridionalOffset returns zero and LocalScale divides by zero. Scales are relative to
 * ScaleBarLength, which is read afresh on each call.
 */
#include "mapmodel/projection.h"

#include <cmath>

#include "mapmodel/map_state.h"
#include "shell/screen_metrics.h"

double ParallelScale[kMaxProjectedLatitude + 1];

double KmPerDegreeLongitude(double latitude) {
    return kLongitudeCosTerm * std::cos(DegreesToRadians(latitude)) -
           kLongitudeCos3Term * std::cos(TripleDegreesToRadians(latitude));
}

void BuildParallelScale() {
    for (int i = 0; i <= kMaxProjectedLatitude; i++) {
        ParallelScale[i] = kKmPerDegreeLongitudeAtEquator / KmPerDegreeLongitude(i);
    }
}

// Compared as a double first, so a latitude beyond the table (or not a number) never reaches
// the integer conversion.
int ParallelScaleRow(double latitude) {
    double a = std::fabs(latitude);
    if (!(a <= kMaxProjectedLatitude)) return kMaxProjectedLatitude;
    return static_cast<int>(a);
}

double MeridionalOffset(double latitude, double scale) {
    double w = (screenMetrics.ScaleBarLength / scale) * kKmPerDegreeLatitude;
    double a = std::fabs(latitude);
    // The negated test also catches NaN, which is then placed at 80 north.
    if (!(a <= kMaxProjectedLatitude)) a = kMaxProjectedLatitude;
    int n = static_cast<int>(a);
    double f = a - n;
    double sum = 0.0;
    for (int k = 0; k <= n; k++) sum += ParallelScale[k] * w;
    // Latitude 2.5 gives rows 0, 1 and 2 in full plus half of row 2 again, times w, the pixels of
    // one unstretched degree.
    double m = ParallelScale[n] * f * w + sum;
    return latitude < 0 ? -m : m;
}

PointD ProjectToWorld(const MapPoint &origin, double latitude, double longitude, double scale) {
    PointD p;
    p.x = ((longitude - origin.longitude) / scale) * screenMetrics.ScaleBarLength * kKmPerDegreeLongitudeAtEquator +
          origin.viewX;
    // View y grows downward, so north is subtracted.
    p.y = origin.viewY - MeridionalOffset(latitude, scale);
    return p;
}

PointD ProjectToWorld(const MapPoint &origin, const MapPoint &point, double scale) {
    return ProjectToWorld(origin, point.latitude, point.longitude, scale);
}

// Steps by whole degrees: 59.9 uses row 59.
double LocalScale(double latitude, double scale) { return scale / ParallelScale[ParallelScaleRow(latitude)]; }

PointD ScaleIntoBox(PointD p, PointD a, PointD b, double w, double h) {
    if (b.x < a.x) b.x += mapModel.WorldExtentShown.cx;
    PointD r;
    double dx = b.x - a.x;
    // An empty or inverted span gives 0 instead of dividing by zero.
    r.x = dx > 0 ? (p.x - a.x) * w / dx : 0.0;
    double dy = b.y - a.y;
    r.y = dy > 0 ? (p.y - a.y) * h / dy : 0.0;
    return r;
}

// With a 100-pixel image shown 200 wide and image 50 anchored at view 120, view 140 gives 20 / 200
// * 100 + 50 = 60. ImageToView is the inverse; neither accepts a zero size.
PointD ViewToImage(SizeD shownSize, PointD viewAnchor, PointD imageAnchor, SizeD imageSize,
                   PointD viewPoint) {
    return PointD{((viewPoint.x - viewAnchor.x) / shownSize.cx) * imageSize.cx + imageAnchor.x,
                  ((viewPoint.y - viewAnchor.y) / shownSize.cy) * imageSize.cy + imageAnchor.y};
}

PointD ImageToView(SizeD shownSize, PointD viewAnchor, PointD imageAnchor, SizeD imageSize,
                   PointD imagePoint) {
    return PointD{((imagePoint.x - imageAnchor.x) / imageSize.cx) * shownSize.cx + viewAnchor.x,
                  ((imagePoint.y - imageAnchor.y) / imageSize.cy) * shownSize.cy + viewAnchor.y};
}
