#include "views/tick_ring.h"

#include <cmath>

#include "platform/gdi.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void Circle(HDC dc, int cx, int cy, int r) { Ellipse(dc, cx - r, cy - r, cx + r, cy + r); }

void DrawTicks(HDC dc, int cx, int cy, int r, const TickSet &ticks, double alarmAngle) {
    for (int i = 0; i < ticks.count; i++) {
        const double alpha = ticks.angles[i];
        HPEN pen = CreatePen(PS_SOLID, ticks.penWidth, alpha >= alarmAngle ? RGB(255, 0, 0) : ticks.colour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        const POINT end = TickEnd(cx, cy, r, alpha);
        MoveToEx(dc, cx, cy, nullptr);
        LineTo(dc, end.x, end.y);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
}

// Covers the inner part of the ticks.
void WhiteDisc(HDC dc, int cx, int cy, int r) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Circle(dc, cx, cy, r);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

}  // namespace

POINT TickEnd(int cx, int cy, int r, double degrees) {
    const double alpha = degrees * kPi / 180;
    return POINT{cx + static_cast<int>(r * std::sin(alpha)), cy - static_cast<int>(r * std::cos(alpha))};
}

void DrawTickRing(HDC dc, int cx, int cy, int r, COLORREF outline, const TickSet &major,
                  const TickSet &minor, double alarmAngle) {
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Circle(dc, cx, cy, r);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    DrawTicks(dc, cx, cy, r, minor, alarmAngle);
    WhiteDisc(dc, cx, cy, r - minor.length);
    DrawTicks(dc, cx, cy, r, major, alarmAngle);
    WhiteDisc(dc, cx, cy, r - major.length);
}
