/*
 * Builds PNG, JPEG, GIF and BMP files in memory and returns their bytes in a std::string. PNG,
 * JPEG and GIF go through libpng, libjpeg and giflib, whose output lands in a string or in a
 * buffer that is then copied to one. BMP is laid out by hand, so a caller can give header fields
 * that disagree with the pixel data. Pixels come in row by row from the top, as 0xAARRGGBB where
 * they are colours. The encoders share no state, and only the two PNG ones report failure, by an
 * empty string.
 */
#include "image_encoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

// Uses libpng's simplified API, which takes the whole image as one packed buffer. The buffer is
// sized from width and height but filled from argb, so argb must not hold more than width * height
// pixels. Without withAlpha the top byte of a pixel is dropped.
std::string EncodePng(const TestImage &image, bool withAlpha) {
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    p.width = static_cast<png_uint_32>(image.width);
    p.height = static_cast<png_uint_32>(image.height);
    p.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> rows(static_cast<size_t>(image.width) * image.height * channels);
    for (size_t i = 0; i < image.argb.size(); ++i) {
        const uint32_t c = image.argb[i];
        rows[i * channels + 0] = (c >> 16) & 0xFF;
        rows[i * channels + 1] = (c >> 8) & 0xFF;
        rows[i * channels + 2] = c & 0xFF;
        if (withAlpha) rows[i * channels + 3] = (c >> 24) & 0xFF;
    }
    // The first call has no target memory and only works out the size; the second writes into a
    // string of that size and sets size to the bytes really written.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&p, nullptr, &size, 0, rows.data(), 0, nullptr)) return "";
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&p, out.data(), &size, 0, rows.data(), 0, nullptr)) return "";
    out.resize(size);
    return out;
}

namespace {
// The io pointer is the std::string handed to png_set_write_fn, so the file grows in it chunk by
// chunk.
void AppendPng(png_structp png, png_bytep bytes, png_size_t n) {
    static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(bytes), n);
}
void FlushPng(png_structp) {}
}  // namespace

// Writes raw samples through the row API, for what EncodePng does not offer: 16-bit depth, grey
// types, interlacing, gamma and a transparent colour. The samples are interleaved without row
// padding and must cover width * height * channels, with at least one pixel, because the first is
// read below.
std::string EncodePngRows(const PngRows &image) {
    static const int kColourType[5] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                       PNG_COLOR_TYPE_RGB_ALPHA};
    if (image.channels < 1 || image.channels > 4) return "";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "";
    }
    const size_t bytesPerSample = image.bitDepth == 16 ? 2 : 1;
    const size_t rowSamples = static_cast<size_t>(image.width) * image.channels;
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(image.height),
                                            std::vector<png_byte>(rowSamples * bytesPerSample));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t i = 0; i < rowSamples; ++i) {
            const uint16_t v = image.samples[y * rowSamples + i];
            png_byte *at = &rows[y][i * bytesPerSample];
            // PNG stores 16-bit samples high byte first: 0x1234 becomes 12 34.
            if (bytesPerSample == 2) {
                at[0] = static_cast<png_byte>(v >> 8);
                at[1] = static_cast<png_byte>(v);
            } else {
                at[0] = static_cast<png_byte>(v);
            }
        }
    // The first pixel is the colour to make transparent. Grey images are matched by gray and RGB
    // ones by the three colour fields, so sample 0 goes into both gray and red.
    png_color_16 transparent{};
    transparent.gray = transparent.red = image.samples[0];
    if (image.channels >= 3) {
        transparent.green = image.samples[1];
        transparent.blue = image.samples[2];
    }
    std::string out;
    // A libpng error in the calls below jumps back here. The rows and the output string are built
    // before this point, so the jump does not skip their destructors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &out, AppendPng, FlushPng);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 image.bitDepth, kColourType[image.channels], image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A positive gamma is in PNG's fixed-point form, the value times 100000, so 45455 means 1/2.2.
    // Exactly -1 asks for an sRGB chunk instead, and 0 writes neither. These chunks must be set
    // before png_write_info, which puts them ahead of the image data.
    if (image.gamma > 0) png_set_gAMA_fixed(png, info, image.gamma);
    if (image.gamma == -1) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (image.transparentFirst) png_set_tRNS(png, info, nullptr, 0, &transparent);
    png_write_info(png, info);
    // Gives 7 passes for Adam7 and 1 otherwise. All full rows are handed over again on each pass,
    // and libpng picks the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (auto &row : rows) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Feeds RGB scanlines to libjpeg one at a time and ignores alpha. The standard error manager ends
