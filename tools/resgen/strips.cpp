// The button strips: view buttons, alarm values and map navigation buttons. The strips' background
// is their key colour: it vanishes when a strip is drawn, and shows behind the current button when
// that button is copied opaque as its highlight.
#include <cmath>
#include <string>

#include "glyphs.h"
#include "pictures.h"

namespace {

const Rgb kFrame{95, 135, 190};
const Rgb kLabel{25, 45, 95};
const Rgb kSeparator{170, 196, 228};
const Rgb kPlot{105, 135, 180};

// Geometry of one view button. The square is in strip coordinates, while the arrow and sky centres
// count from the square's top left corner, so the same offsets serve every button in a strip.
struct ButtonSpot {
    double x, y, size;  // the button's square
    Pt arrow;           // where the heading arrow is drawn into the compass button (local)
    double arrowHalf;
    Pt sky;             // the mini sky plot's centre in the satellite button (local)
    double skyRadius;
};

// Passes Fill an outer and an inner outline to make the border. The inner one is inset by the line
// width and its radius shrinks by the same amount, which keeps the border equally wide round the
// corners: for the high version, radius 6 outside and 4 inside with a line of 2.
void Frame(Picture *p, const ButtonSpot &b, bool high) {
    const double line = high ? 2.0 : 1.0;
    const double r = high ? 6 : 3;
    p->Fill({RoundRectRing(b.x, b.y, b.x + b.size, b.y + b.size, r),
             RoundRectRing(b.x + line, b.y + line, b.x + b.size - line, b.y + b.size - line, r - line)},
            kFrame);
}

// Every measure is a fraction of the button's size, so one routine serves squares of 27, 38, 51
// and 74 pixels. At 51 the disc has a radius of 17.34. The disc must be filled before the white
// dot and stem, or it would cover them.
void InfoButton(Picture *p, const ButtonSpot &b) {
    const double cx = b.x + b.size / 2, cy = b.y + b.size / 2, r = 0.34 * b.size;
    p->Fill({EllipseRing(cx, cy, r, r)}, Rgb{45, 110, 215});
    const double w = 0.085 * b.size;
    p->Fill({EllipseRing(cx, cy - 0.17 * b.size, w * 0.75, w * 0.75)}, kWhite);
    p->Fill({RectRing(cx - w / 2, cy - 0.06 * b.size, cx + w / 2, cy + 0.21 * b.size)}, kWhite);
}

// Places a red N in the room above the arrow's reach, so that the arrow drawn later doesn't run
// over the letter.
void CompassButton(Picture *p, const ButtonSpot &b, bool high) {
    Mask n = p->NewMask();
    const double nx = b.x + b.arrow.x + 0.5;
    // In the column this gives 16 - 8 = 8 for the small size and 33 - 15 = 18 for the high one; in
    // the horizontal strip it gives 10 and 23.
    const double top = b.arrow.y - b.arrowHalf;  // local y where the arrow's reach starts
    if (!high) {
        // The letter moves down one more pixel where there is room: a top of 8 puts it 1 pixel
        // below the button's edge, a top of 10 puts it 2 below.
        DrawPixelText(&n, "N", static_cast<int>(nx - 2.5), static_cast<int>(b.y) + (top >= 9 ? 2 : 1));
    } else {
        // The height leaves 5 pixels of the room free but is capped at 14: a top of 18 gives 13, a
        // top of 23 gives 14. What remains is split evenly above and below the letter.
        const double h = std::min(14.0, top - 5);
        DrawStrokeText(&n, "N", nx - StrokeTextWidth("N", h, 2.4) / 2, b.y + (top - h) / 2 + 0.5, h, 2.4);
    }
    p->Paint(n, Rgb{220, 30, 30});
}

// Collects two circles, the inner at half the radius, and a cross in one mask, then paints them
// together in one colour. The added 0.5 moves the centre from a pixel's corner to its middle.
void SatelliteButton(Picture *p, const ButtonSpot &b, bool high) {
    const double cx = b.x + b.sky.x + 0.5, cy = b.y + b.sky.y + 0.5, r = b.skyRadius;
    const double line = high ? 1.5 : 1.0;
    Mask m = p->NewMask();
    StrokeEllipse(&m, cx, cy, r, r, line);
    StrokeEllipse(&m, cx, cy, r / 2, r / 2, line);
    StrokeLine(&m, {cx - r, cy}, {cx + r, cy}, line * 0.8);
    StrokeLine(&m, {cx, cy - r}, {cx, cy + r}, line * 0.8);
    p->Paint(m, kPlot);
}

// The index is the button's position in both strips, so changing a case's number moves that
// picture in the column and in the horizontal strip alike. The frame is drawn for each index,
// including 4, which gets nothing else.
void ViewButton(Picture *p, const Land &land, int index, const ButtonSpot &b, bool high) {
    Frame(p, b, high);
    const double inner = high ? 0.16 : 0.18;
    switch (index) {
    case 0: InfoButton(p, b); break;
    case 1:
        DrawGlobe(p, land, b.x + b.size / 2, b.y + b.size / 2, 0.36 * b.size, 10, 25, high ? 1.5 : 1.0);
        break;
    case 2:
        DrawFoldedMap(p, b.x + inner * b.size, b.y + 0.24 * b.size, (1 - 2 * inner) * b.size, 0.54 * b.size,
                      high ? 1.5 : 1.0);
        break;
    case 3: CompassButton(p, b, high); break;
    case 4: break;  // the speed badge is drawn into the empty square
    case 5: SatelliteButton(p, b, high); break;
    }
}

// Centres the value in the given cell. The high version uses stroked text 16 units tall; the small
// one uses pixel text, which takes the cell in whole pixels.
void AlarmLabel(Picture *p, int value, double x, double y, double w, double h, bool high) {
    Mask m = p->NewMask();
    const std::string text = std::to_string(value);
    if (high) {
        DrawStrokeTextCentred(&m, text, x + w / 2, y + h / 2, 16, 2.6);
    } else {
        DrawPixelTextCentred(&m, text, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                             static_cast<int>(h));
    }
    p->Paint(m, kLabel);
}

const int kAlarmValues[8] = {50, 60, 70, 80, 90, 100, 110, 120};

}  // namespace

