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

std::string Rect(const RECT &r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

TEST(ViewGeometry, FiguresFollowTheViewRectangle) {
    struct Case {
        RECT view;
        int u, w, h;
        ViewFigure sky, rose, dial;  // x, y, radius
    } cases[] = {
        // 240x320 portrait: the view rectangle above the strip and the menu bar.
        {{0, 0, 240, 221}, 15, 19, 12, {120, 103, 88}, {120, 118, 82}, {185, 158, 31}},
        // 320x240 landscape.
        {{35, 0, 292, 214}, 15, 19, 12, {163, 99, 84}, {163, 114, 78}, {239, 153, 29}},
        // 480x640 portrait at 192 dpi.
        {{0, 0, 480, 444}, 30, 37, 23, {240, 207, 177}, {240, 237, 166}, {369, 319, 64}},
        // A small odd rectangle: (B - T)/2 is halved before the subtraction, every division
        // truncates toward zero.
        {{3, 5, 101, 77}, 15, 19, 12, {52, 33, 13}, {52, 48, 7}, {83, 52, -6}},
    };
    for (const Case &c : cases) {
        const ViewGeometry g = ViewGeometryFor(c.view, c.u, c.w, c.h);
        SCOPED_TRACE(Rect(c.view));
        const ViewFigure got[3] = {g.skyPlot, g.compassRose, g.speedDial};
        const ViewFigure want[3] = {c.sky, c.rose, c.dial};
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(got[i].x, want[i].x) << "figure " << i;
            EXPECT_EQ(got[i].y, want[i].y) << "figure " << i;
            EXPECT_EQ(got[i].radius, want[i].radius) << "figure " << i;
        }
    }
}

TEST(Strip, CurrentButtonOfEachView) {
    struct Case {
        int viewId, mapMode, button;
    } cases[] = {
        {VIEW_GPS_INFO, MAP_MODE_OTHER_VIEW, 0}, {VIEW_SATELLITE, MAP_MODE_OTHER_VIEW, 5},
        {VIEW_COMPASS, MAP_MODE_OTHER_VIEW, 3},  {VIEW_SPEED, MAP_MODE_OTHER_VIEW, 4},
        {VIEW_MAP, MAP_MODE_WORLD, 1},           {VIEW_MAP, MAP_MODE_LOADED, 2},
        {-1, MAP_MODE_OTHER_VIEW, -1},           {5, MAP_MODE_WORLD, -1},
    };
    for (const Case &c : cases) EXPECT_EQ(StripButtonIndex(c.viewId, c.mapMode), c.button) << c.viewId << " " << c.mapMode;
}

TEST(Strip, AlarmCellOfEachLimit) {
    struct Case {
        int limit, cell;
    } cases[] = {
        {50, 0}, {60, 1}, {70, 2}, {80, 3}, {90, 4}, {100, 5}, {110, 6}, {120, 7},
        // A limit an options file holds out of range highlights nothing.
        {40, -1}, {130, -1}, {0, -1}, {-10, -1},
    };
    for (const Case &c : cases) EXPECT_EQ(AlarmCellIndex(c.limit), c.cell) << c.limit;
}

TEST(Strip, LandscapeOnlyWhenWiderThanHigh) {
    EXPECT_TRUE(StripIsLandscape(320, 240));
    EXPECT_FALSE(StripIsLandscape(240, 320));
    EXPECT_FALSE(StripIsLandscape(240, 240));  // square: portrait
}

TEST(Strip, LayoutPlaces) {
    // Portrait 240x320 less a 26-pixel menu bar.
    StripLayout s = StripLayoutFor(240, 294, 320, 15);
    EXPECT_FALSE(s.landscape);
    EXPECT_EQ(s.buttonsOrigin.x, 0);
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
    const int m = 15 + (214 - 168 - 15) / 2;
    EXPECT_EQ(s.buttonsOrigin.y, m);
    EXPECT_EQ(Rect(s.buttonCell[3]), "(0,84,27,111)");
    EXPECT_EQ(s.alarmOrigin.x, 320 - 3 - 21);
    EXPECT_EQ(s.alarmOrigin.y, 15 + (214 - 169 - 15) / 2);
    EXPECT_EQ(Rect(s.alarmCell[7]), "(0,147,21,168)");
    EXPECT_EQ(s.arrowY, m + 100);
    EXPECT_EQ(s.skyY, m + 153);

    // High resolution portrait 480x640 less 52.
    s = StripLayoutFor(480, 588, 640, 30);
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
    EXPECT_FALSE(s.landscape);
}

