// A picture being drawn: a canvas and the union of everything painted on it, so the untouched
// background can become the bitmap's key colour at the end.
#pragma once
#include <cstdint>
#include <vector>

#include "raster.h"

constexpr Rgb kMagenta{255, 0, 255};     // transparent in the program's icons
constexpr Rgb kStripKey{214, 233, 250};  // transparent in the button strips
constexpr Rgb kWhite{255, 255, 255};

class Picture {
public:
    // Icons (keyed = true) are drawn over white, the views' background, and every pixel covered
    // less than half becomes magenta. Strips are drawn over their key colour, which no drawn pixel
    // may keep.
    Picture(int width, int height, bool keyed)
        : canvas_(width, height, keyed ? kWhite : kStripKey), touched_(width, height), keyed_(keyed) {}
    int width() const { return canvas_.width(); }
    int height() const { return canvas_.height(); }
    Mask NewMask() const { return Mask(canvas_.width(), canvas_.height()); }
    void Paint(const Mask &mask, Rgb colour, double opacity = 1.0) {
        canvas_.Paint(mask, colour, opacity);
        touched_.Add(mask);
    }
    void Fill(const std::vector<Ring> &rings, Rgb colour) {
        Mask m = NewMask();
        m.FillRings(rings);
        Paint(m, colour);
    }
    void Stroke(const std::vector<Pt> &points, double width, Rgb colour, bool closed = false) {
        Mask m = NewMask();
        StrokePolyline(&m, points, width, closed);
        Paint(m, colour);
    }
    Canvas Finish() const;
    // For a file with an alpha channel: RGBA rows top-down, the alpha the coverage of everything
    // painted and the colour taken back off the white it was drawn over.
    std::vector<uint8_t> FinishRgba() const;

private:
    Canvas canvas_;
    Mask touched_;
    bool keyed_;
};
