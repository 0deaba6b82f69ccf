// The position record of the map model and the two pairs of doubles it is measured in.
#pragma once
#include <cstdint>

// A point or an offset in view or image pixels (fractions allowed).
struct PointD {
    double x;
    double y;
};

// A width and height in pixels (fractions allowed).
struct SizeD {
    double cx;
    double cy;
};

// One position: where it is on the globe, on the screen and on the loaded map image.
// Also the in-memory form of a reference point, whose `valid` then means "enabled" and whose
// view fields are unused. Records are copied whole.
struct MapPoint {
    int32_t valid;      // 1: the record holds a position
    double latitude;    // degrees, north positive
    double longitude;   // degrees, east positive
    double viewX;       // view pixels (world map or loaded map, by record)
    double viewY;
    double imageX;      // pixels of the loaded map image
    double imageY;
};

inline PointD ViewOf(const MapPoint &p) { return PointD{p.viewX, p.viewY}; }
inline PointD ImageOf(const MapPoint &p) { return PointD{p.imageX, p.imageY}; }