// the process on a fatal error, so no failure comes back to the caller.
std::string EncodeJpeg(const TestImage &image, int quality, bool progressive) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(image.width);
    c.image_height = static_cast<JDIMENSION>(image.height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Reads in_color_space, so that must be set first; quality and progression come after, because
    // this call would reset them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t px = image.argb[static_cast<size_t>(y) * image.width + x];
            row[x * 3 + 0] = (px >> 16) & 0xFF;
            row[x * 3 + 1] = (px >> 8) & 0xFF;
            row[x * 3 + 2] = px & 0xFF;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The buffer and size are final only after jpeg_finish_compress. libjpeg allocated the buffer
    // but leaves it to the caller, hence the copy and the free below.
    std::string out(reinterpret_cast<const char *>(buffer), size);
    jpeg_destroy_compress(&c);
    free(buffer);
    return out;
}

namespace {
int AppendToString(GifFileType *gif, const GifByteType *bytes, int n) {
    static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), n);
    return n;
}
}  // namespace

// Builds the palette from the image's colours in order of first appearance, ignoring alpha. An
// index is one byte, so the image may hold at most 256 different colours.
std::string EncodeGif(const TestImage &image, int64_t transparentRgb, bool interlaced) {
    std::vector<uint32_t> colours;
    std::vector<GifPixelType> indexes(image.argb.size());
    for (size_t i = 0; i < image.argb.size(); ++i) {
        const uint32_t rgb = image.argb[i] & 0xFFFFFF;
        size_t k = 0;
        while (k < colours.size() && colours[k] != rgb) ++k;
        if (k == colours.size()) colours.push_back(rgb);
        indexes[i] = static_cast<GifPixelType>(k);
    }
    // A GIF colour table has a power-of-two size of at least 2: 5 colours get a table of 8.
    int mapSize = 2;
    while (mapSize < static_cast<int>(colours.size())) mapSize *= 2;
    ColorMapObject *map = GifMakeMapObject(mapSize, nullptr);
    for (size_t k = 0; k < colours.size(); ++k) {
        map->Colors[k].Red = (colours[k] >> 16) & 0xFF;
        map->Colors[k].Green = (colours[k] >> 8) & 0xFF;
        map->Colors[k].Blue = colours[k] & 0xFF;
    }
    std::string out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, AppendToString, &error);
    // The graphics control extension belongs to GIF89a. The version goes out with the screen
    // descriptor, so it has to be chosen before that call.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
    // Palette entries have 24 bits, so a negative transparentRgb, or a colour the image lacks,
    // matches nothing and no extension is written.
    int transparent = -1;
    for (size_t k = 0; k < colours.size(); ++k)
        if (static_cast<int64_t>(colours[k]) == transparentRgb) transparent = static_cast<int>(k);
    if (transparent >= 0) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.DelayTime = 10;
        gcb.TransparentColor = transparent;
        GifByteType ext[4];
        size_t n = EGifGCBToExtension(&gcb, ext);
        // The extension applies to the next image only, so it must come before the first frame's
        // descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    }
    EGifPutImageDesc(gif, 0, 0, image.width, image.height, interlaced, nullptr);
    // Interlaced rows are stored in four passes. With a height of 8 the order is 0, then 4, then 2
    // and 6, then 1, 3, 5 and 7.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? kStart[pass] : 0; y < image.height; y += interlaced ? kStep[pass] : 1)
            EGifPutLine(gif, &indexes[static_cast<size_t>(y) * image.width], image.width);
    // A second frame, all one colour: the loader must show the first.
    EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr);
    // Index 0 is the colour of the image's first pixel.
    std::vector<GifPixelType> second(static_cast<size_t>(image.width), 0);
    for (int y = 0; y < image.height; ++y) EGifPutLine(gif, second.data(), image.width);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

