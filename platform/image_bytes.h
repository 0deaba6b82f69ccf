// Images held in memory (a tile of a tileset) into 32-bit pixels, through the same decoders and
// limits as SHLoadImageFile.
#pragma once
#include <cstddef>
#include <cstdint>

// Decodes a PNG, JPEG, GIF or BMP of at most maxWidth x maxHeight pixels into `pixels` (room for
// maxWidth * maxHeight), top-down, each 0x00RRGGBB, rows of *width pixels. 1 on success; 0 for
// data that does not decode or an image above the limits.
int DecodeImageBytes(const void *bytes, size_t size, int maxWidth, int maxHeight, uint32_t *pixels, int *width,
                     int *height);
