// Shots of the Map view at both resolutions: the world without a map, the cone's blend on a
// white map, the grey marker, the crosses, the scale-bar labels, a tiny placed map as its icon,
// a map across the 180 meridian in two pieces, the map's middle kept in place deep in the zoom,
// and bad input that must neither crash nor draw outside the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "mapmodel/calibration.h"
#include "mapmodel/graticule.h"
#include "mapview/map_adoption.h"
#include "mapmodel/projection.h"
#include "mapview/locator_inset.h"
#include "mapview/map_zoom.h"
#include "mapview/pan_step.h"
#include "mapview/position_marker.h"
#include "mapview/scale_bar.h"
#include "mapview/scaled_map.h"
#include "mapview/track_draw.h"
#include "mapview/track_log.h"
#include "mapview/track_lists.h"
#include "shell/key_state.h"
#include "platform/image.h"
#include "tests/mapview/map_fixture.h"
#include "tests/views/test_canvas.h"
#include "tests/views/view_screen.h"
#include "shell/view_font.h"

namespace {

// What the cone's blend leaves on a pure white pixel. The tests compare it exactly, so the map
// beneath has to be solid white; another ground would blend to another colour.
constexpr uint32_t kConeOnWhite = 0xCDEAFF;
constexpr uint32_t kGreen = 0x00C000;

// Runs each test once per screen profile. The tests drive the view through globals (mapModel,
// calibration, screenMetrics, keyState), so SetUp resets the map model and a test that fills other
// globals has to clear them itself.
class MapShot : public ::testing::TestWithParam<ScreenProfile> {
protected:
    void SetUp() override {
        screen_ = new ViewScreen(GetParam());
        ResetMapModelForShots(GetParam().dpi);
        // Tests of the loaded map switch the mode themselves.
        mapModel.MapMode = MAP_MODE_WORLD;
    }
    void TearDown() override {
        // An adopted image is held in mapModel.MapImage and is deleted here, so a test does not
        // delete what it passes to PlaceMap. The check covers tests that load no map or unload it
        // themselves.
        if (mapModel.MapImage) DeleteObject(mapModel.MapImage);
        mapModel.MapImage = nullptr;
        delete screen_;
    }
    // A map image placed and calibrated from two corners, as loading does it.
    void PlaceMap(HBITMAP image, MapPoint topLeft, MapPoint bottomRight) {
        // A failed ASSERT leaves only this helper, not the test that called it: the test goes on
        // with a map that is not placed.
        ASSERT_EQ(AdoptMapImage(image, screenMetrics.MapViewRect), 1);
        // The calibration works from these two corners. Ref takes latitude, longitude, then image
        // x and y: (54, 9, 0, 0) and (53, 11, 400, 300) spread one degree of latitude over 300
        // rows and two of longitude over 400 columns.
        calibration.ReferencePoints[0] = topLeft;
        calibration.ReferencePoints[1] = bottomRight;
        mapModel.EnabledRefPointCount = 2;
        CalibrateAdoptedMap(screen_->window(), 1);
        ASSERT_EQ(calibration.Calibrated, 1);
    }
    // Fills the fix as the receiver's text fields. Angles are degrees and minutes run together:
    // "5330.0000" is 53 degrees 30 minutes, or 53.5, and "01000.0000" is 10 degrees. The callers
    // follow it with SetStandInLink(1, 1) before they paint.
    void SetFix(const char *latitude, char ns, const char *longitude, char ew, const char *course) {
        GpsFix *fix = LinkFix();
        SetField(fix->latitude, latitude);
        fix->latHemisphere = ns;
        SetField(fix->longitude, longitude);
        fix->lonHemisphere = ew;
        SetField(fix->courseDegrees, course);
        // 'A' is the status of a valid fix in an RMC sentence.
        fix->rmcStatus = 'A';
    }
    // The map view less its top LayoutUnit rows, where the coordinate bar lies, so that colours
    // counted here come from the map and its overlays.
    RECT MapArea() const { return RECT{screenMetrics.MapViewRect.left, screenMetrics.MapViewRect.top + screenMetrics.LayoutUnit, screenMetrics.MapViewRect.right, screenMetrics.MapViewRect.bottom}; }
    ViewScreen &screen() { return *screen_; }

private:
    ViewScreen *screen_ = nullptr;
};

TEST_P(MapShot, WorldWithoutMapShowsGridOverlaysAndTheInsetCross) {
    const int u = screenMetrics.LayoutUnit;
    screen().Paint();
    // The expected places come from the same layout functions and model values as the drawing, so
    // the test holds at both resolutions without fixed coordinates.
    const GraticuleLayout grid = LayOutGraticule(mapModel.WorldOrigin, mapModel.WorldScale);
    const uint32_t grey = Pixel(kGraticuleColour);
    // The grid's frame and equator.
    EXPECT_EQ(screen().At(grid.frame[0].x + 3, grid.frame[0].y), grey);
    EXPECT_EQ(screen().At(grid.lines[1][0].x + 5, grid.lines[1][0].y), grey);
    // The red cross of WorldCentre (0, 0) in the middle of the world picture.
    const int ph = viewBitmaps[VIEW_BITMAP_WORLD_THUMB].size.cy * screenMetrics.OverviewLength / viewBitmaps[VIEW_BITMAP_WORLD_THUMB].size.cx;
    // The world picture sits in the lower left corner, a third of a unit from both edges; ph keeps
    // the bitmap's proportions at the width OverviewLength.
    const POINT box = {screenMetrics.MapViewRect.left + u / 3, screenMetrics.MapViewRect.bottom - u / 3 - ph};
    const POINT c = WorldInsetCross(box, screenMetrics.OverviewLength, ph, 0, 0);
    EXPECT_EQ(screen().At(c.x, c.y), 0xFF0000u);
    // On the arm to the right: with a unit of 15 this is 2 pixels from the centre.
    EXPECT_EQ(screen().At(c.x + u / 5 - 1, c.y), 0xFF0000u);
    // No map: no yellow box, no cone, no map icon; the black cross of a stopped GPS.
    EXPECT_EQ(screen().Count(MapArea(), 0xFFFF00), 0);
    EXPECT_EQ(screen().Count(MapArea(), kConeOnWhite), 0);
    const CrossLines cross = LayOutCross(static_cast<int>(screenMetrics.ViewCentre.x), static_cast<int>(screenMetrics.ViewCentre.y), u);
    EXPECT_EQ(screen().At(cross.vertical[0].x, cross.vertical[0].y), kBlackPixel);
    // LineTo leaves out its end point, so the last black pixel is one before it.
    EXPECT_EQ(screen().At(cross.horizontal[1].x - 1, cross.horizontal[1].y), kBlackPixel);
    // The pixel just above the start must not be black, which pins the arm's length as well as its
    // place.
    EXPECT_NE(screen().At(cross.vertical[0].x, cross.vertical[0].y - 1), kBlackPixel);
    // The coordinate bar across the top.
    EXPECT_EQ(screen().At(1, 1), kBlackPixel);
}

TEST_P(MapShot, ConeBlendsTheWhiteMapAheadOfTheMarkerOnly) {
    // The fix set below, 53.5 N 10 E, is halfway between these corners, so the marker stands in
    // the middle of the map with white on all sides.
    PlaceMap(SolidImage(400, 300, 0xFFFFFF), Ref(54, 9, 0, 0), Ref(53, 11, 400, 300));
    mapModel.MapMode = MAP_MODE_LOADED;
    SetFix("5330.0000", 'N', "01000.0000", 'E', "0.0");
    SetStandInLink(1, 1);
    screen().Paint();
    // Course 0 points the marker straight up, which is why the checks below can step along plain x
    // and y from its tip.
    const MarkerShape m = LayOutMarker(mapModel.FixOnMap.viewX, mapModel.FixOnMap.viewY, 2 * screenMetrics.LayoutUnit / 3, 0);
    const POINT tip = m.triangle[0];
    // Two units ahead is inside the cone. The same step up and to the right lies 45 degrees off
    // the course, well outside its 15 degrees to either side.
    const int d = 2 * screenMetrics.LayoutUnit;
    EXPECT_EQ(screen().At(tip.x, tip.y - d), kConeOnWhite);
    EXPECT_EQ(screen().At(tip.x + d, tip.y - d), kWhitePixel);  // beyond 15 degrees
    EXPECT_EQ(screen().At(tip.x, tip.y + 3 * screenMetrics.LayoutUnit), kWhitePixel);  // behind the marker
    // Red course triangle, white disc.
    EXPECT_GT(screen().Count(RECT{m.circle.left, m.circle.top, m.circle.right, m.circle.bottom}, 0xFF0000), 0);
    // Every blended pixel lies inside the cone's box.
    POINT cone[3];
    // With course 0 the outer corners cone[1] and cone[2] give the box's sides and top, and the
    // tip its bottom. A RECT leaves out its right and bottom edges, hence the added ones.
    LayOutCone(tip, ConeLengthForDpi(GetParam().dpi), 0, cone);
    const int total = screen().Count(screen().PaintArea(), kConeOnWhite);
    const int inside = screen().Count(ClipToScreen(RECT{cone[1].x, cone[1].y, cone[2].x + 1, tip.y + 1}), kConeOnWhite);
    // Without this the comparison below would also pass when no cone is drawn at all, as 0 equals
    // 0.
    EXPECT_GT(total, 0);
    EXPECT_EQ(inside, total);
}

TEST_P(MapShot, NoConeWithTheTipOffTheMapAndTheOutOfRangeWarning) {
    PlaceMap(SolidImage(400, 300, 0xFFFFFF), Ref(54, 9, 0, 0), Ref(53, 11, 400, 300));
    mapModel.MapMode = MAP_MODE_LOADED;
    SetFix("5000.0000", 'N', "01000.0000", 'E', "0.0");  // far south of the map
    SetStandInLink(1, 1);
    screen().Paint();
    EXPECT_EQ(mapModel.FixOutOfMap, 1);
    EXPECT_EQ(screen().Count(screen().PaintArea(), kConeOnWhite), 0);
    const int u = screenMetrics.LayoutUnit;
    // The strip one unit high just below the coordinate bar, where the warning is drawn. The map
    // is white, so red found here does not come from the image.
    const RECT band = {screenMetrics.MapViewRect.left, screenMetrics.MapViewRect.top + u, screenMetrics.MapViewRect.right, screenMetrics.MapViewRect.top + 2 * u};
    EXPECT_GT(screen().Count(band, 0xFF0000), 0);  // the red " ! "
}

TEST_P(MapShot, GreyMarkerWithoutAValidFix) {
    // The last known place is put straight into the model, with no fix text: 20 N 30 E, away from
    // the world's centre, so the marker does not lie on the centre cross.
    mapModel.FixOnWorld = Ref(20, 30, 0, 0);
    SetStandInLink(1, 0);
    screen().Paint();
    const PointD at = ProjectToWorld(mapModel.WorldOrigin, mapModel.FixOnWorld, mapModel.WorldScale);
    const int r = 2 * screenMetrics.LayoutUnit / 3;
    // A box of the marker's radius about the projected place. The red course triangle that a valid
    // fix gets must be missing from it.
    const RECT marker = {static_cast<int>(at.x) - r, static_cast<int>(at.y) - r, static_cast<int>(at.x) + r,
                         static_cast<int>(at.y) + r};
    EXPECT_GT(screen().Count(marker, 0x808080), 0);
    EXPECT_EQ(screen().Count(marker, 0xFF0000), 0);
}

TEST_P(MapShot, CrossAtTheCentreWhileFollowingIsPaused) {
    const CrossLines cross = LayOutCross(static_cast<int>(screenMetrics.ViewCentre.x), static_cast<int>(screenMetrics.ViewCentre.y), screenMetrics.LayoutUnit);
    SetFix("5330.0000", 'N', "01000.0000", 'E', "90.0");
    SetStandInLink(1, 1);
    screen().Paint();  // the marker sits on the centre: its disc is white where the cross would be
    EXPECT_EQ(screen().At(cross.vertical[0].x, cross.vertical[0].y), kWhitePixel);
    // Nothing else changes between the two paints, so the cross that appears is due to this flag
    // alone.
    mapModel.FollowPaused = 1;
    screen().Paint();
    EXPECT_EQ(screen().At(cross.vertical[0].x, cross.vertical[0].y), kBlackPixel);
    EXPECT_EQ(screen().At(cross.vertical[1].x, cross.vertical[1].y - 1), kBlackPixel);
}

// The label as the user reads it: "text" in the bold label font at its place.
void ExpectLabel(ViewScreen &screen, const wchar_t *text) {
    // Draws the expected label on a canvas of its own, as large as the screen so that both share
    // coordinates, and compares the two pixel by pixel. The map under the label must be light, or
    // its own pixels would count as ink.
    const int u = screenMetrics.LayoutUnit;
    Canvas reference(PlatformScreenWidth(), PlatformScreenHeight());
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(reference.dc(), 3 * u / 4, 700, &previous);
    SIZE size = {0, 0};
    // The text has to be measured in the label font, and before the box is laid out, because the
    // box depends on its size.
    GetTextExtentPoint32W(reference.dc(), text, static_cast<int>(wcslen(text)), &size);
    RECT box = ScaleLabelRect(screenMetrics.MapViewRect.right, screenMetrics.MapViewRect.bottom, u, screenMetrics.ScaleBarLength, size, 0);
    SetBkMode(reference.dc(), TRANSPARENT);
    DrawTextW(reference.dc(), text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    ReleaseViewFont(reference.dc(), font, previous);
    int ink = 0, differ = 0;
    // The bar's ticks reach into the label's box: the reference carries them too.
    const ScaleBarLines lines = LayOutScaleBar(screenMetrics.MapViewRect.right, screenMetrics.MapViewRect.bottom, u, screenMetrics.ScaleBarLength);
    // Each entry points at a line's two end points, start first.
    for (const POINT *seg : {lines.bar, lines.leftTick, lines.rightTick}) {
        MoveToEx(reference.dc(), seg[0].x, seg[0].y, nullptr);
        LineTo(reference.dc(), seg[1].x, seg[1].y);
    }
    // Two pixels are added on each side so that ink spilling just past the box is noticed too.
    for (int y = box.top - 2; y < box.bottom + 2; y++)
        for (int x = box.left - 2; x < box.right + 2; x++) {
            // Only dark or light is compared, by the lowest byte (blue). Black text on white needs
            // no more, and small differences of shade at the glyphs' edges do not count.
            const bool want = (reference.At(x, y) & 0xFF) < 128, got = (screen.At(x, y) & 0xFF) < 128;
            ink += want;
            differ += want != got;
        }
    // Guards against an empty reference, which would match a blank screen.
    EXPECT_GT(ink, 10);
    EXPECT_EQ(differ, 0) << "label differs from \"" << static_cast<char>(text[0]) << "...\"";
}

TEST_P(MapShot, ScaleBarLabels) {
    PlaceMap(SolidImage(400, 300, 0xFFFFFF), Ref(54, 9, 0, 0), Ref(53, 11, 400, 300));
    mapModel.MapMode = MAP_MODE_LOADED;
    settings.unitSystem = UNIT_METRIC;
    // Written over what the calibration gave, so the label does not hang on the map's corners. The
    // two cases are not in proportion: the scales differ 4000 times, the lengths 1 m and about
    // 2000 m only some 2000 times, so do not work out one label from the other.
    mapModel.MapScale = 0.0005;
    screen().Paint();
    ExpectLabel(screen(), L"1.00 m");
    settings.unitSystem = UNIT_IMPERIAL;
    // The label is 2 km in miles: 2 x 0.6214 = 1.243, shown as 1.24.
    mapModel.MapScale = 2.0;
    screen().Paint();
    ExpectLabel(screen(), L"1.24 mile");
    // The settings are global and outlast the test; the uncalibrated map's test expects metres.
    // The checks above do not leave early, so this line is reached even when they fail.
    settings.unitSystem = UNIT_METRIC;
}

TEST_P(MapShot, UncalibratedMapShowsZeroAndTheWarning) {
    ASSERT_EQ(AdoptMapImage(SolidImage(400, 300, 0xFFFFFF), screenMetrics.MapViewRect), 1);
    CalibrateAdoptedMap(screen().window(), 0);
    // Selects the Map view outright, so that the shot is of it whatever the calibrating call left
    // behind.
    ViewId = VIEW_MAP;
    screen().Paint();
    ExpectLabel(screen(), L"0.00 m");
    const int u = screenMetrics.LayoutUnit;
    const RECT band = {screenMetrics.MapViewRect.left, screenMetrics.MapViewRect.top + u, screenMetrics.MapViewRect.right, screenMetrics.MapViewRect.top + 2 * u};
    // Both colours must be there, and the white image supplies neither.
    EXPECT_GT(screen().Count(band, 0xFF0000), 0);
    EXPECT_GT(screen().Count(band, kBlackPixel), 0);
}

TEST_P(MapShot, LoadedMapWiderThanTheViewHasWhiteBandsRightUpToItsEdges) {
    // The frame is cleared only around the image: an edge off by one shows as a black or a
    // white row where the other belongs.
    ASSERT_EQ(AdoptMapImage(SolidImage(400, 150, kGreen), screenMetrics.MapViewRect), 1);
    CalibrateAdoptedMap(screen().window(), 0);
    ViewId = VIEW_MAP;
    screen().Paint();
    // The edges must be cut to whole pixels as the drawing does it: first the top, then the height
    // by itself. With corners at 60.7 and 149.9 the top is 60, the height 89 and the bottom 149,
    // which is the first row past the image.
    const int top = TruncToPixel(mapModel.MapCornerTopLeft.viewY);
    const int bottom = top + TruncToPixel(std::trunc(std::fabs(mapModel.MapCornerBottomRight.viewY - mapModel.MapCornerTopLeft.viewY)));
    // A quarter of the way across, clear of the cross in the middle.
    const int x = screenMetrics.MapViewRect.left + (screenMetrics.MapViewRect.right - screenMetrics.MapViewRect.left) / 4;
    // These two make sure that there are bands to test and that the probed rows stay clear of the
    // bar and warning above and of the scale bar below.
    ASSERT_GT(top - 1, screenMetrics.MapViewRect.top + 2 * screenMetrics.LayoutUnit);
    ASSERT_LT(bottom, screenMetrics.MapViewRect.bottom - 2 * screenMetrics.LayoutUnit);
    EXPECT_EQ(screen().At(x, top - 1), kWhitePixel);
    EXPECT_EQ(screen().At(x, top), kGreen);
    EXPECT_EQ(screen().At(x, bottom - 1), kGreen);
    EXPECT_EQ(screen().At(x, bottom), kWhitePixel);
    EXPECT_EQ(screen().At(x, (top + bottom) / 2), kGreen);
}

TEST_P(MapShot, TinyPlacedMapIsItsIcon) {
    // The map spans 0.02 degrees, a small fraction of a pixel with the whole world in view.
    PlaceMap(SolidImage(400, 300, kGreen), Ref(53.51, 9.99, 0, 0), Ref(53.49, 10.01, 400, 300));
    mapModel.MapMode = MAP_MODE_WORLD;
    screen().Paint();
    // Not a single pixel of the image itself may show; the icon stands in for it.
    EXPECT_EQ(screen().Count(MapArea(), kGreen), 0);
    const bool low = screenMetrics.LayoutUnit == 15;
    HBITMAP icon = LoadBitmapW(nullptr, MAKEINTRESOURCEW(low ? 118 : 180));
    ASSERT_NE(icon, nullptr);
    // The size must fit the bitmap chosen above, since the loops below read every pixel of it.
    const int w = low ? 22 : 32, h = low ? 19 : 32;
    // Centred on the map's place with halves rounded down: the 19 rows of the small icon run from
    // 9 above the centre to 9 below.
    const int x0 = static_cast<int>(mapModel.MapOnWorldCentre.viewX) - w / 2, y0 = static_cast<int>(mapModel.MapOnWorldCentre.viewY) - h / 2;
    int shown = 0, opaque = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t p = BitmapPixel(icon, x, y);
            // Magenta marks the icon's transparent pixels, where the ground shows through.
            if (p == 0xFF00FF) continue;
            ++opaque;
            shown += screen().At(x0 + x, y0 + y) == p;
        }
    DeleteObject(icon);
    EXPECT_GT(opaque, 0);
    // At least 80 percent, in whole numbers: of 300 opaque pixels 240 must match.
    EXPECT_GE(shown * 10, opaque * 8);  // the grid and the cross may cross it
}

TEST_P(MapShot, MapAcrossTheSeamInTwoPiecesAtTheEdges) {
    // The left edge, 170, is greater than the right edge, -170: the map covers the 20 degrees
    // around the 180 meridian, not the 340 the other way.
    PlaceMap(SolidImage(200, 200, kGreen), Ref(40, 170, 0, 0), Ref(-40, -170, 200, 200));
    mapModel.MapMode = MAP_MODE_WORLD;
    screen().Paint();
    // Latitude 15 gives a row well inside the map and off the equator's line. Longitudes 180 and
    // -180 are the same meridian at the two ends of the world.
    const PointD east = ProjectToWorld(mapModel.WorldOrigin, 15, 180, mapModel.WorldScale);
    const PointD west = ProjectToWorld(mapModel.WorldOrigin, 15, -180, mapModel.WorldScale);
    const int y = static_cast<int>(east.y);
    // Two pixels inward from each end, to miss the grid's frame.
    EXPECT_EQ(screen().At(static_cast<int>(east.x) - 2, y), kGreen);
    EXPECT_EQ(screen().At(static_cast<int>(west.x) + 2, y), kGreen);
    // A map stretched the long way round, from 170 back to -170, would cover the centre.
    EXPECT_NE(screen().At(static_cast<int>(screenMetrics.ViewCentre.x), y), kGreen);
    // The placed map's box: the whole map in view, one yellow box a pixel inside.
    const int u = screenMetrics.LayoutUnit;
    EXPECT_EQ(screen().At(screenMetrics.MapViewRect.left + u / 3 + 1, screenMetrics.MapViewRect.top + u + u / 3 + 1), 0xFFFF00u);
}

TEST_P(MapShot, BadInputNeitherCrashesNorDrawsOutsideTheFrame) {
    // The strip below the painted area. The view must not touch it, so a write past the frame's
    // last row shows as a change here.
    const RECT menuBar = {0, screen().PaintArea().bottom, PlatformScreenWidth(), PlatformScreenHeight()};
    std::vector<uint32_t> bar;
    auto menuPixels = [&] {
        std::vector<uint32_t> v;
        for (int y = menuBar.top; y < menuBar.bottom; y++)
            for (int x = menuBar.left; x < menuBar.right; x++) v.push_back(screen().At(x, y));
        return v;
    };
    screen().Paint();
    bar = menuPixels();
    // The smallest image possible and a very large one.
    const int sides[] = {1, 4096};
    for (int side : sides) {
        PlaceMap(SolidImage(side, side, kGreen), Ref(54, 9, 0, 0), Ref(53, 11, side, side));
        mapModel.MapMode = MAP_MODE_LOADED;
        // Both sizes add 255 zoom steps in all: the single pixel in 255 paints, the large image in
        // 15 paints of 17 steps each, which spares many slow stretches.
        for (int i = 0; i < 255; i += (side == 1 ? 1 : 17)) {
            mapModel.MapZoomSteps += (side == 1 ? 1 : 17);
            // The step count and the request go together, and the request is made anew for every
            // paint.
            keyState.zoomRequest = ZOOM_IN;
            screen().Paint();
        }
        EXPECT_GT(screen().Count(MapArea(), kGreen), 0) << side;
        mapModel.MapMode = MAP_MODE_WORLD;
        screen().Paint();
    }
    // 90 degrees north and south, paired with 180 east and west: the far corners of the coordinate
    // range, with a course just short of a full turn.
    const char *latitudes[] = {"9000.0000", "9000.0000"};
    const char hemispheres[] = {'N', 'S'};
    for (int i = 0; i < 2; i++) {
        SetFix(latitudes[i], hemispheres[i], "18000.0000", i ? 'W' : 'E', "359.9");
        SetStandInLink(1, 1);
        mapModel.MapMode = MAP_MODE_WORLD;
        screen().Paint();
        mapModel.MapMode = MAP_MODE_LOADED;
        screen().Paint();
    }
    // The link's state is global and would reach the next test.
    SetStandInLink(0, 0);
    EXPECT_EQ(menuPixels(), bar);
}

// The image's middle column and row boundaries as drawn: the first column of the right half
// along a row below the centre cross, and the first row of the lower half along a column
// right of it. Every pixel scanned on either side must be that half's colour.
POINT HalfBoundaries(const ViewScreen &screen, PointD centre, const uint32_t quadrant[4]) {
    // The scans run off to the side of the centre, 22 pixels with a unit of 15, so that they miss
    // the cross. The image must reach at least 40 pixels from the centre each way, or its
    // surroundings count as strays.
    const int reach = 40, aside = 3 * screenMetrics.LayoutUnit / 2;
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    POINT b = {-1, -1};
    // This row lies in the lower half, so it starts in the bottom-left colour, and the first pixel
    // that differs is the boundary.
    for (int x = cx - reach; x < cx + reach && b.x < 0; x++)
        if (screen.At(x, cy + aside) != quadrant[2]) b.x = x;
    // This column lies in the right half and starts in the top-right colour.
    for (int y = cy - reach; y < cy + reach && b.y < 0; y++)
        if (screen.At(cx + aside, y) != quadrant[1]) b.y = y;
    int strays = 0;
    // Reads the whole line again, which the search above left at the first change, to catch gaps
    // or a second change. If no boundary was found, b.x is still -1, every pixel is held against
    // the right half's colour, and the test fails.
    for (int x = cx - reach; x < cx + reach; x++) strays += screen.At(x, cy + aside) != quadrant[x < b.x ? 2 : 3];
    for (int y = cy - reach; y < cy + reach; y++) strays += screen.At(cx + aside, y) != quadrant[y < b.y ? 1 : 3];
    EXPECT_EQ(strays, 0) << "boundaries " << b.x << ", " << b.y << " about " << cx << ", " << cy;
    return b;
}

// A 32-bit image whose quadrants (top-left, top-right, bottom-left, bottom-right) have the
// colours of `quadrant`.
HBITMAP QuadrantImage(int width, int height, const uint32_t quadrant[4]) {
    uint32_t *p = nullptr;
    HBITMAP bitmap = ColourImage(width, height, &p);
    if (!bitmap) return nullptr;
    // Row 0 in memory is the bottom one, so the low rows take entries 2 and 3. In a 6 x 4 image,
    // (x 0, y 0) gets entry 2, bottom-left, and (x 5, y 3) gets entry 1, top-right.
    for (int y = 0; y < height; y++)  // bottom-up rows
        for (int x = 0; x < width; x++)
            p[static_cast<long>(y) * width + x] = quadrant[(y < height / 2 ? 2 : 0) + (x < width / 2 ? 0 : 1)];
    return bitmap;
}

// Four colours that differ from each other and from the pure red and yellow of the overlays.
constexpr uint32_t kQuadrants[4] = {0xC00000, 0x0000C0, 0x00C000, 0xC0C000};

TEST_P(MapShot, DeepZoomKeepsTheMapsMiddleAtTheViewCentre) {
    // Far in, one image pixel is wider than the view: the stretch is cut to the part in view,
    // and the cut must not move the image against the centre the marker and digits use.
    ASSERT_EQ(AdoptMapImage(QuadrantImage(6, 4, kQuadrants), screenMetrics.MapViewRect), 1);
    // No reference points are needed, as only the image's place in the view is tested.
    CalibrateAdoptedMap(screen().window(), 0);
    mapModel.MapMode = MAP_MODE_LOADED;
    for (int zoom : {0, 1, 30, 147, 180, 255}) {
        // Starts each zoom from a fresh view, so that an error at one depth does not carry over to
        // the next.
        ResetMapViews(1, 0);
        mapModel.MapZoomSteps = zoom;
        keyState.zoomRequest = ZOOM_IN;
        screen().Paint();
        const POINT b = HalfBoundaries(screen(), screenMetrics.ViewCentre, kQuadrants);
        // One pixel is allowed because the boundary is a whole pixel while the centre can have a
        // fraction.
        EXPECT_LE(std::fabs(b.x - screenMetrics.ViewCentre.x), 1.0) << "zoom " << zoom << " x " << b.x;
        EXPECT_LE(std::fabs(b.y - screenMetrics.ViewCentre.y), 1.0) << "zoom " << zoom << " y " << b.y;
    }
}

TEST_P(MapShot, DeepWorldZoomKeepsThePlacedMapBetweenItsCorners) {
    // Within one degree of latitude and away from the grid lines; the world's centre on it.
    PlaceMap(QuadrantImage(6, 4, kQuadrants), Ref(10.8, 10.2, 0, 0), Ref(10.2, 10.8, 6, 4));
    mapModel.MapMode = MAP_MODE_WORLD;
    // The middle of the map's range, 10.2 to 10.8 both ways, so zooming closes in on the map.
    // Whole degrees, where grid lines could fall, stay outside it.
    mapModel.WorldCentre.latitude = mapModel.WorldCentre.longitude = 10.5;
    // Goes through every step in turn, so that rounding in the zoom could add up, but paints at
    // only three depths to save time.
    for (int zoom = 1; zoom <= 255; zoom++) {
        mapModel.WorldZoomSteps = zoom;
        keyState.zoomRequest = ZOOM_IN;
        ApplyPendingZoom(screenMetrics.MapViewRect);
        if (zoom != 100 && zoom != 220 && zoom != 255) continue;
        screen().Paint();
        const PointD middle = {(mapModel.MapOnWorldTopLeft.viewX + mapModel.MapOnWorldBottomRight.viewX) / 2,
                               (mapModel.MapOnWorldTopLeft.viewY + mapModel.MapOnWorldBottomRight.viewY) / 2};
        // The scans reach 40 pixels from this middle, so it has to be near the view's centre. The
        // limit also catches a map that drifts away over the many steps.
        ASSERT_LT(std::fabs(middle.x - screenMetrics.ViewCentre.x) + std::fabs(middle.y - screenMetrics.ViewCentre.y), 20.0) << zoom;
        const POINT b = HalfBoundaries(screen(), middle, kQuadrants);
        EXPECT_LE(std::fabs(b.x - middle.x), 1.0) << "zoom " << zoom << " x " << b.x;
        EXPECT_LE(std::fabs(b.y - middle.y), 1.0) << "zoom " << zoom << " y " << b.y;
    }
}

TEST_P(MapShot, UnloadingTheMapDropsItsStretchedCopy) {
    PlaceMap(SolidImage(400, 300, kGreen), Ref(54, 9, 0, 0), Ref(53, 11, 400, 300));
    mapModel.MapMode = MAP_MODE_LOADED;
    screen().Paint();
    EXPECT_GT(screen().Count(MapArea(), kGreen), 0);
    // Shows that a copy was kept at all, or the zero at the end would prove nothing.
    EXPECT_GT(ScaledMapPixelsKept(), 0);
    // As Unload Map leaves it: no image, and nothing of it held after the next paint.
    DeleteObject(mapModel.MapImage);
    // Cleared by hand so that neither the next paint nor TearDown uses the deleted bitmap.
    mapModel.MapImage = nullptr;
    screen().Paint();
    EXPECT_EQ(screen().Count(MapArea(), kGreen), 0);
    EXPECT_EQ(ScaledMapPixelsKept(), 0);
}

TEST_P(MapShot, SmallerWindowPaintsThroughAFrameOfItsOwnSize) {
    // A track square is written straight into the frame's rows: a frame kept from the larger
    // window would put it at another place.
    const RECT before = screen().PaintArea();
    // A third of the way in, so the point stays inside the window after it shrinks.
    const POINT at = {before.right / 3, before.bottom / 3};
    // Turns the screen point back into base world pixels, the units the track is stored in: the
    // distance from the origin is scaled by full extent over shown extent, then taken from the
    // view's centre.
    const TrackPoint point = {
        static_cast<int32_t>(std::lround((at.x - mapModel.WorldOrigin.viewX) * mapModel.WorldExtent.cx / mapModel.WorldExtentShown.cx + screenMetrics.ViewCentre.x)),
        static_cast<int32_t>(std::lround((at.y - mapModel.WorldOrigin.viewY) * mapModel.WorldExtent.cy / mapModel.WorldExtentShown.cy + screenMetrics.ViewCentre.y)),
        SYSTEMTIME{}};
    Append(&recordedTrackWorld, point);
    // Mapped forward again because the stored point is rounded; the checks use where the square
    // lands, which may be a few pixels off.
    const POINT square = WorldTrackToScreen(point.x, point.y);
    ASSERT_LT(std::abs(square.x - at.x) + std::abs(square.y - at.y), 4);
    screen().Paint();
    EXPECT_EQ(screen().At(square.x - 2, square.y - 2), kRecordedTrackColour);
    RECT client;
    GetClientRect(screen().window(), &client);
    // Both sizes change. With rows 37 pixels shorter, writing at the old row length would shift
    // the square further with every row.
    ASSERT_TRUE(MoveWindow(screen().window(), 0, 0, client.right - 37, client.bottom - 53, FALSE));
    ASSERT_LT(screen().PaintArea().bottom, before.bottom);
    screen().Paint();
    // The layout was not done again, only the window made smaller, so the square must be where it
    // was.
    EXPECT_EQ(screen().At(square.x - 2, square.y - 2), kRecordedTrackColour);
    EXPECT_EQ(screen().At(square.x + 1, square.y + 1), kRecordedTrackColour);
    EXPECT_NE(screen().At(square.x + 4, square.y + 4), kRecordedTrackColour);
    // The list is global; a point left in it would show in later tests.
    Clear(&recordedTrackWorld);
}

// The whole screen after a paint.
std::vector<uint32_t> Shot(ViewScreen &screen) {
    screen.Paint();
    // A copy, since the next paint writes over the same screen memory.
    return std::vector<uint32_t>(PlatformScreenPixels(),
                                 PlatformScreenPixels() + PlatformScreenWidth() * PlatformScreenHeight());
}

int Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    // A difference in size counts as one, so shots of unequal size cannot pass as equal, and the
    // empty shot before the first step counts as different.
    int n = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    return n;
}

