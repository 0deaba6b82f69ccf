/*
 * Converts speeds, limits and text extents into dial angles, points and boxes. SpeedScaleFor
 * supplies the numbers behind both the alarm angle and, through fullScale, the needle. The two
 * agree because fullScale times degreesPerUnit is 240 in either scale: 200 x 1.2 and 160 x 1.5. A
 * new scale must keep that product. The needle's base corners go on to SpeedHubBox, so the needle
 * is computed first.
 */
#include "views/speed_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

const SpeedScale kMetric = {{L"0", L"50", L"100", L"150", L"200"}, 200, 1.2};
const SpeedScale kMiles = {{L"0", L"40", L"80", L"120", L"160"}, 160, 1.5};

int Trunc(double v) { return static_cast<int>(v); }

RECT CentredOn(int x, int y, SIZE extent) {
    return RECT{x - extent.cx / 2 - 1, y - extent.cy / 2 - 1, x + extent.cx / 2 + 1, y + extent.cy / 2 + 1};
}

}  // namespace

const double kSpeedMajorAngles[kSpeedMajorTicks] = {240, 300, 360, 420, 480};
const double kSpeedMinorAngles[kSpeedMinorTicks] = {240, 252, 264, 276, 288, 300, 312, 324, 336, 348, 360,
                                                    372, 384, 396, 408, 420, 432, 444, 456, 468, 480};

const SpeedScale &SpeedScaleFor(UnitSystem system) {
    return ValidUnitSystem(system) == UNIT_METRIC ? kMetric : kMiles;
}

double SpeedAlarmAngle(int alarmOn, int limit, UnitSystem system) {
    if (!alarmOn) return 720;
    // A limit of 100 gives 360, straight up, on the metric scale and 390 on the other.
    return 240 + limit * SpeedScaleFor(system).degreesPerUnit;
}

// The scale sweeps 240 degrees, so speed 100 of 200 gives 210 - 120 + 360 = 450, the same as 90:
// straight up. fullScale must not be zero.
void SpeedNeedlePoints(double speed, double fullScale, int cx, int cy, int b, POINT points[3]) {
    // Counter-clockwise from the positive x axis: 0 at dial angle 240, full scale at 120.
    const double phi = (210 - 240 * speed / fullScale + 360) * kPi / 180;
    const double rho = b - 1;
    const double sn = std::sin(phi), cs = std::cos(phi);
    points[0] = POINT{cx + Trunc(rho * cs), cy - Trunc(rho * sn)};
    // The base corners lie at right angles to the needle, a tenth of its length to either side of
    // the centre. With b 101 and the needle straight up they are (cx - 10, cy) and (cx + 10, cy).
    points[1] = POINT{cx - Trunc(0.1 * rho * sn), cy - Trunc(0.1 * rho * cs)};
    points[2] = POINT{cx + Trunc(0.1 * rho * sn), cy + Trunc(0.1 * rho * cs)};
}

RECT SpeedHubBox(POINT base1, POINT base2, int cx, int cy) {
    // Takes the larger of the two axis spreads, not the distance, so the hub shrinks when the
    // needle is diagonal: corners 10 from the centre give q 10 upright but 7 at 45 degrees.
    const double q = std::max(std::abs(base1.x - base2.x), std::abs(base1.y - base2.y)) / 2.0;
    return RECT{Trunc(cx - q - 1.5), Trunc(cy - 1 - q), Trunc(cx + q + 1.5), Trunc(cy + q + 1.5)};
}

RECT SpeedDialOpening(int cx, int cy, int b) {
    const double c30 = std::cos(kPi / 6);
    // The scale's ends lie b cos 30 to the side and b / 2 below the centre. Starting one row lower
    // spares them: b 100 gives cx - 85 to cx + 88, from cy + 51 to cy + 100.
    return RECT{cx - Trunc(b * c30 - 1.5), cy + b / 2 + 1, cx + Trunc(b * c30 + 1.5), cy + b};
}

void SpeedLabelBoxes(int cx, int cy, int b, const SIZE extents[5], RECT boxes[5]) {
    for (int i = 0; i < 5; i++) {
        const SIZE e = extents[i];
        // Half the text's diagonal plus 2 keeps the label clear of the rim in whatever direction
        // it lies. A 24 by 10 text at b 100 gives v 115, so kx is 99 and vi / 2 is 57.
        const double v = b + std::sqrt(e.cx * e.cx / 4.0 + e.cy * e.cy / 4.0) + 2;
        const int vi = Trunc(v);
        const int kx = Trunc(v * std::cos(kPi / 6));
        switch (i) {
        case 0: boxes[i] = CentredOn(cx - kx, cy + vi / 2, e); break;
        case 1: boxes[i] = CentredOn(cx - kx, cy - vi / 2, e); break;
        case 2: boxes[i] = RECT{cx - e.cx / 2 - 1, cy - b - e.cy - 1, cx + e.cx / 2 + 1, cy - b - 1}; break;
        case 3: boxes[i] = CentredOn(cx + kx, cy - vi / 2, e); break;
        default: boxes[i] = CentredOn(cx + kx, cy + vi / 2, e); break;
        }
    }
}

AlarmLineLayout SpeedAlarmLine(int x, int y, int labelWidth, int valueWidth, int h) {
    AlarmLineLayout line{};
    const int yc = y + h - h / 2;
    // Each piece starts where the one before it ends, at x1, x2 and x3. With h 20 an arrow is 12
    // wide and reaches 6 above and below yc.
    const int side = (2 * h) / 3 - 1;
    line.label = RECT{x - 1, y, x + labelWidth + 1, y + h};
    const int x1 = x + labelWidth + 1;
    line.leftArrow[0] = POINT{x1, yc};
    line.leftArrow[1] = POINT{x1 + side, yc - h / 3};
    line.leftArrow[2] = POINT{x1 + side, yc + h / 3};
    const int x2 = x1 + side;
    line.value = RECT{x2, y, x2 + valueWidth, y + h};
    const int x3 = x2 + valueWidth;
    line.rightArrow[0] = POINT{x3, yc - h / 3};
    line.rightArrow[1] = POINT{x3, yc + h / 3};
    line.rightArrow[2] = POINT{x3 + side, yc};
    return line;
}

RECT SpeedUnitNameBox(int left, int right, int cy, int b, int h) {
    return RECT{left, cy + b / 5 - h - 1, (left + right) / 2, cy + b / 5 + 1};
}
