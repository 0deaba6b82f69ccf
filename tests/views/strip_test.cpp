// Shots of the strip: the current view's button and the armed alarm limit show the strip's
// light blue, the mini displays follow the fix, and the Map view adds its buttons.
#include <gtest/gtest.h>

#include "view_screen.h"
#include "views/heading_arrow.h"
#include "views/status_icons.h"
#include "views/strip.h"

namespace {

// The layout is recomputed from the screen's own paint area, with menuBarHeight added back to its
// bottom for the third argument. The tests therefore look where StripLayoutFor places things and
// need no fixed coordinates per screen.
StripLayout LayoutOf(const ViewScreen &screen) {
    const RECT area = screen.PaintArea();
    return StripLayoutFor(area.right, area.bottom, area.bottom + menuBarHeight, screenMetrics.LayoutUnit);
}

// Button cells are stored relative to buttonsOrigin and alarm cells relative to alarmOrigin, so
// each must be shifted by its own origin before pixels are read. Clipping comes last, so that Area
// and the pixel counts cover the same visible part of a cell.
RECT ButtonOnScreen(const StripLayout &s, int k) { return ClipToScreen(Offset(s.buttonCell[k], s.buttonsOrigin)); }
RECT AlarmCellOnScreen(const StripLayout &s, int k) { return ClipToScreen(Offset(s.alarmCell[k], s.alarmOrigin)); }
int Area(RECT r) { return (r.right - r.left) * (r.bottom - r.top); }

// The parameter is the screen profile, so each TEST_P below runs once per entry of kAllProfiles.
// Expected positions and pixel thresholds therefore come mostly from the layout or the cell size.
class StripShot : public ::testing::TestWithParam<ScreenProfile> {};

// All cases paint onto the same screen, and every button is checked after each paint, so a
// highlight left over from the previous view fails the test. VIEW_MAP appears twice because
// MapMode decides which of the two map buttons is lit.
TEST_P(StripShot, OnlyTheCurrentViewsButtonIsLightBlue) {
    ViewScreen screen(GetParam());
    struct Case {
        int viewId, mapMode, button;
    } cases[] = {
        {VIEW_GPS_INFO, MAP_MODE_OTHER_VIEW, STRIP_GPS_INFO}, {VIEW_SATELLITE, MAP_MODE_OTHER_VIEW, STRIP_SATELLITE},
        {VIEW_COMPASS, MAP_MODE_OTHER_VIEW, STRIP_COMPASS},   {VIEW_SPEED, MAP_MODE_OTHER_VIEW, STRIP_SPEED},
        {VIEW_MAP, MAP_MODE_WORLD, STRIP_WORLD_MAP},          {VIEW_MAP, MAP_MODE_LOADED, STRIP_LOADED_MAP},
    };
    const StripLayout s = LayoutOf(screen);
    EXPECT_EQ(s.landscape, GetParam().width > GetParam().height);
    for (const Case &c : cases) {
        ViewId = c.viewId;
        mapModel.MapMode = c.mapMode;
        screen.Paint();
        for (int k = 0; k < STRIP_BUTTON_COUNT; k++) {
            const RECT cell = ButtonOnScreen(s, k);
            const int blue = screen.Count(cell, kStripBluePixel);
            if (k == c.button) {
                // A third of the cell is enough, which leaves room for whatever else is drawn on
                // the button.
                EXPECT_GT(blue, Area(cell) / 3) << "view " << c.viewId << " button " << k;
            } else {
                // Here the bound is exact: a single light blue pixel fails. The white count also
                // catches a cell filled with some other colour.
                EXPECT_EQ(blue, 0) << "view " << c.viewId << " button " << k;
                EXPECT_GT(screen.Count(cell, kWhitePixel), Area(cell) / 3) << "view " << c.viewId << " button " << k;
            }
        }
    }
}

// The lit cells in the table fit (limit - 50) / 10: 50 gives 0, 80 gives 3 and 120 gives 7. A cell
// of -1 matches no k, so all cells must then be free of blue. The last case keeps limit 120 and
// only turns the alarm off, so the highlight has to disappear again.
TEST_P(StripShot, AlarmCellOfTheLimitOnlyWhileTheAlarmIsOn) {
    ViewScreen screen(GetParam());
    const StripLayout s = LayoutOf(screen);
    struct Case {
        int on, limit, cell;
    } cases[] = {
        {0, 50, -1}, {1, 50, 0}, {1, 80, 3}, {1, 120, 7}, {0, 120, -1},
    };
    for (int view : {VIEW_GPS_INFO, VIEW_SPEED}) {
        ViewId = view;
        for (const Case &c : cases) {
            settings.speedAlarmOn = c.on;
            settings.speedAlarmLimit = c.limit;
            screen.Paint();
            for (int k = 0; k < STRIP_ALARM_CELLS; k++) {
                const RECT cell = AlarmCellOnScreen(s, k);
                const int blue = screen.Count(cell, kStripBluePixel);
                if (k == c.cell) {
                    EXPECT_GT(blue, Area(cell) / 2) << "limit " << c.limit << " on " << c.on << " cell " << k;
                } else {
                    EXPECT_EQ(blue, 0) << "limit " << c.limit << " on " << c.on << " cell " << k;
                }
            }
        }
    }
}

// The arrow is judged by its pixels: the extent of its two colours shows which way it points, and
// the mean position of each colour shows which side is the lighter one.
TEST_P(StripShot, CourseOfNinetyPointsTheCompassArrowRight) {
    ViewScreen screen(GetParam());
    const StripLayout s = LayoutOf(screen);
    SetStandInLink(1, 1);
    for (const char *course : {"90.0", "0.0"}) {
        SetField(LinkFix()->courseDegrees, course);
        screen.Paint();
        const int a = s.arrowHalfLength, cx = s.arrowX, cy = s.arrowY;
        // The minimums start far beyond any pixel and the maximums at -1, so the first matching
        // pixel replaces them all.
        int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
        long lightY = 0, darkY = 0, lightX = 0, darkX = 0;
        int light = 0, dark = 0;
        // The search reaches twice the half-length from the centre, so an arrow drawn too long
        // shows up in the extents instead of being cut off by the scan.
        for (int y = std::max(0, cy - 2 * a); y <= cy + 2 * a; y++)
            for (int x = std::max(0, cx - 2 * a); x <= cx + 2 * a; x++) {
                const uint32_t p = screen.At(x, y);
                // Only exact matches count; the strip's other colours inside the square are
                // skipped.
                if (p != Pixel(kArrowLight) && p != Pixel(kArrowDark)) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                if (p == Pixel(kArrowLight)) light++, lightY += y, lightX += x;
                else dark++, darkY += y, darkX += x;
            }
        // These must stay fatal and come before the means below, which divide by light and dark.
        ASSERT_GT(light, 0) << course;
        ASSERT_GT(dark, 0) << course;
        if (course[0] == '9') {
            // Tip at the centre + a, tail at the centre - a; the lighter half on top.
            // (The thin spike at the tip holds no pixel centre.)
            EXPECT_GE(maxX, cx + a / 2);
            EXPECT_LE(maxX, cx + a);
            EXPECT_GE(minX, cx - a - 1);
            EXPECT_LE(minX, cx - a / 2);
            EXPECT_LT(lightY / light, cy);
            EXPECT_GE(darkY / dark, cy);
        } else {
            // North: the tip up, the lighter half on the left.
            EXPECT_GE(minY, cy - a - 1);
            // Screen y grows downwards, so the tip is the smallest y. With cy = 100 and a = 10,
            // minY must lie from 89 to 95 and maxY must be at least 105.
            EXPECT_LE(minY, cy - a / 2);
            EXPECT_GE(maxY, cy + a / 2);
            EXPECT_LT(lightX / light, cx);
            EXPECT_GE(darkX / dark, cx);
        }
    }
}

TEST_P(StripShot, MiniSkyPlotAlternatesWhichDotIsOnTop) {
    ViewScreen screen(GetParam());
    const StripLayout s = LayoutOf(screen);
    GpsFix *fix = LinkFix();
    SetField(fix->satellitesInView, "02");
    // Two satellites straight overhead: both dots on the plot's centre.
    SetField(fix->satellites[0].prn, "03");
    SetField(fix->satellites[0].elevation, "90");
    SetField(fix->satellites[0].azimuth, "000");
    SetField(fix->satellites[0].snr, "05");  // red
    SetField(fix->satellites[1].prn, "17");
    SetField(fix->satellites[1].elevation, "90");
    SetField(fix->satellites[1].azimuth, "180");
    SetField(fix->satellites[1].snr, "60");  // blue
    // Fixes the starting phase: from 0, the first paint leaves the second satellite's blue dot on
    // top. The paint itself flips the order, so the four paints below give blue, red, blue, red.
    miniSkyPlotOrder = 0;
    const uint32_t red = 0xFF0000, blue = 0x0066FF;
    uint32_t seen[4];
    for (uint32_t &p : seen) {
        screen.Paint();
        p = screen.At(s.skyX, s.skyY);
    }
    EXPECT_EQ(seen[0], blue);
    EXPECT_EQ(seen[1], red);
    EXPECT_EQ(seen[2], blue);
    EXPECT_EQ(seen[3], red);

    // With none in view nothing is drawn, and the order still flips.
    SetField(fix->satellitesInView, "00");
    // Must be read before the paint, which changes it.
    const int before = miniSkyPlotOrder;
    screen.Paint();
    EXPECT_NE(screen.At(s.skyX, s.skyY), red);
    EXPECT_NE(screen.At(s.skyX, s.skyY), blue);
    EXPECT_NE(miniSkyPlotOrder, before);
}

// Elevation 0 puts a dot skyRadius away from the centre. Azimuth 90 is to the right and 180
// straight down, hence the two probe points.
TEST_P(StripShot, SatelliteDotsAtTheirAzimuth) {
    ViewScreen screen(GetParam());
    const StripLayout s = LayoutOf(screen);
    GpsFix *fix = LinkFix();
    SetField(fix->satellitesInView, "02");
    // On the horizon due east (teal) and due south, not tracked (white with a black outline).
    SetField(fix->satellites[0].elevation, "0");
    SetField(fix->satellites[0].azimuth, "90");
    SetField(fix->satellites[0].snr, "45");
    SetField(fix->satellites[1].elevation, "0");
    SetField(fix->satellites[1].azimuth, "180");
    SetField(fix->satellites[1].snr, "");
    screen.Paint();
    EXPECT_EQ(screen.At(s.skyX + s.skyRadius, s.skyY), 0x00CCCCu);
    // The untracked dot: white inside, black ring around it.
    const int y = s.skyY + s.skyRadius;
    EXPECT_EQ(screen.At(s.skyX, y), kWhitePixel);
    int black = 0;
    // A vertical line of 17 pixels through the dot's centre crosses the ring above and below, so
    // at least two black pixels are expected even if the ring is one pixel thick.
    for (int dy = -8; dy <= 8; dy++) black += screen.At(s.skyX, y + dy) == kBlackPixel;
    EXPECT_GE(black, 2);
}

TEST_P(StripShot, SpeedBadgeShowsTwoLines) {
    ViewScreen screen(GetParam());
    const StripLayout s = LayoutOf(screen);
    const RECT upper = {s.badge.left, s.badge.top, s.badge.right, (s.badge.top + s.badge.bottom) / 2};
    const RECT lower = {s.badge.left, (s.badge.top + s.badge.bottom) / 2, s.badge.right, s.badge.bottom};
    SetField(LinkFix()->speedKnots, "27.03");
    screen.Paint();
    const int upperInk = screen.CountNot(upper, kWhitePixel);
    const int lowerInk = screen.CountNot(lower, kWhitePixel);
    EXPECT_GT(upperInk, 10);
    EXPECT_GT(lowerInk, 10);
    // "50.0" over "km/h", then "31.1" over "MPH": both lines change.
    std::vector<uint32_t> metric;
    // Saved row by row; the comparison after the unit change must walk the badge in the same order
    // for index i to match.
    for (int y = s.badge.top; y < s.badge.bottom; y++)
        for (int x = s.badge.left; x < s.badge.right; x++) metric.push_back(screen.At(x, y));
    settings.unitSystem = UNIT_IMPERIAL;
    screen.Paint();
    int changedUpper = 0, changedLower = 0;
    size_t i = 0;
    for (int y = s.badge.top; y < s.badge.bottom; y++)
        for (int x = s.badge.left; x < s.badge.right; x++, i++)
            if (screen.At(x, y) != metric[i]) (y < lower.top ? changedUpper : changedLower)++;
    EXPECT_GT(changedUpper, 0);
    EXPECT_GT(changedLower, 0);
}

TEST_P(StripShot, MapButtonsOnlyInTheMapView) {
    ViewScreen screen(GetParam());
    const POINT at = MapButtonsOrigin(viewRect, screenMetrics.LayoutUnit, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx);
    const RECT column = {at.x, at.y, at.x + viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].size.cx, at.y + viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].size.cy};
    ViewId = VIEW_MAP;
    mapModel.MapMode = MAP_MODE_WORLD;
    screen.Paint();
    int checked = 0;
    for (int y = 0; y < viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].size.cy; y++)
        for (int x = 0; x < viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].size.cx; x++) {
            // Magenta in the bitmap acts as the transparent colour, so the white background is
            // expected there. Every other pixel must reach the screen unchanged.
            const uint32_t source = BitmapPixel(viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].handle, x, y);
            const uint32_t expected = source == 0xFF00FF ? kWhitePixel : source;
            ASSERT_EQ(screen.At(at.x + x, at.y + y), expected) << x << "," << y;
            checked++;
        }
    EXPECT_EQ(checked, viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].size.cx * viewBitmaps[VIEW_BITMAP_MAP_BUTTONS].size.cy);
    // MapMode stays at MAP_MODE_WORLD, so the view alone has to make the buttons disappear.
    ViewId = VIEW_GPS_INFO;
    screen.Paint();
    EXPECT_EQ(screen.Count(column, 0x325082), 0);  // the buttons' dark blue
}

INSTANTIATE_TEST_SUITE_P(Screens, StripShot, ::testing::ValuesIn(kAllProfiles),
                         [](const ::testing::TestParamInfo<ScreenProfile> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so other characters become underscores. Profile names must
                             // still differ afterwards, because duplicate test names are rejected.
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
