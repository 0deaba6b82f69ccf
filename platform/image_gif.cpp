// GIF through giflib 5, first frame only. The records are walked one by one (not DGifSlurp,
// which would keep every frame of an animation in memory): extensions up to the first image are
// read for its transparent colour, the image is decoded line by line (de-interlaced) onto the
// logical screen, and the rest of the file is never read. The page is white where the frame is
// transparent or does not reach.
#include <gif_lib.h>

#include <cstring>

#include "platform/internal/image_decoders.h"
#include "platform/internal/image.h"

namespace {

// A cursor over the caller's bytes, which are not copied. pos never passes size, and
// ReadFromMemory relies on that when it subtracts the two.
struct MemoryReader {
    const uint8_t *bytes;
    size_t size;
    size_t pos;
};

// The read callback giflib calls for its input. Near the end of the data it returns fewer bytes
// than asked for, which is how giflib learns that the file is truncated.
int ReadFromMemory(GifFileType *gif, GifByteType *buffer, int length) {
    auto *r = static_cast<MemoryReader *>(gif->UserData);
    if (length <= 0) return 0;
    size_t n = static_cast<size_t>(length);
    if (n > r->size - r->pos) n = r->size - r->pos;
    std::memcpy(buffer, r->bytes + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

// Closes the giflib handle on every return path of PlatformDecodeGif. The null test covers a
// failed open.
struct GifCloser {
    GifFileType *gif;
    ~GifCloser() {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

PlatformImageResult DecodeFirstFrame(GifFileType *gif, PlatformImage *out) {
    // NO_TRANSPARENT_COLOR is negative, so without a graphics control block no pixel index can
    // equal it.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return PlatformImageResult::Invalid;
        if (type == TERMINATE_RECORD_TYPE) return PlatformImageResult::Invalid;  // no image at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return PlatformImageResult::Invalid;
            // block[0] is the length of the sub-block and its data starts at block + 1. If several
            // control blocks precede the image, the last valid one decides.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            // An extension is a chain of sub-blocks, and block becomes null at its terminator. The
            // chain has to be drained, or the next record type would be read from the middle of
            // it.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return PlatformImageResult::Invalid;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif) == GIF_ERROR) return PlatformImageResult::Invalid;
        const GifImageDesc &d = gif->Image;
        // The frame's own colour table takes precedence over the global one.
        const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (map == nullptr || map->Colors == nullptr || d.Width <= 0 || d.Height <= 0)
            return PlatformImageResult::Invalid;
        int64_t screenW = gif->SWidth, screenH = gif->SHeight;
        // With no usable logical screen, the page is made just large enough for the frame: Left 10
        // and Width 50 give a width of 60.
        if (screenW <= 0 || screenH <= 0) {
            screenW = static_cast<int64_t>(d.Left) + d.Width;
            screenH = static_cast<int64_t>(d.Top) + d.Height;
        }
        // The frame is checked as well as the screen because it may be the larger of the two, and
        // it sets the line buffer's size and the number of rows decoded.
        if (!PlatformImageSizeAllowed(screenW, screenH) || !PlatformImageSizeAllowed(d.Width, d.Height))
            return PlatformImageResult::TooLarge;

        const int w = static_cast<int>(screenW), h = static_cast<int>(screenH);
        out->width = w;
        out->height = h;
        out->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0x00FFFFFFu);
        std::vector<GifPixelType> line(static_cast<size_t>(d.Width));

        // Row order: plain, or the four interlace passes.
        static const int kPassStart[4] = {0, 4, 2, 1};
        // For a frame 10 rows high, the passes deliver rows 0 and 8, then 4, then 2 and 6, then 1,
        // 3, 5, 7 and 9.
        static const int kPassStep[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = d.Interlace ? kPassStart[pass] : 0;
            const int step = d.Interlace ? kPassStep[pass] : 1;
            for (int row = start; row < d.Height; row += step) {
                // Lines come from one sequential compressed stream, so even a row that falls off
                // the page has to be decoded before it is skipped.
                if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) return PlatformImageResult::Invalid;
                const int64_t y = static_cast<int64_t>(d.Top) + row;
                if (y < 0 || y >= h) continue;
                uint32_t *dst = out->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
                for (int x = 0; x < d.Width; ++x) {
                    const int index = line[static_cast<size_t>(x)];
                    // Guards the Colors lookup below: with a 2-entry table, index 2 fails the
                    // whole image.
                    if (index >= map->ColorCount) return PlatformImageResult::Invalid;
                    const int64_t px = static_cast<int64_t>(d.Left) + x;
                    // Transparent pixels keep the white fill, and columns beyond either edge of
                    // the page are clipped.
                    if (index == transparent || px < 0 || px >= w) continue;
                    const GifColorType &c = map->Colors[index];
                    dst[px] = (static_cast<uint32_t>(c.Red) << 16) | (static_cast<uint32_t>(c.Green) << 8) | c.Blue;
                }
            }
        }
        return PlatformImageResult::Ok;
    }
}

}  // namespace

PlatformImageResult PlatformDecodeGif(const uint8_t *bytes, size_t size, PlatformImage *out) {
    // Declared before closer so that it is destroyed after it, since the giflib handle holds a
    // pointer to the reader until it is closed.
    MemoryReader reader{bytes, size, 0};
    int error = 0;
    GifCloser closer{DGifOpen(&reader, ReadFromMemory, &error)};
    if (closer.gif == nullptr) return PlatformImageResult::Invalid;
    PlatformImageResult r = DecodeFirstFrame(closer.gif, out);
    // A failure partway through the rows leaves a partly painted page in out, so it is emptied and
    // the caller gets no half-decoded image.
    if (r != PlatformImageResult::Ok) {
        out->pixels.clear();
        out->width = out->height = 0;
    }
    return r;
}
