// The world projection and the transforms between view pixels and loaded-map image pixels.
//
// The world map is a cylindrical projection. East-west, a degree of longitude is 114.319 km
// everywhere; north-south, the stretch comes from ParallelScale, one factor per whole degree of
// latitude (the ratio of a longitude degree at the equator to one at that latitude), summed
// degree by degree instead of integrating a secant per point. A scale s is the number of
// kilometres that ScaleBarLength (G) pixels represent.
#pragma once
#include "shell/map_point.h"

// Kilometres per degree.
constexpr double kKmPerDegreeLatitude = 111.0;
constexpr double kKmPerDegreeLongitudeAtEquator = 114.319;
// Kilometres per degree of longitude at latitude phi: 114.413 cos phi - 0.094 cos 3 phi.
constexpr double kLongitudeCosTerm = 114.413;
constexpr double kLongitudeCos3Term = 0.094;
// The projection and its table stop at this latitude.
constexpr int kMaxProjectedLatitude = 80;

constexpr double kPi = 3.14159265358979323846;
// Degrees to radians as the map model forms them: degrees * pi * (1/180); for the triple
// angle, degrees * pi * (1/60).
inline double DegreesToRadians(double degrees) { return degrees * kPi * (1.0 / 180); }
inline double TripleDegreesToRadians(double degrees) { return degrees * kPi * (1.0 / 60); }

// Index: whole degrees of latitude 0..80. The equator's kilometres per degree of longitude
// divided by those at that latitude, so it plays the part of sec(latitude); entry 0 is exactly 1.
extern double ParallelScale[kMaxProjectedLatitude + 1];

// The table row of a latitude: whole degrees of its absolute value, limited to 80.
int ParallelScaleRow(double latitude);

// Fills ParallelScale. Once at start-up, before anything is projected.
void BuildParallelScale();

// A view coordinate truncated toward zero for drawing. Deep in the zoom ladder a far-off
// point lies beyond int; it is held at +-2^30, which no screen reaches, instead of overflowing.
// Inline: a track maps thousands of points every paint.
inline int TruncToPixel(double v) {
    const double limit = 1073741824.0;
    if (!(v > -limit)) return -1073741824;
    if (!(v < limit)) return 1073741824;
    return static_cast<int>(v);
}

// Kilometres per degree of longitude at a latitude (degrees): 114.413 cos phi - 0.094 cos 3phi.
double KmPerDegreeLongitude(double latitude);

// Pixels north of the origin's row at which latitude phi lies (negative for the south), at
// scale s. Each hemisphere lands one degree further out than a plain sum would put it: the
// entry of the whole degree itself is part of the sum.
double MeridionalOffset(double latitude, double scale);

// The point's latitude and longitude in view pixels on the world map anchored at `origin`
// (its longitude, viewX and viewY; its latitude is not used). Longitudes are not wrapped.
PointD ProjectToWorld(const MapPoint &origin, const MapPoint &point, double scale);
PointD ProjectToWorld(const MapPoint &origin, double latitude, double longitude, double scale);

// The kilometres that G pixels represent at latitude phi on a world map of scale s.
double LocalScale(double latitude, double scale);

// Maps P proportionally from the rectangle A (top-left) .. B (bottom-right) into a box of
// w x h. A rectangle that wraps across the 180 meridian (B.x < A.x) is unwrapped by the width
// of the world as currently shown (WorldExtentShown).
PointD ScaleIntoBox(PointD p, PointD a, PointD b, double w, double h);

// The loaded map shown at `shownSize`, with image point `imageAnchor` at view point
// `viewAnchor`; `imageSize` is the bitmap's W x H.
PointD ViewToImage(SizeD shownSize, PointD viewAnchor, PointD imageAnchor, SizeD imageSize,
                   PointD viewPoint);
PointD ImageToView(SizeD shownSize, PointD viewAnchor, PointD imageAnchor, SizeD imageSize,
                   PointD imagePoint);
