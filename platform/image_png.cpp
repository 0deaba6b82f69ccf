// PNG through libpng's simplified reader, which keeps libpng's error jumps inside the library.
// The size is checked from the header before the pixels are allocated; alpha is composited over
// white here (plain 8-bit blending, as the map is drawn on a white page).
#include <png.h>

#include "platform/internal/image_decoders.h"
#include "platform/internal/image.h"

PlatformImageResult PlatformDecodePng(const uint8_t *bytes, size_t size, PlatformImage *out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        png_image_free(&image);
        return PlatformImageResult::Invalid;
    }
    if (!PlatformImageSizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return PlatformImageResult::TooLarge;
    }
    image.format = PNG_FORMAT_RGBA;
    const size_t w = image.width, h = image.height;
    std::vector<uint8_t> rgba(w * h * 4);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), static_cast<png_int_32>(w * 4), nullptr)) {
        png_image_free(&image);
        return PlatformImageResult::Invalid;
    }
    png_image_free(&image);
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->pixels.resize(w * h);
    for (size_t i = 0; i < w * h; ++i) {
        const uint8_t *p = &rgba[i * 4];
        const unsigned a = p[3];
        auto over_white = [a](unsigned c) { return (c * a + 255u * (255u - a) + 127u) / 255u; };
        out->pixels[i] = (over_white(p[0]) << 16) | (over_white(p[1]) << 8) | over_white(p[2]);
    }
    return PlatformImageResult::Ok;
}
