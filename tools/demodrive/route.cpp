#include "route.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6371008.8;

double Rad(double d) { return d * kPi / 180.0; }

// Approximate positions along the A7, north to south (a 2007 drive: before the Schnelsen and
// Stellingen covers). Altitudes are the road's, the tunnel dipping below the Elbe.
const RoutePoint kWaypoints[] = {
    {53.7345, 9.9400, 21.0},  // on-ramp at the Quickborn junction
    {53.7250, 9.9385, 20.0},
    {53.7080, 9.9390, 18.0},  // Hasloh
    {53.6900, 9.9405, 17.0},  // Boenningstedt
    {53.6700, 9.9380, 16.0},
    {53.6560, 9.9330, 15.0},  // Schnelsen-Nord
    {53.6400, 9.9270, 14.0},  // Schnelsen
    {53.6250, 9.9180, 13.0},
    {53.6150, 9.9110, 12.0},  // Hamburg-Nordwest interchange
    {53.6020, 9.9120, 14.0},  // Eidelstedt
    {53.5920, 9.9170, 17.0},  // Stellingen
    {53.5800, 9.9150, 22.0},  // Volkspark
    {53.5690, 9.9060, 26.0},  // Bahrenfeld
    {53.5610, 9.9030, 24.0},  // Othmarschen
    {53.5555, 9.9040, 12.0},  // Elbe tunnel, north portal
    {53.5430, 9.9080, -20.0}, // under the river
    {53.5300, 9.9130, 1.0},   // south portal
    {53.5220, 9.9180, 5.0},   // Waltershof
    {53.5050, 9.9300, 6.0},
    {53.4920, 9.9390, 4.0},   // Moorburg
    {53.4800, 9.9440, 4.0},
    {53.4690, 9.9480, 5.0},   // Heimfeld exit
};

// Chaikin corner cutting: each pass replaces every inner corner by two points at a quarter and
// three quarters of its legs, keeping both ends.
std::vector<RoutePoint> Smooth(std::vector<RoutePoint> p, int passes) {
    for (int pass = 0; pass < passes; pass++) {
        std::vector<RoutePoint> q;
        q.push_back(p.front());
        for (size_t i = 0; i + 1 < p.size(); i++) {
            const RoutePoint &a = p[i];
            const RoutePoint &b = p[i + 1];
            auto mix = [&](double t) {
                return RoutePoint{a.latitude + (b.latitude - a.latitude) * t,
                                  a.longitude + (b.longitude - a.longitude) * t,
                                  a.altitude + (b.altitude - a.altitude) * t};
            };
            if (i > 0) q.push_back(mix(0.25));
            if (i + 2 < p.size()) q.push_back(mix(0.75));
        }
        q.push_back(p.back());
        p = q;
    }
    return p;
}

}  // namespace

double DistanceMetres(double lat1, double lon1, double lat2, double lon2) {
    double dLat = Rad(lat2 - lat1);
    double dLon = Rad(lon2 - lon1);
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(Rad(lat1)) * std::cos(Rad(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadius * std::asin(std::sqrt(a));
}

double BearingDegrees(double lat1, double lon1, double lat2, double lon2) {
    double y = std::sin(Rad(lon2 - lon1)) * std::cos(Rad(lat2));
    double x = std::cos(Rad(lat1)) * std::sin(Rad(lat2)) -
               std::sin(Rad(lat1)) * std::cos(Rad(lat2)) * std::cos(Rad(lon2 - lon1));
    double b = std::atan2(y, x) * 180.0 / kPi;
    return b < 0 ? b + 360.0 : b;
}

Route BuildA7Route() {
    Route r;
    r.points = Smooth(std::vector<RoutePoint>(std::begin(kWaypoints), std::end(kWaypoints)), 3);
    r.along.push_back(0.0);
    for (size_t i = 1; i < r.points.size(); i++) {
        const RoutePoint &a = r.points[i - 1];
        const RoutePoint &b = r.points[i];
        r.along.push_back(r.along.back() + DistanceMetres(a.latitude, a.longitude, b.latitude, b.longitude));
    }
    r.length = r.along.back();
    return r;
}

RoutePoint PointAlong(const Route &route, double metres) {
    if (metres <= 0) return route.points.front();
    if (metres >= route.length) return route.points.back();
    size_t i = 1;
    while (route.along[i] < metres) i++;
    const RoutePoint &a = route.points[i - 1];
    const RoutePoint &b = route.points[i];
    double t = (metres - route.along[i - 1]) / (route.along[i] - route.along[i - 1]);
    return RoutePoint{a.latitude + (b.latitude - a.latitude) * t, a.longitude + (b.longitude - a.longitude) * t,
                      a.altitude + (b.altitude - a.altitude) * t};
}

double CourseAlong(const Route &route, double metres) {
    double from = metres - 15.0, to = metres + 15.0;
    if (from < 0) from = 0;
    if (to > route.length) to = route.length;
    if (to - from < 1.0) from = to - 1.0;
    RoutePoint a = PointAlong(route, from);
    RoutePoint b = PointAlong(route, to);
    return BearingDegrees(a.latitude, a.longitude, b.latitude, b.longitude);
}
