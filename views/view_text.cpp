/*
 * Turns positions, dates, speeds and image coordinates into display text without keeping any
 * state. The four position functions share SplitDegrees and differ only in layout. For the date
 * line, FittingDateForm picks a form from measured widths, FormatDateTimeLine prints it, and
 * AbbreviateDatePicture supplies the picture for the middle form.
 */
#include "views/view_text.h"

#include <cwchar>

#include "platform/timefmt.h"

const wchar_t kDateTimePlaceholder[] = L"- - / - - / - -    - - : - - : - -";

namespace {

// Typed wint_t because that is what %lc reads from the variable arguments.
constexpr wint_t kDegreeSign = 176;
constexpr wint_t kApostrophe = 39;

// Splits a position into its hemisphere letter, whole degrees and minutes. A southern or western
// "0000.0000" arrives as -0.0; it counts as 0 so no minus sign reaches the minutes.
void SplitDegrees(double value, wchar_t positive, wchar_t negative, wchar_t *hemisphere,
                  int *degrees, double *minutes) {
    // The comparison is also true for -0.0, which the value < 0 test below would not catch.
    if (value == 0.0) value = 0.0;
    *hemisphere = positive;
    if (value < 0) {
        *hemisphere = negative;
        // Made positive before the cast, so degrees and minutes both come out unsigned: -33.5
        // gives the negative letter, 33 and 30.0.
        value = -value;
    }
    *degrees = static_cast<int>(value);
    *minutes = (value - *degrees) * 60;
}

// A negative count from swprintf means the text did not fit; writing the last cell keeps the
// buffer a valid string.
void Terminate(wchar_t *out, int size, int written) {
    if (written < 0 && size > 0) out[size - 1] = L'\0';
}

}  // namespace

void FormatInfoLatitude(double latitude, wchar_t *out, int size) {
    wchar_t hemisphere;
    int degrees;
    double minutes;
    SplitDegrees(latitude, L'N', L'S', &hemisphere, &degrees, &minutes);
    // The width of 7 in %07.4f counts the point and four decimals, so minutes keep two leading
    // digits: 3.123 prints as 03.1230.
    Terminate(out, size, swprintf(out, size, L"%lc   %02d%lc%07.4f%lc", static_cast<wint_t>(hemisphere),
                                  degrees, kDegreeSign, minutes, kApostrophe));
}

void FormatInfoLongitude(double longitude, wchar_t *out, int size) {
    wchar_t hemisphere;
    int degrees;
    double minutes;
    SplitDegrees(longitude, L'E', L'W', &hemisphere, &degrees, &minutes);
    Terminate(out, size, swprintf(out, size, L"%lc %03d%lc%07.4f%lc", static_cast<wint_t>(hemisphere),
                                  degrees, kDegreeSign, minutes, kApostrophe));
}

void FormatAltitudeSpeed(const wchar_t *altLabel, double altitude, const wchar_t *speedLabel,
                         double speed, UnitSystem system, wchar_t *out, int size) {
    // Metric is the starting choice, so the switch needs to name only the two other systems.
    const wchar_t *format = L"%ls %0.2f m   %ls %0.2f km/h";
    switch (ValidUnitSystem(system)) {
    case UNIT_IMPERIAL: format = L"%ls %0.2f ft  %ls %0.2f MPH"; break;
    case UNIT_NAUTICAL: format = L"%ls %0.2f ft  %ls %0.2f kts"; break;
    default: break;
    }
    Terminate(out, size, swprintf(out, size, format, altLabel, altitude, speedLabel, speed));
}

void AbbreviateDatePicture(const wchar_t *picture, wchar_t *out, int size) {
    if (size <= 0) return;
    int n = 0;
    bool quoted = false;
    // Copies the picture while shortening runs of d and M: "dddd, d MMMM yyyy" becomes "ddd, d MMM
    // yyyy". Both loops stop at size - 1, which keeps a cell for the NUL.
    for (const wchar_t *p = picture; *p && n < size - 1;) {
        // Letters between quotes are literal, so the d in "d 'de' MMMM" must not count as a day
        // field. A doubled quote toggles twice and leaves the state as it was.
        if (*p == L'\'') quoted = !quoted;
        if (!quoted && (*p == L'd' || *p == L'M')) {
            const wchar_t c = *p;
            int run = 0;
            while (p[run] == c) run++;
            // Runs of up to three are copied unchanged, so "dd" remains a two-digit day. The whole
            // run is skipped in the input, however much of it was written.
            for (int i = 0; i < (run > 3 ? 3 : run) && n < size - 1; i++) out[n++] = c;
            p += run;
            continue;
        }
        out[n++] = *p++;
    }
    out[n] = L'\0';
}

// Tries the forms in enum order. With widths 300, 220 and 140 and room 250, the abbreviated form
// is chosen. The short form's own width is never read, since it is the fallback.
DateForm FittingDateForm(const int widths[DATE_FORM_COUNT], int room) {
    for (int form = DATE_FORM_LONG; form < DATE_FORM_SHORT; form++)
        if (widths[form] <= room) return static_cast<DateForm>(form);
    return DATE_FORM_SHORT;
}

