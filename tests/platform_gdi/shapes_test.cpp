// Shapes: boxes leave out their right and bottom edge, pens outline, brushes fill, null pens and
// brushes leave their part alone; polygons fill by pixel centres.
#include "gdi_canvas.h"

#include <cmath>
#include <vector>

namespace {

// Draws each shape on a small canvas in plain colours and counts or compares the resulting pixels.
// Most tests fix three things: the bounding box of the ink, single pixels at edges and centres,
// and the number of pixels in the pen or brush colour. Two drawings are compared pixel for pixel
// where a rule is easier to state as an equality. The pen, the brush and the fill mode are DC
// state, so they must be selected before the shape is drawn.
constexpr uint32_t kRed = 0xFF0000;
// Canvas colours are 0x00RRGGBB, while the RGB macro puts red in the low byte, so the two forms
// must not be mixed.
constexpr uint32_t kBlue = 0x0000FF;

// Each case draws one box on blue, then checks the changed area, the inside and the outline count
// separately, so a failure tells which part moved.
TEST(GdiShapes, RectangleLeavesOutRightAndBottomEdge) {
    struct Case {
        const char *name;
        int penWidth;  // 0: null pen
        bool nullBrush;
        RECT box;
        RECT ink;      // everything that changed
        RECT inside;   // where the brush (or the old picture) shows
        int outlinePixels;
    };
    // The box 2, 2, 8, 6 covers 6 by 4 = 24 pixels; a one-pixel outline leaves 4 by 2 = 8 inside
    // and takes 16. The wide pen runs one pixel to either side of the outline, so 5 to 15 becomes
    // ink from 4 to 16, with the inside starting at 7.
    const Case cases[] = {
        {"pen and brush", 1, false, {2, 2, 8, 6}, {2, 2, 8, 6}, {3, 3, 7, 5}, 16},
        {"null pen fills the box", 0, false, {2, 2, 8, 6}, {2, 2, 8, 6}, {2, 2, 8, 6}, 0},
        {"null brush keeps the inside", 1, true, {2, 2, 8, 6}, {2, 2, 8, 6}, {3, 3, 7, 5}, 16},
        {"wide pen centred on the outline", 3, false, {5, 5, 15, 15}, {4, 4, 16, 16}, {7, 7, 13, 13},
         12 * 12 - 6 * 6},
        {"swapped corners", 1, false, {8, 6, 2, 2}, {2, 2, 8, 6}, {3, 3, 7, 5}, 16},
    };
    for (const Case &c : cases) {
        Canvas canvas(20, 20);
        // Blue is neither the pen, the brush nor the usual white, so untouched pixels can be told
        // from drawn ones.
        canvas.Clear(kBlue);
        HPEN pen = c.penWidth ? CreatePen(PS_SOLID, c.penWidth, RGB(0, 0, 0))
                              : static_cast<HPEN>(GetStockObject(NULL_PEN));
        HBRUSH brush = c.nullBrush ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                   : CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
        HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
        ASSERT_TRUE(Rectangle(canvas.dc(), c.box.left, c.box.top, c.box.right, c.box.bottom));
        SelectObject(canvas.dc(), oldPen);
        SelectObject(canvas.dc(), oldBrush);
        // With a null pen or brush this is a stock handle, which DeleteObject accepts and leaves
        // alone, so no special case is needed.
        DeleteObject(pen);
        DeleteObject(brush);

        EXPECT_EQ(RectText(canvas.Ink(kBlue)), RectText(c.ink)) << c.name << canvas.Picture(kBlue);
        // A null brush must leave the cleared blue showing inside the outline.
        uint32_t insideColour = c.nullBrush ? kBlue : kRed;
        int insideArea = (c.inside.right - c.inside.left) * (c.inside.bottom - c.inside.top);
        EXPECT_EQ(canvas.CountNot(insideColour, c.inside), 0) << c.name << canvas.Picture(kBlue);
        if (!c.nullBrush) {
            // Counting red over the whole canvas, not just the inside, also catches fill that
            // spills under or past the outline.
            EXPECT_EQ(canvas.Count(kRed), insideArea) << c.name;
        }
        EXPECT_EQ(canvas.Count(kBlack), c.outlinePixels) << c.name << canvas.Picture(kBlue);
    }
}

TEST(GdiShapes, EllipseFitsItsBoxAndIsSymmetric) {
    Canvas canvas(20, 14);
    Selected brush(canvas.dc(), CreateSolidBrush(RGB(255, 0, 0)));
    ASSERT_TRUE(Ellipse(canvas.dc(), 2, 2, 16, 12));
    EXPECT_EQ(RectText(canvas.Ink()), RectText(RECT{2, 2, 16, 12})) << canvas.Picture();
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 16; ++x) {
            // The box covers columns 2 to 15 and rows 2 to 11, so a pixel and its mirror image add
            // up to 17 across and 13 down.
            EXPECT_EQ(canvas.At(x, y), canvas.At(17 - x, y)) << x << "," << y << canvas.Picture();
            EXPECT_EQ(canvas.At(x, y), canvas.At(x, 13 - y)) << x << "," << y << canvas.Picture();
        }
    EXPECT_EQ(canvas.At(2, 2), kWhite) << "corner outside the ellipse";
    EXPECT_EQ(canvas.At(2, 6), kBlack) << "left extreme on the outline";
    EXPECT_EQ(canvas.At(9, 2), kBlack) << "top extreme on the outline";
    EXPECT_EQ(canvas.At(9, 7), kRed) << "centre filled by the brush";
    EXPECT_EQ(canvas.At(16, 6), kWhite) << "right edge left out";
    EXPECT_EQ(canvas.At(9, 12), kWhite) << "bottom edge left out";
    // The outline is closed: every row and column through the ellipse meets black before red.
    for (int y = 3; y < 11; ++y) {
        // Start at the left edge of the box and skip white; the first other pixel must be outline,
        // or the fill would be leaking through a gap.
        int x = 2;
        while (canvas.At(x, y) == kWhite) ++x;
        EXPECT_EQ(canvas.At(x, y), kBlack) << "row " << y << canvas.Picture();
    }
}

