// The Satellite Statistics table through the script runner: key 3 opens it over a blank main
// window; the cells by the fix, the layout after a rotation, the clock kept in step while it is
// the notification window, Start and Stop GPS from its menu, and the commands that close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/options_record.h"
#include "tests/support/png_file.h"
#include "tests/support/runner_sandbox.h"

namespace {

struct Played {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout
};

class StatisticsRun : public testing::Test {
protected:
    void SetUp() override {
        profile_ = sandbox_.WriteProfile(96, "[ports]\nCOM5 = script\n");
        options_ = DefaultOptionsRecord();
        options_.useBluetooth = 0;
        options_.comPort = 5;
        options_.keepBacklightOn = 0;
    }
    Played Play(const std::string &script) {
        BYTE bytes[OPTIONS_RECORD_SIZE];
        EncodeOptionsRecord(&options_, bytes);
        std::filesystem::create_directories(sandbox_.File("appdata/Satrova"));
        sandbox_.Write("appdata/Satrova/options", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
        const std::string path = sandbox_.Write("script.txt", script);
        const ProcessResult result =
            RunProcess({RunnerPath(), "--device", profile_, "--out", sandbox_.File("out"), path});
        Played run;
        run.exitCode = result.exitCode;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
        EXPECT_EQ(result.err, "");
        return run;
    }
    PngImage Shot(const std::string &name) {
        PngImage image;
        EXPECT_TRUE(ReadPng(sandbox_.File("out/" + name), image)) << name;
        return image;
    }
    RunnerSandbox sandbox_;
    std::string profile_;
    OptionsRecord options_;
};

bool Has(const std::string &line, const std::string &part) { return line.find(part) != std::string::npos; }

// "nmea $BODY*HH\r\n" for the runner.
std::string Nmea(const std::string &body) {
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char tail[16];
    std::snprintf(tail, sizeof tail, "*%02X\\r\\n", sum);
    return "nmea $" + body + tail + "\n";
}

std::string Rmc(const char *time, char status = 'A') {
    return Nmea(std::string("GPRMC,") + time + "," + status + ",4807.0000,N,01131.0000,E,12.5,54.7,190107,,");
}

// Seven satellites in two sentences; PRN 07 is not tracked (empty SNR).
std::string SevenSatellites() {
    return Nmea("GPGSV,2,1,07,01,40,083,46,03,20,200,35,07,10,300,,11,55,045,41") +
           Nmea("GPGSV,2,2,07,14,30,120,30,17,05,010,22,20,70,250,38");
}

std::string Cell(int id, const std::string &text) { return "\"" + std::to_string(id) + "\":{\"text\":\"" + text + "\""; }
std::string CellRect(int id, const std::string &text, int l, int t, int r, int b) {
    return Cell(id, text) + ",\"rect\":[" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) +
           "," + std::to_string(b) + "]}";
}

TEST_F(StatisticsRun, OpenedWithTheGpsStoppedShowsTheHeaderAndZeroInEverySatelliteCell) {
    Played run = Play("key 0x33\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const std::string &dump = run.lines[0];
    EXPECT_TRUE(Has(dump, "\"ViewId\":-1"));
    EXPECT_TRUE(Has(dump, "\"statistics\":{\"open\":true,\"notificationWindow\":true,"
                          "\"title\":{\"text\":\"Satellite Statistics\",\"rect\":[40,7,200,25]}"));
    const char *headers[4] = {"ID", "Ele", "Azi", "SNR"};
    for (int column = 0; column < 4; column++) {
        EXPECT_TRUE(Has(dump, Cell(1051 + 13 * column, headers[column]))) << column;
        for (int row = 1; row <= 12; row++) EXPECT_TRUE(Has(dump, Cell(1051 + row + 13 * column, "0"))) << row;
    }
    // The dialog's own menu bar is the main window's, its items in the main window's state.
    EXPECT_TRUE(Has(dump, "\"items\":[{\"text\":\"Start GPS\\t[0]\",\"command\":40011"));
    EXPECT_TRUE(Has(dump, "{\"text\":\"Statistics\\t[3]\",\"command\":40014"));
}

TEST_F(StatisticsRun, SevenInViewFillSevenRowsAndTheRestShowADash) {
    const std::string burst = Rmc("153000.00") + SevenSatellites();
    Played run = Play("key 0x30\n" + burst + "wait 1000\nkey 0x33\n" + burst + "wait 1000\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const std::string &dump = run.lines[0];
    EXPECT_TRUE(Has(dump, "\"statistics\":{\"open\":true,\"notificationWindow\":true"));
    const char *rows[7][4] = {
        {"01", "40", "083", "46"}, {"03", "20", "200", "35"}, {"07", "10", "300", "-"}, {"11", "55", "045", "41"},
        {"14", "30", "120", "30"}, {"17", "05", "010", "22"}, {"20", "70", "250", "38"},
    };
    for (int row = 1; row <= 12; row++)
        for (int column = 0; column < 4; column++) {
            const std::string expected = row <= 7 ? rows[row - 1][column] : "-";
            EXPECT_TRUE(Has(dump, Cell(1051 + row + 13 * column, expected))) << row << "," << column;
        }
}

TEST_F(StatisticsRun, ARotationRelaysTheTableAndWithoutAValidFixTheCellsShowZeroAgain) {
    const std::string burst = Rmc("153000.00", 'V') + SevenSatellites();
    Played run = Play("key 0x30\n" + burst + "wait 1000\nkey 0x33\n" + burst + "dump\nrotate\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    // Portrait, 240 wide: column unit 24. The refresh shows the fields even without a fix.
    EXPECT_TRUE(Has(run.lines[0], CellRect(1051, "ID", 24, 33, 72, 51)));
    EXPECT_TRUE(Has(run.lines[0], CellRect(1052, "01", 24, 51, 72, 69)));
    EXPECT_TRUE(Has(run.lines[0], CellRect(1102, "-", 168, 249, 216, 267)));
    // Landscape, 320 wide: column unit 32, rows 12 apart so that all of them end above the menu
    // bar (the dialog is 188 high); the satellite rows are reset to "0".
    EXPECT_TRUE(Has(run.lines[1], "\"title\":{\"text\":\"Satellite Statistics\",\"rect\":[80,7,240,19]}"));
    EXPECT_TRUE(Has(run.lines[1], CellRect(1051, "ID", 32, 27, 96, 39)));
    EXPECT_TRUE(Has(run.lines[1], CellRect(1052, "0", 32, 39, 96, 51)));
    EXPECT_TRUE(Has(run.lines[1], CellRect(1091, "0", 224, 39, 288, 51)));
    EXPECT_TRUE(Has(run.lines[1], CellRect(1102, "0", 224, 171, 288, 183)));
    // The main window was laid out for the new screen too.
    EXPECT_TRUE(Has(run.lines[1], "\"clientWidth\":320"));
}

// Twelve satellites in three sentences; the last one's PRN is 32.
std::string TwelveSatellites() {
    return Nmea("GPGSV,3,1,12,01,40,083,46,03,20,200,35,07,10,300,22,11,55,045,41") +
           Nmea("GPGSV,3,2,12,14,30,120,30,17,05,010,22,20,70,250,38,22,15,160,18") +
           Nmea("GPGSV,3,3,12,24,25,220,27,27,45,330,33,30,60,100,44,32,35,280,39");
}

// The rectangle a dump gives control `id`, false when it has none.
bool DumpRect(const std::string &dump, int id, RECT &r) {
    const size_t at = dump.find("\"" + std::to_string(id) + "\":{");
    if (at == std::string::npos) return false;
    const size_t rect = dump.find("\"rect\":[", at);
    if (rect == std::string::npos) return false;
    int l = 0, t = 0, rr = 0, b = 0;
    if (std::sscanf(dump.c_str() + rect + 8, "%d,%d,%d,%d", &l, &t, &rr, &b) != 4) return false;
    r = RECT{l, t, rr, b};
    return true;
}

// Pixels darker than mid-grey (text) inside a screen rectangle; what lies off the screen counts
// as nothing.
int DarkPixels(const PngImage &shot, RECT r) {
    int dark = 0;
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(shot.height, static_cast<int>(r.bottom)); y++)
        for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(shot.width, static_cast<int>(r.right)); x++) {
            const uint32_t p = shot.At(x, y);
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 0x80;
        }
    return dark;
}

// In landscape the twelve rows fit between the title strip and the menu bar: row 12's text is on
// the screen above the bar, in both resolutions.
TEST_F(StatisticsRun, InLandscapeTheTwelfthRowShowsAboveTheMenuBar) {
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const int scale = dpi / 96, strip = 26 * scale, width = 320 * scale, height = 240 * scale;
        profile_ = sandbox_.WriteProfile(dpi, "[ports]\nCOM5 = script\n");
        const std::string burst = Rmc("153000.00") + TwelveSatellites();
        Played run = Play("key 0x30\n" + burst + "wait 1000\nkey 0x33\n" + burst +
                          "wait 1000\nrotate\nshot landscape.png\ndump\n");
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.lines.size(), 2u);
        const std::string &dump = run.lines[0];
        EXPECT_TRUE(Has(dump, Cell(1063, "32"))) << "row 12, PRN";
        RECT row12 = {0, 0, 0, 0}, row11 = {0, 0, 0, 0};
        ASSERT_TRUE(DumpRect(dump, 1063, row12));
        ASSERT_TRUE(DumpRect(dump, 1062, row11));
        EXPECT_LE(row11.bottom, row12.top);
        const PngImage shot = Shot("landscape.png");
        ASSERT_EQ(shot.width, width);
        // The dialog lies below the title strip; its client ends where the menu bar begins.
        const RECT onScreen = {row12.left, row12.top + strip, row12.right, row12.bottom + strip};
        EXPECT_LE(onScreen.bottom, height - strip);
        EXPECT_GT(DarkPixels(shot, onScreen), 0) << "the digits of PRN 32";
        // The menu bar is still there, drawn below the last row.
        EXPECT_EQ(shot.At(width / 4 - 30, height - strip + 2), 0x2E3D52u);
    }
}

