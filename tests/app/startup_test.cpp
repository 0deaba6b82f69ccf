// What start-up leaves behind, in this process: the screen metrics and the layout at both
// resolutions and in landscape, the bitmap set, the menu bar, and a rotation.
#include "app/layout.h"
#include "app/main_window.h"
#include "shell/notify_window.h"
#include "mapmodel/map_state.h"
#include "shell/screen_metrics.h"
#include "platform/internal/backend.h"
#include "platform/ui/ui_script.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"
#include "views/view_bitmaps.h"
#include "views/view_geometry.h"
#include "shell/view_state.h"

namespace {

// The screen's size and dpi go in, and the rest is expected. The rows below fill the fields by
// position, so a new field has to keep its place in all of them.
struct StartCase {
    const char *name;
    int width, height, dpi;
    int u, overview, scaleBar, menuBar;
    RECT view;
    int iconSize;
    SIZE strip;
};

void PrintTo(const StartCase &c, std::ostream *out) { *out << c.name; }

// RECT has no comparison of its own, and as text a mismatch prints its four edges.
std::string Text(const RECT &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// ProgramTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StartUp : public ProgramTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, MeasuresTheScreenAndLaysOutTheViews) {
    const StartCase &c = GetParam();
    SetScreen(c.width, c.height, c.dpi);
    std::vector<std::wstring> keys;
    bool notifiesMain = false;
    int code = RunProgram({
        [&] {
            // The menu bar and the window are asked while the program runs. The metrics checked
            // further down are globals that can still be read after the entry has returned.
            for (const UiSoftKeyView &key : PlatformUiMenuView().keys) keys.push_back(key.text);
            notifiesMain = notificationWindow == mainWindow;
        },
    });
    EXPECT_EQ(code, kStillRunning);
    EXPECT_EQ(screenMetrics.LayoutUnit, c.u);
    EXPECT_EQ(screenMetrics.OverviewLength, c.overview);
    EXPECT_EQ(screenMetrics.ScaleBarLength, c.scaleBar);
    EXPECT_EQ(menuBarHeight, c.menuBar);
    EXPECT_EQ(Text(viewRect), Text(c.view));
    EXPECT_EQ(Text(screenMetrics.MapViewRect), Text(c.view));
    EXPECT_EQ(clientWidth, c.width);
    // For Portrait96 this is 320 - 26 = 294.
    EXPECT_EQ(clientHeightLessMenuBar, c.height - c.menuBar);
    EXPECT_EQ(rowPadding, RowPaddingForWidth(c.width));
    PointD centre = ViewCentreOf(c.view, c.u);
    EXPECT_DOUBLE_EQ(screenMetrics.ViewCentre.x, centre.x);
    EXPECT_DOUBLE_EQ(screenMetrics.ViewCentre.y, centre.y);
    // The world is fitted: 360 degrees take the map area's width less U/3 (unless the height
    // limits it, which makes the scale larger).
    EXPECT_GE(mapModel.WorldBaseScale, screenMetrics.ScaleBarLength * 114.319 * 360 / (c.view.right - c.view.left - c.u / 3) - 1e-9);
    EXPECT_GT(viewGeometry.skyPlot.radius, 0);
    EXPECT_EQ(viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx, c.iconSize);
    EXPECT_EQ(viewBitmaps[VIEW_BITMAP_BUTTON_STRIP].size.cx, c.strip.cx);
    EXPECT_EQ(viewBitmaps[VIEW_BITMAP_BUTTON_STRIP].size.cy, c.strip.cy);
    EXPECT_NE(viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle, nullptr);
    EXPECT_NE(viewBitmaps[VIEW_BITMAP_ALARM_COLUMN].handle, nullptr);
    EXPECT_EQ(ViewId, VIEW_GPS_INFO);
    EXPECT_EQ(mapModel.MapMode, MAP_MODE_OTHER_VIEW);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"View", L"Menu"}));
    EXPECT_TRUE(notifiesMain);
}

// In portrait the view takes the full width and ends above the button strip, at 221 of the 294
// rows left by the menu bar. In landscape it takes the full height, 240 - 26 = 214, and gives up
// width instead: 292 - 35 = 257. The 192 dpi figures are not all doubled: the strip is 129 high,
// not 132, and the icons are 32 wide, not 34.
INSTANTIATE_TEST_SUITE_P(
    Screens, StartUp,
    testing::Values(StartCase{"Portrait96", 240, 320, 96, 15, 32, 45, 26, {0, 0, 240, 221}, 17, {240, 66}},
                    StartCase{"Landscape96", 320, 240, 96, 15, 32, 45, 26, {35, 0, 292, 214}, 17, {240, 66}},
                    StartCase{"Portrait192", 480, 640, 192, 30, 64, 90, 52, {0, 0, 480, 444}, 32, {480, 129}},
                    StartCase{"Landscape192", 640, 480, 192, 30, 64, 90, 52, {67, 0, 583, 428}, 32, {480, 129}}),
    [](const testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });

class RotationTest : public ProgramTest {};

TEST_F(RotationTest, LaysOutAgainWithTheSameBitmaps) {
    HBITMAP strip = nullptr, icons = nullptr;
    RECT before = {}, after = {};
    double scaleBefore = 0, scaleAfter = 0;
    // Neither the 3 set before the rotation nor the 0 expected after it, so a second step that is
    // not played fails the test.
    int zoomAfter = -1;
    RunProgram({
        [&] {
            strip = viewBitmaps[VIEW_BITMAP_BUTTON_STRIP].handle;
            icons = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle;
            before = screenMetrics.MapViewRect;
            scaleBefore = mapModel.WorldBaseScale;
            Key('4');
            // A zoom other than 0 is set by hand, so that the 0 found afterwards shows that the
            // rotation resets it.
            mapModel.WorldZoomSteps = 3;
            // The last act of this step. The results are read in the next one, which is played
            // once the program has settled with the new screen.
            PlatformRotateScreen();
        },
        [&] {
            after = screenMetrics.MapViewRect;
            scaleAfter = mapModel.WorldBaseScale;
            zoomAfter = mapModel.WorldZoomSteps;
        },
    });
    EXPECT_EQ(Text(before), "0,0,240,221");
    EXPECT_EQ(Text(after), "35,0,292,214");
    EXPECT_EQ(Text(viewRect), "35,0,292,214");
    // The scale depends on the map area's width, which goes from 240 to 257, so it has to be
    // worked out anew.
    EXPECT_NE(scaleBefore, scaleAfter);
    EXPECT_EQ(zoomAfter, 0);
    // Equal handles mean that the set was kept: a rotation changes the shape of the screen but not
    // its dpi, and so not the choice of bitmaps.
    EXPECT_EQ(viewBitmaps[VIEW_BITMAP_BUTTON_STRIP].handle, strip);
    EXPECT_EQ(viewBitmaps[VIEW_BITMAP_STATUS_ICONS].handle, icons);
    EXPECT_EQ(screenMetrics.LayoutUnit, 15);
    EXPECT_EQ(clientWidth, 320);
    // The world map's centre is back at the middle of the new map area.
    EXPECT_EQ(mapModel.WorldCentre.valid, 1);
    EXPECT_DOUBLE_EQ(mapModel.WorldCentre.viewX, screenMetrics.ViewCentre.x);
    EXPECT_DOUBLE_EQ(mapModel.WorldCentre.viewY, screenMetrics.ViewCentre.y);
}

}  // namespace
