// The two off-screen bitmaps of a Map view frame, as large as the client area less the menu
// bar: the 32-bit back buffer and the 1-bit mask the heading cone is drawn into. Both are
// bottom-up DIB sections whose pixel memory the paint writes directly.
#pragma once
#include <cstdint>

#include "platform/types.h"

// The frame: 32 bits per pixel, 0x00RRGGBB. Null (and *pixels null) when it cannot be made.
HBITMAP CreateMapSurface(HWND window, HDC dc, uint32_t **pixels);
// The mask: 1 bit per pixel, entry 0 black and entry 1 white, rows padded to 4 bytes.
HBITMAP CreateMapMask(HWND window, HDC dc, uint8_t **bits);
// Bytes of one mask row for a frame `width` pixels wide.
int MapMaskStride(int width);