// A rotation while the table is open repaints its title strip (bar colour with the caption in
// white) and its soft keys (white labels, not the grey of a disabled bar), both ways round.
TEST_F(StatisticsRun, ARotationRepaintsTheCaptionBarAndTheSoftKeys) {
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const int scale = dpi / 96, strip = 26 * scale;
        profile_ = sandbox_.WriteProfile(dpi, "[ports]\nCOM5 = script\n");
        Played run = Play("key 0x33\nrotate\nshot landscape.png\nrotate\nshot portrait.png\n");
        ASSERT_EQ(run.exitCode, 0);
        for (const char *name : {"landscape.png", "portrait.png"}) {
            SCOPED_TRACE(name);
            const PngImage shot = Shot(name);
            ASSERT_GT(shot.width, 0);
            int titleWhite = 0, keysWhite = 0, keysGrey = 0;
            for (int y = 0; y < strip; y++)
                for (int x = 0; x < shot.width; x++) titleWhite += shot.At(x, y) == 0xFFFFFF;
            for (int y = shot.height - strip; y < shot.height; y++)
                for (int x = 0; x < shot.width; x++) {
                    keysWhite += shot.At(x, y) == 0xFFFFFF;
                    keysGrey += shot.At(x, y) == 0x8A96A6;
                }
            EXPECT_GT(titleWhite, 20 * scale) << "the caption \"Satrova\"";
            // Bar colour with antialiased white text: nowhere near a white strip.
            EXPECT_LT(titleWhite, shot.width * strip / 10);
            EXPECT_EQ(shot.At(shot.width - 10, strip / 2), 0x2E3D52u);
            EXPECT_GT(keysWhite, 20 * scale) << "\"View\" and \"Menu\" in white";
            EXPECT_EQ(keysGrey, 0);
            EXPECT_EQ(shot.At(shot.width / 4 - 30, shot.height - 2), 0x2E3D52u);
        }
    }
}