TEST(GdiShapes, FilledCircleWithNullPenHasTheCircleArea) {
    Canvas canvas(30, 30);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.dc(), 4, 4, 26, 26);  // diameter 22
    // Radius 11 gives about 380 pixels, and the 4 percent tolerance allows some 15 either way for
    // the stepped edge.
    double area = 3.14159265 * 11 * 11;
    EXPECT_NEAR(canvas.Count(kBlack), area, area * 0.04) << canvas.Picture();
    EXPECT_EQ(RectText(canvas.Ink()), RectText(RECT{4, 4, 26, 26}));
}

TEST(GdiShapes, WidePenEllipseIsCentredOnTheOutline) {
    Canvas canvas(40, 40);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
    Selected brush(canvas.dc(), CreateSolidBrush(RGB(255, 0, 0)));
    Ellipse(canvas.dc(), 5, 5, 35, 35);
    EXPECT_EQ(RectText(canvas.Ink()), RectText(RECT{4, 4, 36, 36})) << canvas.Picture();
    // Along the horizontal axis: three outline pixels, then the fill.
    EXPECT_EQ(canvas.At(4, 19), kBlack);
    EXPECT_EQ(canvas.At(6, 19), kBlack);
    EXPECT_EQ(canvas.At(7, 19), kRed);
    // The right side mirrors the left: the outline takes columns 33 to 35 and the fill ends at 32.
    EXPECT_EQ(canvas.At(35, 19), kBlack);
    EXPECT_EQ(canvas.At(33, 19), kBlack);
    EXPECT_EQ(canvas.At(32, 19), kRed);
}

