// The tick ring of the speed dial and the compass rose: only the outer ends of the ticks stay,
// and those at or beyond the alarm angle are red.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// The ring drawn the plain way, every tick whole from the centre and both discs whole.
void PlainTicks(HDC dc, int cx, int cy, int r, const TickSet &ticks, double alarmAngle) {
    for (int i = 0; i < ticks.count; i++) {
        HPEN pen = CreatePen(PS_SOLID, ticks.penWidth, ticks.angles[i] >= alarmAngle ? RGB(255, 0, 0) : ticks.colour);
        HGDIOBJ old = SelectObject(dc, pen);
        const POINT end = TickEnd(cx, cy, r, ticks.angles[i]);
        MoveToEx(dc, cx, cy, nullptr);
        LineTo(dc, end.x, end.y);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}
void PlainCircle(HDC dc, int cx, int cy, int r, HGDIOBJ pen) {
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}
void PlainTickRing(HDC dc, int cx, int cy, int r, COLORREF outline, const TickSet &major, const TickSet &minor,
                   double alarmAngle) {
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    PlainCircle(dc, cx, cy, r, pen);
    DeleteObject(pen);
    PlainTicks(dc, cx, cy, r, minor, alarmAngle);
    PlainCircle(dc, cx, cy, r - minor.length, GetStockObject(WHITE_PEN));
    PlainTicks(dc, cx, cy, r, major, alarmAngle);
    PlainCircle(dc, cx, cy, r - major.length, GetStockObject(WHITE_PEN));
}

// Every pixel as the plain drawing leaves it: the dial's and the rose's scales at each radius the
// screens use and round them, turned, with the alarm part-way, the majors shorter than the
// minors, on a background that is not white, cut by a clip, and moved by the viewport.
TEST(TickRing, SamePixelsAsTicksFromTheCentreCoveredByWholeDiscs) {
    double speedMajor[5], speedMinor[21], roseMajor[8], roseMinor[64];
    for (int i = 0; i < 5; i++) speedMajor[i] = 240 + 60 * i;
    for (int i = 0; i < 21; i++) speedMinor[i] = 240 + 12 * i;
    struct Case {
        const char *name;
        int r, majorLength, minorLength, majorPen;
        bool rose;
        double rotation, alarm;
        bool clip, viewport;
    };
    const double none = 1e9;
    const Case cases[] = {
        {"speed, small screen", 52, 3, 2, 2, false, 0, none, false, false},
        {"speed, large screen, alarm", 118, 6, 4, 2, false, 0, 372, false, false},
        {"rose, small screen", 60, 5, 2, 2, true, 0, none, false, false},
        {"rose, large screen, turned", 150, 10, 5, 2, true, 17.3, none, false, false},
        {"rose, turned by a fraction", 121, 8, 4, 2, true, 0.4, none, false, false},
        {"majors shorter than minors", 90, 3, 12, 2, true, 33, none, false, false},
        {"wide majors", 80, 9, 4, 5, true, 45, none, false, false},
        {"tiny ring", 3, 1, 1, 2, true, 10, none, false, false},
        {"ticks longer than the ring", 20, 30, 25, 2, false, 0, 300, false, false},
        {"clipped", 100, 8, 4, 2, true, 5, none, true, false},
        {"moved by the viewport", 100, 8, 4, 2, true, 5, none, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 8; i++) roseMajor[i] = 45 * i - c.rotation;
        for (int i = 0; i < 64; i++) roseMinor[i] = 5.625 * i - c.rotation;
        const TickSet major = {c.rose ? roseMajor : speedMajor, c.rose ? 8 : 5, c.majorLength, c.majorPen,
                               RGB(0, 51, 204)};
        const TickSet minor = {c.rose ? roseMinor : speedMinor, c.rose ? 64 : 21, c.minorLength, 1,
                               RGB(153, 204, 255)};
        const int size = 2 * c.r + 41;
        Canvas plain(size, size), ring(size, size);
        for (Canvas *canvas : {&plain, &ring}) {
            // A background with something in the ring's middle, as a view might leave it.
            HBRUSH grey = CreateSolidBrush(RGB(200, 190, 180));
            RECT all = {0, 0, size, size};
            FillRect(canvas->dc(), &all, grey);
            DeleteObject(grey);
            if (c.clip) IntersectClipRect(canvas->dc(), 13, c.r / 2, size - 7, size - c.r / 3);
            if (c.viewport) SetViewportOrgEx(canvas->dc(), -7, 5, nullptr);
        }
        const int cx = size / 2 - 3, cy = size / 2 + 2;
        PlainTickRing(plain.dc(), cx, cy, c.r, RGB(0, 0, 255), major, minor, c.alarm);
        DrawTickRing(ring.dc(), cx, cy, c.r, RGB(0, 0, 255), major, minor, c.alarm);
        int differing = 0;
        std::string first;
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++)
                if (plain.At(x, y) != ring.At(x, y) && differing++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(differing, 0) << "first at " << first;
        EXPECT_GT(ring.Count(RECT{0, 0, size, size}, 0x0033CCu), 0) << "majors drawn";
    }
}

// On a white ground the ring's white goes only where something is drawn already: the marks under
// the ring (one across its outline, one inside) are covered exactly as by the whole white fill,
// and the ground elsewhere stays as it was, with the viewport moved or not.
TEST(TickRing, OnWhiteCoversWhatIsDrawnAsTheWholeFillDoes) {
    double major[5], minor[21];
    for (int i = 0; i < 5; i++) major[i] = 240 + 60 * i;
    for (int i = 0; i < 21; i++) minor[i] = 240 + 12 * i;
    const TickSet majors = {major, 5, 8, 2, RGB(0, 0, 0)};
    const TickSet minors = {minor, 21, 4, 1, RGB(0, 0, 0)};
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "viewport moved" : "viewport at 0");
        const int size = 240, cx = 118, cy = 121, r = 90;
        const RECT marks[] = {{cx - 20, cy - r - 6, cx + 25, cy - r + 9}, {cx + 10, cy + 5, cx + 60, cy + 30}};
        Canvas whole(size, size), onWhite(size, size);
        for (Canvas *canvas : {&whole, &onWhite}) {
            if (moved) SetViewportOrgEx(canvas->dc(), 9, -4, nullptr);
            HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
            for (const RECT &mark : marks) FillRect(canvas->dc(), &mark, green);
            DeleteObject(green);
        }
        DrawTickRing(whole.dc(), cx, cy, r, RGB(0, 0, 255), majors, minors, 400.0);
        DrawTickRingOnWhite(onWhite.dc(), cx, cy, r, RGB(0, 0, 255), majors, minors, 400.0, marks, 2);
        int differing = 0;
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) differing += whole.At(x, y) != onWhite.At(x, y);
        EXPECT_EQ(differing, 0);
        // The marks' parts outside the ring are still there.
        EXPECT_GT(onWhite.Count(RECT{0, 0, size, size}, 0x00A000u), 0);
    }
}

