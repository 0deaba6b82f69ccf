// The land of the world as rings of (longitude, latitude) degrees, read from land.txt.
#pragma once
#include <string>
#include <vector>

#include "raster.h"

typedef std::vector<Ring> Land;  // Pt.x = longitude, Pt.y = latitude

bool LoadLand(const std::string &path, Land *land);

// The rings for a flat (longitude, latitude) picture: a ring that crosses the 180 degree meridian
// is unwrapped and also given shifted by 360 degrees, so each side of the picture gets its part; a
// ring around a pole (Antarctica) is closed along that pole.
std::vector<Ring> FlatLandRings(const Land &land);
