// The Map view's arithmetic, case by case: scale-bar labels and their place, the locator
// inset's boxes and clamps, the placed map's icon and its two pieces across the 180 meridian,
// the marker, the cone and its blend, the cross and the coordinate bar's choice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mapmodel/map_state.h"
#include "mapview/locator_inset.h"
#include "mapview/map_image_layer.h"
#include "mapview/map_view.h"
#include "mapview/position_marker.h"
#include "mapview/scale_bar.h"

namespace {

// Casts character by character, so the labels compare with plain literals and print readably when
// a check fails. That suits the ASCII labels expected here; a wider character would lose its upper
// bits.
std::string Narrow(const wchar_t *w) {
    std::string s;
    for (; *w; ++w) s += static_cast<char>(*w);
    return s;
}

// The expected texts fix the order of the steps: convert, raise to the floor, then pick the unit.
// For 0 km in miles the floor is 0.001 mile, 0.001 * 5280.8 = 5.28 ft; a floor applied to the
// kilometres would give 3.28 ft. A value of exactly 1 takes the larger unit, and 0.621 mile is
// below it, so it is shown in feet.
TEST(ScaleLabel, UnitsAndFloors) {
    struct Case {
        double km;
        int unitSystem;
        const char *text;
    } cases[] = {
        {.km = 0.0005, .unitSystem = 0, .text = "1.00 m"},      // raised to 0.001 km first
        {.km = 0.0, .unitSystem = 0, .text = "1.00 m"},
        {.km = 0.5, .unitSystem = 0, .text = "500.00 m"},
        {.km = 1.0, .unitSystem = 0, .text = "1.00 km"},
        {.km = 123.456, .unitSystem = 0, .text = "123.46 km"},
        {.km = 2.0, .unitSystem = 1, .text = "1.24 mile"},      // 0.621 miles to the km, not 0.621371
        {.km = 2.0, .unitSystem = 2, .text = "1.24 mile"},      // nautical counts in miles too
        {.km = 1.0, .unitSystem = 1, .text = "3279.38 ft"},     // 0.621 mile of 5280.8 ft
        {.km = 0.0, .unitSystem = 1, .text = "5.28 ft"},        // 0.001 mile
        {.km = 1.0 / 0.621, .unitSystem = 1, .text = "1.00 mile"},
    };
    for (const Case &c : cases) {
        wchar_t text[48];
        FormatScaleLabel(ScaleLabelFor(c.km, c.unitSystem), text, 48);
        EXPECT_EQ(Narrow(text), c.text) << c.km << " km, unit system " << c.unitSystem;
    }
}

// Half of u = 15 is 7 in whole numbers, so the bar runs from 188 to 233. It lies one unit above
// the bottom, 250 - 15 = 235, and the left tick reaches 3 pixels either side of it.
TEST(ScaleBar, LinesEndHalfAUnitInsideTheRightEdge) {
    const ScaleBarLines l = LayOutScaleBar(240, 250, 15, 45);
    EXPECT_EQ(l.bar[0].x, 240 - 7 - 45);
    EXPECT_EQ(l.bar[1].x, 233);
    EXPECT_EQ(l.bar[0].y, 235);
    EXPECT_EQ(l.leftTick[0].y, 232);
    EXPECT_EQ(l.leftTick[1].y, 238);
    EXPECT_EQ(l.rightTick[0].x, 233);
}

// A centred box is a pixel wider than its text on each side: 211 - 20 - 1 = 190 to 211 + 20 + 1 =
// 232. Its bottom is 3 pixels above the bar at both resolutions, 235 - 3 and 470 - 3, so that gap
// does not grow with u. The third case repeats the second with the flag set, and its right edge
// may then pass 240.
TEST(ScaleBar, LabelCentredUnlessItWouldPassTheEdge) {
    struct Case {
        int right, bottom, u, length;
        SIZE text;
        int alwaysCentred;
        RECT expected;
    } cases[] = {
        // Middle of the bar 233 - 22 = 211; 22 + 7 - 20 - 1 > 0: centred.
        {.right = 240, .bottom = 250, .u = 15, .length = 45, .text = {40, 11}, .alwaysCentred = 0,
         .expected = {190, 221, 232, 232}},
        // 22 + 7 - 30 - 1 <= 0: right edge at 240 - 3, a pixel to spare.
        {.right = 240, .bottom = 250, .u = 15, .length = 45, .text = {60, 11}, .alwaysCentred = 0,
         .expected = {176, 221, 237, 232}},
        // Uncalibrated: always centred.
        {.right = 240, .bottom = 250, .u = 15, .length = 45, .text = {60, 11}, .alwaysCentred = 1,
         .expected = {180, 221, 242, 232}},
        // High resolution: middle 465 - 45 = 420.
        {.right = 480, .bottom = 500, .u = 30, .length = 90, .text = {80, 22}, .alwaysCentred = 0,
         .expected = {379, 445, 461, 467}},
    };
    for (const Case &c : cases) {
        const RECT r = ScaleLabelRect(c.right, c.bottom, c.u, c.length, c.text, c.alwaysCentred);
        EXPECT_EQ(r.left, c.expected.left) << c.text.cx;
        EXPECT_EQ(r.top, c.expected.top) << c.text.cx;
        EXPECT_EQ(r.right, c.expected.right) << c.text.cx;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.text.cx;
    }
}

// Corners map to the inset by proportion: 150 * 32 / 600 = 8. A box that touches the far edge is
// moved, not cut: 400 and 600 give 21 and 32, and the expected box is 20 to 31, both one less. A
// sliver is widened away from the edge it is near, 1 to 5 at the left and 27 to 31 at the right.
TEST(LocatorInset, VisiblePartOfTheLoadedMap) {
    struct Case {
        const char *what;
        int iw, ih, zoom;
        PointD a, b;
        int W, H;
        RECT expected;
    } cases[] = {
        {.what = "zoom 0: the box less a pixel", .iw = 32, .ih = 16, .zoom = 0, .a = {0, 0}, .b = {600, 300}, .W = 600,
         .H = 300, .expected = {1, 1, 31, 15}},
        {.what = "the middle half", .iw = 32, .ih = 16, .zoom = 3, .a = {150, 75}, .b = {450, 225}, .W = 600, .H = 300,
         .expected = {8, 4, 24, 12}},
        {.what = "corners clamped to the image", .iw = 32, .ih = 16, .zoom = 3, .a = {-50, -20}, .b = {900, 500},
         .W = 600, .H = 300, .expected = {1, 1, 31, 15}},
        {.what = "a sliver grows to 4 from the left", .iw = 32, .ih = 16, .zoom = 9, .a = {30, 15}, .b = {31, 16},
         .W = 600, .H = 300, .expected = {1, 1, 5, 5}},
        {.what = "a sliver grows to 4 from the right", .iw = 32, .ih = 16, .zoom = 9, .a = {590, 290}, .b = {600, 300},
         .W = 600, .H = 300, .expected = {27, 11, 31, 15}},
        {.what = "kept one pixel inside the right", .iw = 32, .ih = 16, .zoom = 2, .a = {400, 200}, .b = {600, 300},
         .W = 600, .H = 300, .expected = {20, 9, 31, 15}},
    };
    for (const Case &c : cases) {
        const RECT r = LoadedInsetVisibleBox(c.iw, c.ih, c.zoom, c.a, c.b, c.W, c.H);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

// The width covers 360 degrees, so longitude -90 is column 32 * 90 / 360 = 8. The height covers
// 160 degrees, 80 down to -80, so latitude 90 would give row -1.4 and -90 row 23.4; they are held
// at rows 0 and 21, or the cross would leave the picture.
TEST(LocatorInset, RedCrossHeldInsideTheWorldPicture) {
    struct Case {
        double latitude, longitude;
        int x, y;
    } cases[] = {
        {.latitude = 0, .longitude = 0, .x = 10 + 16, .y = 100 + 11},
        {.latitude = 53.5, .longitude = 10, .x = 10 + 16, .y = 100 + 3},  // 11 - 22 * 53.5 / 160 = 3.64
        {.latitude = 90, .longitude = 180, .x = 10 + 31, .y = 100},        // clamped to the last column and the top row
        {.latitude = -90, .longitude = -180, .x = 10, .y = 100 + 21},
        {.latitude = 80, .longitude = -90, .x = 10 + 8, .y = 100},
    };
    for (const Case &c : cases) {
        const POINT p = WorldInsetCross(POINT{10, 100}, 32, 22, c.latitude, c.longitude);
        EXPECT_EQ(p.x, c.x) << c.latitude << "," << c.longitude;
        EXPECT_EQ(p.y, c.y) << c.latitude << "," << c.longitude;
    }
}

TEST(LocatorInset, FittingOnePiece) {
    struct Case {
        const char *what;
        double i0, i1, b0, b1, p1, p2;
        int lo, hi;
    } cases[] = {
        {.what = "view inside the image", .i0 = 0, .i1 = 600, .b0 = 0, .b1 = 32, .p1 = 150, .p2 = 450, .lo = 8,
         .hi = 24},
        {.what = "image inside the view: its own edges", .i0 = 0, .i1 = 600, .b0 = 0, .b1 = 32, .p1 = -100, .p2 = 700,
         .lo = 0, .hi = 32},
        {.what = "a narrow view widened", .i0 = 0, .i1 = 600, .b0 = 0, .b1 = 32, .p1 = 300, .p2 = 310, .lo = 12,
         .hi = 18},
        {.what = "left edge held at b0 - 4", .i0 = 0, .i1 = 600, .b0 = 0, .b1 = 32, .p1 = -5000, .p2 = -4000, .lo = -4,
         .hi = 4},
        {.what = "empty piece", .i0 = 100, .i1 = 100, .b0 = 10, .b1 = 10, .p1 = 0, .p2 = 600, .lo = 6, .hi = 14},
    };
    for (const Case &c : cases) {
        const InsetSpan s = FitInsetPiece(c.i0, c.i1, c.b0, c.b1, c.p1, c.p2);
        EXPECT_EQ(s.lo, c.lo) << c.what;
        EXPECT_EQ(s.hi, c.hi) << c.what;
    }
}

TEST(LocatorInset, PlacedMapAcrossTheSeamInTwoPieces) {
    // The layout takes the world's width from this shared model, so it is set before the calls. A
    // left corner greater than the right one marks a map across the seam.
    mapModel.WorldExtentShown = SizeD{240, 150};
    // The map from x 280 round to x 80 (unwrapped 320), the east seam at 300 beyond the view's
    // right edge: the view shows the part east of the seam, image columns 200..400.
    const PointD tl = {280, 50}, br = {80, 90};
    // The seam is (300 - 280) / (320 - 280) = half way through the map, hence image column 200 and
    // inset column 16. Its west side, 60, is 300 - 240.
    const PlacedMapInset both = LayOutPlacedMapInset(PointD{0, 15}, PointD{240, 250}, tl, br, PointD{300, 90},
                                                     PointD{60, 50}, 0, 240, 400, 200, 32, 16);
    ASSERT_EQ(both.count, 2);
    // West piece (columns 0..200, box 0..16) wholly off to the left: held at its edge.
    EXPECT_EQ(both.piece[0].left, -3);
    // The span held at -4 to 4 comes back a pixel smaller on each side. So do 16 to 32 for the
    // other piece and 0 to 16 for the height.
    EXPECT_EQ(both.piece[0].right, 3);
    EXPECT_EQ(both.piece[0].top, 1);
    EXPECT_EQ(both.piece[0].bottom, 15);
    // East piece (columns 200..400, box 16..32) wholly in view.
    EXPECT_EQ(both.piece[1].left, 17);
    EXPECT_EQ(both.piece[1].right, 31);
    // Both seams on screen: the whole map is in view.
    const PlacedMapInset whole = LayOutPlacedMapInset(PointD{0, 15}, PointD{240, 250}, tl, br, PointD{215, 90},
                                                      PointD{5, 50}, 0, 240, 400, 200, 32, 16);
    // With 215 and 5 both inside 0..240, a single box for the full image replaces the two pieces.
    ASSERT_EQ(whole.count, 1);
    EXPECT_EQ(whole.piece[0].left, 1);
    EXPECT_EQ(whole.piece[0].right, 31);
    // No seam: one piece.
    const PlacedMapInset one = LayOutPlacedMapInset(PointD{0, 15}, PointD{240, 250}, PointD{50, 50},
                                                    PointD{150, 100}, PointD{300, 90}, PointD{60, 50}, 0, 240, 400,
                                                    200, 32, 16);
    EXPECT_EQ(one.count, 1);
}

TEST(PlacedMap, IconImageOrTwoPieces) {
    mapModel.WorldExtentShown = SizeD{235, 150};
    const SIZE low = {22, 19};
    // Under 24 x 24: the icon centred on the map's centre.
    PlacedMapLayout l = LayOutPlacedMap(PointD{100, 100}, PointD{120, 123.9}, PointD{110.7, 111.9}, PointD{237, 30},
                                        120, 50, 50, low);
    EXPECT_EQ(l.kind, PLACED_ICON);
    EXPECT_EQ(l.icon.x, 110 - 11);
    EXPECT_EQ(l.icon.y, 111 - 9);
    // 24 high is large enough.
    l = LayOutPlacedMap(PointD{100, 100}, PointD{120, 124}, PointD{110, 112}, PointD{237, 30}, 120, 50, 50, low);
    EXPECT_EQ(l.kind, PLACED_IMAGE);
    ASSERT_EQ(l.pieceCount, 1);
    EXPECT_EQ(l.piece[0].destX, 100);
    EXPECT_EQ(l.piece[0].destWidth, 20);
    EXPECT_EQ(l.destHeight, 24);
    // Across the seam: columns up to the seam at the east edge, the rest from the west edge.
    l = LayOutPlacedMap(PointD{200.5, 40}, PointD{30, 100}, PointD{0, 0}, PointD{237, 30}, 120, 400, 200, low);
    EXPECT_EQ(l.kind, PLACED_IMAGE);
    ASSERT_EQ(l.pieceCount, 2);
    // Unwrapped width 30 + 235 - 200.5 = 64.5; the seam 36.5 in: column 226.
    EXPECT_EQ(l.piece[0].srcX, 0);
    // 400 * 36.5 / 64.5 = 226.4, cut to 226. The second piece starts at the same column, so the
    // source widths add up to 400 and no column is lost or drawn twice.
    EXPECT_EQ(l.piece[0].srcWidth, 226);
    EXPECT_EQ(l.piece[0].destX, 200);
    EXPECT_EQ(l.piece[0].destWidth, 36);
    EXPECT_EQ(l.piece[1].srcX, 226);
    EXPECT_EQ(l.piece[1].srcWidth, 400 - 226);
    EXPECT_EQ(l.piece[1].destX, 3);  // 2 * 120 - 237
    EXPECT_EQ(l.piece[1].destWidth, 27);
    EXPECT_EQ(l.destY, 40);
    EXPECT_EQ(l.destHeight, 60);
}

// y grows downwards, so course 0 has its tip at 100 - 9 = 91. The second corner is to the right of
// the course and the third to the left, at 90 degrees the larger and the smaller y. A base at 106
// one way and 93 the other fits a distance a little over 6 pixels, cut down to whole pixels.
TEST(Marker, CircleAndTriangleAlongTheCourse) {
    struct Case {
        double course;
        POINT tip, second, third;
    } cases[] = {
        {.course = 0, .tip = {100, 91}, .second = {104, 106}, .third = {96, 106}},
        {.course = 90, .tip = {109, 100}, .second = {93, 104}, .third = {93, 96}},
        {.course = 180, .tip = {100, 109}, .second = {96, 93}, .third = {104, 93}},
    };
    for (const Case &c : cases) {
        const MarkerShape m = LayOutMarker(100, 100, 10, c.course);
        EXPECT_EQ(m.circle.left, 90);
        EXPECT_EQ(m.circle.bottom, 110);
        EXPECT_EQ(m.triangle[0].x, c.tip.x) << c.course;
        EXPECT_EQ(m.triangle[0].y, c.tip.y) << c.course;
        EXPECT_EQ(m.triangle[1].x, c.second.x) << c.course;
        EXPECT_EQ(m.triangle[1].y, c.second.y) << c.course;
        EXPECT_EQ(m.triangle[2].x, c.third.x) << c.course;
        EXPECT_EQ(m.triangle[2].y, c.third.y) << c.course;
    }
}

// The corners come as tip, left, right, 15 degrees to either side of the course. 150 * sin 15 =
// 38.82, so the right one is at 138.82 and is cut to 138, not rounded.
TEST(Cone, ThirtyDegreesAheadAndOnlyWithItsTipOnTheMap) {
    POINT cone[3];
    LayOutCone(POINT{100, 200}, 150, 0, cone);
    EXPECT_EQ(cone[0].x, 100);
    EXPECT_EQ(cone[1].x, 61);  // 100 - 150 sin 15 = 61.18
    EXPECT_EQ(cone[1].y, 55);  // 200 - 150 cos 15 = 55.11
    EXPECT_EQ(cone[2].x, 138);
    EXPECT_EQ(cone[2].y, 55);
    EXPECT_EQ(ConeLengthForDpi(96), 150);
    EXPECT_EQ(ConeLengthForDpi(192), 300);

    const RECT r = {0, 0, 240, 250};
    struct Case {
        POINT tip;
        int on;
    } cases[] = {{.tip = {0, 15}, .on = 1}, {.tip = {240, 250}, .on = 1}, {.tip = {-1, 100}, .on = 0},
                 {.tip = {100, 14}, .on = 0}, {.tip = {241, 100}, .on = 0}, {.tip = {100, 251}, .on = 0}};
    // The cases sit on the limits and one pixel beyond. The right and bottom edges count as on the
    // map, unlike the usual reading of a RECT, which leaves them out.
    for (const Case &c : cases) EXPECT_EQ(TipOnMap(c.tip, r, 15), c.on) << c.tip.x << "," << c.tip.y;
}

// Channels are averaged separately and halves dropped: 0 with 155 gives 77, or 4D, and 0 with 213
// gives 106, or 6A. No carry may pass between channels.
TEST(Cone, HalfAndHalfWithLightBlue) {
    struct Case {
        uint32_t in, out;
    } cases[] = {
        {.in = 0xFFFFFF, .out = 0xCDEAFF},  // R (255+155)/2, G (255+213)/2, B (255+255)/2
        {.in = 0x000000, .out = 0x4D6A7F},
        {.in = 0xFF0000, .out = 0xCD6A7F},
        {.in = 0xDDDDDF, .out = 0xBCD9EF},  // the grid's grey
    };
    for (const Case &c : cases) EXPECT_EQ(BlendConePixel(c.in), c.out) << std::hex << c.in;
}

TEST(Cone, BlendsExactlyTheZeroBitsMostSignificantFirst) {
    // 10 x 2 pixels; mask rows of 4 bytes.
    uint32_t pixels[20];
    for (uint32_t &p : pixels) p = 0xFFFFFF;
    // A clear bit means blend. Row 1 begins at byte 4, and BF in byte 5 has its second bit clear:
    // x = 8 + 1 = 9, pixel 10 + 9 = 19. Ten pixels need two bytes, so the other two of a row are
    // padding to step over.
    uint8_t mask[8] = {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xBF, 0xFF, 0xFF};  // row 0 x 0; row 1 x 9
    BlendThroughMask(pixels, mask, 10, 2, 4);
    for (int i = 0; i < 20; i++) {
        const bool blended = i == 0 || i == 19;
        EXPECT_EQ(pixels[i], blended ? 0xCDEAFFu : 0xFFFFFFu) << i;
    }
}

// BlendThroughMask, checked bit by bit above, is the reference here. Columns 3 to 36 begin and end
// inside a mask byte, so both ends need single bits.
TEST(Cone, BlendInABoxMatchesTheWholeFrameThereAndLeavesTheRestAlone) {
    // 40 x 3 pixels, mask rows of 8 bytes: whole black bytes, a run of them, single bits and
    // a part byte at the box's edge; outside the box the mask is black but must not be read.
    constexpr int kW = 40, kH = 3, kStride = 8;
    const uint8_t mask[kH * kStride] = {0x00, 0x00, 0x0F, 0xFF, 0xF0, 0, 0, 0,
                                        0xFF, 0x00, 0xFF, 0x7E, 0x00, 0, 0, 0,
                                        0xAA, 0xFF, 0x00, 0x00, 0x00, 0, 0, 0};
    uint32_t whole[kW * kH], boxed[kW * kH];
    // Neighbouring pixels differ, and as 40 is no multiple of 7 the rows start at different steps,
    // so a pixel blended in the wrong place is likely to show.
    for (int i = 0; i < kW * kH; i++) whole[i] = boxed[i] = 0x102030u * static_cast<uint32_t>(i % 7) + 0x0F0E0Du;
    uint32_t before[kW * kH];
    std::memcpy(before, boxed, sizeof before);
    BlendThroughMask(whole, mask, kW, kH, kStride);
    const RECT box = {3, 0, 37, 3};
    BlendThroughMaskIn(boxed, mask, kW, kStride, box);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            const int i = y * kW + x;
            const bool in = x >= box.left && x < box.right;
            EXPECT_EQ(boxed[i], in ? whole[i] : before[i]) << x << "," << y;
        }
}

TEST(Cross, ArmsOfTwoThirdsLessAFifth) {
    struct Case {
        int u, reach;
    } cases[] = {{.u = 15, .reach = 7}, {.u = 30, .reach = 14}};
    for (const Case &c : cases) {
        const CrossLines x = LayOutCross(120, 130, c.u);
        EXPECT_EQ(x.vertical[0].y, 130 - c.reach);
        EXPECT_EQ(x.vertical[1].y, 130 + c.reach);
        EXPECT_EQ(x.horizontal[0].x, 120 - c.reach);
        EXPECT_EQ(x.horizontal[1].x, 120 + c.reach);
    }
}

// World mode wins over everything, then picking wins over the fix. The fix needs a running GPS, a
// valid position and no pause; each of the last three cases breaks one of these alone and falls
// back to the view's centre.
TEST(CoordinateBar, WhichPointIsShown) {
    struct Case {
        int mapMode, pick, running, valid, paused, source;
    } cases[] = {
        {.mapMode = 0, .pick = 0, .running = 1, .valid = 1, .paused = 0, .source = BAR_WORLD_CENTRE},
        {.mapMode = 0, .pick = 1, .running = 0, .valid = 0, .paused = 0, .source = BAR_WORLD_CENTRE},
        {.mapMode = 1, .pick = 1, .running = 1, .valid = 1, .paused = 0, .source = BAR_PICK_CURSOR},
        {.mapMode = 1, .pick = 0, .running = 1, .valid = 1, .paused = 0, .source = BAR_FIX_ON_MAP},
        {.mapMode = 1, .pick = 0, .running = 1, .valid = 1, .paused = 1, .source = BAR_VIEW_CENTRE},
        {.mapMode = 1, .pick = 0, .running = 1, .valid = 0, .paused = 0, .source = BAR_VIEW_CENTRE},
        {.mapMode = 1, .pick = 0, .running = 0, .valid = 1, .paused = 0, .source = BAR_VIEW_CENTRE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CoordinateBarSource(c.mapMode, c.pick, c.running, c.valid, c.paused), c.source)
            << c.mapMode << c.pick << c.running << c.valid << c.paused;
}

// The message, 100 wide and centred on 120, begins at 70. The mark ends 2 pixels before it, at 68.
TEST(Warning, MarkLeftOfTheCentredMessage) {
    const RECT r = WarningMarkRect(RECT{0, 0, 240, 250}, 15, 100, SIZE{12, 15});
    EXPECT_EQ(r.right, 120 - 50 - 2);
    EXPECT_EQ(r.left, 68 - 12);
    EXPECT_EQ(r.top, 15);
    EXPECT_EQ(r.bottom, 30);
}

}  // namespace
