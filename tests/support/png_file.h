// PNG files read back, for the tests that check a screenshot's pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// Reads an 8-bit RGB or RGBA PNG; false when the file is no such PNG.
bool ReadPng(const std::string &path, PngImage &image);
