// Writing the generated pictures and sounds: Windows bitmap files, PNG icons and PCM wave files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

// 24 bits per pixel, rows bottom-up, 40-byte info header.
bool WriteBmp24(const std::string &path, const Canvas &canvas);
// 4 bits per pixel with a 16-colour palette; every pixel is mapped to the nearest palette entry.
bool WriteBmp4(const std::string &path, const Canvas &canvas, const std::vector<Rgb> &palette);
// 8-bit RGBA PNG from rows top-down (the desktop's icons).
bool WritePngRgba(const std::string &path, int width, int height, const std::vector<uint8_t> &rgba);
// 16-bit mono PCM.
bool WriteWav(const std::string &path, const std::vector<int16_t> &samples, int rate);
