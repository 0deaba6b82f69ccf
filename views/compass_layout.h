// Where the Compass view's rose and arrow go. Rose angles are degrees clockwise from straight
// up; in course-up mode the whole rose turns by the course, so every angle is its north-up
// angle minus the rotation. (cx, cy) and a are the rose's centre and radius, u LayoutUnit.
#pragma once
#include "platform/types.h"

enum : int { COMPASS_NORTH_UP = 1, COMPASS_COURSE_UP = 2 };

// 0 in north-up mode, the course in course-up mode.
double RoseRotation(int compassMode, double course);

constexpr int kRoseMajorTicks = 8;
constexpr int kRoseMinorTicks = 64;
// North-up tick angles turned by `rotation`: majors every 45 degrees from 0, minors at every
// 5 degrees between them.
void RoseTickAngles(double rotation, double major[kRoseMajorTicks], double minor[kRoseMinorTicks]);

// A point at `degrees` and distance rho from the centre, each coordinate cut toward zero.
POINT RosePoint(int cx, int cy, double rho, double degrees);

// A label's rectangle for its text extent: centred outside the outer circle along its angle,
// at a + u/10 + half its diagonal from the centre.
RECT RoseLabelBox(int cx, int cy, int a, int u, double degrees, SIZE extent);

// The north (or south) marker: from the ring inward by the major tick length.
void RoseMarkerLine(int cx, int cy, int a, int u, double degrees, POINT *outer, POINT *inner);

// The rose's heading arrow: [0] left wing, [1] notch, [2] tip, [3] right wing, [4] tail. It
// turns to the course in north-up mode and points up in course-up mode, where the notch is
// placed a whole pixel count above the tail, rounded down.
void RoseArrowPoints(int compassMode, double course, int cx, int cy, int a, int u, POINT points[5]);