// Stacks the six view buttons. A button is smaller than the pitch, so background shows between
// neighbours: 1 pixel in the small size, 5 in the high one. The last high button ends at 5 * 56 +
// 51 = 331, inside the height of 332.
Canvas ViewButtonColumn(const Land &land, bool high) {
    const int width = high ? 52 : 28, height = high ? 332 : 168;
    const int pitch = high ? 56 : 28, size = high ? 51 : 27;
    Picture p(width, height, false);
    for (int k = 0; k < 6; ++k) {
        ButtonSpot b{0, static_cast<double>(k * pitch), static_cast<double>(size),
                     high ? Pt{26, 33} : Pt{14, 16}, high ? 15.0 : 8.0,
                     high ? Pt{27, 25} : Pt{14, 13}, high ? 22.0 : 12.0};
        ViewButton(&p, land, k, b, high);
    }
    return p.Finish();
}

// Stacks the eight alarm values in square cells. The height is eight cells plus one pixel: 8 * 21
// + 1 = 169, and 8 * 42 + 1 = 337.
Canvas AlarmColumn(bool high) {
    const int width = high ? 42 : 21, height = high ? 337 : 169, cell = high ? 42 : 21;
    Picture p(width, height, false);
    for (int k = 0; k < 8; ++k) {
        // The line sits on the top edge of its cell and stops 3 pixels short of both sides. The
        // first cell has none, as nothing lies above it.
        if (k > 0) p.Fill({RectRing(3, k * cell, width - 3, k * cell + 1)}, kSeparator);
        AlarmLabel(&p, kAlarmValues[k], 0, k * cell, width, cell, high);
    }
    return p.Finish();
}

