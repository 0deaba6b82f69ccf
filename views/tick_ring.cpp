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

// A tick's outer end and the box its pixels lie in, worked out once for every piece.
struct TickLine {
    POINT end;
    RECT reach;
};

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
    // In batches, so a set of any size needs no more than this on the stack.
    constexpr int kBatch = 64;
    TickLine lines[kBatch];
    for (int first = 0; first < ticks.count; first += kBatch) {
        const int n = std::min(kBatch, ticks.count - first);
        for (int i = 0; i < n; i++) {
            const POINT end = TickEnd(cx, cy, r, ticks.angles[first + i]);
            lines[i] = TickLine{end, RECT{std::min(cx, static_cast<int>(end.x)) - m,
                                          std::min(cy, static_cast<int>(end.y)) - m,
                                          std::max(cx, static_cast<int>(end.x)) + m + 1,
                                          std::max(cy, static_cast<int>(end.y)) + m + 1}};
        }
        for (int k = 0; k < count; k++) {
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, pieces[k].left, pieces[k].top, pieces[k].right, pieces[k].bottom);
            for (int i = 0; i < n; i++) {
                if (!Meets(lines[i].reach, pieces[k])) continue;
                SelectObject(dc, ticks.angles[first + i] >= alarmAngle ? alarm : pen);
                MoveToEx(dc, cx, cy, nullptr);
                LineTo(dc, lines[i].end.x, lines[i].end.y);
            }
            RestoreDC(dc, saved);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(alarm);
    DeleteObject(pen);
}

// Covers the inner part of the ticks; inside the square of half side h there is nothing to cover.
// Without a pen the brush fills the whole disc, the same pixels as a white outline and fill.
void WhiteDisc(HDC dc, int cx, int cy, int r, int h) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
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

namespace {

// The outline and the white inside; `drawn` null: the white fills all of it.
void RingCircle(HDC dc, int cx, int cy, int r, COLORREF outline, const RECT *drawn, int drawnCount) {
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    if (drawn) {
        // The white matters only over what is drawn already; the outline goes everywhere after.
        for (int k = 0; k < drawnCount; k++) {
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, drawn[k].left, drawn[k].top, drawn[k].right, drawn[k].bottom);
            Circle(dc, cx, cy, r);
            RestoreDC(dc, saved);
        }
        SelectObject(dc, GetStockObject(NULL_BRUSH));
    }
    Circle(dc, cx, cy, r);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void Ring(HDC dc, int cx, int cy, int r, COLORREF outline, const TickSet &major, const TickSet &minor,
          double alarmAngle, const RECT *drawn, int drawnCount) {
    RingCircle(dc, cx, cy, r, outline, drawn, drawnCount);

    // The ring's inside is white now, so the square inside the first disc is; the second square
    // is kept within the first so nothing drawn between the two discs lands in it.
    const int minorSquare = InnerHalfSide(r - minor.length);
    const int majorSquare = std::min(minorSquare, InnerHalfSide(r - major.length));
    DrawTicks(dc, cx, cy, r, minor, alarmAngle, minorSquare);
    WhiteDisc(dc, cx, cy, r - minor.length, minorSquare);
    DrawTicks(dc, cx, cy, r, major, alarmAngle, majorSquare);
    WhiteDisc(dc, cx, cy, r - major.length, majorSquare);
}

}  // namespace

void DrawTickRing(HDC dc, int cx, int cy, int r, COLORREF outline, const TickSet &major,
                  const TickSet &minor, double alarmAngle) {
    Ring(dc, cx, cy, r, outline, major, minor, alarmAngle, nullptr, 0);
}

void DrawTickRingOnWhite(HDC dc, int cx, int cy, int r, COLORREF outline, const TickSet &major,
                         const TickSet &minor, double alarmAngle, const RECT *drawn, int drawnCount) {
    static const RECT kNone = {0, 0, 0, 0};
    Ring(dc, cx, cy, r, outline, major, minor, alarmAngle, drawn ? drawn : &kNone, drawn ? drawnCount : 0);
}
