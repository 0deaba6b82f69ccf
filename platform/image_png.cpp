// PNG through libpng's simplified reader, which keeps libpng's error jumps inside the library.
// The size is checked from the header before the pixels are allocated; alpha is composited over
// white here (plain 8-bit blending, as the map is drawn on a white page).
//
// One kind of file goes through libpng's full reader instead: 16 bits a channel and Adam7
// interlaced. The simplified reader of the libpng we build against, narrowing 16-bit rows to 8,
// passes each row through a buffer of its own and copies that buffer to every output row in
// every pass, also to rows the pass does not hold: every even row comes out as the odd row above
// it. The full reader is given the transforms the simplified one sets for 8-bit RGBA, so such a
// file decodes to the pixels the same picture gives when it is not interlaced.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/internal/image_decoders.h"
#include "platform/internal/image.h"

namespace {

struct PngSource {
    const uint8_t *bytes;
    size_t size;
    size_t at;
};

void ReadPngSource(png_structp png, png_bytep out, png_size_t n) {
    PngSource *source = static_cast<PngSource *>(png_get_io_ptr(png));
    if (n > source->size - source->at) png_error(png, "truncated");
    std::memcpy(out, source->bytes + source->at, n);
    source->at += n;
}

[[noreturn]] void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarned(png_structp, png_const_charp) {}

// 16 bits a channel and Adam7, read from the header the simplified reader has already checked.
bool Interlaced16(const uint8_t *bytes, size_t size) {
    return size > 28 && std::memcmp(bytes + 12, "IHDR", 4) == 0 && bytes[24] == 16 && bytes[28] == 1;
}

// The whole image as 8-bit RGBA into `rows` (height row pointers, 4 x width bytes each).
// Nothing but libpng's calls between the jump's set-up and its end: no destructor is skipped.
bool ReadInterlaced16(PngSource *source, png_bytepp rows, png_uint_32 width, png_uint_32 height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, source, ReadPngSource);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height)
        png_error(png, "size");
    const png_byte colourType = png_get_color_type(png, info);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // As the simplified reader sets them: 16-bit samples without a gamma of their own are
    // linear, the output is sRGB, alpha is kept unassociated.
    png_set_expand(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_GAMMA_LINEAR);
    png_set_scale_16(png);
    if (!alpha) png_set_add_alpha(png, 255, PNG_FILLER_AFTER);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "row size");
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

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
    if (Interlaced16(bytes, size)) {
        png_image_free(&image);
        std::vector<png_bytep> rows(h);
        for (size_t y = 0; y < h; ++y) rows[y] = &rgba[y * w * 4];
        PngSource source = {bytes, size, 0};
        if (!ReadInterlaced16(&source, rows.data(), static_cast<png_uint_32>(w), static_cast<png_uint_32>(h)))
            return PlatformImageResult::Invalid;
    } else {
        if (!png_image_finish_read(&image, nullptr, rgba.data(), static_cast<png_int_32>(w * 4), nullptr)) {
            png_image_free(&image);
            return PlatformImageResult::Invalid;
        }
        png_image_free(&image);
    }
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
