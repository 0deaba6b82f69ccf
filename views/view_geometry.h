// Where the three round figures of views 1 to 3 sit in viewRect: the sky plot, the compass rose
// and the speed dial. Recomputed whenever viewRect changes; the views read it at every paint.
#pragma once
#include "platform/types.h"

struct ViewFigure {
    int x, y;    // centre
    int radius;
};

struct ViewGeometry {
    ViewFigure skyPlot;      // Satellite graph
    ViewFigure compassRose;  // Compass
    ViewFigure speedDial;    // Speed
};

extern ViewGeometry viewGeometry;

// The figures for a view rectangle, LayoutUnit u and the extent (w, h) of "200" in a view font
// of height 2u/3, weight 400. Every division truncates where it stands.
ViewGeometry ViewGeometryFor(RECT view, int u, int textWidth, int textHeight);

// Measures "200" in `dc` with a view font of height 2 * LayoutUnit / 3 and sets viewGeometry.
// Start-up calls it after viewRect is set, the relayout after each change of it.
void ComputeViewGeometry(HWND window, HDC dc, RECT view);
