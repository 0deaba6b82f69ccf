// The track layers of the Map view: the recorded track (blue squares, the line reaching the
// current position) and the viewed log (red squares), over the map, under trackLock.
//
// Each stored point is mapped to the screen (world map: from base world pixels by the current
// zoom; loaded map: from image pixels with the map's transforms), one polyline joins them in the
// DC's current pen, and each point gets a 6 x 6 square written straight into the back buffer's
// pixel memory, clipped to the map area below its top LayoutUnit rows.
//
// The screen points are kept from paint to paint and mapped again only when the list changes
// (its stamps), the zoom, pan or map transform, the map mode or the map area do; the pixels are
// those of mapping every point on every paint.
#pragma once
#include <cstdint>

#include "shell/map_point.h"
#include "platform/types.h"

// The back buffer's pixel memory: a bottom-up 32-bit DIB, pixel (j, k) at row height - 1 - k,
// column j, value 0x00RRGGBB.
struct TrackPixels {
    uint32_t *bits;
    int width;
    int height;
};

constexpr uint32_t kRecordedTrackColour = 0x004AA5E8;  // RGB(74, 165, 232)
constexpr uint32_t kViewedLogColour = 0x00FF0000;      // RGB(255, 0, 0)

// Writes the square x - 3 .. x + 2 by y - 3 .. y + 2, keeping to left <= j < right and
// top + layoutUnit <= k < bottom of `area` (and to the buffer).
void MarkTrackSquare(const TrackPixels &pixels, const RECT &area, int layoutUnit, int x, int y, uint32_t colour);
// A base world point on the screen at the current zoom: (base - ViewCentre) / WorldExtent *
// WorldExtentShown + WorldOrigin's view position, truncated.
POINT WorldTrackToScreen(int32_t x, int32_t y);
// An image point of the loaded map on the screen, truncated.
POINT MapTrackToScreen(int32_t x, int32_t y);

// The recorded track, when recordedTrackWorld is not empty: world map mode from
// recordedTrackWorld, loaded map mode (calibrated, recordedTrackMap not empty) from
// recordedTrackMap; while the GPS runs with a valid fix the line goes on to the fix.
void DrawRecordedTrack(HWND window, HDC dc, const RECT &mapViewRect, const MapPoint &fixOnMap,
                       const MapPoint &fixOnWorld, const TrackPixels &pixels);
// The viewed log, while one is loaded: the same from viewedLogWorld or viewedLogMap, without the
// line to the fix, in red.
void DrawViewedLog(HWND window, HDC dc, const RECT &mapViewRect, const TrackPixels &pixels);

// Drops the kept screen points (and their memory): the next paint maps every point again.
void ForgetTrackScreenPoints();
