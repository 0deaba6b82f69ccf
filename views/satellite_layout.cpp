/*
 * Turns the sky plot's centre and radius, the view rectangle and measured text extents into pixel
 * boxes and points. SkyRingsFor also feeds ElevationLabelsFor, so the labels meet the rings
 * exactly where they are drawn. SnrLegendFor yields the xs and boundX that LegendZeroBox and
 * LegendBoundBox take. Nothing is kept between calls.
 */
#include "views/satellite_layout.h"

#include <cmath>

#include "nmea/gps_fix.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The extra row on each side makes up for halving an odd height: h 15 at y 100 gives 92 to 108, 16
// rows for 15 of text.
RECT OnAxis(int left, int right, int y, int h) { return RECT{left, y - h / 2 - 1, right, y + h / 2 + 1}; }

}  // namespace

SkyRings SkyRingsFor(int d, int u) {
    SkyRings rings;
    // The inset is an integer division: u 20 takes off 2, so d 100 gives 84.6 and r30 84.
    rings.r30d = d * std::cos(30 * kPi / 180) - u / 10;
    rings.r60d = d * std::cos(60 * kPi / 180) - u / 5;
    rings.r30 = static_cast<int>(rings.r30d);
    rings.r60 = static_cast<int>(rings.r60d);
    return rings;
}

RECT NorthLetterBox(int x, int y, int d, int w, int h) { return RECT{x - w / 2 - 1, y - d - h - 1, x + w / 2 + 1, y - d - 1}; }

RECT EastLetterBox(int x, int y, int d, int u, int w, int h) {
    return RECT{x + d + u / 3, y - h / 2 - 1, x + d + u / 3 + w, y + h / 2 + 1};
}

RECT SouthLetterBox(int x, int y, int d, int w, int h) { return RECT{x - w / 2 - 1, y + d + 1, x + w / 2 + 1, y + d + h + 1}; }

RECT WestLetterBox(int x, int y, int d, int u, int w, int h) {
    return RECT{x - u / 3 - w - d, y - h / 2 - 1, x - u / 3 - d, y + h / 2 + 1};
}

ElevationLabels ElevationLabelsFor(int x, int y, int d, int u, int zeroWidth, int threeWidth, int sixWidth,
                                   int ninetyWidth, int h) {
    const SkyRings rings = SkyRingsFor(d, u);
    const COLORREF white = RGB(255, 255, 255);
    ElevationLabels labels;
    labels.label[ELEVATION_RIM_0] = {L"0", OnAxis(x + d - zeroWidth / 2 - 1, x + d + zeroWidth / 2 + 1, y, h), white};
    labels.label[ELEVATION_30_0] = {L"0", OnAxis(x + rings.r30, x + rings.r30 + zeroWidth, y, h), white};
    // Ends at the column where the "0" of "30" starts, so the pair reads as one number while each
    // half keeps the fill of its own side of the ring.
    labels.label[ELEVATION_30_3] = {
        L"3", OnAxis(x + static_cast<int>(rings.r30d - threeWidth), x + rings.r30, y, h), kRing30Fill};
    labels.label[ELEVATION_60_0] = {L"0", OnAxis(x + rings.r60, x + rings.r60 + zeroWidth, y, h), kRing30Fill};
    labels.label[ELEVATION_60_6] = {
        L"6", OnAxis(x + static_cast<int>(rings.r60d - sixWidth), x + rings.r60, y, h), kRing60Fill};
    labels.label[ELEVATION_90] = {L"90", OnAxis(x - ninetyWidth / 2 - 1, x + ninetyWidth / 2 + 1, y, h), kRing60Fill};
    return labels;
}

SnrLegend SnrLegendFor(RECT view, int u, int snrWidth, int h) {
    const int L = view.left, R = view.right, B = view.bottom;
    SnrLegend legend;
    legend.xs = L + snrWidth + 2 * u / 3;
    // With view 0 to 240, u 20 and snrWidth 30, xs is 43 and g is 197 / 7 = 28.
    legend.g = (R - legend.xs) / 7;
    const int top = B - 3 * h / 2 + 1, bottom = B - h + 1;
    for (int i = 0; i < LEGEND_BOUNDS; i++) {
        legend.segment[i] = RECT{legend.xs + i * legend.g, top, legend.xs + (i + 1) * legend.g, bottom};
        legend.boundX[i] = legend.xs + (i + 1) * legend.g;
    }
    // Runs to the right margin instead of by g, taking up what the division by 7 lost: in the same
    // example 183 to 234, against 28 for the others.
    legend.segment[LEGEND_SEGMENTS - 1] = RECT{legend.xs + 5 * legend.g, top, R - u / 3, bottom};
    return legend;
}

RECT LegendSnrBox(RECT view, int u, int w, int h) {
    return RECT{view.left + u / 3, view.bottom - h - 1, view.left + u / 3 + w, view.bottom - 1};
}

RECT LegendZeroBox(int xs, RECT view, int w, int h) { return RECT{xs - w / 2 + 1, view.bottom - h, xs + w / 2 + 2, view.bottom}; }

RECT LegendBoundBox(int boundX, RECT view, int w, int h) {
    return RECT{boundX - w / 2 - 1, view.bottom - h, boundX + w / 2 + 1, view.bottom};
}

RECT LegendNinetyNineBox(RECT view, int w, int h) { return RECT{view.right - w - 1, view.bottom - h, view.right - 1, view.bottom}; }

POINT SkyPlotPosition(int x, int y, int d, double elevation, double azimuth) {
    // Converting a NaN or infinity to int is undefined, so these are caught before the casts
    // below.
    if (!std::isfinite(elevation) || !std::isfinite(azimuth)) return POINT{x, y};
    // Elevation 90 falls on the centre and 0 on the rim. With d 100, elevation 30 and azimuth 90,
    // rho is 86.6 and the point is (x + 86, y).
    const double rho = d * std::cos(elevation * kPi / 180);
    return POINT{x + static_cast<int>(rho * std::sin(azimuth * kPi / 180)),
                 y - static_cast<int>(rho * std::cos(azimuth * kPi / 180))};
}

int SatelliteDotRadius(int w, int h) {
    // Half the text's diagonal, so the label's corners just reach the circle: 12 by 16 gives
    // sqrt(36 + 64) = 10.
    const double half = std::sqrt(static_cast<double>(w) * w / 4 + static_cast<double>(h) * h / 4);
    return static_cast<int>(std::floor(half + 0.5));
}

RECT PrnLabelBox(POINT c, int w, int h) { return RECT{c.x - w / 2 - 1, c.y - h / 2 - 1, c.x + w / 2 + 1, c.y + h / 2 + 1}; }

int SatellitesToDraw(int n) {
    if (n < 0) return 0;
    return n > GPS_SATELLITE_SLOTS ? GPS_SATELLITE_SLOTS : n;
}

int SatelliteDrawIndex(int step, int count, int order) { return order == 0 ? step : count - 1 - step; }
