/*
 * Converts between decimal degrees and the dialog's degree, minute and second fields. The sign
 * travels apart from the fields, as the hemisphere.
 */
#include "mapmodel/dms.h"

#include <cmath>
#include <cwchar>

#include "mapmodel/number_text.h"

double DmsToDegrees(const wchar_t *degrees, const wchar_t *minutes, const wchar_t *seconds, int hemisphere) {
    const double value = (WideTextToNumber(seconds) * (1.0 / 3600) + WideTextToNumber(minutes) * (1.0 / 60)) +
                         WideTextToNumber(degrees);
    // Fields near the double range can still add up past it.
    if (!std::isfinite(value)) return 0.0;
    // With hemisphere 1, 5 becomes -5, while a typed -5 stays -5 and is not turned positive.
    return hemisphere == 1 && value > 0 ? -value : value;
}

Dms DegreesToDms(double value) {
    const double v = std::fabs(value);
    Dms dms;
    dms.degrees = std::floor(v);
    // For 48.5125 this is 30.75, so 30 minutes and 45 seconds.
    const double m = (v - dms.degrees) * 60;
    dms.minutes = std::floor(m);
    dms.seconds = (m - dms.minutes) * 60;
    dms.hemisphere = value >= 0 ? 0 : 1;
    return dms;
}

Dms DegreesToDmsTruncated(double value) {
    const double v = std::fabs(value);
    Dms dms;
    dms.degrees = std::trunc(v);
    const double m = (v - dms.degrees) * 60;
    dms.minutes = std::trunc(m);
    dms.seconds = (m - dms.minutes) * 60;
    dms.hemisphere = value < 0 ? 1 : 0;
    return dms;
}

void FormatDmsField(double value, wchar_t *out, size_t size) {
    if (size == 0) return;
    // Text that does not fit is dropped whole, as cut digits would read as another number.
    if (std::swprintf(out, size, L"%f", value) < 0) out[0] = L'\0';
    out[size - 1] = L'\0';
}
