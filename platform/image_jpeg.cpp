// JPEG through libjpeg(-turbo). libjpeg reports errors by calling error_exit, which must not
// return; ours jumps back to DecodeJpegInto, a plain function whose frame holds no object with a
// destructor, so the jump skips nothing. The caller owns every C++ object.
//
// A premature end of the data is only a warning in libjpeg (it pads with grey); here it fails the
// image, as does a progressive file with an absurd number of scans (a known way to make a small
// file take minutes to decode).
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/internal/image_decoders.h"
#include "platform/internal/image.h"

namespace {

constexpr int kMaxScans = 500;

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    // level -1 is a warning about the data; the others are trace messages.
    if (level == -1 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) OnError(cinfo);
}

// Decodes into out (resized here). Returns the result; on a jump every libjpeg allocation is
// released by jpeg_destroy_decompress.
PlatformImageResult DecodeJpegInto(const uint8_t *bytes, size_t size, PlatformImage *out,
                                   jpeg_decompress_struct *cinfo, JpegError *err,
                                   jpeg_progress_mgr *progress) {
    cinfo->err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = OnError;
    err->mgr.emit_message = OnMessage;
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(cinfo);
        return PlatformImageResult::Invalid;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = 256L * 1024 * 1024;
    progress->progress_monitor = OnProgress;
    cinfo->progress = progress;
    jpeg_mem_src(cinfo, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(cinfo);
        return PlatformImageResult::Invalid;
    }
    if (!PlatformImageSizeAllowed(cinfo->image_width, cinfo->image_height)) {
        jpeg_destroy_decompress(cinfo);
        return PlatformImageResult::TooLarge;
    }
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(cinfo);
    const JDIMENSION w = cinfo->output_width, h = cinfo->output_height;
    if (!PlatformImageSizeAllowed(w, h) || cinfo->output_components != 4) {
        jpeg_destroy_decompress(cinfo);
        return PlatformImageResult::Invalid;
    }
    out->pixels.resize(static_cast<size_t>(w) * h);
    // Adobe writes CMYK inverted; others plain.
    const bool inverted = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < h) {
        uint32_t *row = out->pixels.data() + static_cast<size_t>(cinfo->output_scanline) * w;
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1) {
            jpeg_destroy_decompress(cinfo);
            return PlatformImageResult::Invalid;
        }
        if (cmyk) {
            const uint8_t *p = reinterpret_cast<const uint8_t *>(row);
            for (JDIMENSION x = 0; x < w; ++x, p += 4) {
                unsigned c = p[0], m = p[1], y = p[2], k = p[3];
                if (!inverted) { c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k; }
                // inverted values: 255 means no ink
                const uint32_t r = c * k / 255, g = m * k / 255, b = y * k / 255;
                row[x] = (r << 16) | (g << 8) | b;
            }
        } else {
            for (JDIMENSION x = 0; x < w; ++x) row[x] &= 0x00FFFFFFu;
        }
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    return PlatformImageResult::Ok;
}

}  // namespace

PlatformImageResult PlatformDecodeJpeg(const uint8_t *bytes, size_t size, PlatformImage *out) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    jpeg_progress_mgr progress{};
    PlatformImageResult r = DecodeJpegInto(bytes, size, out, &cinfo, &err, &progress);
    if (r != PlatformImageResult::Ok) {
        out->pixels.clear();
        out->width = out->height = 0;
    }
    return r;
}