// Circles take whole-number rows; a round rectangle whose corners are its whole square box is
// the same shape drawn through the general corner rows, so the two must agree pixel for pixel.
TEST(GdiShapes, CircleMatchesTheRoundRectOfFullCorners) {
    struct Case {
        // The diameter, the top left corner of the circle's box, and the side of the square
        // canvas.
        int d, left, top, side;
    };
    std::vector<Case> cases;
    // Every third diameter starts at -2, so the canvas edge cuts the shape; the others start at 5
    // and fit whole, since d + 12 leaves room for the widest pen.
    for (int d = 1; d <= 120; ++d) cases.push_back({d, d % 3 == 0 ? -2 : 5, d % 3 == 0 ? -2 : 5, d + 12});
    // Large circles seen through a small canvas at their left edge.
    for (int d : {4095, 4096, 4097, 7001}) cases.push_back({d, 3, 30 - d / 2, 60});
    const int penWidths[] = {0, 1, 2, 3, 5};
    for (const Case &c : cases)
        for (int width : penWidths) {
            const int d = c.d, side = c.side;
            Canvas circle(side, side), round(side, side);
            for (Canvas *canvas : {&circle, &round}) {
                // The new pens and brushes are held only by the DC; the loop at the end gets them
                // back from SelectObject.
                SelectObject(canvas->dc(), width ? CreatePen(PS_SOLID, width, RGB(0, 0, 0)) : GetStockObject(NULL_PEN));
                SelectObject(canvas->dc(), CreateSolidBrush(RGB(255, 0, 0)));
            }
            Ellipse(circle.dc(), c.left, c.top, c.left + d, c.top + d);
            RoundRect(round.dc(), c.left, c.top, c.left + d, c.top + d, d, d);
            int differing = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) differing += circle.At(x, y) != round.At(x, y);
            EXPECT_EQ(differing, 0) << "diameter " << d << ", pen " << width << circle.Picture()
                                    << round.Picture();
            for (Canvas *canvas : {&circle, &round}) {
                // SelectObject returns the pen it replaces, already deselected, so it can be
                // deleted in the same expression. For width 0 that is the stock null pen, which
                // survives.
                DeleteObject(SelectObject(canvas->dc(), GetStockObject(BLACK_PEN)));
                DeleteObject(SelectObject(canvas->dc(), GetStockObject(WHITE_BRUSH)));
            }
        }
}

