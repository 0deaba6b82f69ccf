#include "views/tick_ring.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void Circle(HDC dc, int cx, int cy, int r) { Ellipse(dc, cx - r, cy - r, cx + r, cy + r); }

// The part of the view left out of a white disc's work: the square about the centre whose
// pixels all lie well inside the disc (their centres more than a pixel in from its edge), so
// they are white from the ring's own fill and stay white. Half its side; 0: none.
int InnerHalfSide(int discRadius) {
    if (discRadius <= 1) return 0;
    int h = static_cast<int>((discRadius - 1) / 1.4142135623730951);
    // Each pixel centre of the square lies within (h - 1/2) * sqrt 2 of the centre.
    while (h > 0 && 2.0 * (h - 0.5) * (h - 0.5) >= (discRadius - 1.0) * (discRadius - 1.0)) --h;
    return h;
}

// The four pieces of the view outside that square: above it, below it, and beside it on its rows.
int OutsideSquare(int cx, int cy, int h, RECT pieces[4]) {
    constexpr int kFar = 1 << 28;
    pieces[0] = RECT{-kFar, -kFar, kFar, cy - h};
    pieces[1] = RECT{-kFar, cy + h, kFar, kFar};
    if (h == 0) return 2;
    pieces[2] = RECT{-kFar, cy - h, cx - h, cy + h};
    pieces[3] = RECT{cx + h, cy - h, kFar, cy + h};
    return 4;
}

bool Meets(const RECT &a, const RECT &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The ticks' pixels outside the square of half side h: one piece at a time (the pieces do not
// overlap, so each pixel still sees the ticks in their order), each tick drawn in the pieces it
// can reach. Inside the square the disc would cover them anyway.
void DrawTicks(HDC dc, int cx, int cy, int r, const TickSet &ticks, double alarmAngle, int h) {
    RECT pieces[4];
    const int count = OutsideSquare(cx, cy, h, pieces);
    HPEN pen = CreatePen(PS_SOLID, ticks.penWidth, ticks.colour);
    HPEN alarm = CreatePen(PS_SOLID, ticks.penWidth, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Every pixel of a line lies in its end points' box grown by the pen's run across it.
    const int m = 2 * ticks.penWidth + 1;
    for (int k = 0; k < count; k++) {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, pieces[k].left, pieces[k].top, pieces[k].right, pieces[k].bottom);
        for (int i = 0; i < ticks.count; i++) {
            const double alpha = ticks.angles[i];
            const POINT end = TickEnd(cx, cy, r, alpha);
            const RECT reach = {std::min(cx, static_cast<int>(end.x)) - m, std::min(cy, static_cast<int>(end.y)) - m,
                                std::max(cx, static_cast<int>(end.x)) + m + 1,
                                std::max(cy, static_cast<int>(end.y)) + m + 1};
            if (!Meets(reach, pieces[k])) continue;
            SelectObject(dc, alpha >= alarmAngle ? alarm : pen);
            MoveToEx(dc, cx, cy, nullptr);
            LineTo(dc, end.x, end.y);
        }
        RestoreDC(dc, saved);
    }
    SelectObject(dc, oldPen);
    DeleteObject(alarm);
    DeleteObject(pen);
}

// Covers the inner part of the ticks; inside the square of half side h there is nothing to cover.
void WhiteDisc(HDC dc, int cx, int cy, int r, int h) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    RECT pieces[4];
    const int count = OutsideSquare(cx, cy, h, pieces);
    for (int k = 0; k < count; k++) {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, pieces[k].left, pieces[k].top, pieces[k].right, pieces[k].bottom);
        Circle(dc, cx, cy, r);
        RestoreDC(dc, saved);
    }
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

    // The ring's fill leaves the square inside the first disc white; the second square is kept
    // within the first so nothing drawn between the two discs lands in it.
    const int minorSquare = InnerHalfSide(r - minor.length);
    const int majorSquare = std::min(minorSquare, InnerHalfSide(r - major.length));
    DrawTicks(dc, cx, cy, r, minor, alarmAngle, minorSquare);
    WhiteDisc(dc, cx, cy, r - minor.length, minorSquare);
    DrawTicks(dc, cx, cy, r, major, alarmAngle, majorSquare);
    WhiteDisc(dc, cx, cy, r - major.length, majorSquare);
}
