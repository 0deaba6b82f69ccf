// A circle with radial ticks (the speed dial and the compass rose). Angles are degrees clockwise
// from straight up; ticks at or beyond the alarm angle are red.
#pragma once
#include "platform/types.h"

struct TickSet {
    const double *angles;
    int count;
    int length;      // pixels inward from the circle
    int penWidth;
    COLORREF colour;
};

// The outer end of a tick at angle `degrees` on a circle of radius r about (cx, cy).
POINT TickEnd(int cx, int cy, int r, double degrees);

// Outline circle (one-pixel pen of `outline`, white fill), the minor ticks, a white disc leaving
// their outer `minor.length` pixels, the major ticks, and a white disc leaving theirs.
void DrawTickRing(HDC dc, int cx, int cy, int r, COLORREF outline, const TickSet &major,
                  const TickSet &minor, double alarmAngle);

// DrawTickRing on a white ground: the ring's own white goes only into the `drawn` rectangles
// (logical units), the parts of the ground something is drawn on already; outside them the
// ground must be white, as a fresh frame is.
void DrawTickRingOnWhite(HDC dc, int cx, int cy, int r, COLORREF outline, const TickSet &major,
                         const TickSet &minor, double alarmAngle, const RECT *drawn, int drawnCount);
