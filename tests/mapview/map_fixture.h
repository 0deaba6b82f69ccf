// What the Map view's shot tests share: a solid map image, a reference point, and the map model
// reset to the world fit of the screen being tested.
#pragma once
#include <cstdint>

#include "shell/key_state.h"
#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "platform/win.h"
#include "shell/view_state.h"

// A 32-bit image of width x height; *pixels gets its pixels, width to a row.
inline HBITMAP ColourImage(int width, int height, uint32_t **pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = static_cast<uint32_t *>(bits);
    return bitmap;
}

// A 32-bit top-down image filled with `colour` (0x00RRGGBB).
inline HBITMAP SolidImage(int width, int height, uint32_t colour) {
    uint32_t *p = nullptr;
    HBITMAP bitmap = ColourImage(width, height, &p);
    if (!bitmap) return nullptr;
    for (long i = 0; i < static_cast<long>(width) * height; i++) p[i] = colour;
    return bitmap;
}

// An enabled reference point at (latitude, longitude) on image pixel (x, y).
inline MapPoint Ref(double latitude, double longitude, double x, double y) {
    MapPoint p = {};
    p.valid = 1;
    p.latitude = latitude;
    p.longitude = longitude;
    p.imageX = x;
    p.imageY = y;
    return p;
}

// The map model as start-up leaves it for a screen of `dpi`: fitted world, no map, no points,
// every layer shown, nothing paused or pending, the Map view current.
inline void ResetMapModelForShots(int dpi) {
    ResetMapModelState();
    ResetCalibration();
    ResetSettings();
    ResetKeyState();
    screenMetrics.OverviewLength = OverviewLengthForDpi(dpi);
    screenMetrics.ScaleBarLength = ScaleBarLengthForDpi(dpi);
    BuildParallelScale();
    FitWorld(screenMetrics.MapViewRect);
    ResetMapViews(0, 1);
    ViewId = VIEW_MAP;
}