TEST(GdiShapes, PolygonFillsPixelCentresInside) {
    struct Case {
        const char *name;
        std::vector<POINT> points;
        bool withPen;
        int filled;    // red pixels
        RECT ink;
    };
    // A pixel is filled when its centre lies inside. In the triangle that means x + y is at most
    // 8, giving 9 + 8 + ... + 1 = 45 pixels; centres exactly on the slanted edge stay out. The 6
    // by 6 square fills 36, but a pen through its vertices covers columns and rows 2 and 8,
    // leaving 5 by 5 = 25.
    const Case cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, false, 45, {0, 0, 9, 9}},
        {"square, null pen", {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, false, 36, {2, 2, 8, 8}},
        {"square with outline through every vertex", {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, true, 25,
         {2, 2, 9, 9}},
        {"counter-clockwise", {{2, 8}, {8, 8}, {8, 2}, {2, 2}}, false, 36, {2, 2, 8, 8}},
        {"degenerate line", {{1, 1}, {9, 9}, {1, 1}}, false, 0, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        Canvas canvas(12, 12);
        Selected brush(canvas.dc(), CreateSolidBrush(RGB(255, 0, 0)));
        if (!c.withPen) SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        ASSERT_TRUE(Polygon(canvas.dc(), c.points.data(), static_cast<int>(c.points.size())));
        EXPECT_EQ(canvas.Count(kRed), c.filled) << c.name << canvas.Picture();
        EXPECT_EQ(RectText(canvas.Ink()), RectText(c.ink)) << c.name << canvas.Picture();
        if (c.withPen) {
            // Unlike Rectangle, the pen here reaches the right and bottom coordinates themselves.
            EXPECT_EQ(canvas.At(8, 8), kBlack) << c.name << ": vertex on the outline";
        }
    }
}

TEST(GdiShapes, PolygonFillModesDifferInAStar) {
    POINT star[5];
    // Steps of 144 degrees join every second corner of a pentagon, so the edges cross; -90 puts
    // the first point at the top, at (20, 2).
    for (int i = 0; i < 5; ++i) {
        double a = (i * 144 - 90) * 3.14159265358979 / 180;
        star[i] = POINT{static_cast<LONG>(std::lround(20 + 18 * std::cos(a))),
                        static_cast<LONG>(std::lround(20 + 18 * std::sin(a)))};
    }
    Canvas alternate(40, 40), winding(40, 40);
    for (Canvas *c : {&alternate, &winding}) {
        SelectObject(c->dc(), GetStockObject(NULL_PEN));
        SelectObject(c->dc(), GetStockObject(BLACK_BRUSH));
    }
    EXPECT_EQ(SetPolyFillMode(winding.dc(), WINDING), ALTERNATE);
    Polygon(alternate.dc(), star, 5);
    Polygon(winding.dc(), star, 5);
    // The outline goes round the centre twice. Alternate counts crossings and finds an even
    // number, so it leaves a hole; winding fills whatever the outline goes round at all.
    EXPECT_EQ(alternate.At(20, 21), kWhite) << "alternate leaves the centre" << alternate.Picture();
    EXPECT_EQ(winding.At(20, 21), kBlack) << "winding fills the centre" << winding.Picture();
    EXPECT_EQ(alternate.At(20, 4), kBlack) << "a point of the star";
}

TEST(GdiShapes, RoundRectRoundsOnlyItsCorners) {
    Canvas canvas(30, 30);
    ASSERT_TRUE(RoundRect(canvas.dc(), 2, 2, 22, 22, 10, 10));
    EXPECT_EQ(RectText(canvas.Ink()), RectText(RECT{2, 2, 22, 22})) << canvas.Picture();
    // A corner size of 10 means a radius of 5, so the box corners stay white while the middle of
    // each side still reaches the edge.
    EXPECT_EQ(canvas.At(2, 2), kWhite);
    EXPECT_EQ(canvas.At(21, 21), kWhite);
    EXPECT_EQ(canvas.At(12, 2), kBlack);
    EXPECT_EQ(canvas.At(2, 12), kBlack);
    EXPECT_EQ(canvas.At(21, 12), kBlack);
    EXPECT_EQ(canvas.At(12, 21), kBlack);
    EXPECT_EQ(canvas.At(12, 12), kWhite) << "white stock brush inside";
}

TEST(GdiShapes, FillFrameAndInvertRect) {
    Canvas canvas(10, 10);
    RECT r{1, 1, 4, 3};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_EQ(FillRect(canvas.dc(), &r, red), 1);
    // 3 columns by 2 rows; column 4 and row 3 are the left-out edges checked next.
    EXPECT_EQ(canvas.Count(kRed), 6);
    EXPECT_EQ(canvas.At(4, 1), kWhite);
    EXPECT_EQ(canvas.At(1, 3), kWhite);

    canvas.Clear(kWhite);
    RECT frame{0, 0, 5, 5};
    EXPECT_EQ(FrameRect(canvas.dc(), &frame, red), 1);
    // The frame is one pixel wide and drawn inside the rectangle: 25 - 9 = 16.
    EXPECT_EQ(canvas.Count(kRed), 16) << canvas.Picture();
    EXPECT_EQ(canvas.At(2, 2), kWhite);
    DeleteObject(red);

    // A system colour index + 1 stands for its brush.
    canvas.Clear(kWhite);
    // The added 1 keeps colour index 0 from looking like a null handle.
    FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOWTEXT + 1)));
    EXPECT_EQ(canvas.Count(kBlack), 6);

    canvas.Clear(kWhite);
    RECT inv{2, 2, 6, 6};
    // Inverting turns the 4 by 4 white pixels black, and a second call brings them back.
    InvertRect(canvas.dc(), &inv);
    EXPECT_EQ(canvas.Count(kBlack), 16);
    InvertRect(canvas.dc(), &inv);
    EXPECT_EQ(canvas.Count(kBlack), 0);

    DrawFocusRect(canvas.dc(), &inv);
    // Only a lower bound, so the dot pattern is not fixed; what must hold is that drawing twice
    // cancels out.
    EXPECT_GT(canvas.Count(kBlack), 4);
    DrawFocusRect(canvas.dc(), &inv);
    EXPECT_EQ(canvas.Count(kBlack), 0) << "a second focus rectangle removes the first";
}

}  // namespace
