// The Options dialog through the script runner: what it shows, what OK and Cancel do to the
// settings, the backlight, the storage card's folders and a running NMEA log, and the options
// file after Exit.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options_dialog.h"
#include "tests/support/runner_sandbox.h"

namespace {

// Plays scripts on a simulated device in a runner process and checks the text that comes back. A
// test writes the options file first, then Play runs the script and returns its output by lines,
// with one line for each dump. Between cuts a section out of such a line and Has looks for a
// fragment. Some tests then read the options file or the log folders that the run left behind. The
// layout table at the end calls ComputeOptionsLayout directly, with no script.
bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The result starts with the from text itself and stops before the to text: "a{b}c" cut from "{"
// to "}" gives "{b". If from is missing the result is empty; if to is missing it runs to the end.
std::string Between(const std::string &text, const std::string &from, const std::string &to) {
    const size_t a = text.find(from);
    if (a == std::string::npos) return "";
    const size_t b = text.find(to, a + from.size());
    return b == std::string::npos ? text.substr(a) : text.substr(a, b - a);
}

// One RMC sentence for the script port, "nmea ...\r\n".
std::string Rmc(int second) {
    char body[128];
    // The argument moves both the time and the latitude: Rmc(1) is 15:30:46 at 4807.0001, so each
    // sentence can be told from the next in a log. Up to 14 the seconds stay below 60.
    std::snprintf(body, sizeof body, "GPRMC,1530%02d.00,A,4807.%04d,N,01131.0000,E,12.5,54.7,190107,,", 45 + second,
                  second);
    unsigned sum = 0;
    // The NMEA checksum is the exclusive or of the characters between $ and *, so the $ is added
    // afterwards.
    for (unsigned char c : std::string(body)) sum ^= c;
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return std::string("$") + body + tail;
}

// One device serves a whole test, so options written before Play, and files a run leaves, are
// there for later calls in that test.
class OptionsRun : public testing::Test {
protected:
    std::vector<std::string> Play(const std::string &script) {
        const ProcessResult result = device_.Play(script);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        std::vector<std::string> lines;
        std::istringstream in(result.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> Files(const std::string &folder) {
        std::vector<std::string> names;
        // With the error code a missing folder yields an empty list instead of an exception.
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator(device_.Path(folder), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    RunnerDevice device_;
};

const char *kOpen = "menu Menu>Options\n";

TEST_F(OptionsRun, OpensWithTheSettingsAndWithoutACardOnlyThePhone) {
    // Pairs of byte offset and value: 584 is the Bluetooth switch, 588 the backlight, 592 the NMEA
    // log, and 596, used below, the storage location.
    device_.WriteOptions({{584, 1}, {588, 0}, {592, 1}});
    const std::vector<std::string> lines = Play(std::string(kOpen) + "dump\ndialog press IDCANCEL\n");
    ASSERT_GE(lines.size(), 1u);
    const std::string dialog = Between(lines[0], "\"dialog\":", "\"layout\"");
    EXPECT_TRUE(Has(dialog, "\"caption\":\"Options\",\"modal\":true,\"done\":true")) << dialog;
    EXPECT_TRUE(Has(dialog, "{\"id\":1151,\"class\":\"STATIC\",\"text\":\"General\""));
    EXPECT_TRUE(Has(dialog, "\"id\":1144,\"class\":\"BUTTON\",\"kind\":\"checkbox\",\"text\":\"Auto switch Bluetooth "
                            "on/off\",\"enabled\":true,\"visible\":true,\"focused\":true,\"checked\":true"))
        << dialog;
    EXPECT_TRUE(Has(dialog, "\"text\":\"Keep backlight on\",\"enabled\":true,\"visible\":true,\"focused\":false,\"checked\":false"));
    EXPECT_TRUE(Has(dialog, "\"text\":\"Log NMEA data\",\"enabled\":true,\"visible\":true,\"focused\":false,\"checked\":true"));
    EXPECT_TRUE(Has(dialog, "{\"id\":1150,\"class\":\"STATIC\",\"text\":\"Storage Location:\""));
    EXPECT_TRUE(Has(dialog, "\"items\":[\"Phone\"],\"selection\":0")) << dialog;
    const std::string keys = Between(lines[0], "\"menu\":", "\"poi\"");
    EXPECT_TRUE(Has(keys, "{\"text\":\"OK\",\"command\":1,")) << keys;
    EXPECT_TRUE(Has(keys, "{\"text\":\"Cancel\",\"command\":40004,"));
}

TEST_F(OptionsRun, WithACardItIsTheSecondEntryAndTheStoredChoiceIsSelected) {
    device_.storageCard = true;
    device_.WriteOptions({{596, 1}});
    const std::vector<std::string> lines = Play(std::string(kOpen) + "dump\ndialog press IDCANCEL\n");
    ASSERT_GE(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "\"items\":[\"Phone\",\"\\\\Storage Card\"],\"selection\":1"));
}

TEST_F(OptionsRun, UncheckingKeepBacklightOnReleasesTheRequirementAndCheckingSetsItAgain) {
    device_.WriteOptions({{588, 1}});
    // The first round confirms with the OK soft key, the second with the dialog's IDOK, so both
    // ways are covered.
    const std::vector<std::string> lines =
        Play(std::string(kOpen) + "dialog check 1146 0\nsoftkey 1\ndump\n" + kOpen + "dialog check 1146 1\ndialog press IDOK\ndump\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[0], "\"keepBacklightOn\":0"));
    // The stored 1 takes the requirement once at start, and unchecking releases it. Checking again
    // makes the second dump read two sets and one release.
    EXPECT_TRUE(Has(lines[0], "\"powerSetCalls\":1,\"powerReleaseCalls\":1,\"backlightHeld\":false")) << Between(lines[0], "\"records\"", "}");
    EXPECT_TRUE(Has(lines[0], "\"backlightRequirement\":false"));
    EXPECT_TRUE(Has(lines[1], "\"keepBacklightOn\":1"));
    EXPECT_TRUE(Has(lines[1], "\"powerSetCalls\":2,\"powerReleaseCalls\":1,\"backlightHeld\":true"));
}

TEST_F(OptionsRun, CancelChangesNothing) {
    device_.storageCard = true;
    // The script changes each of these in the dialog to its opposite, 0 to 1 or 1 to 0, so a value
    // that slipped through would show.
    device_.WriteOptions({{584, 0}, {588, 1}, {592, 0}, {596, 0}});
    for (const char *cancel : {"softkey 2\n", "dialog press IDCANCEL\n"}) {
        const std::vector<std::string> lines = Play(
            "dump\n" + std::string(kOpen) +
            "dialog check 1144 1\ndialog check 1146 0\ndialog check 1147 1\ndialog select 1148 1\n" + cancel + "dump\n");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(Between(lines[0], "\"settings\":", "}"), Between(lines[1], "\"settings\":", "}")) << cancel;
        // The records count the power calls, so equal text also means the backlight was not
        // touched.
        EXPECT_EQ(Between(lines[0], "\"records\":", "}"), Between(lines[1], "\"records\":", "}")) << cancel;
        EXPECT_TRUE(Has(lines[1], "\"dialog\":null"));
    }
}

TEST_F(OptionsRun, TheOptionsFileAfterExitHoldsTheDialogsValuesAtTheirOffsets) {
    device_.storageCard = true;
    device_.WriteOptions({{584, 0}, {588, 1}, {592, 0}, {596, 0}});
    const std::vector<unsigned char> before = device_.ReadOptions();
    Play(std::string(kOpen) +
         "dialog check 1144 1\ndialog check 1146 0\ndialog check 1147 1\ndialog select 1148 1\nsoftkey 1\n"
         "answer IDYES\nmenu Menu>Exit\n");
    const std::vector<unsigned char> after = device_.ReadOptions();
    ASSERT_EQ(after.size(), 600u);
    std::vector<unsigned char> expected = before;
    // The low byte of a field comes first, so setting one byte turns a stored 0 into 1; the rest
    // of the 600 bytes must stay as written.
    for (int offset : {584, 592, 596}) expected[static_cast<size_t>(offset)] = 1;
    expected[588] = 0;
    EXPECT_EQ(after, expected);
}

TEST_F(OptionsRun, ChangingTheLocationWhileLoggingStartsANewLogThereAndTheOldOneIsComplete) {
    device_.storageCard = true;
    device_.WriteOptions({{16, 0}, {24, 0}, {588, 0}, {592, 1}, {596, 0}});
    // The tick at 1 s flushes the first two sentences with the read of the second; the third
    // goes with the next tick, after OK.
    const std::vector<std::string> lines =
        Play("key 0x30\nnmea " + Rmc(0) + "\\r\\n\nwait 1000\nnmea " + Rmc(1) + "\\r\\n\n" + kOpen +
             "dialog select 1148 1\ndialog press IDOK\ndump\nwait 1000\nnmea " + Rmc(2) + "\\r\\n\nwait 1000\nclose\n");
    ASSERT_GE(lines.size(), 1u);
    EXPECT_TRUE(Has(lines[0], "\"storageLocation\":1"));
    EXPECT_TRUE(Has(lines[0], "\"logPath\":\"\\\\Storage Card\\\\My Documents\\\\My GPS\\\\NMEA0183\\\\20070119153046_NMEA0183.log\""))
        << Between(lines[0], "\"link\"", "}");
    const std::string phoneFolder = "documents/My GPS/NMEA0183", cardFolder = "card/My Documents/My GPS/NMEA0183";
    // One file in each folder: the change ended the phone's log and began another on the card, a
    // second later by its name.
    EXPECT_EQ(Files(phoneFolder), std::vector<std::string>{"20070119153045_NMEA0183.log"});
    EXPECT_EQ(Files(cardFolder), std::vector<std::string>{"20070119153046_NMEA0183.log"});
    EXPECT_EQ(ReadWholeFile(device_.Path(phoneFolder + "/20070119153045_NMEA0183.log")), Rmc(0) + "\r\n" + Rmc(1) + "\r\n");
    EXPECT_EQ(ReadWholeFile(device_.Path(cardFolder + "/20070119153046_NMEA0183.log")), Rmc(2) + "\r\n");
}

TEST_F(OptionsRun, TurningTheLogOnWhileRunningStartsALogAtOnce) {
    device_.WriteOptions({{16, 0}, {24, 0}, {588, 0}, {592, 0}});
    // The first batch is flushed with the read of the second sentence, before logging is on.
    Play("key 0x30\nnmea " + Rmc(0) + "\\r\\n\nwait 1000\nnmea " + Rmc(1) + "\\r\\n\n" + kOpen +
         "dialog check 1147 1\ndialog press IDOK\nnmea " + Rmc(2) + "\\r\\n\nwait 1000\nnmea " + Rmc(3) + "\\r\\n\nclose\n");
    const std::string folder = "documents/My GPS/NMEA0183";
    // The first two sentences came while the log was off, so the one file holds just the last two.
    EXPECT_EQ(Files(folder), std::vector<std::string>{"20070119153046_NMEA0183.log"});
    EXPECT_EQ(ReadWholeFile(device_.Path(folder + "/20070119153046_NMEA0183.log")), Rmc(2) + "\r\n" + Rmc(3) + "\r\n");
}

struct LayoutCase {
    int unit, width, textWidth;
    RECT expected[OPTIONS_CONTROLS];  // General, 1144, 1146, 1147, Storage Location:, 1148
};

// The numbers can be followed by hand: at unit 15 and width 240 a row starts at 7 and is 240 - 15
// = 225 wide, so it ends at 232; at unit 30 it is 480 - 30 = 450 wide, from 15 to 465. The storage
// label is as wide as its text plus 3 or 7, and with a text width of 0 it still runs from 7 to 10.
const LayoutCase kLayouts[] = {
    {.unit = 15, .width = 240, .textWidth = 100,
     .expected = {{7, 7, 232, 25}, {7, 30, 232, 48}, {7, 53, 232, 71}, {7, 76, 232, 94}, {7, 104, 110, 122},
                  {7, 124, 232, 142}}},
    {.unit = 30, .width = 480, .textWidth = 200,
     .expected = {{15, 15, 465, 51}, {15, 61, 465, 97}, {15, 107, 465, 143}, {15, 153, 465, 189}, {15, 209, 222, 245},
                  {15, 248, 465, 284}}},
    {.unit = 15, .width = 320, .textWidth = 0,
     .expected = {{7, 7, 312, 25}, {7, 30, 312, 48}, {7, 53, 312, 71}, {7, 76, 312, 94}, {7, 104, 10, 122},
                  {7, 124, 312, 142}}},
};

TEST(OptionsLayoutTable, EachControlAtItsPlace) {
    for (const LayoutCase &c : kLayouts) {
        const OptionsLayout layout = ComputeOptionsLayout(c.unit, c.width, c.textWidth);
        const int ids[OPTIONS_CONTROLS] = {1151, 1144, 1146, 1147, 1150, 1148};
        for (int i = 0; i < OPTIONS_CONTROLS; i++) {
            EXPECT_EQ(layout.ids[i], ids[i]);
            const RECT &r = layout.rects[i];
            EXPECT_EQ(r.left, c.expected[i].left) << c.unit << " " << i;
            EXPECT_EQ(r.top, c.expected[i].top) << c.unit << " " << i;
            EXPECT_EQ(r.right, c.expected[i].right) << c.unit << " " << i;
            EXPECT_EQ(r.bottom, c.expected[i].bottom) << c.unit << " " << i;
        }
    }
    EXPECT_EQ(OptionsNormalFontHeight(15), 15);
    // The bold heights fit a tenth above the unit, rounded down: 16.5 gives 16, and 33 stays.
    EXPECT_EQ(OptionsBoldFontHeight(15), 16);
    EXPECT_EQ(OptionsBoldFontHeight(30), 33);
}

}  // namespace
