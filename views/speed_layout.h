// Where the Speed view's pieces go: the scale of each unit system, the dial's tick and alarm
// angles, the needle and hub, the scale labels, the open bottom, the alarm line and the unit
// name. Pure arithmetic on the dial's centre (cx, cy) and radius b; dial angles are degrees
// clockwise from straight up, 240 (value 0, lower left) through 360 to 480 (full scale, lower
// right), the bottom 120 degrees open.
#pragma once
#include "shell/settings.h"
#include "platform/types.h"

struct SpeedScale {
    const wchar_t *labels[5];  // the five major ticks' values
    double fullScale;
    double degreesPerUnit;
};

// Metric 0..200 at 1.2 degrees per km/h; imperial and nautical 0..160 at 1.5 per MPH or knot.
const SpeedScale &SpeedScaleFor(UnitSystem system);

constexpr int kSpeedMajorTicks = 5;
constexpr int kSpeedMinorTicks = 21;
extern const double kSpeedMajorAngles[kSpeedMajorTicks];  // 240, 300, 360, 420, 480
extern const double kSpeedMinorAngles[kSpeedMinorTicks];  // every 12 degrees from 240 to 480

// The angle from which ticks are red: 240 + limit x degrees per unit, or 720 (no tick) while
// the alarm is off.
double SpeedAlarmAngle(int alarmOn, int limit, UnitSystem system);

// The needle's triangle: [0] tip, [1] and [2] the base corners across the centre. The speed is
// not limited, so beyond full scale the needle runs on into the open bottom.
void SpeedNeedlePoints(double speed, double fullScale, int cx, int cy, int b, POINT points[3]);
// The hub's bounding box, sized by the needle's base.
RECT SpeedHubBox(POINT base1, POINT base2, int cx, int cy);

// The white rectangle over the circle between the two ends of the scale.
RECT SpeedDialOpening(int cx, int cy, int b);

// The five scale labels' rectangles for their text extents; each text sits at the top of its
// rectangle, centred horizontally. The middle one stands just above the dial.
void SpeedLabelBoxes(int cx, int cy, int b, const SIZE extents[5], RECT boxes[5]);

// The alarm line: "Alarm " at (x, y), a left triangle, the value, a right triangle. h is the
// line's text height.
struct AlarmLineLayout {
    RECT label;          // "Alarm " (w wide, one pixel more on each side)
    POINT leftArrow[3];  // tip first
    RECT value;          // the value text's own extent
    POINT rightArrow[3]; // tip last
};
AlarmLineLayout SpeedAlarmLine(int x, int y, int labelWidth, int valueWidth, int h);

// The unit name's box: the left half of the view at the dial's height, for a text h high.
RECT SpeedUnitNameBox(int left, int right, int cy, int b, int h);
