/*
 * Builds each line with a single swprintf call and hands the returned count to Terminate, which
 * closes a text that did not fit. Numbers are printed as given: the unit system picks only the
 * unit's name, so callers must pass values already converted.
 */
#include "views/unit_texts.h"

#include <cwchar>

#include "views/view_text.h"

namespace {

// swprintf returns a negative count when the text and its NUL exceed size.
void Terminate(wchar_t *out, int size, int written) {
    if (written < 0 && size > 0) out[size - 1] = L'\0';
}

}  // namespace

void FormatAltitudeLine(const wchar_t *label, double altitude, UnitSystem system, wchar_t *out, int size) {
    const wchar_t *format = ValidUnitSystem(system) == UNIT_METRIC ? L"%ls %0.2f m" : L"%ls %0.2f ft";
    Terminate(out, size, swprintf(out, size, format, label, altitude));
}

void FormatSpeedLine(const wchar_t *label, double speed, UnitSystem system, wchar_t *out, int size) {
    Terminate(out, size, swprintf(out, size, L"%ls %0.2f %ls", label, speed, SpeedUnitName(system)));
}

void FormatDigitalSpeed(double speed, wchar_t *out, int size) {
    Terminate(out, size, swprintf(out, size, L"%0.2f", speed));
}

void FormatAlarmValue(int alarmOn, int limit, const wchar_t *offText, UnitSystem system, wchar_t *out,
                      int size) {
    if (alarmOn)
        Terminate(out, size, swprintf(out, size, L" %d %ls ", limit, SpeedUnitName(system)));
    else
        Terminate(out, size, swprintf(out, size, L" %ls ", offText));
}