// The first RMC and one ten seconds later, with a time jump, reach the clock while the table is
// open; GPS Info then shows what it shows in a run that never opened the table.
TEST_F(StatisticsRun, TheClockResynchronisesWhileTheTableIsOpen) {
    const std::string tail = Rmc("153000.00") + "wait 1000\n" + Rmc("153001.00") + "dump\nwait 10000\n" +
                             Rmc("154500.00") + "dump\nkey 0x31\nshot info.png\ndump\n";
    Played withTable = Play("key 0x30\nkey 0x33\n" + tail);
    ASSERT_EQ(withTable.exitCode, 0);
    ASSERT_EQ(withTable.lines.size(), 4u);
    const PngImage shotWithTable = Shot("info.png");
    Played without = Play("key 0x30\n" + tail);
    ASSERT_EQ(without.exitCode, 0);
    ASSERT_EQ(without.lines.size(), 4u);
    const PngImage shotWithout = Shot("info.png");

    EXPECT_TRUE(Has(withTable.lines[0], "\"statistics\":{\"open\":true,\"notificationWindow\":true"));
    EXPECT_TRUE(Has(withTable.lines[0], "\"clockRunning\":1"));
    // 15:45:00 UTC (the profile's zone) as a file time, taken at the resynchronisation.
    EXPECT_TRUE(Has(withTable.lines[1], "\"localTime\":128136951000000000"));
    EXPECT_TRUE(Has(withTable.lines[2], "\"ViewId\":0"));
    EXPECT_TRUE(Has(withTable.lines[2], "\"statistics\":{\"open\":false,\"notificationWindow\":false}"));
    for (int i = 0; i < 3; i++) {
        const auto field = [](const std::string &dump, const std::string &key) {
            const size_t at = dump.find("\"" + key + "\":");
            return at == std::string::npos ? std::string("missing") : dump.substr(at, dump.find_first_of(",}", at) - at);
        };
        EXPECT_EQ(field(withTable.lines[i], "localTime"), field(without.lines[i], "localTime")) << i;
        EXPECT_EQ(field(withTable.lines[i], "clockRunning"), field(without.lines[i], "clockRunning")) << i;
    }
    ASSERT_EQ(shotWithTable.width, shotWithout.width);
    EXPECT_TRUE(shotWithTable.pixels == shotWithout.pixels);
}

