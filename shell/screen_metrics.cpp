#include "shell/screen_metrics.h"

// The 96-dpi values until start-up measures the screen.
int LayoutUnit = 15;
int OverviewLength = 32;
int ScaleBarLength = 45;

RECT MapViewRect = {0, 0, 0, 0};
PointD ViewCentre = {0.0, 0.0};

int LayoutUnitForDpi(int verticalDpi) { return (verticalDpi * 15 + 48) / 96; }

int OverviewLengthForDpi(int horizontalDpi) { return (horizontalDpi * 32 + 48) / 96; }

int ScaleBarLengthForDpi(int horizontalDpi) { return (horizontalDpi * 45 + 48) / 96; }

PointD ViewCentreOf(const RECT &mapViewRect, int layoutUnit) {
    return PointD{(mapViewRect.left + mapViewRect.right) * 0.5,
                  (mapViewRect.top + mapViewRect.bottom + layoutUnit) * 0.5};
}
