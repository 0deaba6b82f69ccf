// The tick ring of the speed dial and the compass rose: only the outer ends of the ticks stay,
// and those at or beyond the alarm angle are red.
#include <gtest/gtest.h>

#include "test_canvas.h"
#include "views/tick_ring.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;

TEST(TickRing, TickEnds) {
    struct Case {
        double degrees;
        int x, y;
    } cases[] = {
        {0, 100, 20}, {90, 180, 100}, {180, 100, 180}, {270, 20, 100}, {360, 100, 20}, {45, 156, 44}, {240, 31, 140},
    };
    for (const Case &c : cases) {
        POINT p = TickEnd(100, 100, 80, c.degrees);
        EXPECT_EQ(p.x, c.x) << c.degrees;
        EXPECT_EQ(p.y, c.y) << c.degrees;
    }
}

TEST(TickRing, AlarmTicksRedOuterEndsOnly) {
    // The speed dial's scale: majors every 60 degrees, minors every 12, from 240 to 480.
    double major[5], minor[21];
    for (int i = 0; i < 5; i++) major[i] = 240 + 60 * i;
    for (int i = 0; i < 21; i++) minor[i] = 240 + 12 * i;
    Canvas c(200, 200);
    const int cx = 100, cy = 100, r = 80;
    const TickSet majors = {major, 5, 6, 2, RGB(0, 0, 0)};
    const TickSet minors = {minor, 21, 4, 1, RGB(0, 0, 0)};
    DrawTickRing(c.dc(), cx, cy, r, RGB(0, 0, 255), majors, minors, 360.0);

    // The colour found around the point at `distance` along a tick (a 3 x 3 neighbourhood, as
    // ticks are lines between truncated ends): the first non-white one, else white.
    auto along = [&](double degrees, int distance) {
        POINT p = TickEnd(cx, cy, distance, degrees);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (c.At(p.x + dx, p.y + dy) != kWhite) return c.At(p.x + dx, p.y + dy);
        return kWhite;
    };
    // The top tick (360) and everything after it are red; before it black.
    EXPECT_EQ(along(360, r - 2), kRed);
    EXPECT_EQ(along(420, r - 2), kRed);
    EXPECT_EQ(along(480 - 360, r - 2), kRed);
    EXPECT_EQ(along(348, r - 2), kBlack);
    EXPECT_EQ(along(300, r - 2), kBlack);
    EXPECT_EQ(along(240, r - 2), kBlack);
    EXPECT_EQ(along(372, r - 2), kRed);
    // Minor ticks keep 4 pixels, major ticks 6; inside is white, as is the centre.
    EXPECT_EQ(along(348, r - 6), kWhite);
    EXPECT_EQ(along(300, r - 5), kBlack);
    EXPECT_EQ(along(300, r - 8), kWhite);
    EXPECT_EQ(c.At(cx, cy), kWhite);
    // The outline where no tick is (the open bottom), in the outline colour.
    EXPECT_EQ(c.At(cx, cy + r - 1), 0x0000FFu);
    // No alarm angle reached: nothing red.
    Canvas quiet(200, 200);
    DrawTickRing(quiet.dc(), cx, cy, r, RGB(0, 0, 255), majors, minors, 720.0);
    EXPECT_EQ(quiet.Count(RECT{0, 0, 200, 200}, kRed), 0);
    EXPECT_GT(c.Count(RECT{0, 0, 200, 200}, kRed), 20);
}

}  // namespace
