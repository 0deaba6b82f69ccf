// Platform-internal: image decoding into a plain pixel buffer, under SHLoadImageFile and
// LoadBitmapW.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image.h"

// Pixels top-down, row after row, each 0x00RRGGBB (the byte order of a 32-bit DIB in memory:
// blue, green, red, unused).
struct PlatformImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

enum class PlatformImageResult { Ok, NotFound, TooLarge, Invalid };

PlatformImageResult PlatformDecodeImage(const uint8_t *bytes, size_t size, PlatformImage *out);
PlatformImageResult PlatformDecodeImageFile(const char *hostPath, PlatformImage *out);
// The file's first bytes tell the format; files larger than this are refused unread.
inline constexpr size_t kImageFileLimit = 256u * 1024u * 1024u;
// Copies a decoded image into a new 32-bit bottom-up DIB section (null if it cannot be made).
HBITMAP PlatformBitmapFromImage(const PlatformImage &image);
