// The road the demo drive follows: a motorway stretch typed in as waypoints, smoothed into a
// curve and walked by distance.
#pragma once
#include <vector>

struct RoutePoint {
    double latitude;   // degrees, north positive
    double longitude;  // degrees, east positive
    double altitude;   // metres above mean sea level
};

struct Route {
    std::vector<RoutePoint> points;  // the smoothed curve
    std::vector<double> along;       // metres from the start to each point
    double length = 0.0;             // metres
};

// The A7 southbound from the Quickborn junction through the Elbe tunnel to the Heimfeld exit.
Route BuildA7Route();

// The point `metres` along the route (held at its ends).
RoutePoint PointAlong(const Route &route, double metres);
// Direction of travel there, degrees true.
double CourseAlong(const Route &route, double metres);

// Great-circle distance and initial bearing between two points.
double DistanceMetres(double lat1, double lon1, double lat2, double lon2);
double BearingDegrees(double lat1, double lon1, double lat2, double lon2);
