// The Map view's scale bar: ScaleBarLength pixels at the bottom right of the map, with the
// distance they stand for above it ("1.24 mile", "500.00 m").
#pragma once
#include "platform/types.h"

struct ScaleLabel {
    double value;
    const wchar_t *unit;  // "km", "m", "mile" or "ft"
};

// The label for `km` kilometres in the unit system (0 metric, 1 imperial, 2 nautical; imperial
// and nautical alike count in miles of 0.621 km and feet of 5280.8 to the mile). Below one unit
// the small unit is used, from at least 0.001 of the large one.
ScaleLabel ScaleLabelFor(double km, int unitSystem);
// "%0.2f %s".
void FormatScaleLabel(ScaleLabel label, wchar_t *out, int size);

struct ScaleBarLines {
    POINT bar[2];        // from, to (LineTo leaves out the end)
    POINT leftTick[2];
    POINT rightTick[2];
};
// The bar of `length` pixels ending U/2 left of `right`, U above `bottom`, with end ticks of U/5
// each way.
ScaleBarLines LayOutScaleBar(int right, int bottom, int layoutUnit, int length);

// Where the label of `text` pixels goes: just above the bar, centred on its middle while that
// keeps it clear of the map's right edge (always when `alwaysCentred`), else right-aligned U/4
// inside the edge with a pixel to spare.
RECT ScaleLabelRect(int right, int bottom, int layoutUnit, int length, SIZE text, int alwaysCentred);

// Bar and label of `km` (the label shows 0 with the unit of `km` when `uncalibrated`).
void DrawScaleBar(HDC dc, int right, int bottom, int layoutUnit, int length, double km, int unitSystem,
                  int uncalibrated);
