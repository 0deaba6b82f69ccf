// The live displays inside the strip's Speed and Satellite buttons.
#include <cmath>

#include "shell/settings.h"
#include "nmea/fix_values.h"
#include "platform/gdi.h"
#include "platform/text.h"
#include "views/snr_colour.h"
#include "views/strip.h"
#include "views/view_fix.h"
#include "shell/view_font.h"
#include "views/view_text.h"

int miniSkyPlotOrder = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;

// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand from being
// taken as an underline mark.
void DrawCentred(HDC dc, const wchar_t *text, RECT box) {
    DrawTextW(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Dot(HDC dc, int x, int y, int r, SnrClass snrClass) {
    HBRUSH brush = CreateSolidBrush(SnrClassColour(snrClass));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // A tracked satellite is a plain disc; one not tracked is white with a black outline.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(snrClass == SNR_NOT_TRACKED ? BLACK_PEN : NULL_PEN));
    Ellipse(dc, x - r, y - r, x + r, y + r);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

}  // namespace

void DrawSpeedBadge(HDC dc, RECT box, int fontHeight, int landscape, int u) {
    const GpsFix fix = ViewFix();
    SetBkMode(dc, TRANSPARENT);
    HFONT previous = nullptr;
    // Regular weight applies only to the small landscape strip; the other three cases are bold.
    HFONT font = CreateViewFont(dc, fontHeight, landscape && u == 15 ? 400 : 700, &previous);

    wchar_t speed[32];
    FormatBadgeSpeed(SpeedFromKnotsText(fix.speedKnots, settings.unitSystem), speed, 32);
    const int low = u == 15;
    const int i = low ? 1 : 3, j = low ? 2 : 4, k = low ? 3 : 6;
    // Speed above, unit below, meeting at the middle: a badge from 163 to 197 splits at 180, and
    // on the small strip the texts get rows 164 to 180 and 180 to 194.
    const int middle = box.top + (box.bottom - box.top) / 2;
    DrawCentred(dc, speed, RECT{box.left + j, box.top + i, box.right - i, middle});
    DrawCentred(dc, SpeedUnitName(settings.unitSystem), RECT{box.left + j, middle, box.right - i, box.bottom - k});

    ReleaseViewFont(dc, font, previous);
    SetBkMode(dc, OPAQUE);
}

void DrawMiniSkyPlot(HDC dc, int radius, int cx, int cy, int fontHeight) {
    const GpsFix fix = ViewFix();
    SetBkMode(dc, TRANSPARENT);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, fontHeight, 400, &previous);
    SIZE space = {0, 0};
    GetTextExtentPoint32W(dc, L" ", 1, &space);
    const double w = space.cx, h = space.cy;
    // Half the diagonal of a space, rounded to the nearest pixel: 4 by 10 gives the root of 4 +
    // 25, about 5.39, so 5. The font is selected just for this measurement, and the dots grow with
    // it.
    const int dotRadius = static_cast<int>(std::floor(std::sqrt(w * w / 4 + h * h / 4) + 0.5));

    int n = TextToInt(fix.satellitesInView, static_cast<int>(sizeof fix.satellitesInView));
    // The count comes from text in the fix and is capped so the index stays inside the satellite
    // slots; zero or less skips the loop.
    if (n > GPS_SATELLITE_SLOTS) n = GPS_SATELLITE_SLOTS;
    for (int step = 0; step < n; step++) {
        // With n = 3 the reversed order visits entries 2, 1, 0.
        const SatelliteEntry &entry = fix.satellites[miniSkyPlotOrder == 0 ? step : n - 1 - step];
        const double elevation = TextToDouble(entry.elevation, static_cast<int>(sizeof entry.elevation));
        const double azimuth = TextToDouble(entry.azimuth, static_cast<int>(sizeof entry.azimuth));
        // A satellite overhead falls on the centre and one at the horizon on the rim. Elevation 60
        // with radius 30 gives 15, and azimuth 90 then puts the dot 15 pixels to the right. North
        // is up, so y is subtracted, because screen rows count downwards.
        const double rho = radius * std::cos(elevation * kPi / 180);
        const int x = cx + static_cast<int>(rho * std::sin(azimuth * kPi / 180));
        const int y = cy - static_cast<int>(rho * std::cos(azimuth * kPi / 180));
        Dot(dc, x, y, dotRadius, SnrClassOfEntry(entry));
    }
    miniSkyPlotOrder = !miniSkyPlotOrder;

    SetBkColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, OPAQUE);
    ReleaseViewFont(dc, font, previous);
}
