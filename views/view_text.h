// The texts the views print, as pure functions of the values shown. Each writes at most `size`
// characters including the terminating NUL into `out`.
#pragma once
#include <cstdint>

#include "shell/settings.h"

// GPS Info position lines: "N   25°03.1230'" and "E 008°15.0000'" (south and west negated).
void FormatInfoLatitude(double latitude, wchar_t *out, int size);
void FormatInfoLongitude(double longitude, wchar_t *out, int size);

// "Alt 100.00 m   Speed 18.50 km/h", "Alt 328.00 ft  Speed 11.52 MPH", "... kts".
void FormatAltitudeSpeed(const wchar_t *altLabel, double altitude, const wchar_t *speedLabel,
                         double speed, UnitSystem system, wchar_t *out, int size);

// The date of the date and time line, widest first: the locale's long date, the same with the
// weekday and month names abbreviated, the locale's short date.
enum DateForm { DATE_FORM_LONG, DATE_FORM_ABBREVIATED, DATE_FORM_SHORT, DATE_FORM_COUNT };

// The date and time line: the locale's date in `form`, two spaces, the locale's time of
// `localTime` (100 ns units since 1601, already local) when `showTime` is set, else the
// placeholder "- - / - - / - -    - - : - - : - -".
void FormatDateTimeLine(int showTime, uint64_t localTime, DateForm form, wchar_t *out, int size);
extern const wchar_t kDateTimePlaceholder[];
// A date picture with its full weekday and month names ("dddd", "MMMM") cut to the
// abbreviated ones ("ddd", "MMM"); quoted text stays as it is.
void AbbreviateDatePicture(const wchar_t *picture, wchar_t *out, int size);
// The first form whose line is at most `room` pixels wide; the short form when none is.
DateForm FittingDateForm(const int widths[DATE_FORM_COUNT], int room);

// "3D GPS Fix", "2D GPS Fix", else "GPS Fix N/A".
const wchar_t *FixModeText(char fixMode);

// "hdop: 1.20" with `name` "hdop".
void FormatDop(const wchar_t *name, double value, wchar_t *out, int size);
// "Course 92.50°".
void FormatCourse(const wchar_t *label, double course, wchar_t *out, int size);
// "Sat. View 8".
void FormatSatellitesInView(const wchar_t *label, int count, wchar_t *out, int size);

// The speed badge: "%0.1f" of the speed, and the unit name "km/h", "MPH" or "kts".
void FormatBadgeSpeed(double speed, wchar_t *out, int size);
const wchar_t *SpeedUnitName(UnitSystem system);

// Coordinate bar: "33°30.0000' S" and "008°15.0000' E". Degrees and minutes are taken apart
// before the minutes are rounded by the format, so 59.99999 minutes print as 60.0000.
void FormatBarLatitude(double latitude, wchar_t *out, int size);
void FormatBarLongitude(double longitude, wchar_t *out, int size);
// Image form: "X : 12.5000", "Y : 7.0000", the value clamped to 0..bound first.
double ClampImageCoordinate(double value, int bound);
void FormatImageX(double x, int imageWidth, wchar_t *out, int size);
void FormatImageY(double y, int imageHeight, wchar_t *out, int size);
