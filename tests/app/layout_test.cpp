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

// Feeds tables of values to the shell's calculations and compares the results, with no window and
// no running program. Rectangles are compared as text, so a failure prints readable coordinates.
// The command numbers are menu ids and must agree between the tables: 40044 switches the alarm
// off, and 40045 to 40052 stand for the limits 50 to 120 in tens. A result of 0 means that there
// is no command to send or no item to mark.
std::string Text(const RECT &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// One screen: client area, dpi and menu bar height go in; one rectangle and its centre are
// expected out.
struct LayoutCase {
    const char *name;
    RECT client;
    int dpi;
    int menuBar;
    RECT view;  // viewRect and MapViewRect alike
    double centreX, centreY;
};

// Names the row in a failure message in place of a byte dump of the struct.
void PrintTo(const LayoutCase &c, std::ostream *out) { *out << c.name; }

class LayoutRects : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutRects, LeaveRoomForTheStripAndTheMenuBar) {
    const LayoutCase &c = GetParam();
    // Derived from the dpi, so each row tests this conversion too: 96 gives 15 and 192 gives 30.
    int u = LayoutUnitForDpi(c.dpi);
    RECT view = {}, map = {};
    ComputeLayoutRects(c.client, u, c.menuBar, &view, &map);
    // Portrait96: the bottom is 320 - (7 + 66) - 26 = 221. Landscape96: the left is 7 + 28 = 35,
    // the right 320 - (7 + 21) = 292 and the bottom 240 - 26 = 214. Equal sides count as portrait.
    EXPECT_EQ(Text(view), Text(c.view));
    EXPECT_EQ(Text(map), Text(c.view));
    // The centre lies half a layout unit below the middle of the rectangle, and this half is not
    // truncated: for Portrait96, 221 / 2 + 7.5 = 118. Across, it is the plain middle: (35 + 292) /
    // 2 = 163.5 for Landscape96.
    PointD centre = ViewCentreOf(map, u);
    EXPECT_DOUBLE_EQ(centre.x, c.centreX);
    EXPECT_DOUBLE_EQ(centre.y, c.centreY);
}