void FormatDateTimeLine(int showTime, uint64_t localTime, DateForm form, wchar_t *out, int size) {
    if (size <= 0) return;
    SYSTEMTIME calendar{};
    FILETIME fileTime{};
    // FILETIME holds the 64-bit count as two 32-bit halves. FileTimeToSystemTime applies no time
    // zone, so a local time stays local.
    fileTime.dwLowDateTime = static_cast<DWORD>(localTime & 0xFFFFFFFFu);
    fileTime.dwHighDateTime = static_cast<DWORD>(localTime >> 32);
    wchar_t date[50] = L"";
    wchar_t time[50] = L"";
    // The abbreviated form is the locale's long picture with the short names.
    wchar_t longPicture[50] = L"", picture[50] = L"";
    const wchar_t *format = nullptr;
    // If the locale's picture cannot be read, format stays null and the full long date is printed
    // instead.
    if (form == DATE_FORM_ABBREVIATED && GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, longPicture, 50) > 0) {
        AbbreviateDatePicture(longPicture, picture, 50);
        format = picture;
    }
    const DWORD flags = form == DATE_FORM_SHORT ? DATE_SHORTDATE : DATE_LONGDATE;
    // The order matters: the conversion fills calendar before the date and time calls read it.
    // GetDateFormatW requires zero flags when it is given a picture. If showTime is off or any
    // call fails, control falls through to the placeholder.
    if (showTime && FileTimeToSystemTime(&fileTime, &calendar) &&
        GetDateFormatW(LOCALE_USER_DEFAULT, format ? 0 : flags, &calendar, format, date, 50) > 0 &&
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &calendar, nullptr, time, 50) > 0) {
        Terminate(out, size, swprintf(out, size, L"%ls  %ls", date, time));
        return;
    }
    Terminate(out, size, swprintf(out, size, L"%ls", kDateTimePlaceholder));
}

const wchar_t *FixModeText(char fixMode) {
    if (fixMode == '3') return L"3D GPS Fix";
    if (fixMode == '2') return L"2D GPS Fix";
    return L"GPS Fix N/A";
}

void FormatDop(const wchar_t *name, double value, wchar_t *out, int size) {
    Terminate(out, size, swprintf(out, size, L"%ls: %0.2f", name, value));
}

void FormatCourse(const wchar_t *label, double course, wchar_t *out, int size) {
    Terminate(out, size, swprintf(out, size, L"%ls %0.2f%lc", label, course, kDegreeSign));
}

void FormatSatellitesInView(const wchar_t *label, int count, wchar_t *out, int size) {
    Terminate(out, size, swprintf(out, size, L"%ls %d", label, count));
}

void FormatBadgeSpeed(double speed, wchar_t *out, int size) {
    Terminate(out, size, swprintf(out, size, L"%0.1f", speed));
}

// The speed and alarm lines in unit_texts.cpp take their unit from here as well, so a changed name
// shows up there too.
const wchar_t *SpeedUnitName(UnitSystem system) {
    switch (ValidUnitSystem(system)) {
    case UNIT_IMPERIAL: return L"MPH";
    case UNIT_NAUTICAL: return L"kts";
    default: return L"km/h";
    }
}

// Same split as the info line, but with the hemisphere letter last.
void FormatBarLatitude(double latitude, wchar_t *out, int size) {
    wchar_t hemisphere;
    int degrees;
    double minutes;
    SplitDegrees(latitude, L'N', L'S', &hemisphere, &degrees, &minutes);
    Terminate(out, size, swprintf(out, size, L"%02d%lc%07.4f%lc %lc", degrees, kDegreeSign, minutes,
                                  kApostrophe, static_cast<wint_t>(hemisphere)));
}

void FormatBarLongitude(double longitude, wchar_t *out, int size) {
    wchar_t hemisphere;
    int degrees;
    double minutes;
    SplitDegrees(longitude, L'E', L'W', &hemisphere, &degrees, &minutes);
    Terminate(out, size, swprintf(out, size, L"%03d%lc%07.4f%lc %lc", degrees, kDegreeSign, minutes,
                                  kApostrophe, static_cast<wint_t>(hemisphere)));
}

// The bound itself is allowed: with a bound of 100, 100.5 becomes 100 and -3 becomes 0.
double ClampImageCoordinate(double value, int bound) {
    if (value < 0) return 0;
    if (value > bound) return bound;
    return value;
}

void FormatImageX(double x, int imageWidth, wchar_t *out, int size) {
    Terminate(out, size, swprintf(out, size, L"X : %0.4f", ClampImageCoordinate(x, imageWidth)));
}

void FormatImageY(double y, int imageHeight, wchar_t *out, int size) {
    Terminate(out, size, swprintf(out, size, L"Y : %0.4f", ClampImageCoordinate(y, imageHeight)));
}
