/*
 * Turns outlines into 64-bit sample masks and blends colours through them. The shape functions
 * build rings of points, FillRings sets the sample bits inside them, and Canvas::Paint mixes a
 * colour in by the share of bits set. Masks combine bit by bit, so overlapping strokes in one mask
 * cover a pixel only once. Masks that are combined, and a mask and the canvas it is painted on,
 * must have the same size, as these loops check no index.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Tied to the 64 bits of a mask word and the 64.0 in Coverage: 8 x 8 samples fill one word
// exactly.
constexpr int kSamples = 8;  // per pixel and axis

}  // namespace

Mask::Mask(int width, int height) : w_(width), h_(height), bits_(static_cast<size_t>(width) * height, 0) {}

void Mask::FillRings(const std::vector<Ring> &rings) {
    double minY = 1e300, maxY = -1e300;
    for (const Ring &r : rings)
        for (const Pt &p : r) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    if (minY > maxY) return;
    const int rowStart = std::max(0, static_cast<int>(std::floor(minY * kSamples)));
    const int rowEnd = std::min(h_ * kSamples - 1, static_cast<int>(std::ceil(maxY * kSamples)));
    std::vector<double> crossings;
    for (int row = rowStart; row <= rowEnd; ++row) {
        const double sy = (row + 0.5) / kSamples;
        crossings.clear();
        for (const Ring &r : rings) {
            const size_t n = r.size();
            for (size_t i = 0; i < n; ++i) {
                const Pt &a = r[i];
                const Pt &b = r[(i + 1) % n];
                // An edge counts only if its ends lie on different sides of the row. Horizontal
                // edges drop out, so the division is never by zero, and a corner exactly on the
                // row is counted consistently, which keeps the number of crossings even.
                if ((a.y <= sy) == (b.y <= sy)) continue;
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        const int py = row / kSamples;
        const int sj = row % kSamples;
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Samples with x in [x0, x1).
            const int c0 = std::max(0, static_cast<int>(std::ceil(crossings[k] * kSamples - 0.5)));
            const int c1 = std::min(w_ * kSamples, static_cast<int>(std::ceil(crossings[k + 1] * kSamples - 0.5)));
            for (int col = c0; col < c1; ++col) {
                const int px = col / kSamples;
                const int si = col % kSamples;
                bits_[static_cast<size_t>(py) * w_ + px] |= 1ull << (sj * kSamples + si);
            }
        }
    }
}

void Mask::Add(const Mask &other) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] |= other.bits_[i];
}

void Mask::Subtract(const Mask &other) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] &= ~other.bits_[i];
}

void Mask::Intersect(const Mask &other) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] &= other.bits_[i];
}

double Mask::Coverage(int x, int y) const {
    return __builtin_popcountll(bits_[static_cast<size_t>(y) * w_ + x]) / 64.0;
}

Canvas::Canvas(int width, int height, Rgb background)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height, background) {}

void Canvas::Paint(const Mask &mask, Rgb colour, double opacity) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const double a = mask.Coverage(x, y) * opacity;
            if (a <= 0) continue;
            Rgb &p = px_[static_cast<size_t>(y) * w_ + x];
            auto mix = [a](uint8_t under, uint8_t over) {
                // Under 255, over 55, a = 0.5 gives 155; the difference is an int, so it may be
                // negative.
                return static_cast<uint8_t>(std::lround(under + (over - under) * a));
            };
            p = Rgb{mix(p.r, colour.r), mix(p.g, colour.g), mix(p.b, colour.b)};
        }
}

void Canvas::Blit(const Canvas &other, int x, int y) {
    for (int j = 0; j < other.height(); ++j)
        for (int i = 0; i < other.width(); ++i) Set(x + i, y + j, other.Get(i, j));
}

Ring RectRing(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Ring RoundRectRing(double x0, double y0, double x1, double y1, double radius) {
    Ring ring;
    // No more than half of either side, or the corner arcs would overlap.
    const double r = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
    auto corner = [&](double cx, double cy, double from) {
        Ring arc = ArcPoints(cx, cy, r, r, from, from + 90, 12);
        ring.insert(ring.end(), arc.begin(), arc.end());
    };
    // Clockwise from the top right; the straight sides come from joining the end of one arc to the
    // start of the next.
    corner(x1 - r, y0 + r, -90);
    corner(x1 - r, y1 - r, 0);
    corner(x0 + r, y1 - r, 90);
    corner(x0 + r, y0 + r, 180);
    return ring;
}

// Angles in degrees, 0 pointing right, growing clockwise (y grows downwards).
Ring ArcPoints(double cx, double cy, double rx, double ry, double fromDeg, double toDeg, int steps) {
    Ring ring;
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / steps) * M_PI / 180.0;
        ring.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return ring;
}

Ring EllipseRing(double cx, double cy, double rx, double ry, int steps) {
    Ring ring = ArcPoints(cx, cy, rx, ry, 0, 360, steps);
    // 360 degrees repeats the first point, and FillRings closes the ring itself.
    ring.pop_back();
    return ring;
}

void StrokeLine(Mask *mask, Pt a, Pt b, double width) { StrokePolyline(mask, {a, b}, width); }

void StrokePolyline(Mask *mask, const std::vector<Pt> &points, double width, bool closed) {
    const double h = width / 2;
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    // The test n > 1 also stops an empty list, for which n - 1 wraps to a huge count.
    for (size_t i = 0; i < segments && n > 1; ++i) {
        const Pt a = points[i];
        const Pt b = points[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        if (len <= 0) continue;
        const double nx = -dy / len * h, ny = dx / len * h;
        mask->FillRing({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    // A disc on each point rounds joins and ends; a single point becomes a dot. Separate fills
    // unite, where one call would cancel the overlaps.
    for (const Pt &p : points) mask->FillRing(EllipseRing(p.x, p.y, h, h, 24));
}

void StrokeEllipse(Mask *mask, double cx, double cy, double rx, double ry, double width) {
    // Both rings go in one call, so the inner becomes a hole; a stroke wide enough shrinks that
    // hole to nothing.
    mask->FillRings({EllipseRing(cx, cy, rx + width / 2, ry + width / 2, 128),
                     EllipseRing(cx, cy, std::max(0.0, rx - width / 2), std::max(0.0, ry - width / 2), 128)});
}

void FillShape(Canvas *canvas, const std::vector<Ring> &rings, Rgb colour) {
    Mask mask(canvas->width(), canvas->height());
    mask.FillRings(rings);
    canvas->Paint(mask, colour);
}

void StrokeShape(Canvas *canvas, const std::vector<Pt> &points, double width, Rgb colour, bool closed) {
    Mask mask(canvas->width(), canvas->height());
    StrokePolyline(&mask, points, width, closed);
    canvas->Paint(mask, colour);
}
