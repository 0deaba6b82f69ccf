// The shell's arithmetic as tables: the layout rectangles, the row padding, the pan
// acceleration, the Speed-view alarm steps, the radio items of the menus and the named items.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "app/keys.h"
#include "app/layout.h"
#include "app/menu_rules.h"
#include "shell/screen_metrics.h"
#include "platform/types.h"
#include "resources/program_resources.h"

namespace {

std::string Text(const RECT &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

struct LayoutCase {
    const char *name;
    RECT client;
    int dpi;
    int menuBar;
    RECT view;  // viewRect and MapViewRect alike
    double centreX, centreY;
};

void PrintTo(const LayoutCase &c, std::ostream *out) { *out << c.name; }

class LayoutRects : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutRects, LeaveRoomForTheStripAndTheMenuBar) {
    const LayoutCase &c = GetParam();
    int u = LayoutUnitForDpi(c.dpi);
    RECT view = {}, map = {};
    ComputeLayoutRects(c.client, u, c.menuBar, &view, &map);
    EXPECT_EQ(Text(view), Text(c.view));
    EXPECT_EQ(Text(map), Text(c.view));
    PointD centre = ViewCentreOf(map, u);
    EXPECT_DOUBLE_EQ(centre.x, c.centreX);
    EXPECT_DOUBLE_EQ(centre.y, c.centreY);
}

// Portrait: bottom - (U/2 + strip height) - menu bar. Landscape: left + U/2 + launcher,
// right - (U/2 + alarm column), bottom - menu bar. U/2 truncates: 7 at U = 15.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutRects,
    testing::Values(LayoutCase{"Portrait96", {0, 0, 240, 320}, 96, 26, {0, 0, 240, 221}, 120.0, 118.0},
                    LayoutCase{"Landscape96", {0, 0, 320, 240}, 96, 26, {35, 0, 292, 214}, 163.5, 114.5},
                    LayoutCase{"Portrait192", {0, 0, 480, 640}, 192, 52, {0, 0, 480, 444}, 240.0, 237.0},
                    LayoutCase{"Landscape192", {0, 0, 640, 480}, 192, 52, {67, 0, 583, 428}, 325.0, 229.0},
                    LayoutCase{"SquareIsPortrait", {0, 0, 240, 240}, 96, 26, {0, 0, 240, 141}, 120.0, 78.0},
                    LayoutCase{"NoMenuBar", {0, 0, 240, 320}, 96, 0, {0, 0, 240, 247}, 120.0, 131.0}),
    [](const testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

TEST(LayoutPanels, SmallSetAtLayoutUnit15Only) {
    struct {
        int u, launcher, alarm, strip;
    } cases[] = {{15, 28, 21, 66}, {30, 52, 42, 129}, {16, 52, 42, 129}, {14, 52, 42, 129}};
    for (const auto &c : cases) {
        LayoutPanels p = LayoutPanelsFor(c.u);
        EXPECT_EQ(p.launcherWidth, c.launcher) << "U " << c.u;
        EXPECT_EQ(p.alarmColumnWidth, c.alarm) << "U " << c.u;
        EXPECT_EQ(p.stripHeight, c.strip) << "U " << c.u;
    }
}

TEST(WorldTrackRescale, AboutTheNewCentreByTheFitRatioTruncated) {
    struct Case {
        int value;
        double oldCentre, newCentre, ratio;
        int expected;
    } cases[] = {
        {150, 120, 160, 2.0, 175},
        {100, 120, 160, 0.5, 120},
        {-7, 0, 0.5, 1.0, -6},  // -6.5 truncates toward zero
        {121, 120, 120, 1.0, 121},
        {120, 120, 77.5, 4.0, 77},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RescaledWorldCoordinate(c.value, c.oldCentre, c.newCentre, c.ratio), c.expected) << c.value;
}

TEST(RowPadding, PadsOneBitRowsToWholeWords) {
    // (4 - ((W / 8) mod 4)) mod 4
    struct {
        int width, padding;
    } cases[] = {{240, 2}, {320, 0}, {480, 0}, {640, 0}, {232, 3}, {248, 1}, {7, 0}, {8, 3}, {0, 0}};
    for (const auto &c : cases) EXPECT_EQ(RowPaddingForWidth(c.width), c.padding) << "W " << c.width;
}

TEST(PanAcceleration, GrowsFromTheFourthPressUpToTheScaleBar) {
    struct {
        int u, g;
        int press, step, next;
    } cases[] = {
        {15, 45, 1, 1, 1}, {15, 45, 3, 1, 1},   {15, 45, 4, 1, 4},    {15, 45, 5, 4, 7},
        {15, 45, 20, 43, 45}, {15, 45, 21, 45, 45}, {30, 90, 4, 1, 7}, {30, 90, 30, 85, 90},
        {14, 44, 4, 1, 3},  // LayoutUnit / 5 truncates
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextPanStep(c.press, c.step, c.u, c.g), c.next)
            << "U " << c.u << " press " << c.press << " step " << c.step;
}

TEST(AlarmSteps, LeftStepsDownRightStepsUp) {
    struct {
        UINT key;
        int on, limit, command;
    } cases[] = {
        {VK_LEFT, 1, 50, 40044},  {VK_LEFT, 1, 60, 40045},  {VK_LEFT, 1, 90, 40048},
        {VK_LEFT, 1, 120, 40051}, {VK_LEFT, 0, 80, 0},      {VK_RIGHT, 0, 120, 40045},
        {VK_RIGHT, 1, 50, 40046}, {VK_RIGHT, 1, 110, 40052}, {VK_RIGHT, 1, 120, 0},
        // A limit the menu does not offer (from an edited options file) is left alone.
        {VK_LEFT, 1, 55, 0},      {VK_RIGHT, 1, 130, 0},    {VK_UP, 1, 70, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AlarmStepCommand(c.key, c.on, c.limit), c.command)
            << "key " << c.key << " on " << c.on << " limit " << c.limit;
}

TEST(MenuRadioItems, OneItemPerState) {
    EXPECT_EQ(AlarmRadioItem(0, 90), 40044);
    EXPECT_EQ(AlarmRadioItem(1, 50), 40045);
    EXPECT_EQ(AlarmRadioItem(1, 120), 40052);
    EXPECT_EQ(AlarmRadioItem(1, 130), 0);
    EXPECT_EQ(AlarmRadioItem(1, 40), 0);
    EXPECT_EQ(IntervalRadioItem(10000), 40055);
    EXPECT_EQ(IntervalRadioItem(20000), 40056);
    EXPECT_EQ(IntervalRadioItem(30000), 40057);
    EXPECT_EQ(IntervalRadioItem(60000), 40058);
    EXPECT_EQ(IntervalRadioItem(45000), 0);
    EXPECT_EQ(IntervalRadioItem(10999), 40055);  // whole seconds
    EXPECT_EQ(UnitRadioItem(0), 40017);
    EXPECT_EQ(UnitRadioItem(2), 40019);
    EXPECT_EQ(UnitRadioItem(7), 0);
    EXPECT_EQ(MapRadioItem(4, 0), 40029);
    EXPECT_EQ(MapRadioItem(4, 1), 40030);
    EXPECT_EQ(MapRadioItem(3, 0), 0);
    EXPECT_EQ(MapRadioItem(-1, 1), 0);
}

TEST(NamedMenuItems, KeepTheirSuffixWhenTheNameIsCut) {
    RegisterProgramStrings();
    wchar_t text[32];
    LoadedMapItemText(L"harbour", text, 32);
    EXPECT_STREQ(text, L"harbour\t[5]");
    LoadedMapItemText(L"a-very-long-map-name-that-does-not-fit", text, 16);
    EXPECT_STREQ(text, L"a-very-long\t[5]");
    CloseLogItemText(L"20070119_153045", text, 32);
    EXPECT_STREQ(text, L"Close 20070119_153045");
    CloseLogItemText(L"20070119_153045", text, 10);
    EXPECT_STREQ(text, L"Close 200");
    // Filled with 'X' first: nothing is written past the given size.
    wchar_t guarded[12];
    for (wchar_t &c : guarded) c = L'X';
    LoadedMapItemText(L"abcdefgh", guarded, 8);
    EXPECT_STREQ(guarded, L"abc\t[5]");
    for (int i = 8; i < 12; ++i) EXPECT_EQ(guarded[i], L'X');
}

}  // namespace
