/*
 * Draws short texts into a mask with two built-in fonts, one made of pixel squares and one of
 * scaled polylines. The width functions repeat the advances of the drawing functions, and the
 * centred variants depend on both agreeing, so a change of spacing belongs in both. A character
 * missing from a font is skipped without ink or advance.
 */
#include "glyphs.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

// The length of the first row is the glyph's width, so all seven rows must be equally long. The
// '1' is three columns wide, the others five.
struct PixelGlyph {
    char c;
    const char *rows[7];
};

const PixelGlyph kPixelGlyphs[] = {
    {'0', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
};

const PixelGlyph *FindPixel(char c) {
    for (const PixelGlyph &g : kPixelGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// Stroke glyphs on a grid 4 units wide (narrower for '1') and 7 tall, y down. Each glyph is a set
// of polylines.
struct StrokeGlyph {
    double width;
    std::vector<std::vector<Pt>> strokes;
};

std::vector<Pt> Arc(double cx, double cy, double rx, double ry, double from, double to) {
    return ArcPoints(cx, cy, rx, ry, from, to, 40);
}

// Both parts become one polyline, so a straight line connects the end of the first to the start of
// the second, as in the foot of the '2'.
std::vector<Pt> Join(std::vector<Pt> a, const std::vector<Pt> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::map<char, StrokeGlyph> &StrokeGlyphs() {
    // Built on the first call and then shared, so the iterators the callers take from it stay
    // valid.
    static const std::map<char, StrokeGlyph> glyphs = {
        {'0', {4, {Arc(2, 3.5, 2, 3.5, 0, 360)}}},
        {'1', {2.6, {{{0.2, 1.5}, {1.9, 0}, {1.9, 7}}}}},
        {'2', {4, {Join(Arc(2, 2, 2, 2, 185, 395), {{0, 7}, {4.1, 7}})}}},
        {'3', {4, {Join(Arc(2, 1.75, 1.9, 1.75, 200, 450), Arc(2, 5.2, 2, 1.8, 270, 520))}}},
        {'4', {4, {{{3, 7}, {3, 0}, {0, 4.9}, {4.2, 4.9}}}}},
        {'5', {4, {Join({{3.8, 0}, {0.4, 0}, {0.15, 3.35}}, Arc(1.95, 4.85, 2.05, 2.15, 217, 495))}}},
        {'6', {4, {Join(Arc(2.1, 3.5, 2.1, 3.5, 295, 180), {{0, 4.9}}), Arc(2, 4.9, 2, 2.1, 0, 360)}}},
        {'7', {4, {{{0, 0}, {4, 0}, {1.4, 7}}}}},
        {'8', {4, {Arc(2, 1.7, 1.75, 1.7, 0, 360), Arc(2, 5.15, 2, 1.85, 0, 360)}}},
        {'9', {4, {Arc(2, 2.1, 2, 2.1, 0, 360), Join({{4, 2.1}}, Arc(1.9, 3.5, 2.1, 3.5, 0, 115))}}},
        {'N', {4, {{{0, 7}, {0, 0}, {4, 7}, {4, 0}}}}},
        {'+', {4, {{{2, 1.5}, {2, 5.5}}, {{0, 3.5}, {4, 3.5}}}}},
        {'-', {4, {{{0, 3.5}, {4, 3.5}}}}},
    };
    return glyphs;
}

// The pen reaches half its weight beyond the outline at top and bottom. Height 16 with weight 2
// gives scale 2: 7 units make 14, plus 2 for the pen.
double Scale(double height, double weight) { return (height - weight) / 7.0; }

}  // namespace

int PixelTextWidth(const std::string &text) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const PixelGlyph *g = FindPixel(text[i]);
        if (g == nullptr) continue;
        // One empty column separates glyphs, with none after the last character: "10" measures 3 +
        // 1 + 5 = 9.
        width += static_cast<int>(std::strlen(g->rows[0])) + (i + 1 < text.size() ? 1 : 0);
    }
    return width;
}

void DrawPixelText(Mask *mask, const std::string &text, int x, int y) {
    for (char c : text) {
        const PixelGlyph *g = FindPixel(c);
        if (g == nullptr) continue;
        const int w = static_cast<int>(std::strlen(g->rows[0]));
        // Each '#' is filled as a square of one unit, with x and y as the text's top left corner.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < w; ++col)
                if (g->rows[row][col] == '#') mask->FillRing(RectRing(x + col, y + row, x + col + 1, y + row + 1));
        x += w + 1;
    }
}

void DrawPixelTextCentred(Mask *mask, const std::string &text, int x, int y, int w, int h) {
    // The integer division leaves an odd spare pixel at the right or bottom: 7 rows in a height of
    // 10 start 1 down and leave 2 below.
    DrawPixelText(mask, text, x + (w - PixelTextWidth(text)) / 2, y + (h - 7) / 2);
}

double StrokeTextWidth(const std::string &text, double height, double weight) {
    const double s = Scale(height, weight);
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto it = StrokeGlyphs().find(text[i]);
        if (it == StrokeGlyphs().end()) continue;
        // The weight is part of the gap because the two neighbouring strokes each reach half of it
        // into the space, leaving 1.6 units clear.
        width += it->second.width * s + (i + 1 < text.size() ? 1.6 * s + weight : 0);
    }
    // Adds the half strokes at both ends. At height 16 and weight 2, "10" measures 5.2 + 5.2 + 8 +
    // 2 = 20.4.
    return width + weight;
}

void DrawStrokeText(Mask *mask, const std::string &text, double x, double y, double height, double weight) {
    const double s = Scale(height, weight);
    // Starting half a weight in puts the left edge of the ink at x, not the middle of the stroke.
    double pen = x + weight / 2;
    for (char c : text) {
        auto it = StrokeGlyphs().find(c);
        if (it == StrokeGlyphs().end()) continue;
        for (const std::vector<Pt> &stroke : it->second.strokes) {
            std::vector<Pt> placed;
            for (const Pt &p : stroke) placed.push_back({pen + p.x * s, y + weight / 2 + p.y * s});
            StrokePolyline(mask, placed, weight);
        }
        // The gap is also added after the last glyph, where it has no effect because the pen is
        // not used again.
        pen += it->second.width * s + 1.6 * s + weight;
    }
}

void DrawStrokeTextCentred(Mask *mask, const std::string &text, double cx, double cy, double height, double weight) {
    DrawStrokeText(mask, text, cx - StrokeTextWidth(text, height, weight) / 2, cy - height / 2, height, weight);
}
