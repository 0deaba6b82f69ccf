/*
 * Draws a horizontal distance bar with end ticks and its label. DrawScaleBar lays out the three
 * segments, picks value and unit, formats them, and measures the text in the font it will be drawn
 * with, since ScaleLabelRect needs that size. LayOutScaleBar and ScaleLabelRect each work out the
 * bar's right end and height from U, so a change to one must be made in the other.
 */
#include "mapview/scale_bar.h"

#include <cwchar>

#include "platform/gdi.h"
#include "platform/text.h"
#include "shell/view_font.h"

namespace {

constexpr double kMilesPerKm = 0.621;
constexpr double kFeetPerMile = 5280.8;
constexpr double kSmallestLarge = 0.001;

double AtLeast(double v, double floor) { return v < floor ? floor : v; }

}  // namespace

ScaleLabel ScaleLabelFor(double km, int unitSystem) {
    if (unitSystem == 0) {
        if (km >= 1.0) return ScaleLabel{km, L"km"};
        // The floor is applied in kilometres, before the conversion: 0.0002 km is raised to 0.001
        // and shows as 1.00 m.
        return ScaleLabel{AtLeast(km, kSmallestLarge) * 1000, L"m"};
    }
    double miles = km * kMilesPerKm;
    if (miles >= 1.0) return ScaleLabel{miles, L"mile"};
    return ScaleLabel{AtLeast(miles, kSmallestLarge) * kFeetPerMile, L"ft"};
}

void FormatScaleLabel(ScaleLabel label, wchar_t *out, int size) {
    std::swprintf(out, static_cast<size_t>(size), L"%0.2f %ls", label.value, label.unit);
}

ScaleBarLines LayOutScaleBar(int right, int bottom, int u, int length) {
    // With right 240, bottom 268, U 16 and length 60 the bar runs from x 172 to 232 at y 252.
    const int xEnd = right - u / 2;
    const int y = bottom - u;
    const int xStart = xEnd - length;
    ScaleBarLines lines;
    lines.bar[0] = POINT{xStart, y};
    lines.bar[1] = POINT{xEnd, y};
    lines.leftTick[0] = POINT{xStart, y - u / 5};
    lines.leftTick[1] = POINT{xStart, y + u / 5};
    lines.rightTick[0] = POINT{xEnd, y - u / 5};
    lines.rightTick[1] = POINT{xEnd, y + u / 5};
    return lines;
}

RECT ScaleLabelRect(int right, int bottom, int u, int length, SIZE text, int alwaysCentred) {
    const int xEnd = right - u / 2;
    const int y = bottom - u;
    RECT r;
    r.top = bottom - text.cy - u - 3;
    r.bottom = y - 3;
    // The sum is the space left between the centred label and the right edge. For U 16 and length
    // 60, text 70 wide leaves 30 + 8 - 35 - 1 = 2 and is centred; text 80 wide gives -3 and is
    // right-aligned.
    if (alwaysCentred || length / 2 + u / 2 - text.cx / 2 - 1 > 0) {
        const int middle = xEnd - length / 2;
        r.left = middle - text.cx / 2 - 1;
        r.right = middle + text.cx / 2 + 1;
    } else {
        r.right = right - u / 4;
        r.left = r.right - text.cx - 1;
    }
    return r;
}

void DrawScaleBar(HDC dc, int right, int bottom, int u, int length, double km, int unitSystem, int uncalibrated) {
    const ScaleBarLines lines = LayOutScaleBar(right, bottom, u, length);
    const POINT *segments[3] = {lines.bar, lines.leftTick, lines.rightTick};
    for (const POINT *s : segments) {
        MoveToEx(dc, s[0].x, s[0].y, nullptr);
        LineTo(dc, s[1].x, s[1].y);
    }

    ScaleLabel label = ScaleLabelFor(km, unitSystem);
    if (uncalibrated) label.value = 0.0;
    wchar_t text[48];
    FormatScaleLabel(label, text, 48);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, 3 * u / 4, 700, &previous);
    SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, RGB(0, 0, 0));
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &extent);
    RECT box = ScaleLabelRect(right, bottom, u, length, extent, uncalibrated);
    DrawTextW(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, OPAQUE);
    ReleaseViewFont(dc, font, previous);
}