TEST(Strip, MapButtonsBesideTheStatusIcons) {
    POINT p = MapButtonsOrigin(RECT{0, 0, 240, 221}, 15, 17);
    EXPECT_EQ(p.x, 240 - 21);
    EXPECT_EQ(p.y, 59);
    p = MapButtonsOrigin(RECT{0, 0, 480, 444}, 30, 32);
    EXPECT_EQ(p.x, 480 - 10 - 32 + 1);
    EXPECT_EQ(p.y, 115);
}

TEST(HeadingArrow, CornersForFourCourses) {
    struct Case {
        double course;
        POINT left, notch, tip, right, tail;
    } cases[] = {
        // a = 8, centre (14, 100), d = 7: w = R((16 - 1) * sin 18 deg) = 5.
        {0, {9, 107}, {14, 104}, {14, 92}, {19, 107}, {14, 108}},
        {90, {7, 95}, {10, 100}, {22, 100}, {7, 105}, {6, 100}},
        {180, {19, 93}, {14, 96}, {14, 108}, {9, 93}, {14, 92}},
        {270, {21, 105}, {18, 100}, {6, 100}, {21, 95}, {22, 100}},
    };
    for (const Case &c : cases) {
        POINT p[5];
        HeadingArrowPoints(c.course, 8, 14, 100, 7, p);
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

    struct Case {
        double latitude, longitude;
        int tw, th, dx, dy;
    } cases[] = {
        {0, 0, 91, 52, 45, 26},
        {53.5, 10.0, 91, 52, 48, 8},     // trunc(91 * 0.5277) = 48, trunc(26 - 17.3875) = 8
        {85, 180, 91, 52, 91, 0},        // beyond 80 on the top edge, 180 on the right edge
        {-85, -180, 91, 52, 0, 52},
        {-33.5, -70.6, 182, 104, 55, 73},
    };
    for (const Case &c : cases) {
        POINT d = WorldDotOffset(c.latitude, c.longitude, c.tw, c.th);
        EXPECT_EQ(d.x, c.dx) << c.latitude << "," << c.longitude;
        EXPECT_EQ(d.y, c.dy) << c.latitude << "," << c.longitude;
    }
}

TEST(GpsInfoView, SignalBarHeights) {
    struct Case {
        int running;
        const char *snr;
        int u, height;
    } cases[] = {
        {0, "45", 15, 1},  {0, "", 30, 3},   {1, "", 15, 3},    {1, "00", 15, 3},  {1, "5", 15, 6},
        {1, "20", 15, 9},  {1, "21", 15, 12}, {1, "40", 15, 15}, {1, "45", 15, 18}, {1, "45", 30, 36},
        {1, "51", 15, 21}, {1, "99", 30, 42}, {1, "100", 15, 3}, {1, "-5", 15, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SignalBarHeight(c.running, c.snr, c.u), c.height) << c.running << " '" << c.snr << "' " << c.u;
}

TEST(SnrColourScale, ClassesAndColours) {
    struct Case {
        int snr;
        SnrClass snrClass;
        COLORREF colour;
    } cases[] = {
        {0, SNR_NOT_TRACKED, RGB(255, 255, 255)}, {1, SNR_RED, RGB(255, 0, 0)},
        {10, SNR_RED, RGB(255, 0, 0)},            {11, SNR_ORANGE, RGB(255, 153, 0)},
        {20, SNR_ORANGE, RGB(255, 153, 0)},       {21, SNR_YELLOW, RGB(255, 255, 0)},
        {31, SNR_GREEN, RGB(102, 204, 0)},        {45, SNR_TEAL, RGB(0, 204, 204)},
        {51, SNR_BLUE, RGB(0, 102, 255)},         {99, SNR_BLUE, RGB(0, 102, 255)},
        // Out of a receiver's range: drawn as not tracked.
        {100, SNR_NOT_TRACKED, RGB(255, 255, 255)}, {-3, SNR_NOT_TRACKED, RGB(255, 255, 255)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SnrColourScale(c.snr), c.snrClass) << c.snr;
        EXPECT_EQ(SnrClassColour(c.snrClass), c.colour) << c.snr;
    }
}

TEST(StatusIcons, ConnectionCellFollowsTheLinkAndTheBlink) {
    EXPECT_EQ(ConnectionIconCell(0, 0, 0), ICON_CELL_DISCONNECTED);
    EXPECT_EQ(ConnectionIconCell(0, 1, 1), ICON_CELL_DISCONNECTED);
    EXPECT_EQ(ConnectionIconCell(1, 1, 0), ICON_CELL_CONNECTED);
    EXPECT_EQ(ConnectionIconCell(1, 0, 1), ICON_CELL_CONNECTED);
    EXPECT_EQ(ConnectionIconCell(1, 0, 0), -1);
    EXPECT_EQ(LoggerIconCell(1), ICON_CELL_LOGGER_ON);
    EXPECT_EQ(LoggerIconCell(0), ICON_CELL_LOGGER_OFF);
}

}  // namespace
