// The coordinate bar drawn into a memory bitmap: black band, white divider and base line, white
// text in both halves, and the device context left as it was found.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/text.h"
#include "test_canvas.h"
#include "views/coordinate_bar.h"

namespace {

void CheckBar(const Canvas &c, int left, int top, int right, int h) {
    const int m = (left + right) / 2, b = top + h;
    // The divider runs from the top to just above the base line; the base line from left to
    // just before right.
    for (int y = top; y < b; y++) EXPECT_EQ(c.At(m, y), kWhite) << "divider at y " << y;
    for (int x = left; x < right; x++) EXPECT_EQ(c.At(x, b), kWhite) << "base line at x " << x;
    EXPECT_NE(c.At(right, b), kBlack);
    // Black corners of the band, white text in each half.
    EXPECT_EQ(c.At(left, top), kBlack);
    EXPECT_EQ(c.At(right - 1, b - 1), kBlack);
    EXPECT_GT(c.CountBright(RECT{left, top, m, b}), 2 * h);
    EXPECT_GT(c.CountBright(RECT{m + 1, top, right, b}), 2 * h);
    // Nothing above or below.
    EXPECT_EQ(c.Count(RECT{left, 0, right, top}, kWhite), (right - left) * top);
    EXPECT_EQ(c.Count(RECT{left, b + 1, right, c.height()}, kWhite), (right - left) * (c.height() - b - 1));
}

TEST(CoordinateBar, GeographicForm) {
    for (int h : {15, 30}) {
        Canvas canvas(480, 80);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        HGDIOBJ before = SelectObject(canvas.dc(), pen);
        SetTextColor(canvas.dc(), RGB(0, 0, 0));
        SetBkColor(canvas.dc(), RGB(255, 255, 255));
        DrawCoordinateBar(canvas.dc(), 0, 10, 480, h, -33.5, 8.25);
        CheckBar(canvas, 0, 10, 480, h);
        // The white pen is gone again; text black on white.
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
        EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));
        EXPECT_EQ(GetBkColor(canvas.dc()), RGB(255, 255, 255));
        SelectObject(canvas.dc(), before);
        DeleteObject(pen);
    }
}

TEST(CoordinateBar, ImageFormAndTextPlacement) {
    Canvas a(240, 40), b(240, 40), c(240, 40);
    DrawImageCoordinateBar(a.dc(), 0, 0, 240, 15, 12.5, 300.0, 640, 480);
    CheckBar(a, 0, 0, 240, 15);
    // A negative x prints as 0 and a y beyond the height as the height: same pixels.
    DrawImageCoordinateBar(b.dc(), 0, 0, 240, 15, 0.0, 480.0, 640, 480);
    DrawImageCoordinateBar(c.dc(), 0, 0, 240, 15, -7.0, 999.0, 640, 480);
    int differ = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 240; x++) differ += b.At(x, y) != c.At(x, y);
    EXPECT_EQ(differ, 0);
    // ... and different from a bar with other values.
    differ = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 240; x++) differ += a.At(x, y) != c.At(x, y);
    EXPECT_GT(differ, 0);
}

}  // namespace
