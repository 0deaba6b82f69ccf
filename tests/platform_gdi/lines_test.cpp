// Lines: the end point is left out, wide pens are centred on their path, null pens draw nothing.
#include "gdi_canvas.h"

#include <vector>

namespace {

// Draws lines and polylines on fresh canvases and compares the result pixel by pixel. The
// table-driven tests give exact pixels for thin and wide pens; the sloped and dashed ones check
// bounds, leaving the exact rounding and dash lengths open. The last two tests have no expected
// tables: they draw the same path by two routes, and both pictures must agree. One sets a wide
// polyline against separate lines plus a disc, the other a 32-bit canvas against a 1-bit bitmap.
struct LineCase {
    const char *name;
    POINT from, to;
    std::vector<POINT> expected;  // every pixel drawn, and nothing else
};

TEST(GdiLines, ThinLineCoversStartButNotEnd) {
    // The direction matters: right from 2 to 6 covers 2..5, while left from 6 to 2 covers 3..6. A
    // line of zero length leaves out its only point and draws nothing.
    const LineCase cases[] = {
        {"right", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {"left", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {"down", {4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {"up", {4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}},
        {"diagonal", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"anti-diagonal", {5, 1}, {1, 5}, {{5, 1}, {4, 2}, {3, 3}, {2, 4}}},
        {"one step", {3, 3}, {4, 3}, {{3, 3}}},
        {"zero length", {3, 3}, {3, 3}, {}},
    };
    for (const LineCase &c : cases) {
        Canvas canvas(12, 12);
        MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
        for (const POINT &p : c.expected)
            EXPECT_EQ(canvas.At(p.x, p.y), kBlack) << c.name << " at " << p.x << "," << p.y << canvas.Picture();
        EXPECT_EQ(canvas.CountNot(kWhite), static_cast<int>(c.expected.size())) << c.name << canvas.Picture();
        EXPECT_EQ(canvas.At(c.to.x, c.to.y), kWhite) << c.name << ": end point drawn";
    }
}

TEST(GdiLines, ShallowLineHasOnePixelPerColumnAndReachesItsEnd) {
    Canvas canvas(12, 8);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 10, 5);
    int lastY = -1;
    for (int x = 0; x < 10; ++x) {
        int found = -1, count = 0;
        for (int y = 0; y < 8; ++y)
            if (canvas.At(x, y) == kBlack) {
                found = y;
                ++count;
            }
        EXPECT_EQ(count, 1) << "column " << x << canvas.Picture();
        // A column may stay level or go lower on the canvas than the one before, but not climb
        // back.
        EXPECT_GE(found, lastY) << "column " << x;
        lastY = found;
    }
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    // At x 9 the ideal height is 4.5, so rounding either way is accepted.
    EXPECT_TRUE(lastY == 4 || lastY == 5) << canvas.Picture();
    for (int y = 0; y < 8; ++y) EXPECT_EQ(canvas.At(10, y), kWhite) << "end column drawn";
}

TEST(GdiLines, LineToMovesTheCurrentPointAndPolylineJoinsVertices) {
    Canvas canvas(10, 10);
    // Starts off the origin so that reading (0, 0) back proves the call stored a new DC's initial
    // position.
    POINT previous{-1, -1};
    MoveToEx(canvas.dc(), 1, 1, &previous);
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    LineTo(canvas.dc(), 6, 1);
    LineTo(canvas.dc(), 6, 6);
    EXPECT_EQ(canvas.At(6, 1), kBlack) << "corner drawn by the second line";
    EXPECT_EQ(canvas.At(6, 5), kBlack);
    EXPECT_EQ(canvas.At(6, 6), kWhite);
    // Five pixels from x 1..5 and five from y 1..5; the corner (6, 1) counts only in the second
    // run.
    EXPECT_EQ(canvas.CountNot(kWhite), 10) << canvas.Picture();

    Canvas poly(10, 10);
    const POINT pts[] = {{1, 8}, {1, 2}, {7, 2}};
    ASSERT_TRUE(Polyline(poly.dc(), pts, 3));
    EXPECT_EQ(poly.At(1, 8), kBlack);
    EXPECT_EQ(poly.At(1, 2), kBlack);
    EXPECT_EQ(poly.At(7, 2), kWhite) << "last point left out";
    EXPECT_EQ(poly.CountNot(kWhite), 12) << poly.Picture();
}

struct WidePenCase {
    const char *name;
    int width;
    POINT from, to;
    RECT covered;  // exactly these pixels
};

TEST(GdiLines, WidePenIsCentredOnItsPath) {
    // The near edge is the path less width / 2, rounded down: width 7 at x 10 covers 7..13, and
    // width 4 covers 8..11, one more before the path than after it. The ends are flat, and the end
    // point is still left out: going up from 12 to 2 covers y 3..12.
    const WidePenCase cases[] = {
        {"vertical 4", 4, {10, 2}, {10, 12}, {8, 2, 12, 12}},
        {"vertical 2", 2, {10, 12}, {10, 2}, {9, 3, 11, 13}},
        {"vertical 7", 7, {10, 4}, {10, 14}, {7, 4, 14, 14}},
        {"horizontal 3", 3, {2, 10}, {12, 10}, {2, 9, 12, 12}},
        {"horizontal 5", 5, {12, 10}, {2, 10}, {3, 8, 13, 13}},
        {"one pixel", 1, {2, 10}, {12, 10}, {2, 10, 12, 11}},
        {"width 0 is one pixel", 0, {2, 10}, {12, 10}, {2, 10, 12, 11}},
    };
    for (const WidePenCase &c : cases) {
        Canvas canvas(20, 20);
        Selected pen(canvas.dc(), CreatePen(PS_SOLID, c.width, RGB(255, 0, 0)));
        MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
        LineTo(canvas.dc(), c.to.x, c.to.y);
        RECT ink = canvas.Ink();
        EXPECT_EQ(RectText(ink), RectText(c.covered)) << c.name << canvas.Picture();
        int area = (c.covered.right - c.covered.left) * (c.covered.bottom - c.covered.top);
        // The bounding box alone would accept holes; a count equal to its area shows a solid
        // rectangle.
        EXPECT_EQ(canvas.Count(0xFF0000), area) << c.name << canvas.Picture();
    }
}

TEST(GdiLines, WideDiagonalKeepsItsThicknessAcrossTheLine) {
    Canvas canvas(40, 40);
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 4, RGB(0, 0, 0)));
    MoveToEx(canvas.dc(), 5, 5, nullptr);
    LineTo(canvas.dc(), 35, 35);
    // Across a 45-degree line a pen of 4 spans about 4 * sqrt(2) pixels in a column, centred on
    // the one-pixel path.
    int count = 0, first = -1, last = -1;
    for (int y = 0; y < 40; ++y)
        if (canvas.At(20, y) == kBlack) {
            ++count;
            if (first < 0) first = y;
            last = y;
        }
    EXPECT_GE(count, 5) << canvas.Picture();
    EXPECT_LE(count, 7) << canvas.Picture();
    // The path crosses this column at y 20, so ink has to reach at least from 18 to 21 to lie on
    // both sides of it.
    EXPECT_LE(first, 18);
    EXPECT_GE(last, 21);
    EXPECT_EQ(last - first + 1, count) << "a solid run";
}

TEST(GdiLines, NullPenDrawsNothingAndDashedPenLeavesGaps) {
    Canvas canvas(40, 5);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    MoveToEx(canvas.dc(), 0, 2, nullptr);
    // The call succeeds without ink, and it still moves the current point, so the start is set
    // again for the dashed line.
    EXPECT_TRUE(LineTo(canvas.dc(), 40, 2));
    EXPECT_EQ(canvas.CountNot(kWhite), 0);

    Selected dash(canvas.dc(), CreatePen(PS_DASH, 1, RGB(0, 0, 0)));
    MoveToEx(canvas.dc(), 0, 2, nullptr);
    LineTo(canvas.dc(), 40, 2);
    int drawn = canvas.CountNot(kWhite);
    EXPECT_GT(drawn, 15) << canvas.Picture();
    EXPECT_LT(drawn, 35) << canvas.Picture();
    EXPECT_EQ(canvas.At(0, 2), kBlack) << "a dash starts at the first point";
}

// A wide polyline's corner is a disc of the pen's width on the vertex, the disc an ellipse in the
// pen's colour on the box of that width about it, at every position and for every width, whole
// or cut by the canvas edge. The corners point four ways so the disc shows beyond the lines.
TEST(GdiLines, WidePolylineCornersAreTheDiscOfThePenWidthEverywhere) {
    const COLORREF ink = RGB(10, 200, 30);
    // Each pair holds the offsets of the two outer points from the corner, which thus points up,
    // down, left and right in turn.
    const POINT arms[4][2] = {{{-9, 11}, {9, 11}}, {{-9, -11}, {9, -11}}, {{11, -9}, {11, 9}}, {{-11, -9}, {-11, 9}}};
    for (int width = 3; width <= 17; ++width) {
        // Starting a full width outside the canvas covers corners whose disc is wholly off, cut by
        // an edge, or whole.
        for (int x = -width; x < 40 + width; x += 3) {
            for (int y = -width; y < 24 + width; y += 5) {
                for (const auto &arm : arms) {
                    const POINT pts[] = {{x + arm[0].x, y + arm[0].y}, {x, y}, {x + arm[1].x, y + arm[1].y}};
                    Canvas poly(40, 24), drawn(40, 24);
                    HPEN pen = CreatePen(PS_SOLID, width, ink);
                    HGDIOBJ oldPen = SelectObject(poly.dc(), pen);
                    Polyline(poly.dc(), pts, 3);
                    SelectObject(poly.dc(), oldPen);

                    oldPen = SelectObject(drawn.dc(), pen);
                    MoveToEx(drawn.dc(), pts[0].x, pts[0].y, nullptr);
                    LineTo(drawn.dc(), pts[1].x, pts[1].y);
                    LineTo(drawn.dc(), pts[2].x, pts[2].y);
                    HBRUSH brush = CreateSolidBrush(ink);
                    SelectObject(drawn.dc(), GetStockObject(NULL_PEN));
                    HGDIOBJ oldBrush = SelectObject(drawn.dc(), brush);
                    // The same rounding as for lines: width 5 at x 10 gives 8..12, and width 4
                    // gives 8..11.
                    const int l = x - width / 2, t = y - width / 2;
                    Ellipse(drawn.dc(), l, t, l + width, t + width);
                    SelectObject(drawn.dc(), oldBrush);
                    SelectObject(drawn.dc(), oldPen);
                    DeleteObject(brush);
                    DeleteObject(pen);
                    // Picture marks only white against not white, so shape is compared here, not
                    // colour. The pen and brush are already deleted, so a failed assertion can
                    // return at once.
                    ASSERT_EQ(poly.Picture(), drawn.Picture()) << "width " << width << " at " << x << "," << y;
                }
            }
        }
    }
}

// Thin lines on 32-bit colour are stepped in place (segments inside the clip without any clip
// test); on a 1-bit bitmap every point goes through the clipped, per-point loop. Both must give
// the same points: solid and dashed, wholly inside, crossing the clip or the canvas edge, far
// out, and as polylines whose segments go between those cases.
TEST(GdiLines, ThinLinesOnColourAreThePointsOfTheMonochromeLoop) {
    const int w = 37, h = 29;
    uint32_t seed = 12345;
    auto next = [&seed](int lo, int hi) {
        // A fixed seed repeats the same cases on every run. The unsigned product wraps modulo
        // 2^32, and >> 8 drops the low bits, which vary least in such a generator. Results lie in
        // [lo, hi).
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>(lo + static_cast<int64_t>((seed >> 8) % static_cast<uint64_t>(int64_t{hi} - lo)));
    };
    for (int round = 0; round < 240; ++round) {
        // The periods mix the cases: round 5, for one, is dashed, clipped, bottom-up and far at
        // once, with 2 + 5 = 7 points.
        const bool dashed = round % 3 == 2, clipped = round % 4 == 1, bottomUp = round % 2 == 1;
        const bool far = round % 17 == 5;
        std::vector<POINT> pts(2 + round % 9);
        // Far x values run from -2000000000 to just over 1950000000: each fits 32 bits, but the
        // distance between two may not. y stays near the canvas, so such segments can still cross
        // it.
        for (POINT &p : pts)
            p = far ? POINT{next(-40, 40) * 50000000 + next(0, w), next(-30, 60)}
                    : (round % 5 == 0 ? POINT{next(-25, w + 25), next(-25, h + 25)} : POINT{next(0, w), next(0, h)});
        Canvas colour(w, h, bottomUp);
        HBITMAP mono = CreateBitmap(w, h, 1, 1, nullptr);
        HDC monoDc = CreateCompatibleDC(nullptr);
        HGDIOBJ oldMono = SelectObject(monoDc, mono);
        // CreateBitmap with null bits leaves the contents undefined, so the bitmap is made white
        // before drawing.
        PatBlt(monoDc, 0, 0, w, h, WHITENESS);
        HPEN pen = CreatePen(dashed ? PS_DASH : PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ oldColourPen = SelectObject(colour.dc(), pen);
        HGDIOBJ oldMonoPen = SelectObject(monoDc, pen);
        if (clipped) {
            IntersectClipRect(colour.dc(), 5, 4, w - 6, h - 3);
            IntersectClipRect(monoDc, 5, 4, w - 6, h - 3);
        }
        if (round % 2 == 0) {
            ASSERT_TRUE(Polyline(colour.dc(), pts.data(), static_cast<int>(pts.size())));
            ASSERT_TRUE(Polyline(monoDc, pts.data(), static_cast<int>(pts.size())));
        } else {
            MoveToEx(colour.dc(), pts[0].x, pts[0].y, nullptr);
            MoveToEx(monoDc, pts[0].x, pts[0].y, nullptr);
            for (size_t i = 1; i < pts.size(); ++i) {
                LineTo(colour.dc(), pts[i].x, pts[i].y);
                LineTo(monoDc, pts[i].x, pts[i].y);
            }
        }
        int drawn = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool ink = GetPixel(monoDc, x, y) == RGB(0, 0, 0);
                drawn += ink;
                ASSERT_EQ(colour.At(x, y) == kBlack, ink) << "round " << round << " at " << x << "," << y << colour.Picture();
            }
        // Points that stray, lie far out or are clipped may rightly leave nothing, so ink is
        // demanded only when all points lie inside an unclipped canvas.
        if (round % 5 != 0 && !far && !clipped) {
            EXPECT_GT(drawn, 0) << "round " << round;
        }
        // The shared pen leaves both DCs before it is deleted, and the bitmap leaves its DC before
        // either goes.
        SelectObject(colour.dc(), oldColourPen);
        SelectObject(monoDc, oldMonoPen);
        DeleteObject(pen);
        SelectObject(monoDc, oldMono);
        DeleteDC(monoDc);
        DeleteObject(mono);
    }
}

}  // namespace