TEST_F(StatisticsRun, StopGpsFromTheTablesMenuPutsStartGpsInTheMainMenuAndStopsTheBlink) {
    Played run = Play("key 0x30\n" + Rmc("153000.00", 'V') + "wait 2000\nkey 0x33\nmenu Menu>Stop GPS\ndump\n"
                      "key 0x31\ndump\nwait 1000\ndump\nwait 1000\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    // The table's own menu follows.
    EXPECT_TRUE(Has(run.lines[0], "\"statistics\":{\"open\":true"));
    EXPECT_TRUE(Has(run.lines[0], "\"items\":[{\"text\":\"Start GPS\\t[0]\",\"command\":40011"));
    for (int i = 1; i <= 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Has(run.lines[i], "\"ViewId\":0"));
        EXPECT_TRUE(Has(run.lines[i], "\"items\":[{\"text\":\"Start GPS\\t[0]\",\"command\":40011"));
        EXPECT_TRUE(Has(run.lines[i], "\"running\":0"));
        EXPECT_TRUE(Has(run.lines[i], "\"blinkPhase\":0"));
    }
}

// Started from the table, the blink repaints the main window once the table is closed.
TEST_F(StatisticsRun, StartGpsFromTheTablesMenuLeavesTheBlinkOnTheMainWindow) {
    Played run = Play("key 0x33\nmenu Menu>Start GPS\n" + Rmc("153000.00", 'V') +
                      "dump\nkey 0x31\nwait 1000\nshot a.png\ndump\nwait 1000\nshot b.png\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_TRUE(Has(run.lines[0], "\"items\":[{\"text\":\"Stop GPS\\t[0]\",\"command\":40012"));
    EXPECT_TRUE(Has(run.lines[1], "\"items\":[{\"text\":\"Stop GPS\\t[0]\",\"command\":40012"));
    EXPECT_TRUE(Has(run.lines[1], "\"running\":1"));
    const bool phaseA = Has(run.lines[1], "\"blinkPhase\":1");
    EXPECT_EQ(Has(run.lines[2], "\"blinkPhase\":1"), !phaseA);
    // GPS Info's connection icon at (R - U/3 - U/5 - 2I, T + U/3) = (198, 5), 17 pixels square.
    const PngImage a = Shot("a.png"), b = Shot("b.png");
    int whiteA = 0, whiteB = 0;
    for (int y = 5; y < 22; y++)
        for (int x = 198; x < 215; x++) {
            whiteA += a.At(x, y) == 0xFFFFFF;
            whiteB += b.At(x, y) == 0xFFFFFF;
        }
    EXPECT_EQ(phaseA ? whiteB : whiteA, 17 * 17);  // the dark phase shows nothing
    EXPECT_LT(phaseA ? whiteA : whiteB, 17 * 17 - 20);
}

TEST_F(StatisticsRun, TheViewKeysCloseTheTableAndShowTheirView) {
    struct Case {
        const char *key;
        int viewId;
    } cases[] = {{"0x31", 0}, {"0x32", 1}, {"0x34", 4}, {"0x36", 2}, {"0x37", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        Played run = Play(std::string("key 0x33\nkey 0x33\ndump\nkey ") + c.key + "\ndump\n");
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.lines.size(), 3u);
        // Key 3 again while it is open does nothing.
        EXPECT_TRUE(Has(run.lines[0], "\"statistics\":{\"open\":true"));
        EXPECT_TRUE(Has(run.lines[1], "\"ViewId\":" + std::to_string(c.viewId) + ","));
        EXPECT_TRUE(Has(run.lines[1], "\"statistics\":{\"open\":false,\"notificationWindow\":false}"));
        EXPECT_TRUE(Has(run.lines[1], "\"dialog\":null"));
    }
}

TEST_F(StatisticsRun, ExitFromTheTablesMenuEndsTheProgram) {
    Played run = Play("key 0x33\nanswer IDYES\nmenu Menu>Exit\n");
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0],
              "msgbox caption=\"Satrova\" icon=question buttons=yesno text=\"Do you really want to exit the program?\"");
    EXPECT_EQ(run.lines.back(), "exit 0");
    EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
