/*
 * Scales lengths given for 96 dpi to the real screen and holds the metrics shared by the program.
 */
#include "shell/screen_metrics.h"

namespace {

// The 96-dpi values until start-up measures the screen.
constexpr ScreenMetrics InitialScreenMetrics() {
    ScreenMetrics m{};
    m.LayoutUnit = 15;
    m.OverviewLength = 32;
    m.ScaleBarLength = 45;
    return m;
}

}  // namespace

ScreenMetrics screenMetrics = InitialScreenMetrics();

void ResetScreenMetrics() { screenMetrics = InitialScreenMetrics(); }

// Adding 48, half the divisor, rounds to the nearest pixel: 120 dpi gives 1848 / 96 = 19, not 18.
int LayoutUnitForDpi(int verticalDpi) { return (verticalDpi * 15 + 48) / 96; }

int OverviewLengthForDpi(int horizontalDpi) { return (horizontalDpi * 32 + 48) / 96; }

int ScaleBarLengthForDpi(int horizontalDpi) { return (horizontalDpi * 45 + 48) / 96; }

// The coordinate bar moves the centre down by half its height: top 0, bottom 300 and unit 15 give
// 157.5.
PointD ViewCentreOf(const RECT &mapViewRect, int layoutUnit) {
    return PointD{(mapViewRect.left + mapViewRect.right) * 0.5,
                  (mapViewRect.top + mapViewRect.bottom + layoutUnit) * 0.5};
}
