// Every picture of the program, drawn at the size its table gives.
#pragma once
#include <cstdint>
#include <vector>

#include "land.h"
#include "painter.h"

// Status icons: nine cells of `cell` x `cell`: receiver on, receiver off, logger on, logger off,
// reference-point flags 1 to 5.
Canvas StatusIcons(int cell);
Canvas ZoomIcon(int size);
Canvas MapIcon(int width, int height);
Canvas ProgramIcon(const Land &land, int size);
// The same for the desktop: RGBA rows top-down, transparent where nothing is drawn.
std::vector<uint8_t> ProgramIconRgba(const Land &land, int size);
// The world between latitudes 80 and -80, longitudes -180 to 180, linear in both.
Canvas WorldPicture(const Land &land, int width, int height);

// The strips (high: the high-resolution set).
Canvas MapButtons(bool high);
Canvas ViewButtonColumn(const Land &land, bool high);
Canvas AlarmColumn(bool high);
Canvas HorizontalStrip(const Land &land, bool high);

// The 31 point-of-interest pictograms, 16 x 16 each, white on blue.
Canvas PoiStrip();
extern const Rgb kPoiPalette[16];

// Shared pieces.
void DrawGlobe(Picture *picture, const Land &land, double cx, double cy, double r, double lon0, double lat0,
               double outline);
void DrawFoldedMap(Picture *picture, double x, double y, double w, double h, double line);
