// Screen metrics and the Map view's area, set by start-up and again on every relayout.
// The map model reads them in place.
#pragma once
#include "shell/map_point.h"
#include "platform/types.h"

struct ScreenMetrics {
    // Pixels per layout unit: (vertical dpi * 15 + 48) / 96, 15 at 96 dpi and 30 at 192 dpi.
    int LayoutUnit;
    // Side of the locator inset: (horizontal dpi * 32 + 48) / 96.
    int OverviewLength;
    // Length of the scale bar, G: (horizontal dpi * 45 + 48) / 96. A map scale is the number of
    // kilometres that G pixels represent.
    int ScaleBarLength;

    // Area of the Map view in client pixels. Its top band of LayoutUnit pixels holds the
    // coordinate bar, so the map itself starts LayoutUnit below `top`.
    RECT MapViewRect;
    // Centre of the map itself: ((left + right) * 0.5, (top + bottom + LayoutUnit) * 0.5).
    PointD ViewCentre;
};
extern ScreenMetrics screenMetrics;

// Back to the values of process start (a 96-dpi screen, no map area yet).
void ResetScreenMetrics();

int LayoutUnitForDpi(int verticalDpi);
int OverviewLengthForDpi(int horizontalDpi);
int ScaleBarLengthForDpi(int horizontalDpi);
PointD ViewCentreOf(const RECT &mapViewRect, int layoutUnit);