// At many turns of the rose and sizes of the ring, with thin and wide pens: the same pixels as
// ticks from the centre under whole discs.
TEST(TickRing, MatchesThePlainRingAtEveryTurn) {
    struct Size { int r, majorLength, minorLength, majorPen; };
    const Size sizes[] = {{37, 4, 2, 2}, {74, 7, 3, 2}, {150, 10, 5, 2}, {203, 21, 10, 2}, {96, 9, 9, 3}, {61, 6, 1, 1}};
    double major[8], minor[64];
    for (const Size &z : sizes) {
        const int size = 2 * z.r + 21, cx = size / 2 + 1, cy = size / 2 - 2;
        int differing = 0;
        for (double turn = 0; turn < 46; turn += 1.37) {
            for (int i = 0; i < 8; i++) major[i] = 45 * i - turn;
            for (int i = 0; i < 64; i++) minor[i] = 5.625 * i - turn;
            const TickSet majors = {major, 8, z.majorLength, z.majorPen, RGB(0, 51, 204)};
            const TickSet minors = {minor, 64, z.minorLength, 1, RGB(153, 204, 255)};
            Canvas plain(size, size), ring(size, size);
            PlainTickRing(plain.dc(), cx, cy, z.r, RGB(0, 0, 255), majors, minors, 200.0);
            DrawTickRing(ring.dc(), cx, cy, z.r, RGB(0, 0, 255), majors, minors, 200.0);
            for (int y = 0; y < size; y++)
                for (int x = 0; x < size; x++) differing += plain.At(x, y) != ring.At(x, y);
        }
        EXPECT_EQ(differing, 0) << "r = " << z.r;
    }
}

}  // namespace