namespace {
// BMP fields are little-endian: 0x1234 is stored as 34 12. The string must already reach past the
// field, as nothing here grows it.
void Put16(std::string &s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string &s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

// Writes the file header, info header, optional masks, palette and rows in that order. If pixels
// does not hold exactly width * height values, the file ends after the palette while the header
// still declares the full size.
std::string EncodeBmp(const BmpFields &f, const std::vector<uint32_t> &pixels) {
    const bool core = f.headerSize == 12;
    const uint32_t paletteEntry = core ? 3 : 4;
    // Only a 40-byte header has its bit-field masks after it, pushing the palette back by 12
    // bytes; longer headers hold them inside.
    const size_t maskBytes = (f.compression == 3 && f.headerSize == 40) ? 12 : 0;
    const size_t paletteAt = 14 + f.headerSize + maskBytes;
    const size_t pixelAt = paletteAt + f.palette.size() * paletteEntry;
    const int64_t w = f.width, h = f.height < 0 ? -static_cast<int64_t>(f.height) : f.height;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and get a stride of 16. The
    // padding stays zero from the string's fill.
    const size_t stride = static_cast<size_t>((w * f.bitCount + 31) / 32 * 4);
    const bool realRows = pixels.size() == static_cast<size_t>(w * h);
    std::string s(pixelAt + (realRows ? stride * static_cast<size_t>(h) : 0), '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<uint32_t>(s.size()));
    // The adjustment changes only the declared offset; the pixels stay at pixelAt.
    Put32(s, 10, static_cast<uint32_t>(static_cast<int64_t>(pixelAt) + f.pixelOffsetAdjust));
    Put32(s, 14, f.headerSize);
    if (core) {
        Put16(s, 18, static_cast<uint32_t>(f.width));
        Put16(s, 20, static_cast<uint32_t>(f.height));
        Put16(s, 22, 1);
        Put16(s, 24, f.bitCount);
    } else {
        Put32(s, 18, static_cast<uint32_t>(f.width));
        Put32(s, 22, static_cast<uint32_t>(f.height));
        Put16(s, 26, 1);
        Put16(s, 28, f.bitCount);
        Put32(s, 30, f.compression);
        Put32(s, 46, f.coloursUsed);
        if (f.compression == 3) {
            // A 40-byte header and those of 52 or more both give offset 54.
            const size_t at = f.headerSize >= 52 ? 14 + 40 : 14 + f.headerSize;
            for (int i = 0; i < 3; ++i) Put32(s, at + 4 * i, f.masks[i]);
        }
    }
    for (size_t i = 0; i < f.palette.size(); ++i) {
        const uint32_t c = f.palette[i];
        s[paletteAt + i * paletteEntry + 0] = static_cast<char>(c & 0xFF);
        s[paletteAt + i * paletteEntry + 1] = static_cast<char>((c >> 8) & 0xFF);
        s[paletteAt + i * paletteEntry + 2] = static_cast<char>((c >> 16) & 0xFF);
    }
    if (!realRows) return s;
    // A positive height stores the bottom row first, so with 3 rows file row 0 is image row 2; a
    // negative one stores the top row first.
    for (int64_t row = 0; row < h; ++row) {
        const int64_t y = f.height < 0 ? row : h - 1 - row;  // file row -> image row
        const size_t at = pixelAt + stride * static_cast<size_t>(row);
        for (int64_t x = 0; x < w; ++x) {
            const uint32_t v = pixels[static_cast<size_t>(y * w + x)];
            switch (f.bitCount) {
            case 1: case 4: case 8: {
                // Here v is a palette index, packed from the high bits down. At 1 bit, x = 10 is
                // bit 10: byte 1, shift 5. An index must fit in bitCount bits, or the OR spills
                // into its neighbours.
                const size_t bit = static_cast<size_t>(x) * f.bitCount;
                const unsigned shift = 8 - f.bitCount - bit % 8;
                s[at + bit / 8] = static_cast<char>(static_cast<uint8_t>(s[at + bit / 8]) | (v << shift));
                break;
            }
            case 16: {
                uint32_t p;
                if (f.compression == 3) {
                    // 5-6-5
                    p = (((v >> 19) & 0x1F) << 11) | (((v >> 10) & 0x3F) << 5) | ((v >> 3) & 0x1F);
                } else {
                    // 5-5-5 with the top bit clear: 0xFF8000 becomes 0x7E00.
                    p = (((v >> 19) & 0x1F) << 10) | (((v >> 11) & 0x1F) << 5) | ((v >> 3) & 0x1F);
                }
                Put16(s, at + static_cast<size_t>(x) * 2, p);
                break;
            }
            case 24:
                s[at + x * 3 + 0] = static_cast<char>(v & 0xFF);
                s[at + x * 3 + 1] = static_cast<char>((v >> 8) & 0xFF);
                s[at + x * 3 + 2] = static_cast<char>((v >> 16) & 0xFF);
                break;
            default:
                if (f.compression == 3) {
                    // masks give the channel positions: red at masks[0] etc. (8 bits each)
                    uint32_t p = 0;
                    // Shifts the channel to the mask's lowest set bit and cuts off what the mask
                    // does not cover: 0x12 under 0xFF00 gives 0x1200. A zero mask drops the
                    // channel.
                    auto place = [&](uint32_t mask, uint32_t channel) {
                        int shift = 0;
                        while (mask && !((mask >> shift) & 1)) ++shift;
                        p |= (channel << shift) & mask;
                    };
                    place(f.masks[0], (v >> 16) & 0xFF);
                    place(f.masks[1], (v >> 8) & 0xFF);
                    place(f.masks[2], v & 0xFF);
                    Put32(s, at + static_cast<size_t>(x) * 4, p);
                } else {
                    Put32(s, at + static_cast<size_t>(x) * 4, v | 0xAB000000u);  // junk in byte 4
                }
                break;
            }
        }
    }
    return s;
}