// Portrait: bottom - (U/2 + strip height) - menu bar. Landscape: left + U/2 + launcher,
// right - (U/2 + alarm column), bottom - menu bar. U/2 truncates: 7 at U = 15.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayoutRects,
    testing::Values(LayoutCase{.name = "Portrait96", .client = {0, 0, 240, 320}, .dpi = 96, .menuBar = 26,
                               .view = {0, 0, 240, 221}, .centreX = 120.0, .centreY = 118.0},
                    LayoutCase{.name = "Landscape96", .client = {0, 0, 320, 240}, .dpi = 96, .menuBar = 26,
                               .view = {35, 0, 292, 214}, .centreX = 163.5, .centreY = 114.5},
                    LayoutCase{.name = "Portrait192", .client = {0, 0, 480, 640}, .dpi = 192, .menuBar = 52,
                               .view = {0, 0, 480, 444}, .centreX = 240.0, .centreY = 237.0},
                    LayoutCase{.name = "Landscape192", .client = {0, 0, 640, 480}, .dpi = 192, .menuBar = 52,
                               .view = {67, 0, 583, 428}, .centreX = 325.0, .centreY = 229.0},
                    LayoutCase{.name = "SquareIsPortrait", .client = {0, 0, 240, 240}, .dpi = 96, .menuBar = 26,
                               .view = {0, 0, 240, 141}, .centreX = 120.0, .centreY = 78.0},
                    LayoutCase{.name = "NoMenuBar", .client = {0, 0, 240, 320}, .dpi = 96, .menuBar = 0,
                               .view = {0, 0, 240, 247}, .centreX = 120.0, .centreY = 131.0}),
    [](const testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

TEST(LayoutPanels, SmallSetAtLayoutUnit15Only) {
    struct {
        int u, launcher, alarm, strip;
    } cases[] = {{.u = 15, .launcher = 28, .alarm = 21, .strip = 66},
                 {.u = 30, .launcher = 52, .alarm = 42, .strip = 129},
                 {.u = 16, .launcher = 52, .alarm = 42, .strip = 129},
                 {.u = 14, .launcher = 52, .alarm = 42, .strip = 129}};
    // The small set belongs to exactly 15. Both neighbours, 14 and 16, get the same large set as
    // 30, so this is a match on one value and not a threshold.
    for (const auto &c : cases) {
        LayoutPanels p = LayoutPanelsFor(c.u);
        EXPECT_EQ(p.launcherWidth, c.launcher) << "U " << c.u;
        EXPECT_EQ(p.alarmColumnWidth, c.alarm) << "U " << c.u;
        EXPECT_EQ(p.stripHeight, c.strip) << "U " << c.u;
    }
}

TEST(WorldTrackRescale, AboutTheNewCentreByTheFitRatioTruncated) {
    // The distance from the old centre is divided by the ratio and added to the new centre: 160 +
    // (150 - 120) / 2.0 = 175. A ratio below 1 therefore spreads points out: 160 + (100 - 120) /
    // 0.5 = 120.
    struct Case {
        int value;
        double oldCentre, newCentre, ratio;
        int expected;
    } cases[] = {
        {.value = 150, .oldCentre = 120, .newCentre = 160, .ratio = 2.0, .expected = 175},
        {.value = 100, .oldCentre = 120, .newCentre = 160, .ratio = 0.5, .expected = 120},
        {.value = -7, .oldCentre = 0, .newCentre = 0.5, .ratio = 1.0, .expected = -6},  // -6.5 truncates toward zero
        {.value = 121, .oldCentre = 120, .newCentre = 120, .ratio = 1.0, .expected = 121},
        {.value = 120, .oldCentre = 120, .newCentre = 77.5, .ratio = 4.0, .expected = 77},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RescaledWorldCoordinate(c.value, c.oldCentre, c.newCentre, c.ratio), c.expected) << c.value;
}

TEST(RowPadding, PadsOneBitRowsToWholeWords) {
    // (4 - ((W / 8) mod 4)) mod 4
    struct {
        int width, padding;
    } cases[] = {{.width = 240, .padding = 2}, {.width = 320, .padding = 0}, {.width = 480, .padding = 0},
                 {.width = 640, .padding = 0}, {.width = 232, .padding = 3}, {.width = 248, .padding = 1},
                 {.width = 7, .padding = 0}, {.width = 8, .padding = 3}, {.width = 0, .padding = 0}};
    // 240 pixels are 30 bytes, 30 mod 4 is 2, so 2 bytes are added. The outer mod turns a padding
    // of 4 into 0 for rows that already fit, such as the 40 bytes of 320 pixels.
    for (const auto &c : cases) EXPECT_EQ(RowPaddingForWidth(c.width), c.padding) << "W " << c.width;
}

TEST(PanAcceleration, GrowsFromTheFourthPressUpToTheScaleBar) {
    struct {
        // The layout unit u sets the growth and g is the cap; step is the value before the press
        // and next the one returned.
        int u, g;
        int press, step, next;
    } cases[] = {
        {.u = 15, .g = 45, .press = 1, .step = 1, .next = 1},
        {.u = 15, .g = 45, .press = 3, .step = 1, .next = 1},
        {.u = 15, .g = 45, .press = 4, .step = 1, .next = 4},
        {.u = 15, .g = 45, .press = 5, .step = 4, .next = 7},
        {.u = 15, .g = 45, .press = 20, .step = 43, .next = 45},
        {.u = 15, .g = 45, .press = 21, .step = 45, .next = 45},
        {.u = 30, .g = 90, .press = 4, .step = 1, .next = 7},
        {.u = 30, .g = 90, .press = 30, .step = 85, .next = 90},
        {.u = 14, .g = 44, .press = 4, .step = 1, .next = 3},  // LayoutUnit / 5 truncates
    };
    // From the fourth press on, u / 5 is added and the sum is held at g: 43 + 3 = 46 becomes 45,
    // and 85 + 6 = 91 becomes 90. At u = 14 only 2 is added, so 1 becomes 3.
    for (const auto &c : cases)
        EXPECT_EQ(NextPanStep(c.press, c.step, c.u, c.g), c.next)
            << "U " << c.u << " press " << c.press << " step " << c.step;
}

TEST(AlarmSteps, LeftStepsDownRightStepsUp) {
    struct {
        UINT key;
        int on, limit, command;
    } cases[] = {
        {.key = VK_LEFT, .on = 1, .limit = 50, .command = 40044},
        {.key = VK_LEFT, .on = 1, .limit = 60, .command = 40045},
        {.key = VK_LEFT, .on = 1, .limit = 90, .command = 40048},
        {.key = VK_LEFT, .on = 1, .limit = 120, .command = 40051},
        {.key = VK_LEFT, .on = 0, .limit = 80, .command = 0},
        {.key = VK_RIGHT, .on = 0, .limit = 120, .command = 40045},
        {.key = VK_RIGHT, .on = 1, .limit = 50, .command = 40046},
        {.key = VK_RIGHT, .on = 1, .limit = 110, .command = 40052},
        {.key = VK_RIGHT, .on = 1, .limit = 120, .command = 0},
        // A limit the menu does not offer (from an edited options file) is left alone.
        {.key = VK_LEFT, .on = 1, .limit = 55, .command = 0},
        {.key = VK_RIGHT, .on = 1, .limit = 130, .command = 0},
        {.key = VK_UP, .on = 1, .limit = 70, .command = 0},
    };
    // Left at 50 gives the item that switches the alarm off. Right while off gives the item for 50
    // whatever limit is stored, here 120.
    for (const auto &c : cases)
        EXPECT_EQ(AlarmStepCommand(c.key, c.on, c.limit), c.command)
            << "key " << c.key << " on " << c.on << " limit " << c.limit;
}

TEST(MenuRadioItems, OneItemPerState) {
    // While the alarm is off the stored limit has no say: 90 still marks the off item.
    EXPECT_EQ(AlarmRadioItem(0, 90), 40044);
    EXPECT_EQ(AlarmRadioItem(1, 50), 40045);
    EXPECT_EQ(AlarmRadioItem(1, 120), 40052);
    // 130 and 40 lie just outside the offered limits on either side, so nothing is marked.
    EXPECT_EQ(AlarmRadioItem(1, 130), 0);
    EXPECT_EQ(AlarmRadioItem(1, 40), 0);
    EXPECT_EQ(IntervalRadioItem(10000), 40055);
    EXPECT_EQ(IntervalRadioItem(20000), 40056);
    EXPECT_EQ(IntervalRadioItem(30000), 40057);
    EXPECT_EQ(IntervalRadioItem(60000), 40058);
    // An interval between two offered ones is not rounded to a neighbour.
    EXPECT_EQ(IntervalRadioItem(45000), 0);
    // The milliseconds are cut to seconds first: 10999 becomes 10 and marks the same item as
    // 10000.
    EXPECT_EQ(IntervalRadioItem(10999), 40055);  // whole seconds
    EXPECT_EQ(UnitRadioItem(0), 40017);
    EXPECT_EQ(UnitRadioItem(2), 40019);
    EXPECT_EQ(UnitRadioItem(7), 0);
    // The first argument decides whether an item is marked at all: 4 gives one, 3 and -1 give
    // none. The second then chooses between the two ids.
    EXPECT_EQ(MapRadioItem(4, 0), 40029);
    EXPECT_EQ(MapRadioItem(4, 1), 40030);
    EXPECT_EQ(MapRadioItem(3, 0), 0);
    EXPECT_EQ(MapRadioItem(-1, 1), 0);
}

TEST(NamedMenuItems, KeepTheirSuffixWhenTheNameIsCut) {
    // Comes before the first item text is made, so that the program's strings are there to build
    // it from.
    RegisterProgramStrings();
    wchar_t text[32];
    LoadedMapItemText(L"harbour", text, 32);
    EXPECT_STREQ(text, L"harbour\t[5]");
    // Sixteen elements hold 15 characters and the terminator. The tab and [5] take 4 of them,
    // which leaves 11 for the name: a-very-long.
    LoadedMapItemText(L"a-very-long-map-name-that-does-not-fit", text, 16);
    EXPECT_STREQ(text, L"a-very-long\t[5]");
    CloseLogItemText(L"20070119_153045", text, 32);
    EXPECT_STREQ(text, L"Close 20070119_153045");
    // Here the name stands at the end, so the text is simply cut: 10 elements hold 9 characters
    // and the terminator.
    CloseLogItemText(L"20070119_153045", text, 10);
    EXPECT_STREQ(text, L"Close 200");
    // Filled with 'X' first: nothing is written past the given size.
    wchar_t guarded[12];
    for (wchar_t &c : guarded) c = L'X';
    // Eight elements less the terminator and the 4 suffix characters leave 3 for the name, hence
    // abc.
    LoadedMapItemText(L"abcdefgh", guarded, 8);
    EXPECT_STREQ(guarded, L"abc\t[5]");
    // Elements 8 to 11 lie beyond the size passed in, though still inside the array, so the test
    // can look at them.
    for (int i = 8; i < 12; ++i) EXPECT_EQ(guarded[i], L'X');
}

}  // namespace
