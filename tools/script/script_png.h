// Runner-internal: screenshots as PNG files.
#pragma once
#include <cstdint>
#include <string>

// Writes width x height 0x00RRGGBB pixels (top-down, rows of `stride` pixels) as an 8-bit RGB
// PNG. The file holds no time stamp or other varying chunk, so the same pixels give the same
// bytes. False with `error` set when the file cannot be written.
bool WriteScreenPng(const std::string &path, const uint32_t *pixels, int width, int height,
                    int stride, std::string &error);
