/*
 * Decodes into a temporary image and copies it out only if it fits the caller's limits, so a
 * refusal leaves `pixels` untouched.
 */
#include "platform/image_bytes.h"

#include <cstring>

#include "platform/internal/image.h"

int DecodeImageBytes(const void *bytes, size_t size, int maxWidth, int maxHeight, uint32_t *pixels, int *width,
                     int *height) {
    *width = *height = 0;
    PlatformImage image;
    if (PlatformDecodeImage(static_cast<const uint8_t *>(bytes), size, &image) != PlatformImageResult::Ok) return 0;
    if (image.width <= 0 || image.height <= 0 || image.width > maxWidth || image.height > maxHeight) return 0;
    // Rows are packed by the image's own width, not maxWidth: a 3 x 2 image fills the first 6
    // entries.
    std::memcpy(pixels, image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
    *width = image.width;
    *height = image.height;
    return 1;
}
