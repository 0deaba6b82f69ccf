// The texts of the Speed and Compass views that carry a unit: altitude and speed lines, the
// digital speed and the speed alarm's value. Each writes at most `size` characters including the
// terminating NUL into `out`.
#pragma once
#include "shell/settings.h"

// "Alt 100.00 m" (metric) or "Alt 328.00 ft" (imperial, nautical).
void FormatAltitudeLine(const wchar_t *label, double altitude, UnitSystem system, wchar_t *out, int size);
// "Speed 18.50 km/h", "Speed 11.52 MPH", "Speed 10.00 kts".
void FormatSpeedLine(const wchar_t *label, double speed, UnitSystem system, wchar_t *out, int size);
// The big readout: "%0.2f".
void FormatDigitalSpeed(double speed, wchar_t *out, int size);
// The alarm value between its two triangles: " 100 km/h " while the alarm is on, else " OFF "
// with `offText`.
void FormatAlarmValue(int alarmOn, int limit, const wchar_t *offText, UnitSystem system, wchar_t *out,
                      int size);