TEST_P(MapShot, KeptTrackPointsPaintAsAFreshMappingThroughZoomPanAndRotation) {
    // A spiral of samples in base world pixels about the view's centre, many on one pixel.
    const auto spiral = [](PointList<TrackPoint> *list, int count, double reach, double turn) {
        // Four turns from the angle `turn`, the radius growing from 0 to just under `reach`. With
        // 4000 samples and a reach of 60 it grows 0.015 pixels a sample, so neighbours often share
        // a pixel.
        for (int i = 0; i < count; i++) {
            const double t = static_cast<double>(i) / count, a = turn + t * 8 * 3.14159265358979;
            Append(list, TrackPoint{static_cast<int32_t>(screenMetrics.ViewCentre.x + reach * t * std::cos(a)),
                                    static_cast<int32_t>(screenMetrics.ViewCentre.y + reach * t * std::sin(a)), SYSTEMTIME{}});
        }
    };
    // Has the viewed log drawn along with the recorded track.
    viewedLogLoaded = 1;
    HWND window = screen().window();
    // Each change is made on top of the ones before it, so the order matters: the appended points
    // come after a paint has already mapped the first ones, and the rest act on the full lists.
    const struct {
        const char *change;
        std::function<void()> make;
    } steps[] = {
        {"the first paint", [&] {
             spiral(&recordedTrackWorld, 4000, 60 * screenMetrics.LayoutUnit / 15.0, 0);
             spiral(&viewedLogWorld, 3000, 45 * screenMetrics.LayoutUnit / 15.0, 2);
         }},
        {"points appended", [&] { spiral(&recordedTrackWorld, 500, 20 * screenMetrics.LayoutUnit / 15.0, 1); }},
        {"zoomed in", [&] {
             ++mapModel.WorldZoomSteps;
             keyState.zoomRequest = ZOOM_IN;
             ApplyPendingZoom(screenMetrics.MapViewRect);
         }},
        {"panned", [&] {
             PanStep(window, screenMetrics.MapViewRect.left, screenMetrics.MapViewRect.top, screenMetrics.MapViewRect.right, screenMetrics.MapViewRect.bottom, 3, screenMetrics.LayoutUnit);
         }},
        {"rotated", [&] {
             // The screen is turned first, because the window takes its new size from it and the
             // layout then follows the window.
             PlatformRotateScreen();
             MoveWindow(window, 0, 0, PlatformScreenWidth(), PlatformScreenHeight(), FALSE);
             Relayout(window);
         }},
    };
    std::vector<uint32_t> before;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        // Painted with whatever screen points are still kept; they are then forgotten and the same
        // state is painted afresh. Any difference means that a kept point was out of date.
        const std::vector<uint32_t> kept = Shot(screen());
        ForgetTrackScreenPoints();
        EXPECT_EQ(Differing(kept, Shot(screen())), 0);
        // The change must be visible, or the equal shots above would prove nothing.
        EXPECT_GT(Differing(kept, before), 0);
        before = kept;
    }
    viewedLogLoaded = 0;
    Clear(&recordedTrackWorld);
    Clear(&viewedLogWorld);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapShot, ::testing::Values(kPortraitLow, kPortraitHigh),
                         [](const ::testing::TestParamInfo<ScreenProfile> &i) {
                             // The first seven characters are enough to tell the two profiles
                             // apart. The suffix is made of letters and digits because test names
                             // allow little else.
                             return std::string(i.param.name).substr(0, 7) == "240x320" ? "240x320" : "480x640";
                         });

}  // namespace
