/*
 * Computes the pixel geometry of the compass rose and its arrow, and draws nothing. The rotation
 * found from mode and course is subtracted from north-up angles for ticks, markers and labels,
 * while the arrow takes mode and course directly. Sine goes to x and negated cosine to y, because
 * screen y grows downward and zero degrees points up.
 */
#include "views/compass_layout.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

int Trunc(double v) { return static_cast<int>(v); }
int Rounded(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

double RoseRotation(int compassMode, double course) { return compassMode == COMPASS_COURSE_UP ? course : 0; }

void RoseTickAngles(double rotation, double major[kRoseMajorTicks], double minor[kRoseMinorTicks]) {
    for (int i = 0; i < kRoseMajorTicks; i++) {
        major[i] = 45.0 * i - rotation;
        // Slot 8 * i + j keeps the minors grouped by major: i = 1, j = 0 fills minor[8] with 50
        // degrees before rotation. The last of a group, j = 7, stops 5 degrees short of the next
        // major.
        for (int j = 0; j < 8; j++) minor[8 * i + j] = 45.0 * i + 5.0 * (j + 1) - rotation;
    }
}

POINT RosePoint(int cx, int cy, double rho, double degrees) {
    const double alpha = degrees * kPi / 180;
    return POINT{Trunc(cx + rho * std::sin(alpha)), Trunc(cy - rho * std::cos(alpha))};
}

RECT RoseLabelBox(int cx, int cy, int a, int u, double degrees, SIZE extent) {
    const double alpha = degrees * kPi / 180;
    const double rho = a + u / 10 + std::sqrt(extent.cx * extent.cx / 4.0 + extent.cy * extent.cy / 4.0);
    const double x = cx + rho * std::sin(alpha), y = cy - rho * std::cos(alpha);
    return RECT{Trunc(x - extent.cx / 2 - 1), Trunc(y - extent.cy / 2 - 1), Trunc(x + extent.cx / 2 + 1),
                Trunc(y + extent.cy / 2 + 1)};
}

void RoseMarkerLine(int cx, int cy, int a, int u, double degrees, POINT *outer, POINT *inner) {
    const int e = 2 * u / 3;
    *outer = RosePoint(cx, cy, a - u / 4, degrees);
    *inner = RosePoint(cx, cy, a - u / 4 - e, degrees);
}

void RoseArrowPoints(int compassMode, double course, int cx, int cy, int a, int u, POINT points[5]) {
    const int e = 2 * u / 3;
    const int a0 = a - e - u / 4;
    // With a = 100 and u = 30, e is 20, a0 is 73 and s is 126, so in course-up mode the tail lies
    // 73 below the centre and the tip 53 above it.
    const int s = 2 * (a - u / 4) - 3 * e;
    const int w = Trunc((s - u) * std::sin(0.1 * kPi) + 0.5);
    const double theta = (compassMode == COMPASS_COURSE_UP ? 0 : course) * kPi / 180;
    const double sn = std::sin(theta), cs = std::cos(theta);
    const double n = 0.2 * (s - u) + u;

    const POINT tail = {cx - Rounded(a0 * sn), cy + Rounded(a0 * cs)};
    const POINT tip = {tail.x + Rounded(s * sn), tail.y - Rounded(s * cs)};
    const POINT base = {tail.x + Rounded(u * sn), tail.y - Rounded(u * cs)};
    POINT notch = {tail.x + Rounded(n * sn), tail.y - Rounded(n * cs)};
    if (compassMode == COMPASS_COURSE_UP) notch = POINT{tail.x, tail.y - static_cast<int>(std::floor(n))};

    points[0] = POINT{base.x - Rounded(w * cs), base.y - Rounded(w * sn)};
    points[1] = notch;
    points[2] = tip;
    points[3] = POINT{base.x + Rounded(w * cs), base.y + Rounded(w * sn)};
    points[4] = tail;
}
