// Platform-internal: the seams between the drawing code and the window manager, the screen
// backends and the screenshot writer. Not for program code.
#pragma once
#include "platform/gdi.h"

// A DC onto an existing top-down 0x00RRGGBB buffer (the screen), with logical (0, 0) at `origin`
// and every call clipped to `clip` (buffer pixels, right/bottom exclusive; clipped again to the
// buffer). The buffer must outlive the DC. Bitmaps cannot be selected into it; pens, brushes and
// fonts can. GetDC/BeginPaint hand these out; delete them with PlatformDeleteSurfaceDc.
HDC PlatformCreateSurfaceDc(uint32_t *pixels, int width, int height, int strideInPixels, RECT clip,
                            POINT origin);
void PlatformDeleteSurfaceDc(HDC dc);
// Moves a surface DC onto another clip and origin (after a window moved) without making a new DC.
void PlatformSetSurfaceDcClip(HDC dc, RECT clip, POINT origin);
// True for a DC made by PlatformCreateSurfaceDc.
bool PlatformIsSurfaceDc(HDC dc);

// The pixels of a 32-bpp bitmap: rows of `stride` pixels, the first row in memory being the top
// row unless *bottomUp. False for a stale handle or a 1-bpp bitmap.
bool PlatformBitmapPixels(HBITMAP bitmap, const uint32_t **pixels, int *width, int *height,
                          int *stride, bool *bottomUp);
// The 0x00RRGGBB colour of a bitmap's pixel (x, y) (any depth), or false outside it.
bool PlatformBitmapPixel(HBITMAP bitmap, int x, int y, uint32_t *rgb);

// Largest bitmap the platform creates, in pixels (image decoders check against it too).
constexpr int64_t kPlatformMaxBitmapPixels = 64ll * 1024 * 1024;
