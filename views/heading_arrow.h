// The two-tone heading arrow: a wedge pointing along the course over ground, 0 degrees up and
// 90 to the right, its left half the lighter blue.
#pragma once
#include "platform/types.h"

// The arrow's five corners for a course in degrees, half-length a, centre (cx, cy) and offset
// unit d: [0] left wing P1, [1] notch P2, [2] tip P3, [3] right wing P4, [4] tail T0.
// Light half: P1 P2 P3; dark half: P2 P3 P4.
void HeadingArrowPoints(double courseDegrees, int a, int cx, int cy, int d, POINT points[5]);

constexpr COLORREF kArrowLight = RGB(96, 132, 206);
constexpr COLORREF kArrowDark = RGB(34, 89, 172);

// Draws the arrow for the current fix's course.
void DrawHeadingArrow(HDC dc, int a, int cx, int cy, int d);
// Draws it for a given course.
void DrawHeadingArrowAt(HDC dc, double courseDegrees, int a, int cx, int cy, int d);
