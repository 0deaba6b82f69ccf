// The fix's text turned into numbers: position in decimal degrees, speed and altitude in the
// chosen unit system.
//
//   latitude  "4807.0380" 'N'  ->  48 + 07.0380 / 60 =  48.1173
//   longitude "01131.0000" 'W' -> -(11 + 31.0000 / 60) = -11.516666...
//
// Speed factors are exactly 1.85 km/h and 1.152 MPH per knot, altitude 3.28 ft per metre:
// the alarm limits and the views' scales are built on these values.
#pragma once
#include "shell/settings.h"
#include "nmea/gps_fix.h"

constexpr double kKmhPerKnot = 1.85;
constexpr double kMphPerKnot = 1.152;
constexpr double kFeetPerMetre = 3.28;
// 1/60 exactly as the double 0x3F91111111111111.
constexpr double kOneSixtieth = 0x1.1111111111111p-6;

// The longest valid leading number of at most maxChars characters of text (stopping at a NUL):
// leading blanks skipped, an optional sign, then digits (and for a decimal one point and more
// digits). Anything else ends the number; no number gives 0.
int TextToInt(const char *text, int maxChars);
double TextToDouble(const char *text, int maxChars);

// Degrees-and-minutes text to decimal degrees, north and east positive. Any hemisphere but
// 'N' (or 'E') counts as south (or west).
void PositionFromFix(const char *latitudeText, char latHemisphere, const char *longitudeText,
                     char lonHemisphere, double *latitude, double *longitude);

// Knots text in the unit system's speed unit (km/h, MPH, knots).
double SpeedFromKnotsText(const char *speedKnots, UnitSystem system);
// Metres text in the unit system's altitude unit (metres, feet, feet).
double AltitudeFromMetresText(const char *altitude, UnitSystem system);

// The current fix's speed and altitude in the unit system the user chose.
double SpeedInDisplayUnit();
double AltitudeInDisplayUnit();
