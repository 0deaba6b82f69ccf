/*
 * Writes a pixel buffer to a PNG file through libpng. WriteScreenPng repacks the pixels as tight
 * RGB rows, opens the file and hands both to WriteRows, which drives libpng. A libpng error leaves
 * through a longjmp back into WriteRows, with its text kept in a PngError that the caller owns. A
 * failure after the file was opened removes the file again.
 */
#include "tools/script/script_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct PngError {
    std::string message;
};

// libpng requires that its error handler does not return, so the message is saved first and
// control then jumps to the setjmp in WriteRows.
void OnPngError(png_structp png, png_const_charp message) {
    auto *err = static_cast<PngError *>(png_get_error_ptr(png));
    err->message = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything that owns memory lives outside the setjmp frame: a longjmp out of libpng skips no
// destructor that matters.
bool WriteRows(FILE *file, const std::vector<png_bytep> &rows, int width, int height,
               PngError &err) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    if (!png) {
        err.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        err.message = "out of memory";
        return false;
    }
    // Nonzero means OnPngError jumped here: err already holds the message, and only the libpng
    // structs are left to free.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteScreenPng(const std::string &path, const uint32_t *pixels, int width, int height,
                    int stride, std::string &error) {
    if (!pixels || width <= 0 || height <= 0 || stride < width) {
        error = "no screen to write";
        return false;
    }
    std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = rgb.data() + static_cast<size_t>(y) * width * 3;
        rows[static_cast<size_t>(y)] = row;
        // stride counts pixels, not bytes. A pixel 0x00112233 becomes the bytes 11 22 33.
        const uint32_t *src = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = static_cast<png_byte>((src[x] >> 16) & 0xFF);
            row[x * 3 + 1] = static_cast<png_byte>((src[x] >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<png_byte>(src[x] & 0xFF);
        }
    }
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    PngError err;
    bool ok = WriteRows(file, rows, width, height, err);
    // fclose writes out what stdio still buffers, so a full disk may show only here. It runs even
    // after a libpng error, whose message is then kept.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        err.message = std::strerror(errno);
    }
    if (!ok) {
        error = "cannot write " + path + ": " + err.message;
        std::remove(path.c_str());
    }
    return ok;
}
