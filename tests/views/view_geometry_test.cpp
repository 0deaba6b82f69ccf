// The layout arithmetic of the views: figure geometry, the strip's places, the button and
// alarm-cell choice, the heading arrow's corners, the world dot and the signal bars.
#include <gtest/gtest.h>

#include "mapmodel/map_state.h"
#include "views/gps_info_view.h"
#include "views/heading_arrow.h"
#include "views/snr_colour.h"
#include "views/status_icons.h"
#include "views/strip.h"
#include "views/view_geometry.h"
#include "shell/view_state.h"

namespace {

// Calls the views' layout functions with plain numbers and compares the results with values worked
// out beforehand; no test here opens a window or draws. Where a function has many inputs, a local
// Case table holds inputs and expected results side by side, and a loop names the inputs in the
// failure message. Rect turns a rectangle into text as left, top, right, bottom, so one comparison
// covers four edges and a mismatch shows both rectangles whole. The expectations do not stop a
// test, so one run reports every row that differs.
std::string Rect(const RECT &r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The last row is small enough that the dial's radius comes out as -6: the function hands a
// negative radius on and does not clamp it to 0, so code that draws with it has to cope.
TEST(ViewGeometry, FiguresFollowTheViewRectangle) {
    struct Case {
        RECT view;
        int u, w, h;
        ViewFigure sky, rose, dial;  // x, y, radius
    } cases[] = {
        // 240x320 portrait: the view rectangle above the strip and the menu bar.
        {.view = {0, 0, 240, 221}, .u = 15, .w = 19, .h = 12, .sky = {120, 103, 88}, .rose = {120, 118, 82},
         .dial = {185, 158, 31}},
        // 320x240 landscape.
        {.view = {35, 0, 292, 214}, .u = 15, .w = 19, .h = 12, .sky = {163, 99, 84}, .rose = {163, 114, 78},
         .dial = {239, 153, 29}},
        // 480x640 portrait at 192 dpi.
        {.view = {0, 0, 480, 444}, .u = 30, .w = 37, .h = 23, .sky = {240, 207, 177}, .rose = {240, 237, 166},
         .dial = {369, 319, 64}},
        // A small odd rectangle: (B - T)/2 is halved before the subtraction, every division
        // truncates toward zero.
        {.view = {3, 5, 101, 77}, .u = 15, .w = 19, .h = 12, .sky = {52, 33, 13}, .rose = {52, 48, 7},
         .dial = {83, 52, -6}},
    };
    for (const Case &c : cases) {
        const ViewGeometry g = ViewGeometryFor(c.view, c.u, c.w, c.h);
        // A failure below names only the figure's index, so the trace adds the view rectangle of
        // the row it came from.
        SCOPED_TRACE(Rect(c.view));
        // Both arrays must keep the same order, as the index is all that pairs them: 0 is the sky
        // plot, 1 the compass rose, 2 the speed dial.
        const ViewFigure got[3] = {g.skyPlot, g.compassRose, g.speedDial};
        const ViewFigure want[3] = {c.sky, c.rose, c.dial};
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(got[i].x, want[i].x) << "figure " << i;
            EXPECT_EQ(got[i].y, want[i].y) << "figure " << i;
            EXPECT_EQ(got[i].radius, want[i].radius) << "figure " << i;
        }
    }
}

// The map mode matters only for the map view, which has two buttons: 1 for the world map and 2 for
// a loaded one. The other views have one button each. An unknown view id gives -1 even with a map
// mode that would pick a button, as the row with id 5 shows.
TEST(Strip, CurrentButtonOfEachView) {
    struct Case {
        int viewId, mapMode, button;
    } cases[] = {
        {.viewId = VIEW_GPS_INFO, .mapMode = MAP_MODE_OTHER_VIEW, .button = 0},
        {.viewId = VIEW_SATELLITE, .mapMode = MAP_MODE_OTHER_VIEW, .button = 5},
        {.viewId = VIEW_COMPASS, .mapMode = MAP_MODE_OTHER_VIEW, .button = 3},
        {.viewId = VIEW_SPEED, .mapMode = MAP_MODE_OTHER_VIEW, .button = 4},
        {.viewId = VIEW_MAP, .mapMode = MAP_MODE_WORLD, .button = 1},
        {.viewId = VIEW_MAP, .mapMode = MAP_MODE_LOADED, .button = 2},
        {.viewId = -1, .mapMode = MAP_MODE_OTHER_VIEW, .button = -1},
        {.viewId = 5, .mapMode = MAP_MODE_WORLD, .button = -1},
    };
    for (const Case &c : cases) EXPECT_EQ(StripButtonIndex(c.viewId, c.mapMode), c.button) << c.viewId << " " << c.mapMode;
}

// The eight limits run from 50 to 120 in steps of 10, so the cell is (limit - 50) / 10: 90 gives 4
// and 120 gives 7. By that sum 130 would give 8, past the last cell, which is why limits outside
// the range must be caught and answered with -1.
TEST(Strip, AlarmCellOfEachLimit) {
    struct Case {
        int limit, cell;
    } cases[] = {
        {.limit = 50, .cell = 0},
        {.limit = 60, .cell = 1},
        {.limit = 70, .cell = 2},
        {.limit = 80, .cell = 3},
        {.limit = 90, .cell = 4},
        {.limit = 100, .cell = 5},
        {.limit = 110, .cell = 6},
        {.limit = 120, .cell = 7},
        // A limit an options file holds out of range highlights nothing.
        {.limit = 40, .cell = -1}, {.limit = 130, .cell = -1}, {.limit = 0, .cell = -1}, {.limit = -10, .cell = -1},
    };
    for (const Case &c : cases) EXPECT_EQ(AlarmCellIndex(c.limit), c.cell) << c.limit;
}

TEST(Strip, LandscapeOnlyWhenWiderThanHigh) {
    EXPECT_TRUE(StripIsLandscape(320, 240));
    EXPECT_FALSE(StripIsLandscape(240, 320));
    EXPECT_FALSE(StripIsLandscape(240, 240));  // square: portrait
}

// The arguments are the client width, the paint height (client less menu bar), the full client
// height and the layout unit. Cell rectangles are offsets from their origin, while the arrow, the
// badge and the sky place already include it.
TEST(Strip, LayoutPlaces) {
    // Portrait 240x320 less a 26-pixel menu bar.
    StripLayout s = StripLayoutFor(240, 294, 320, 15);
    EXPECT_FALSE(s.landscape);
    EXPECT_EQ(s.buttonsOrigin.x, 0);
    // Button cells end 65 below this origin, and 228 + 65 = 293 keeps them just inside the paint
    // height of 294.
    EXPECT_EQ(s.buttonsOrigin.y, 228);
    EXPECT_EQ(Rect(s.buttonCell[0]), "(1,27,39,65)");
    EXPECT_EQ(Rect(s.buttonCell[5]), "(201,27,239,65)");
    EXPECT_EQ(Rect(s.alarmCell[7]), "(211,0,241,23)");
    EXPECT_EQ(s.arrowX, 140);
    EXPECT_EQ(s.arrowY, 277);
    EXPECT_EQ(Rect(s.badge), "(163,257,200,291)");
    EXPECT_EQ(s.skyX, 220);
    EXPECT_EQ(s.skyY, 273);

    // Landscape 320x240 less 26: the launcher centred in the height below one unit.
    s = StripLayoutFor(320, 214, 240, 15);
    EXPECT_TRUE(s.landscape);
    // 214 - 168 - 15 leaves 31, halved to 15 by integer division, so m is 30. The 168 is six
    // buttons at a pitch of 28, the same pitch that puts cell 3 at 3 * 28 = 84.
    const int m = 15 + (214 - 168 - 15) / 2;
    EXPECT_EQ(s.buttonsOrigin.y, m);
    EXPECT_EQ(Rect(s.buttonCell[3]), "(0,84,27,111)");
    EXPECT_EQ(s.alarmOrigin.x, 320 - 3 - 21);
    // The alarm column takes 169 rather than 168, which leaves 30 to halve; the origin is again 15
    // + 15 = 30, level with the buttons.
    EXPECT_EQ(s.alarmOrigin.y, 15 + (214 - 169 - 15) / 2);
    // Alarm cells are stacked 21 apart in landscape, so the last one starts at 7 * 21 = 147.
    EXPECT_EQ(Rect(s.alarmCell[7]), "(0,147,21,168)");
    EXPECT_EQ(s.arrowY, m + 100);
    EXPECT_EQ(s.skyY, m + 153);

    // High resolution portrait 480x640 less 52.
    s = StripLayoutFor(480, 588, 640, 30);
    // The values are not simply twice the low resolution ones: the origin is 459 here against 228
    // there. Each resolution therefore needs its own expected numbers.
    EXPECT_EQ(s.buttonsOrigin.y, 588 - 129);
    EXPECT_EQ(Rect(s.buttonCell[1]), "(84,55,158,129)");
    EXPECT_EQ(Rect(s.alarmCell[1]), "(64,0,123,46)");
    EXPECT_EQ(s.arrowX, 280);
    EXPECT_EQ(s.arrowY, 588 - 29);
    EXPECT_EQ(Rect(s.badge), "(322,514,396,585)");
    EXPECT_EQ(s.skyX, 438);
    EXPECT_EQ(s.skyY, 459 + 91);

    // A square client is portrait even though its paint area is wider than high.
    s = StripLayoutFor(240, 214, 240, 15);
    // Orientation compares the width with the full client height, 240 against 240. Compared with
    // the paint height of 214 the same client would count as landscape, and the strip would move
    // to the wrong place.
    EXPECT_FALSE(s.landscape);
}

TEST(Strip, MapButtonsBesideTheStatusIcons) {
    POINT p = MapButtonsOrigin(RECT{0, 0, 240, 221}, 15, 17);
    EXPECT_EQ(p.x, 240 - 21);
    EXPECT_EQ(p.y, 59);
    p = MapButtonsOrigin(RECT{0, 0, 480, 444}, 30, 32);
    // Worked the same way, the low resolution case is 240 - 5 - 17 + 1 = 219, the 240 - 21
    // expected above.
    EXPECT_EQ(p.x, 480 - 10 - 32 + 1);
    EXPECT_EQ(p.y, 115);
}

// Courses turn clockwise from north while y grows downwards, so the tip is at y 100 - 8 = 92 for
// course 0 and at x 14 + 8 = 22 for course 90. Left and right are those of the traveller: at
// course 180 the left corner has the larger x. The notch lies 4 behind the centre, half the tip's
// distance.
TEST(HeadingArrow, CornersForFourCourses) {
    struct Case {
        double course;
        POINT left, notch, tip, right, tail;
    } cases[] = {
        // a = 8, centre (14, 100), d = 7: w = R((16 - 1) * sin 18 deg) = 5.
        {.course = 0, .left = {9, 107}, .notch = {14, 104}, .tip = {14, 92}, .right = {19, 107}, .tail = {14, 108}},
        {.course = 90, .left = {7, 95}, .notch = {10, 100}, .tip = {22, 100}, .right = {7, 105}, .tail = {6, 100}},
        {.course = 180, .left = {19, 93}, .notch = {14, 96}, .tip = {14, 108}, .right = {9, 93}, .tail = {14, 92}},
        {.course = 270, .left = {21, 105}, .notch = {18, 100}, .tip = {6, 100}, .right = {21, 95}, .tail = {22, 100}},
    };
    for (const Case &c : cases) {
        POINT p[5];
        HeadingArrowPoints(c.course, 8, 14, 100, 7, p);
        // The order is the one in which HeadingArrowPoints fills its array; a change there has to
        // be made here too.
        const POINT want[5] = {c.left, c.notch, c.tip, c.right, c.tail};
        for (int i = 0; i < 5; i++) {
            EXPECT_EQ(p[i].x, want[i].x) << "course " << c.course << " corner " << i;
            EXPECT_EQ(p[i].y, want[i].y) << "course " << c.course << " corner " << i;
        }
    }
}

TEST(GpsInfoView, WorldPictureSizeAndDot) {
    SIZE s = WorldPictureExtent(96, 96);
    EXPECT_EQ(s.cx, 91);
    EXPECT_EQ(s.cy, 52);
    s = WorldPictureExtent(192, 192);
    EXPECT_EQ(s.cx, 182);
    EXPECT_EQ(s.cy, 104);

    // The dot's x is the share of the width that longitude + 180 takes of 360, and y counts down
    // from the middle, with 80 degrees of latitude to half the height. For the last row that is
    // trunc(182 * 109.4 / 360) = 55 and trunc(52 + 21.775) = 73. Offsets may equal the full width
    // or height, one past the last pixel of the picture.
    struct Case {
        double latitude, longitude;
        int tw, th, dx, dy;
    } cases[] = {
        {.latitude = 0, .longitude = 0, .tw = 91, .th = 52, .dx = 45, .dy = 26},
        // trunc(91 * 0.5277) = 48, trunc(26 - 17.3875) = 8
        {.latitude = 53.5, .longitude = 10.0, .tw = 91, .th = 52, .dx = 48, .dy = 8},
        // beyond 80 on the top edge, 180 on the right edge
        {.latitude = 85, .longitude = 180, .tw = 91, .th = 52, .dx = 91, .dy = 0},
        {.latitude = -85, .longitude = -180, .tw = 91, .th = 52, .dx = 0, .dy = 52},
        {.latitude = -33.5, .longitude = -70.6, .tw = 182, .th = 104, .dx = 55, .dy = 73},
    };
    for (const Case &c : cases) {
        POINT d = WorldDotOffset(c.latitude, c.longitude, c.tw, c.th);
        EXPECT_EQ(d.x, c.dx) << c.latitude << "," << c.longitude;
        EXPECT_EQ(d.y, c.dy) << c.latitude << "," << c.longitude;
    }
}

// While not running, the text is ignored and a stub is left. While running, the bar starts at 3
// for unit 15 and gains 3 for each class of ten, so 45, in the fifth class, gives 3 + 5 * 3 = 18;
// unit 30 doubles that to 36. Empty, zero, negative and three-digit values get the bar of no
// signal.
TEST(GpsInfoView, SignalBarHeights) {
    struct Case {
        int running;
        const char *snr;
        int u, height;
    } cases[] = {
        {.running = 0, .snr = "45", .u = 15, .height = 1},
        {.running = 0, .snr = "", .u = 30, .height = 3},
        {.running = 1, .snr = "", .u = 15, .height = 3},
        {.running = 1, .snr = "00", .u = 15, .height = 3},
        {.running = 1, .snr = "5", .u = 15, .height = 6},
        {.running = 1, .snr = "20", .u = 15, .height = 9},
        {.running = 1, .snr = "21", .u = 15, .height = 12},
        {.running = 1, .snr = "40", .u = 15, .height = 15},
        {.running = 1, .snr = "45", .u = 15, .height = 18},
        {.running = 1, .snr = "45", .u = 30, .height = 36},
        {.running = 1, .snr = "51", .u = 15, .height = 21},
        {.running = 1, .snr = "99", .u = 30, .height = 42},
        {.running = 1, .snr = "100", .u = 15, .height = 3},
        {.running = 1, .snr = "-5", .u = 15, .height = 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SignalBarHeight(c.running, c.snr, c.u), c.height) << c.running << " '" << c.snr << "' " << c.u;
}

// Classes change just after a multiple of ten, so 10 is still red and 11 is orange; the pairs 10
// and 11, 20 and 21 pin those edges.
TEST(SnrColourScale, ClassesAndColours) {
    struct Case {
        int snr;
        SnrClass snrClass;
        COLORREF colour;
    } cases[] = {
        {.snr = 0, .snrClass = SNR_NOT_TRACKED, .colour = RGB(255, 255, 255)},
        {.snr = 1, .snrClass = SNR_RED, .colour = RGB(255, 0, 0)},
        {.snr = 10, .snrClass = SNR_RED, .colour = RGB(255, 0, 0)},
        {.snr = 11, .snrClass = SNR_ORANGE, .colour = RGB(255, 153, 0)},
        {.snr = 20, .snrClass = SNR_ORANGE, .colour = RGB(255, 153, 0)},
        {.snr = 21, .snrClass = SNR_YELLOW, .colour = RGB(255, 255, 0)},
        {.snr = 31, .snrClass = SNR_GREEN, .colour = RGB(102, 204, 0)},
        {.snr = 45, .snrClass = SNR_TEAL, .colour = RGB(0, 204, 204)},
        {.snr = 51, .snrClass = SNR_BLUE, .colour = RGB(0, 102, 255)},
        {.snr = 99, .snrClass = SNR_BLUE, .colour = RGB(0, 102, 255)},
        // Out of a receiver's range: drawn as not tracked.
        {.snr = 100, .snrClass = SNR_NOT_TRACKED, .colour = RGB(255, 255, 255)},
        {.snr = -3, .snrClass = SNR_NOT_TRACKED, .colour = RGB(255, 255, 255)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SnrColourScale(c.snr), c.snrClass) << c.snr;
        // The colour is looked up from the expected class, not from the result above, so a wrong
        // class does not also show up as a wrong colour.
        EXPECT_EQ(SnrClassColour(c.snrClass), c.colour) << c.snr;
    }
}

TEST(StatusIcons, ConnectionCellFollowsTheLinkAndTheBlink) {
    // With the first argument 0 the link is down, and the other two make no difference.
    EXPECT_EQ(ConnectionIconCell(0, 0, 0), ICON_CELL_DISCONNECTED);
    EXPECT_EQ(ConnectionIconCell(0, 1, 1), ICON_CELL_DISCONNECTED);
    EXPECT_EQ(ConnectionIconCell(1, 1, 0), ICON_CELL_CONNECTED);
    EXPECT_EQ(ConnectionIconCell(1, 0, 1), ICON_CELL_CONNECTED);
    // -1 means that no cell is drawn. It needs a link with both other arguments 0; either of them
    // at 1 brings the connected icon back.
    EXPECT_EQ(ConnectionIconCell(1, 0, 0), -1);
    EXPECT_EQ(LoggerIconCell(1), ICON_CELL_LOGGER_ON);
    EXPECT_EQ(LoggerIconCell(0), ICON_CELL_LOGGER_OFF);
}

}  // namespace
