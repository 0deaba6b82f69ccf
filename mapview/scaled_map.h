// The loaded map's image kept stretched to its size in the view, so a repaint at the same zoom
// (the fix moving, the map panning) copies the part in view 1:1 instead of gathering it from the
// whole image again.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Draws MapImage (held by `image`, `imageWidth` x `imageHeight`) stretched onto x, y, width,
// height of `dc`, exactly as StretchBlt of the whole image there would, from the kept copy.
// 0 when no copy is kept for this size (too large for the frame, not a 32-bit image, or it
// cannot be made): the caller stretches directly.
int DrawScaledMap(HDC dc, int x, int y, int width, int height, HDC image, int imageWidth, int imageHeight,
                  RECT frame);
// Drops the kept copy: a map image is adopted, or a paint finds none.
void ForgetScaledMap();
// The most pixels the kept copy may have for a frame of `framePixels`.
int64_t ScaledMapMostPixels(int64_t framePixels);
// The pixels of the copy kept now (0: none), for the memory it holds.
int64_t ScaledMapPixelsKept();
