// The stylus through the script runner: dragging the maps, holding the map buttons on the
// virtual clock, the strip's launcher and alarm cells where the strip draws them, the taps of the
// Compass and Speed views, and a rotation during a recording.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/png_file.h"
#include "tests/support/runner_sandbox.h"
#include "views/strip.h"

namespace {

// Every dump line of a run.
// The number of `member` in the first object named `object` of a dump line ("" for the line's
// top level).
double Number(const std::string &dump, const std::string &object, const std::string &member) {
    // An empty `object` starts the search at the beginning of the line. The search for the member
    // runs on from the object's name and takes the first match, without looking for the object's
    // closing brace, so the member has to be in that object. When a name is not found, the EXPECT
    // marks the test as failed and NAN comes back, which equals no expected value.
    size_t at = object.empty() ? 0 : dump.find("\"" + object + "\":");
    EXPECT_NE(at, std::string::npos) << object;
    if (at == std::string::npos) return NAN;
    at = dump.find("\"" + member + "\":", at);
    EXPECT_NE(at, std::string::npos) << object << "." << member;
    if (at == std::string::npos) return NAN;
    // The 3 steps over the two quotes and the colon: for "dpi":96 the match begins at the opening
    // quote, and 3 + 3 = 6 characters later stands the 9. strtod stops by itself at the comma or
    // brace after the number.
    return std::strtod(dump.c_str() + at + member.size() + 3, nullptr);
}

// The line ends with its own newline, so taps and other commands can be joined with + into one
// script.
std::string Tap(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// The NMEA checksum is the XOR of the characters between $ and *, so `body` is passed without
// either. For the body AB it is 0x41 ^ 0x42 = 03.
std::string NmeaLine(const std::string &body) {
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char tail[16];
    // The doubled backslashes put the characters \r\n into the script as text, not as a real line
    // end, which would split the command over two lines. The tail takes 7 characters and the
    // terminator, as the XOR of bytes never needs more than two hex digits.
    std::snprintf(tail, sizeof tail, "*%02X\\r\\n", sum);
    return "nmea $" + body + tail + "\n";
}

// One combination of density and orientation that the StylusScreens tests run on.
struct Screen {
    int dpi;
    bool landscape;
};

// Gives names such as dpi192Landscape. GoogleTest wants parameter names that are unique in the
// suite and made of letters, digits and underscores.
std::string Name(const testing::TestParamInfo<Screen> &i) {
    return "dpi" + std::to_string(i.param.dpi) + (i.param.landscape ? "Landscape" : "Portrait");
}

class StylusScreens : public testing::TestWithParam<Screen> {
protected:
    // SetUp copies the parameter into it before the test body runs, so the first Play already uses
    // the wanted screen.
    RunnerDevice device;
    void SetUp() override {
        device.dpi = GetParam().dpi;
        device.landscape = GetParam().landscape;
    }
    // A failing run is reported with the runner's stderr but does not stop the test. Callers
    // therefore assert the number of dumps before they index the result.
    std::vector<std::string> Play(const std::string &script) {
        const ProcessResult run = device.Play(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return DumpLines(run.out);
    }
};

// Each launcher button and alarm cell is tapped at the middle of the cell the strip draws.
TEST_P(StylusScreens, TapsOnTheStripSelectWhatIsDrawnUnderThem) {
    // A first run only asks for the layout: the unit and the menu bar's height come from the
    // program itself, and the tap positions are computed from them.
    const std::vector<std::string> first = Play("dump");
    ASSERT_EQ(first.size(), 1u);
    const int u = static_cast<int>(Number(first[0], "layout", "LayoutUnit"));
    const int bar = static_cast<int>(Number(first[0], "layout", "menuBarHeight"));
    // 192 / 96 is 2, so the landscape screen at 192 dpi is 640 x 480.
    const int width = (device.landscape ? 320 : 240) * (device.dpi / 96);
    const int height = (device.landscape ? 240 : 320) * (device.dpi / 96);
    // The same layout function the strip has is asked for the cells, with the height less the menu
    // bar and the full height as separate arguments.
    const StripLayout s = StripLayoutFor(width, height - bar, height, u);

    // Cells are relative to the origin of their group, so the origin is added after halving.
    auto middle = [](POINT origin, RECT cell) {
        return POINT{origin.x + (cell.left + cell.right) / 2, origin.y + (cell.top + cell.bottom) / 2};
    };
    // GPS Info, World Map, (the loaded map: none yet), Compass, Speed, Satellite graph.
    const int buttons[] = {0, 1, 3, 4, 5};
    // A dump follows each tap, so dump n shows the state right after tap n.
    std::string script;
    for (int k : buttons) {
        const POINT p = middle(s.buttonsOrigin, s.buttonCell[k]);
        script += Tap(p.x, p.y) + "dump\n";
    }
    for (int i = 0; i < 8; i++) {
        const POINT p = middle(s.alarmOrigin, s.alarmCell[i]);
        script += Tap(p.x, p.y) + "dump\n";
    }
    // The loop above leaves the last cell's limit armed; tapping that cell once more has to switch
    // the alarm off.
    const POINT last = middle(s.alarmOrigin, s.alarmCell[7]);
    script += Tap(last.x, last.y) + "dump\n";
    const std::vector<std::string> dumps = Play(script);
    // 5 buttons, 8 alarm cells and the repeated last cell make 14 dumps.
    ASSERT_EQ(dumps.size(), 14u);

    // The view ids do not follow the order of the buttons: button 1 leads to view 4, and button 5
    // to view 1.
    const int views[] = {0, 4, 2, 3, 1};
    for (int n = 0; n < 5; n++) EXPECT_EQ(Number(dumps[n], "", "ViewId"), views[n]) << "button " << buttons[n];
    EXPECT_EQ(Number(dumps[1], "map", "MapMode"), 0);
    // The alarm dumps begin at index 5, after those of the buttons. The limits rise by 10 from 50,
    // so cell 7 stands for 50 + 70 = 120.
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(Number(dumps[5 + i], "settings", "speedAlarmOn"), 1) << "cell " << i;
        EXPECT_EQ(Number(dumps[5 + i], "settings", "speedAlarmLimit"), 50 + 10 * i) << "cell " << i;
    }
    // The armed limit's cell again: Off.
    EXPECT_EQ(Number(dumps[13], "settings", "speedAlarmOn"), 0);
}

// The button at index 2, left out of the test above because it has no map to show, has to raise
// the message box and, once that is cancelled, leave the view as it was.
TEST_P(StylusScreens, TheLoadedMapButtonWithoutAMapAsksForOneAndStaysInTheView) {
    const std::vector<std::string> first = Play("dump");
    ASSERT_EQ(first.size(), 1u);
    const int u = static_cast<int>(Number(first[0], "layout", "LayoutUnit"));
    const int bar = static_cast<int>(Number(first[0], "layout", "menuBarHeight"));
    const int width = (device.landscape ? 320 : 240) * (device.dpi / 96);
    const int height = (device.landscape ? 240 : 320) * (device.dpi / 96);
    const StripLayout s = StripLayoutFor(width, height - bar, height, u);
    const RECT cell = s.buttonCell[2];
    // This calls the device directly because the message box line is looked for in the full
    // output, which the fixture's Play reduces to dump lines. The answer is given ahead of the tap
    // that brings up the box.
    const ProcessResult run = device.Play("answer IDCANCEL\n" +
                                          Tap(s.buttonsOrigin.x + (cell.left + cell.right) / 2,
                                              s.buttonsOrigin.y + (cell.top + cell.bottom) / 2) +
                                          "dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("msgbox caption=\"Satrova\" icon=warning buttons=okcancel text=\"Please load map first!\""),
              std::string::npos)
        << run.out.substr(0, 300);
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(Number(dumps[0], "", "ViewId"), 0);
    EXPECT_EQ(Number(dumps[0], "", "dialog"), 0) << "no file browser";
}

INSTANTIATE_TEST_SUITE_P(Devices, StylusScreens,
                         testing::Values(Screen{96, false}, Screen{96, true}, Screen{192, false}, Screen{192, true}),
                         Name);

// Near-square screens: the client less the menu bar is wider than high, yet the whole client is
// not, so the strip is drawn portrait along the bottom. Taps on what is drawn there select it, and
// the place where a landscape column's GPS Info button would be is just map.
TEST(StylusNearSquare, TapsMeetTheStripAsItIsDrawn) {
    // Sizes are in device pixels, so 480 x 480 at 192 dpi is the first case doubled.
    struct Case {
        int width, height, dpi;
    } cases[] = {{240, 240, 96}, {260, 280, 96}, {480, 480, 192}};
    for (const Case &c : cases) {
        // Adds the screen size to the failure messages from this round of the loop.
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        RunnerSandbox box;
        const std::string profile = box.WriteProfile(c.dpi, "[screen]\nwidth = " + std::to_string(c.width) +
                                                                "\nheight = " + std::to_string(c.height) + "\n");
        // Each call overwrites script.txt and uses the same profile and output folder, so the
        // picture taken by a later run is found under out.
        auto play = [&](const std::string &script) {
            const std::string path = box.Write("script.txt", script + "\n");
            const ProcessResult run = RunProcess({RunnerPath(), "--device", profile, "--out", box.File("out"), path});
            EXPECT_EQ(run.exitCode, 0) << run.err;
            return DumpLines(run.out);
        };
        const std::vector<std::string> first = play("dump");
        ASSERT_EQ(first.size(), 1u);
        const int u = static_cast<int>(Number(first[0], "layout", "LayoutUnit"));
        const int bar = static_cast<int>(Number(first[0], "layout", "menuBarHeight"));
        const StripLayout s = StripLayoutFor(c.width, c.height - bar, c.height, u);
        // The positions below are meant for a portrait strip; with a landscape one the remaining
        // checks would say nothing.
        ASSERT_FALSE(s.landscape);
        auto middle = [](POINT origin, RECT cell) {
            return POINT{origin.x + (cell.left + cell.right) / 2, origin.y + (cell.top + cell.bottom) / 2};
        };
        // A pixel of a button's own background inside its frame (1 / 2 pixels), which shows only
        // while it is the highlighted one.
        auto backdrop = [&](int k) {
            // At unit 15 the offset 1 passes a frame of 1 pixel (row 0); otherwise 3 passes one of
            // 2 pixels (rows 0 and 1).
            return POINT{s.buttonsOrigin.x + (s.buttonCell[k].left + s.buttonCell[k].right) / 2,
                         s.buttonsOrigin.y + s.buttonCell[k].top + (u == 15 ? 1 : 3)};
        };
        const POINT info = middle(s.buttonsOrigin, s.buttonCell[STRIP_GPS_INFO]);
        const POINT compass = middle(s.buttonsOrigin, s.buttonCell[STRIP_COMPASS]);
        const POINT speed = middle(s.buttonsOrigin, s.buttonCell[STRIP_SPEED]);
        const POINT fifty = middle(s.alarmOrigin, s.alarmCell[0]);
        // A landscape launcher's first button: 0 < x < launcher width, from U + (B - U - column) / 2.
        const int low = u == 15;
        // The column is centred in the height left below the first unit. With unit 15 and a height
        // of 240 the spare room is 240 - 15 - 168 = 57 less the menu bar; half of it goes above
        // the column, and 13 more reach into the first button.
        const POINT column = {low ? 14 : 26, u + (c.height - bar - u - (low ? 168 : 332)) / 2 + (low ? 13 : 26)};

        // The order matters. The picture is taken while Compass is selected, and the 50 cell is
        // tapped in view 0, so that a wrong hit on Speed would show. Key 0x34 then changes to view
        // 4, because a wrong hit on GPS Info in the column's place could not be seen from view 0.
        const std::vector<std::string> dumps =
            play(Tap(compass.x, compass.y) + "dump\nshot compass.png\n" + Tap(info.x, info.y) + "dump\n" +
                 Tap(fifty.x, fifty.y) + "dump\nkey 0x34\n" + Tap(column.x, column.y) + "dump\n" +
                 Tap(speed.x, speed.y) + "dump\n");
        ASSERT_EQ(dumps.size(), 5u);
        EXPECT_EQ(Number(dumps[0], "", "ViewId"), 2) << "the drawn Compass button";
        EXPECT_EQ(Number(dumps[1], "", "ViewId"), 0) << "the drawn GPS Info button";
        EXPECT_EQ(Number(dumps[2], "", "ViewId"), 0) << "the drawn 50 cell is no Speed button";
        EXPECT_EQ(Number(dumps[2], "settings", "speedAlarmOn"), 1);
        EXPECT_EQ(Number(dumps[2], "settings", "speedAlarmLimit"), 50);
        EXPECT_EQ(Number(dumps[3], "", "ViewId"), 4) << "the map under a landscape column's place";
        EXPECT_EQ(Number(dumps[4], "", "ViewId"), 3) << "the drawn Speed button";

        // The Compass button the tap met is the one drawn highlighted; GPS Info is no more.
        PngImage shot;
        ASSERT_TRUE(ReadPng(box.File("out/compass.png"), shot));
        // Both points are read from the one picture: the Compass button has to show the highlight
        // colour, and the GPS Info button plain white.
        const POINT lit = backdrop(STRIP_COMPASS), unlit = backdrop(STRIP_GPS_INFO);
        EXPECT_EQ(shot.At(lit.x, lit.y), 0xD6E9FAu);
        EXPECT_EQ(shot.At(unlit.x, unlit.y), 0xFFFFFFu);
    }
}

// The parameter is the dpi. The positions in these tests are for a portrait screen 240 * Scale()
// pixels wide.
class StylusRun : public testing::TestWithParam<int> {
protected:
    RunnerDevice device;
    void SetUp() override { device.dpi = GetParam(); }
    std::vector<std::string> Play(const std::string &script) {
        const ProcessResult run = device.Play(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return DumpLines(run.out);
    }
    int Scale() const { return GetParam() / 96; }
    // The middle of map button 1..6 on the portrait screen.
    POINT MapButton(int button) const {
        // Worked for button 5 at 96 dpi: x = 240 + 1 - 5 - 17 + 8 = 227, y1 = 20 + 2 + 3 + 34 =
        // 59, y = 59 + 4 * 16 + 7 = 130. At 192 dpi the same button is at 454, 265. The sizes are
        // not exact doubles (icon 17 and 32, pitch 16 and 34), so the position cannot be had by
        // scaling.
        const int low = GetParam() == 96;
        const int u = low ? 15 : 30, icon = low ? 17 : 32, right = 240 * Scale();
        const int x = right + 1 - u / 3 - icon + (low ? 8 : 15);
        const int y1 = 4 * u / 3 + u / 6 + u / 5 + 2 * icon;
        const int y = y1 + (button - 1) * (low ? 16 : 34) + (low ? 7 : 14);
        return POINT{x, y};
    }
    // The stylus stays down after this line until the script says up, which is what lets a test
    // wait or move in between.
    std::string Down(POINT p) { return "down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }
    std::string Move(POINT p) { return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }
};

TEST_P(StylusRun, DraggingTheWorldRightMovesItsOriginByWhatTheCentreCouldMove) {
    const int s = Scale();
    // One far drag asks for 110 * s pixels. Together with the first 30 pixels, three of them ask
    // for 360 at scale 1, enough to bring the centre to the western limit.
    const std::string far = Down(POINT{120 * s, 150 * s}) + Move(POINT{230 * s, 150 * s}) + "up\n";
    const std::vector<std::string> dumps =
        Play("key 0x34\ndump\n" + Down(POINT{120 * s, 150 * s}) + Move(POINT{120 * s + 30, 150 * s}) + "up\ndump\n" +
             // Far to the west the centre stops at -180 and the origin with it.
             far + far + far + "dump\n" + far + "dump\n");
    ASSERT_EQ(dumps.size(), 4u);
    const double x0 = Number(dumps[0], "WorldOrigin", "viewX");
    // The origin follows the stylus pixel for pixel, 30 at both densities. Dragging to the right
    // brings western places into view, so the centre's longitude turns negative.
    EXPECT_EQ(Number(dumps[1], "WorldOrigin", "viewX"), x0 + 30);
    EXPECT_LT(Number(dumps[1], "WorldCentre", "longitude"), 0);
    EXPECT_EQ(Number(dumps[1], "WorldOrigin", "viewY"), Number(dumps[0], "WorldOrigin", "viewY"));
    EXPECT_EQ(Number(dumps[1], "WorldCentre", "latitude"), 0);
    EXPECT_EQ(Number(dumps[2], "WorldCentre", "longitude"), -180);
    // The centre went from 0 to -180: the origin moved by exactly that much of the world's width.
    EXPECT_NEAR(Number(dumps[2], "WorldOrigin", "viewX") - x0, Number(dumps[0], "WorldExtent", "cx") / 2, 0.01);
    // At the edge a drag further right is refused: nothing moves.
    EXPECT_EQ(Number(dumps[3], "WorldCentre", "longitude"), -180);
    EXPECT_EQ(Number(dumps[3], "WorldOrigin", "viewX"), Number(dumps[2], "WorldOrigin", "viewX"));
}

// The clock already reads 100 at the first dump, before any wait line, with one zoom done by the
// press. The repeats then fall at 300 and 500: after wait 199 it is 299 and the count is still 1,
// and one millisecond later it is 2.
TEST_P(StylusRun, HoldingZoomInZoomsAtOnceThenEvery200MsAfter100AndSlidesOntoZoomOut) {
    const std::vector<std::string> dumps =
        Play("key 0x34\n" + Down(MapButton(5)) + "dump\nwait 199\ndump\nwait 1\ndump\nwait 200\ndump\n" +
             Move(MapButton(6)) + "wait 200\ndump\n" + Move(POINT{10, MapButton(6).y}) + "wait 1000\ndump\nup\ndump\n");
    ASSERT_EQ(dumps.size(), 7u);
    // Zoomed by the press, not yet repeated, repeated twice (2, 3), one step back after sliding
    // onto button 6, then unchanged off the buttons and after the release.
    const int expected[] = {1, 1, 2, 3, 2, 2, 2};
    for (int n = 0; n < 7; n++) EXPECT_EQ(Number(dumps[n], "map", "WorldZoomSteps"), expected[n]) << "dump " << n;
    EXPECT_EQ(Number(dumps[0], "clock", "tickCount"), 100);
    EXPECT_EQ(Number(dumps[3], "shell", "heldButton"), 5);
    EXPECT_EQ(Number(dumps[4], "shell", "heldButton"), 6);
    // Off the buttons no button is held although the stylus is still down, so a wait of 1000 ms
    // changes nothing.
    EXPECT_EQ(Number(dumps[5], "shell", "heldButton"), 0);
    // Release: the zoom keys' mode returns to the arrow keys' mode before the press.
    EXPECT_EQ(Number(dumps[6], "shell", "arrowKeyMode"), 0);
    EXPECT_EQ(Number(dumps[6], "shell", "stylusDown"), 0);
}

// Dump 0 is the state before the press, dump 1 follows the press, dumps 2 to 25 follow the 24
// repeats, and dump 26 follows the release.
TEST_P(StylusRun, AHeldPanButtonStepsOnePixelThreeTimesThenGrowsUpToTheScaleBar) {
    std::string script = "key 0x34\ndump\n" + Down(MapButton(3)) + "dump\n";
    for (int n = 0; n < 24; n++) script += "wait 200\ndump\n";
    script += "up\ndump\n";
    const std::vector<std::string> dumps = Play(script);
    ASSERT_EQ(dumps.size(), 27u);
    const int u = GetParam() == 96 ? 15 : 30, g = GetParam() == 96 ? 45 : 90;
    int step = 1;
    for (int n = 1; n <= 25; n++) {
        // At 96 dpi the steps are 1, 1, 1, 4, 7 and so on by 3, up to the cap of 45; at 192 dpi
        // they grow by 6 up to 90. Both would reach the cap at n = 18 (43 + 3 is cut to 45),
        // unless the western limit ends the loop first.
        if (n > 3) step = step + u / 5 > g ? g : step + u / 5;
        const double moved = Number(dumps[n], "WorldOrigin", "viewX") - Number(dumps[n - 1], "WorldOrigin", "viewX");
        if (Number(dumps[n], "WorldCentre", "longitude") <= -180) break;  // the last step is shortened
        EXPECT_NEAR(moved, step, 0.5) << "press or repeat " << n;
        EXPECT_EQ(Number(dumps[n], "shell", "panStep"), step) << "press or repeat " << n;
    }
    // Letting go resets the growth, so that the next press begins with single pixels again.
    EXPECT_EQ(Number(dumps[26], "shell", "panStep"), 1);
    EXPECT_EQ(Number(dumps[26], "shell", "repeatCount"), 0);
}

TEST_P(StylusRun, ARoseTapTogglesTheCompassModeAndAUnitNameTapCyclesTheUnit) {
    const std::vector<std::string> first = Play("dump");
    ASSERT_EQ(first.size(), 1u);
    const int rx = static_cast<int>(Number(first[0], "compassRose", "x"));
    const int ry = static_cast<int>(Number(first[0], "compassRose", "y"));
    const int rr = static_cast<int>(Number(first[0], "compassRose", "radius"));
    const int dy = static_cast<int>(Number(first[0], "speedDial", "y"));
    const int dr = static_cast<int>(Number(first[0], "speedDial", "radius"));
    int left = 0, top = 0, right = 0, bottom = 0;
    // viewRect is an array, which Number cannot read in full. The 12 skips the name with its
    // quotes, the colon and the bracket, up to the first digit.
    const size_t at = first[0].find("\"viewRect\":[");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(first[0].c_str() + at + 12, "%d,%d,%d,%d", &left, &top, &right, &bottom), 4);
    // A point a quarter of the way across the view and 4 pixels above the height dy + dr / 5. The
    // last tap of the script goes 2 pixels below that height, where it must no longer count as the
    // unit name.
    const int lx = left + (right - left) / 4;
    const int ly = dy + dr / 5 - 4;
    // The second tap is one pixel inside the rose's right edge and still toggles the mode; the one
    // at 1, 1 is outside the rose and leaves it alone.
    const std::vector<std::string> dumps = Play(
        "key 0x36\n" + Tap(rx, ry) + "dump\n" + Tap(rx + rr - 1, ry) + "dump\n" + Tap(1, 1) + "dump\n" +
        "key 0x37\n" + Tap(lx, ly) + "dump\n" + Tap(lx, ly) + "dump\n" + Tap(lx, ly) + "dump\n" + Tap(lx, dy + dr / 5 + 2) +
        "dump\n");
    ASSERT_EQ(dumps.size(), 7u);
    EXPECT_EQ(Number(dumps[0], "shell", "CompassMode"), 2);
    EXPECT_EQ(Number(dumps[1], "shell", "CompassMode"), 1);
    EXPECT_EQ(Number(dumps[2], "shell", "CompassMode"), 1);
    // Three taps go round once, 0 to 1 to 2 and back to 0; the miss after them keeps 0.
    EXPECT_EQ(Number(dumps[3], "settings", "unitSystem"), 1);
    EXPECT_EQ(Number(dumps[4], "settings", "unitSystem"), 2);
    EXPECT_EQ(Number(dumps[5], "settings", "unitSystem"), 0);
    EXPECT_EQ(Number(dumps[6], "settings", "unitSystem"), 0);
}

TEST_P(StylusRun, ARotationDuringARecordingKeepsTheWorldTrackOnTheSamePlaces) {
    device.WriteOptions({{16, 0}, {24, 0}});
    // The same position is sent throughout, so two track points recorded from it must coincide
    // once the older one is converted to the rotated screen.
    const std::string fix = NmeaLine("GPRMC,153046.00,A,4807.0000,N,01131.0000,E,0.0,54.7,190107,,");
    std::string script = "key 0x30\n" + fix;
    // Ten fixes a second apart lead to one recorded point by the first dump; the second ten, sent
    // after the rotation, add the other.
    for (int i = 0; i < 10; i++) script += "wait 1000\n" + fix;
    script += "rotate\ndump\n";
    for (int i = 0; i < 10; i++) script += "wait 1000\n" + fix;
    script += "dump\n";
    const std::vector<std::string> dumps = Play(script);
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(Number(dumps[0], "recordedTrackWorld", "count"), 1) << dumps[0].substr(0, 200);
    ASSERT_EQ(Number(dumps[1], "recordedTrackWorld", "count"), 2);
    EXPECT_NE(Number(dumps[0], "layout", "clientWidth"), 240 * Scale()) << "rotated";
    // The sample taken before the rotation, rescaled, and the one taken after it at the same fix.
    const std::string &d = dumps[1];
    const size_t at = d.find("\"recordedTrackWorld\":{\"count\":2,\"points\":[[");
    ASSERT_NE(at, std::string::npos);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Offset 42 is the second of the two opening brackets, where the first pair begins. Asking for
    // 4 values makes sure that both points were read.
    ASSERT_EQ(std::sscanf(d.c_str() + at + 42, "[%d,%d],[%d,%d]", &x1, &y1, &x2, &y2), 4) << d.substr(at, 80);
    // One pixel is allowed for rounding when the older point is rescaled.
    EXPECT_NEAR(x1, x2, 1);
    EXPECT_NEAR(y1, y2, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, StylusRun, testing::Values(96, 192),
                         [](const testing::TestParamInfo<int> &i) { return "dpi" + std::to_string(i.param); });

}  // namespace
