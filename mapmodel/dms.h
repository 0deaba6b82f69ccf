// Degrees, minutes and seconds as the Set Ref. Point dialog shows and reads them.
#pragma once
#include <cstddef>

struct Dms {
    double degrees;
    double minutes;
    double seconds;
    int hemisphere;  // 0 North or East (values >= 0), 1 South or West
};

// (seconds / 3600 + minutes / 60) + degrees, each text read by WideTextToNumber (text that is no
// finite decimal number reads as 0, "nan" and "inf" too); negated when the hemisphere is 1 and
// the value is above 0, so a negative number typed with North or East stays negative. Nothing is
// range-limited, but a sum past the double range reads as 0.
double DmsToDegrees(const wchar_t *degrees, const wchar_t *minutes, const wchar_t *seconds, int hemisphere);

// A stored value taken apart for the dialog: whole degrees and minutes by floor of its absolute
// value, the rest as seconds; the hemisphere by its sign.
Dms DegreesToDms(double value);
// The same with truncation in place of floor ("Insert GPS Coord.").
Dms DegreesToDmsTruncated(double value);

// One field as the dialog shows it: "%f", six decimals.
void FormatDmsField(double value, wchar_t *out, size_t size);
