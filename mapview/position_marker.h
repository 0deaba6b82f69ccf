// Where the receiver is on the map: a white disc with a red course triangle (grey without a
// valid fix), a light-blue heading cone blended over the map ahead of it, a black cross at the
// view centre while the GPS is stopped or the view does not follow the fix, and the program's
// icon as the cursor while a reference point is picked.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct MarkerShape {
    RECT circle;         // bounding box of the disc
    POINT triangle[3];   // tip first
};
// The disc of radius r about (cx, cy) and the triangle pointing along `courseDegrees`
// (0 up, 90 right).
MarkerShape LayOutMarker(double cx, double cy, double r, double courseDegrees);

// The cone of `length` pixels from `tip` along the course, 30 degrees wide.
void LayOutCone(POINT tip, double length, double courseDegrees, POINT out[3]);
// Cone length for a screen: (dpi * 150 + 48) / 96.
int ConeLengthForDpi(int dpi);
// The cone is drawn only while its tip is on the map: left..right, top + U..bottom.
int TipOnMap(POINT tip, RECT mapViewRect, int layoutUnit);

// One pixel half-and-half with light blue.
uint32_t BlendConePixel(uint32_t pixel);
// Blends every pixel of a width x height 32-bit frame whose bit in the 1-bit mask is 0. Both are
// stored row for row in the same order; mask rows are `maskStride` bytes, most significant bit
// first.
void BlendThroughMask(uint32_t *pixels, const uint8_t *mask, int width, int height, int maskStride);
// The same within `box` only (columns left..right, stored rows top..bottom, right and bottom
// excluded): the mask need be valid only there.
void BlendThroughMaskIn(uint32_t *pixels, const uint8_t *mask, int width, int maskStride, RECT box);
// The pixels the cone's triangle can touch, `margin` wider on every side, held to a width x
// height frame (top-down rows; empty when the cone lies outside).
RECT ConeBox(const POINT cone[3], int margin, int width, int height);

struct CrossLines {
    POINT vertical[2];
    POINT horizontal[2];
};
// The black cross at (cx, cy): arms of (2U/3) - U/5 each way.
CrossLines LayOutCross(int cx, int cy, int layoutUnit);
void DrawCross(HDC dc, CrossLines cross);
