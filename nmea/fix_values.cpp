/*
 * Turns the fix's NMEA text into numbers for position, speed and altitude. LeadingNumber only
 * marks where a number begins and ends; TextToInt and TextToDouble then strip the sign and compute
 * the value. The position is cut at fixed column widths, while display speed and altitude are
 * converted anew from the LinkFix record on each call, so nothing is cached here.
 */
#include "nmea/fix_values.h"

#include <charconv>

#include "nmea/link_state.h"

namespace {

// The span of the leading number: [start, end) within the first maxChars characters.
// Decimal numbers may carry one point; exponents are not NMEA and end the number.
void LeadingNumber(const char *text, int maxChars, bool decimal, const char **start, const char **end) {
    // The length is bounded first, so the later loops only compare with limit and cannot run past
    // the NUL or maxChars.
    const char *limit = text;
    while (limit - text < maxChars && *limit != '\0') limit++;
    const char *p = text;
    while (p < limit && (*p == ' ' || *p == '\t')) p++;
    *start = p;
    if (p < limit && (*p == '+' || *p == '-')) p++;
    const char *digitsFrom = p;
    while (p < limit && *p >= '0' && *p <= '9') p++;
    bool anyDigit = p > digitsFrom;
    if (decimal && p < limit && *p == '.') {
        const char *fractionFrom = p + 1;
        const char *q = fractionFrom;
        while (q < limit && *q >= '0' && *q <= '9') q++;
        // A point counts only with a digit on at least one side: "5." and ".5" are numbers, while
        // a lone "." leaves an empty span, which the callers turn into 0.
        if (anyDigit || q > fractionFrom) {
            p = q;
            anyDigit = true;
        }
    }
    *end = anyDigit ? p : *start;
}

}  // namespace

int TextToInt(const char *text, int maxChars) {
    if (!text) return 0;
    const char *start, *end;
    LeadingNumber(text, maxChars, false, &start, &end);
    if (start == end) return 0;
    bool negative = *start == '-';
    if (*start == '+' || *start == '-') start++;
    long long v = 0;
    for (const char *p = start; p < end; p++) {
        v = v * 10 + (*p - '0');
        if (v > 2147483647LL) {
            v = 2147483648LL;  // held at the int range instead of overflowing
            break;
        }
    }
    // The held 2147483648 negates to exactly the smallest int, so only the positive side still
    // needs lowering by one.
    if (negative) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<int>(v);
}

double TextToDouble(const char *text, int maxChars) {
    if (!text) return 0.0;
    const char *start, *end;
    LeadingNumber(text, maxChars, true, &start, &end);
    if (start == end) return 0.0;
    bool negative = *start == '-';
    if (*start == '+' || *start == '-') start++;
    // Correctly rounded and independent of the C locale's decimal point.
    double v = 0.0;
    // from_chars accepts no leading '+', so the sign was taken off above and is applied to the
    // result.
    std::from_chars(start, end, v, std::chars_format::fixed);
    return negative ? -v : v;
}

void PositionFromFix(const char *latitudeText, char latHemisphere, const char *longitudeText,
                     char lonHemisphere, double *latitude, double *longitude) {
    int latDegrees = TextToInt(latitudeText, 2);
    // Both degree characters must be present before stepping over them, or the read would start
    // beyond the terminator. Seven characters cover mm.mmmm; further digits are ignored.
    double latMinutes = latitudeText && latitudeText[0] && latitudeText[1] ? TextToDouble(latitudeText + 2, 7) : 0.0;
    double lat = latDegrees + latMinutes * kOneSixtieth;
    if (latHemisphere != 'N') lat = -lat;

    int lonDegrees = TextToInt(longitudeText, 3);
    double lonMinutes = 0.0;
    if (longitudeText && longitudeText[0] && longitudeText[1] && longitudeText[2]) {
        lonMinutes = TextToDouble(longitudeText + 3, 7);
    }
    double lon = lonDegrees + lonMinutes * kOneSixtieth;
    if (lonHemisphere != 'E') lon = -lon;

    *latitude = lat;
    *longitude = lon;
}

double SpeedFromKnotsText(const char *speedKnots, UnitSystem system) {
    // The huge limit leaves the NUL as the end. "10.0" gives 18.5 km/h, 11.52 MPH or 10 knots.
    double knots = TextToDouble(speedKnots, 0x7FFFFFFF);
    switch (ValidUnitSystem(system)) {
    case UNIT_IMPERIAL: return knots * kMphPerKnot;
    case UNIT_NAUTICAL: return knots;
    default: return knots * kKmhPerKnot;
    }
}

double AltitudeFromMetresText(const char *altitude, UnitSystem system) {
    double metres = TextToDouble(altitude, 0x7FFFFFFF);
    switch (ValidUnitSystem(system)) {
    case UNIT_IMPERIAL:
    case UNIT_NAUTICAL: return metres * kFeetPerMetre;
    default: return metres;
    }
}

double SpeedInDisplayUnit() { return SpeedFromKnotsText(LinkFix()->speedKnots, settings.unitSystem); }

double AltitudeInDisplayUnit() { return AltitudeFromMetresText(LinkFix()->altitude, settings.unitSystem); }
