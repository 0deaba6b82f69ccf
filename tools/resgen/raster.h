// A small anti-aliased rasteriser for the program's pictures: shapes are sampled 8 x 8 times per
// pixel into a coverage mask, and masks are painted onto an RGB canvas.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Pt {
    double x, y;
};
typedef std::vector<Pt> Ring;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

// Coverage of each pixel as a set of 64 sample bits.
class Mask {
public:
    Mask(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    // Adds the inside of `rings` to the mask (even-odd across the rings of one call: a ring inside
    // another is a hole; separate calls unite).
    void FillRings(const std::vector<Ring> &rings);
    void FillRing(const Ring &ring) { FillRings({ring}); }
    void Add(const Mask &other);       // union
    void Subtract(const Mask &other);  // difference
    void Intersect(const Mask &other);
    double Coverage(int x, int y) const;
    uint64_t Bits(int x, int y) const { return bits_[static_cast<size_t>(y) * w_ + x]; }

private:
    int w_, h_;
    std::vector<uint64_t> bits_;
};

class Canvas {
public:
    Canvas(int width, int height, Rgb background);
    int width() const { return w_; }
    int height() const { return h_; }
    Rgb Get(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    void Set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
    }
    // Blends `colour` over each pixel by the mask's coverage.
    void Paint(const Mask &mask, Rgb colour, double opacity = 1.0);
    // Copies `other` to (x, y).
    void Blit(const Canvas &other, int x, int y);

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// Shapes as rings (pixel coordinates; a pixel (x, y) covers x..x+1, y..y+1).
Ring RectRing(double x0, double y0, double x1, double y1);
Ring RoundRectRing(double x0, double y0, double x1, double y1, double radius);
Ring EllipseRing(double cx, double cy, double rx, double ry, int steps = 96);
Ring ArcPoints(double cx, double cy, double rx, double ry, double fromDeg, double toDeg, int steps = 48);

// Strokes a polyline of width `width` with round joins and caps (closed: back to the start).
void StrokePolyline(Mask *mask, const std::vector<Pt> &points, double width, bool closed = false);
void StrokeLine(Mask *mask, Pt a, Pt b, double width);
void StrokeEllipse(Mask *mask, double cx, double cy, double rx, double ry, double width);

// Helpers that make a mask, fill it and paint it.
void FillShape(Canvas *canvas, const std::vector<Ring> &rings, Rgb colour);
void StrokeShape(Canvas *canvas, const std::vector<Pt> &points, double width, Rgb colour, bool closed = false);
