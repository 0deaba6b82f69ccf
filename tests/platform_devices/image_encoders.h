// Small image files made in the test with the same libraries the loader reads them with, plus a
// hand-built BMP writer whose every header field can be set (for the reader's checks).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Pixels are top-down 0xAARRGGBB (alpha used by PNG only).
struct TestImage {
    int width;
    int height;
    std::vector<uint32_t> argb;
};

std::string EncodePng(const TestImage &image, bool withAlpha);
// A PNG written row by row through libpng's own writer. `samples` are top-down, `channels` a
// pixel (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA) of 8 or 16 bits; plain or Adam7 (the rows
// written pass by pass); a gAMA chunk when gamma > 0 (libpng's fixed point), sRGB when it is -1;
// with transparentFirst a tRNS chunk naming the first pixel's colour (grey or RGB).
struct PngRows {
    int width;
    int height;
    int channels;
    int bitDepth;
    std::vector<uint16_t> samples;
    bool interlaced = false;
    int gamma = 0;
    bool transparentFirst = false;
};
std::string EncodePngRows(const PngRows &rows);
std::string EncodeJpeg(const TestImage &image, int quality, bool progressive);
// Colours are taken from the image (at most 256 distinct); `transparentIndex` marks the entry of
// that colour transparent when it is one of them.
std::string EncodeGif(const TestImage &image, int64_t transparentRgb, bool interlaced);

struct BmpFields {
    int32_t width = 0;
    int32_t height = 0;          // negative: top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    uint32_t coloursUsed = 0;
    uint32_t masks[3] = {0, 0, 0};  // bit fields (compression 3)
    std::vector<uint32_t> palette;   // 0x00RRGGBB
    int32_t pixelOffsetAdjust = 0;   // added to the right offset
};
// Rows given top-down as palette indexes (bitCount <= 8) or 0x00RRGGBB (16: 5-5-5, or the masks).
std::string EncodeBmp(const BmpFields &fields, const std::vector<uint32_t> &topDownPixels);
