// The off-screen frame of one Map view paint: the back buffer (32-bit, its pixels at hand), the
// cone mask while the GPS runs, the status-icon strip and the loaded map image, each selected in
// its own memory DC. Made at the start of the paint and released in reverse at its end; the back
// buffer and the mask themselves are kept for the next paint at the same size.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct MapFrame {
    RECT area;             // client rectangle less the menu bar (top-left 0, 0)
    HDC iconDc;
    HGDIOBJ iconPrevious;
    HDC backDc;
    HBITMAP backBuffer;
    HGDIOBJ backPrevious;
    uint32_t *backPixels;  // bottom-up rows of area's width
    HDC maskDc;            // null while the GPS is stopped
    HBITMAP coneMask;
    HGDIOBJ maskPrevious;
    uint8_t *maskBits;     // bottom-up rows of maskStride bytes
    int maskStride;
    HDC imageDc;           // null while no map is loaded
    HGDIOBJ imagePrevious;
};

// Makes the frame (its pixels left from the last paint: see WhiteAround). 0 when a bitmap or DC
// cannot be made: whatever was made is released and the paint is skipped, leaving the window as
// it was.
int OpenMapFrame(HWND window, HDC windowDc, int withMask, MapFrame *frame);
// Fills `area` white except `keep` (inside it, the part a later layer overwrites whole).
void WhiteAround(HDC dc, RECT area, RECT keep);
// Releases everything in reverse order of making.
void CloseMapFrame(MapFrame *frame);
// Frees what the Map view keeps from paint to paint (the back buffer, the mask, the stretched
// map), when the program shuts down.
void ReleaseMapFrameSurfaces();
