// The labels' two fonts: a crisp 5 x 7 pixel font for the low-resolution pictures and a stroke
// font for the high-resolution ones. Both know the digits, "N", "+" and "-".
#pragma once
#include <string>

#include "raster.h"

// Pixel font: width of `text` in pixels (1 pixel between characters) and drawing with its
// top-left at (x, y); every set pixel gets full coverage.
int PixelTextWidth(const std::string &text);
void DrawPixelText(Mask *mask, const std::string &text, int x, int y);
// Centred in the box (x, y, w, h), rounding towards the top-left.
void DrawPixelTextCentred(Mask *mask, const std::string &text, int x, int y, int w, int h);

// Stroke font: glyphs `height` pixels tall (strokes included), stroke width `weight`.
double StrokeTextWidth(const std::string &text, double height, double weight);
void DrawStrokeText(Mask *mask, const std::string &text, double x, double y, double height, double weight);
void DrawStrokeTextCentred(Mask *mask, const std::string &text, double cx, double cy, double height, double weight);