// Combines both columns in one picture: the eight alarm values in the upper row and the six view
// buttons below, starting at y = row. The sizes depend on each other: in the high version the
// buttons end at 55 + 74 = 129, exactly the picture's height, so a larger row or size needs a
// larger height too.
Canvas HorizontalStrip(const Land &land, bool high) {
    const int width = high ? 480 : 240, height = high ? 129 : 66;
    const int b = high ? 5 : 1, cw = high ? 59 : 30, ch = high ? 46 : 23;
    const int row = high ? 55 : 27, pitch = high ? 79 : 40, size = high ? 74 : 38;
    Picture p(width, height, false);
    for (int k = 0; k < 8; ++k) {
        const int x = b + k * cw;
        if (k > 0) p.Fill({RectRing(x, 3, x + 1, ch - 3)}, kSeparator);
        AlarmLabel(&p, kAlarmValues[k], x, 0, cw, ch, high);
    }
    for (int k = 0; k < 6; ++k) {
        // The buttons are larger here than in the column, so the arrow and sky plot have their own
        // centres and radii; they don't follow from size.
        ButtonSpot spot{static_cast<double>(b + k * pitch), static_cast<double>(row), static_cast<double>(size),
                        high ? Pt{38, 45} : Pt{19, 22}, high ? 22.0 : 12.0,
                        high ? Pt{38, 36} : Pt{19, 18}, high ? 30.0 : 17.0};
        ViewButton(&p, land, k, spot, high);
    }
    return p.Finish();
}

// Draws six buttons from top to bottom: up, down, left, right, plus and minus. The last one ends
// at 5 * 16 + 15 = 95 of 101 rows, or at 5 * 34 + 29 = 199 of 200 in the high version.
Canvas MapButtons(bool high) {
    const int width = high ? 30 : 16, height = high ? 200 : 101;
    const int pitch = high ? 34 : 16, tall = high ? 29 : 15;
    Picture p(width, height, true);
    for (int k = 0; k < 6; ++k) {
        const double y = k * pitch, w = width, h = tall;
        p.Fill({RoundRectRing(0, y, w, y + h, high ? 5 : 3)}, Rgb{50, 80, 130});
        // A lighter patch over the upper half, inset so that the darker base stays visible as a
        // rim. It must come after the base fill.
        p.Fill({RoundRectRing(high ? 1.5 : 1, y + (high ? 1.5 : 1), w - (high ? 1.5 : 1), y + h / 2, high ? 4 : 2)},
               Rgb{72, 104, 158});
        const double cx = w / 2, cy = y + h / 2;
        // The shorter side decides, so the glyph fits both ways: 0.30 * 15 = 4.5 in the small size
        // and 0.30 * 29 = 8.7 in the high one.
        const double a = 0.30 * std::min(w, h);  // half size of the glyph
        const double line = high ? 3.2 : 1.6;
        switch (k) {
        // The tip lies a from the centre, the base 0.7a on the other side, and the base is 2.2a
        // wide. As y grows downwards, cy - a makes this one point up; the next three cases turn
        // the same shape.
        case 0: p.Fill({{{cx, cy - a}, {cx + a * 1.1, cy + a * 0.7}, {cx - a * 1.1, cy + a * 0.7}}}, kWhite); break;
        case 1: p.Fill({{{cx, cy + a}, {cx - a * 1.1, cy - a * 0.7}, {cx + a * 1.1, cy - a * 0.7}}}, kWhite); break;
        case 2: p.Fill({{{cx - a, cy}, {cx + a * 0.7, cy - a * 1.1}, {cx + a * 0.7, cy + a * 1.1}}}, kWhite); break;
        case 3: p.Fill({{{cx + a, cy}, {cx - a * 0.7, cy + a * 1.1}, {cx - a * 0.7, cy - a * 1.1}}}, kWhite); break;
        case 4:
            p.Stroke({{cx - a, cy}, {cx + a, cy}}, line, kWhite);
            p.Stroke({{cx, cy - a}, {cx, cy + a}}, line, kWhite);
            break;
        case 5: p.Stroke({{cx - a, cy}, {cx + a, cy}}, line, kWhite); break;
        }
    }
    return p.Finish();
}
