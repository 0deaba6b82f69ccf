// The track log and the file browser through the script runner: the program on a "script" port
// and a virtual clock, its files read back from the sandbox.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/options_record.h"
#include "tests/support/png_file.h"
#include "tests/support/runner_sandbox.h"

namespace {

// Runs whole scripted sessions of the program and checks what they leave behind: output lines with
// state dumps, track log files and screenshots. A test sets its options and files first, builds a
// script of NMEA fixes, waits, menu picks and list rows, and hands it to Play, which stores the
// options, runs the program and returns its exit code and lines. Time moves by the script's waits,
// so file names and log times can be compared exactly. Where the number of lines is checked, it is
// one more than the dumps and message boxes together. The exit code starts at -1, so an unfilled
// result cannot pass for success.
struct Played {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// gtest builds a new fixture for each TEST_F, so options changed by one test are back at the
// values from SetUp in the next.
class TrackRun : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no script is played without
        // a sandbox.
        ASSERT_FALSE(box_.Path().empty());
        top_ = box_.Path();
        // The port named here and comPort below must agree: COM5 is bound to the script, which is
        // how its nmea lines reach the program.
        profile_ = box_.WriteProfile(96, "[ports]\nCOM5 = script\n", "Europe/Berlin");
        options_ = DefaultOptionsRecord();
        options_.useBluetooth = 0;
        options_.comPort = 5;
        options_.keepBacklightOn = 0;
        // The logger starts off. A test that needs it on sets this before Play, because Play is
        // where the record is written out.
        options_.trackLoggerEnabled = 0;
    }
    void Write(const std::string &name, const std::string &bytes) { box_.Write(name, bytes); }
    std::string Read(const std::string &name) { return box_.Read(name); }
    std::vector<std::string> TrackLogs() {
        std::vector<std::string> names;
        std::error_code error;
        // With an error code passed in, a missing folder gives an empty range instead of an
        // exception, so "no log written" also holds when the folder was never made.
        for (const auto &entry : std::filesystem::directory_iterator(top_ + "/" + kTrackFolder, error))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified. Names made of year down to second sort by time, so
        // logs[0] is the earliest recording.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Encodes options_ afresh on each call, so later changes to the options have no effect on a
    // run that has already been played.
    Played Play(const std::string &script) {
        BYTE bytes[OPTIONS_RECORD_SIZE];
        EncodeOptionsRecord(&options_, bytes);
        // The length is given because the record is binary: built from the pointer alone, the
        // string would end at the first zero byte.
        Write("appdata/Satrova/options", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
        const ProcessResult result = box_.Play(profile_, script);
        Played run;
        run.exitCode = result.exitCode;
        run.lines = OutputLines(result.out);
        // Output on stderr fails the test without stopping it, so the checks after Play still
        // report what they find.
        if (!result.err.empty()) ADD_FAILURE() << result.err;
        return run;
    }
    // Relative to the sandbox; the program knows the same folder as \My Documents\My GPS\Track
    // Log.
    static constexpr const char *kTrackFolder = "documents/My GPS/Track Log";
    RunnerSandbox box_;
    std::string top_;
    std::string profile_;
    OptionsRecord options_;
};

// Makes one script command that sends a sentence. The checksum is the XOR of the characters
// between "$" and "*", so `body` must hold neither of them.
std::string NmeaLine(const std::string &body) {
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char tail[16];
    // The doubled backslashes put \r\n into the script as four visible characters, while the real
    // newline added below ends the command. An XOR of bytes stays within FF, so two digits are
    // enough.
    std::snprintf(tail, sizeof tail, "*%02X\\r\\n", sum);
    return "nmea $" + body + tail + "\n";
}

// A valid RMC at 48 07.0000 N (plus `second` ten-thousandths of a minute), 011 31.0000 E.
std::string Rmc(int second, char status = 'A') {
    char body[128];
    // The same number goes into the time and the latitude, which lets a logged latitude tell which
    // fix it came from: 9 gives 153009.00 and 4807.0009, that is 48 + 7.0009 / 60 = 48.116682
    // degrees. It must stay below 60 to be a valid second; the tests go up to 21.
    std::snprintf(body, sizeof body, "GPRMC,1530%02d.00,%c,4807.%04d,N,01131.0000,E,12.5,54.7,190107,,", second,
                  status, second);
    return NmeaLine(body);
}

// The GPS started and fed one valid fix a second for `seconds` seconds, from second 0.
std::string StartAndFeed(int seconds) {
    // Key 0x30 toggles the GPS, so calling this while it runs would stop it. The first fix comes
    // with no wait before it, and each later one follows its second of waiting.
    std::string s = "key 0x30\n" + Rmc(0);
    for (int i = 1; i <= seconds; i++) s += "wait 1000\n" + Rmc(i);
    return s;
}

bool Has(const std::string &line, const std::string &part) { return line.find(part) != std::string::npos; }

// The value of "count" in the dump's object for list `name`.
int ListCount(const std::string &dump, const std::string &name) {
    // -1 means the dump has no such list, which keeps a wrong name apart from a list that is there
    // and empty.
    size_t at = dump.find("\"" + name + "\":{\"count\":");
    if (at == std::string::npos) return -1;
    // The 12 covers the punctuation and the word count around the name: two quotes, a colon, a
    // brace, the seven characters of "count" in quotes and a colon. For viewedLogWorld the digits
    // start 14 + 12 = 26 characters after the match, and atoi stops at the first character that is
    // no digit.
    return std::atoi(dump.c_str() + at + name.size() + 12);
}

// The logger is off when the GPS starts, and the menu item turns it on one second later. That
// takes a sample at once, without waiting for the ten-second tick, so one point and one line exist
// already.
TEST_F(TrackRun, StartingTheLoggerWhileRunningWritesALineAtOnceInAFileNamedAfterThatMoment) {
    Played run = Play(StartAndFeed(1) + "menu Menu>Track>Enable Logger\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const std::vector<std::string> logs = TrackLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "20070119153046.log");
    // The position is that of fix 1: 48 + 7.0001 / 60 = 48.116668. The time comes from the
    // device's clock, one second after its start at 15:30:45, and not from the fix, which says
    // 15:30:01.
    EXPECT_EQ(Read(std::string(kTrackFolder) + "/" + logs[0]), "11.516667,48.116668,,20070119 15:30:46\r\n");
    EXPECT_TRUE(Has(run.lines[0], "\"trackLogPath\":\"\\\\My Documents\\\\My GPS\\\\Track Log\\\\20070119153046.log\""));
    EXPECT_EQ(ListCount(run.lines[0], "recordedTrackWorld"), 1);
}

TEST_F(TrackRun, TimerSamplesAppendLinesInTheFormatToTheSameFile) {
    options_.trackLoggerEnabled = 1;
    Played run = Play(StartAndFeed(21) + "dump\n");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> logs = TrackLogs();
    ASSERT_EQ(logs.size(), 1u);
    // Start GPS names the file; its own sample comes before the first fix, so the file starts
    // empty, and the ticks at 10 s and 20 s write the fix of the second before.
    EXPECT_EQ(logs[0], "20070119153045.log");
    // A tick falls due inside a wait, before the fix that follows that wait. At 10 s the newest
    // fix is therefore number 9, 48 + 7.0009 / 60 = 48.116682, and at 20 s it is number 19, 48 +
    // 7.0019 / 60 = 48.116698.
    EXPECT_EQ(Read(std::string(kTrackFolder) + "/" + logs[0]),
              "11.516667,48.116682,,20070119 15:30:55\r\n"
              "11.516667,48.116698,,20070119 15:31:05\r\n");
    EXPECT_EQ(ListCount(run.lines[0], "recordedTrackWorld"), 2);
}

// The first dump, at 1 s, comes before any tick and the second, at 21 s, after two of them, so the
// counts go from 0 to 2.
TEST_F(TrackRun, WithTheLoggerOffTheTrackGrowsInMemoryAndNoFileIsWritten) {
    Played run = Play(StartAndFeed(1) + "dump\n" + [] {
        std::string s;
        // Feeds on from second 2 without StartAndFeed, whose key press would stop the GPS.
        for (int i = 2; i <= 21; i++) s += "wait 1000\n" + Rmc(i);
        return s;
    }() + "dump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(ListCount(run.lines[0], "recordedTrackWorld"), 0);
    EXPECT_EQ(ListCount(run.lines[1], "recordedTrackWorld"), 2);
    EXPECT_TRUE(Has(run.lines[1], "\"trackLogPath\":\"\""));
    EXPECT_TRUE(TrackLogs().empty());
}

// The tick at 10 s writes its line, the menu item turns the logger off at 11 s, and the tick at 20
// s adds a point to memory alone: two points, but one line in the file.
TEST_F(TrackRun, TurningTheLoggerOffKeepsTheFileAsItWasAndTheTrackGrowing) {
    options_.trackLoggerEnabled = 1;
    std::string script = StartAndFeed(11) + "menu Menu>Track>Enable Logger\n";
    for (int i = 12; i <= 21; i++) script += "wait 1000\n" + Rmc(i);
    Played run = Play(script + "dump\n");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> logs = TrackLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(Read(std::string(kTrackFolder) + "/" + logs[0]), "11.516667,48.116682,,20070119 15:30:55\r\n");
    EXPECT_EQ(ListCount(run.lines[0], "recordedTrackWorld"), 2);
    EXPECT_TRUE(Has(run.lines[0], "\"trackLoggerEnabled\":0"));
    // An empty path together with a running timer shows that the logger switch closes the file and
    // leaves the sampling alone.
    EXPECT_TRUE(Has(run.lines[0], "\"trackLogPath\":\"\",\"trackTimer\":true"));
}

// The second key press stops the GPS and the third starts it again. That start comes 1 + 60
// seconds after the first, so 15:30:45 becomes 15:31:46 in the second name.
TEST_F(TrackRun, ASecondStartMakesASecondFile) {
    options_.trackLoggerEnabled = 1;
    Played run = Play(StartAndFeed(1) + "key 0x30\nwait 60000\n" + StartAndFeed(1));
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> logs = TrackLogs();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], "20070119153045.log");
    EXPECT_EQ(logs[1], "20070119153146.log");
}

// Into \My Documents\My GPS\Track Log\ from the root, by rows of the lists as they swap.
const char *kToTrackFolder =
    "menu Menu>Track>View Log File\n"
    "dialog select 40025 1\ndialog press 40025\n"   // My Documents
    "dialog select 40026 1\ndialog press 40026\n"   // My GPS
    "dialog select 40025 3\ndialog press 40025\n";  // Track Log

// Three presses leave the folder in list 40026, where row 0 is ".." and row 1 the file. The last
// record has its whole time but no line end, and so gives no point.
TEST_F(TrackRun, ViewLogFileReadsEveryCompleteLineAndDropsTheCutOne) {
    Write(std::string(kTrackFolder) + "/old.log",
          "1.5,2.5,,20070102 03:04:05\r\n10.0,53.5,,20070102 03:04:15\r\n11.0,54.0,,20070102 03:04:25");
    Played run = Play(std::string(kToTrackFolder) + "dump\ndialog select 40026 1\ndialog press 40026\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    // The size counts all bytes, the cut line included: 28 + 30 + 28 = 86.
    EXPECT_TRUE(Has(run.lines[0], "\"rows\":[[\"..\"],[\"old.log\",\"86B\"]]")) << run.lines[0].substr(0, 2000);
    // Picking a file ends the browser as well as loading the log.
    EXPECT_TRUE(Has(run.lines[1], "\"dialog\":null"));
    EXPECT_TRUE(Has(run.lines[1], "\"viewedLogLoaded\":1,\"viewedLogPath\":\"\\\\My Documents\\\\My GPS\\\\Track "
                                  "Log\\\\old.log\",\"viewedLogTitle\":\"old.log\""));
    EXPECT_EQ(ListCount(run.lines[1], "viewedLogWorld"), 2);
    EXPECT_TRUE(Has(run.lines[1], "{\"text\":\"Close old.log\",\"command\":40041"));
    EXPECT_TRUE(Has(run.lines[1], "\"ViewId\":4"));
    EXPECT_TRUE(Has(run.lines[1], "\"showTrack\":1"));
}

// The menu item carries the title of the viewed log, so the script can pick "Close old.log" only
// after the file has been loaded.
TEST_F(TrackRun, CloseEmptiesTheViewedLogAndRemovesItsItem) {
    Write(std::string(kTrackFolder) + "/old.log", "1.5,2.5,,20070102 03:04:05\r\n");
    Played run = Play(std::string(kToTrackFolder) + "dialog select 40026 1\ndialog press 40026\n"
                      "menu Menu>Track>Close old.log\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(Has(run.lines[0], "\"viewedLogLoaded\":0,\"viewedLogPath\":\"\",\"viewedLogTitle\":\"\""));
    EXPECT_EQ(ListCount(run.lines[0], "viewedLogWorld"), 0);
    EXPECT_FALSE(Has(run.lines[0], "Close old.log"));
}

// The log being written is the sole file in the folder, hence row 1. Its name comes from the start
// of the GPS at 15:30:45.
TEST_F(TrackRun, PickingTheFileBeingRecordedGivesTheWarningAndChangesNothing) {
    options_.trackLoggerEnabled = 1;
    Played run = Play(StartAndFeed(1) + kToTrackFolder + "dialog select 40026 1\ndialog press 40026\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0], "msgbox caption=\"Satrova\" icon=warning buttons=ok text=\"Cannot open "
                            "20070119153045.log, it is already opened for logging!\"");
    EXPECT_TRUE(Has(run.lines[1], "\"viewedLogLoaded\":0,\"viewedLogPath\":\"\",\"viewedLogTitle\":\"\""));
    // The refusal ends the browser too; the user is not taken back to the list.
    EXPECT_TRUE(Has(run.lines[1], "\"dialog\":null"));
}

// The prefixes a_, b_ and c_ fix the order in the list, so the three files are rows 1, 2 and 3.
TEST_F(TrackRun, BadTrackFilesAreReadWithoutACrash) {
    std::string random(10 * 1024 * 1024, '\0');
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. The unsigned
    // state wraps at 32 bits, as the generator needs.
    uint32_t state = 12345;
    for (char &c : random) {
        state = state * 1103515245u + 12345u;
        // Takes upper bits, since the low bits of such a generator repeat after short periods.
        c = static_cast<char>(state >> 23);
    }
    Write(std::string(kTrackFolder) + "/a_random.log", random);
    std::string wide = std::string(300, '1') + "," + std::string(300, '2') + ",," + std::string(300, '3') + "\r\n";
    Write(std::string(kTrackFolder) + "/b_wide.log", wide + "1.5,2.5,,20070102 03:04:05\r\n");
    // 5000 digits with no comma and no line end never complete a record, so the count expected
    // below is 0.
    Write(std::string(kTrackFolder) + "/c_noend.log", std::string(5000, '7'));
    std::string script = kToTrackFolder;
    script += "dialog select 40026 1\ndialog press 40026\ndump\n";
    for (int row : {2, 3}) {
        // The browser opens at the root in list 40025 again each time, so the same steps lead to
        // the folder for the second and third file.
        script += kToTrackFolder;
        script += "dialog select 40026 " + std::to_string(row) + "\ndialog press 40026\ndump\n";
    }
    Played run = Play(script + "shot map.png\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_TRUE(Has(run.lines[0], "\"viewedLogTitle\":\"a_random.log\""));
    // A 300-byte field loses its first 259 bytes; the rest still ends the field, so the long
    // line gives a point of its 41-byte tails, and the next line reads whole.
    EXPECT_TRUE(Has(run.lines[1], "\"viewedLogTitle\":\"b_wide.log\""));
    // Coordinates far outside the range of degrees still count as a point. The count for the next
    // file is 0, so loading a log replaces the points of the one before.
    EXPECT_EQ(ListCount(run.lines[1], "viewedLogWorld"), 2);
    EXPECT_TRUE(Has(run.lines[2], "\"viewedLogTitle\":\"c_noend.log\""));
    EXPECT_EQ(ListCount(run.lines[2], "viewedLogWorld"), 0);
}

// A log of two million and one points: the viewed log keeps two million, says once where the
// file was cut, and is shown.
TEST_F(TrackRun, ALogStopsAtItsCapAndTheCutIsSaid) {
    std::string big = ",,,\r\n";  // line 1: no coordinates, no point
    // A record is 8 bytes with its CR LF, and there are 2000000 + 1 of them, so the string grows
    // without being copied.
    big.reserve(big.size() + 8 * 2000001);
    for (int i = 0; i < 2000000; i++) big += "1,2,,0\r\n";
    big += "3,4,,0\r\n";  // line 2000002: the point past the cap
    Write(std::string(kTrackFolder) + "/big.log", big);
    Played run = Play(std::string(kToTrackFolder) + "dialog select 40026 1\ndialog press 40026\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    // The message box is printed as one output line, with its own line breaks written as \n.
    EXPECT_EQ(run.lines[0], "msgbox caption=\"Satrova\" icon=warning buttons=ok text=\"big.log was cut at line 2000002: "
                            "only the 2000000 points before that line were loaded.\\n\\nPress OK to continue...\"");
    EXPECT_TRUE(Has(run.lines[1], "\"viewedLogLoaded\":1"));
    EXPECT_TRUE(Has(run.lines[1], "\"viewedLogTitle\":\"big.log\""));
    EXPECT_EQ(ListCount(run.lines[1], "viewedLogWorld"), 2000000);
}

// ---- The file browser, in its track-log mode --------------------------------------------------

void MakeFolder(const std::string &path) { std::filesystem::create_directories(path); }

// The names probe the filter: "map.logs" contains the extension without ending in it, "og" is
// shorter than the extension, and "A.LOG" has it in capitals.
TEST_F(TrackRun, BrowserListsFoldersFirstThenTheModesFilesByNameWithoutRegardToCase) {
    for (const char *folder : {"root/zeta", "root/Alpha"}) MakeFolder(top_ + "/" + folder);
    for (const char *file : {"root/b.log", "root/A.LOG", "root/c.txt", "root/map.logs", "root/og"}) Write(file, "");
    // 2048 bytes show as 2048 / 1024 = 2.00K, against the plain byte count of the empty files.
    Write("root/zz.log", std::string(2048, 'x'));
    Played run = Play("menu Menu>Track>View Log File\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const std::string &dump = run.lines[0];
    EXPECT_TRUE(Has(dump, R"("caption":"Open File","modal":false,"done":false)")) << dump.substr(0, 400);
    EXPECT_TRUE(Has(dump, R"({"id":40025,"class":"SysListView32","text":"","enabled":true,"visible":true,"focused":true,)"
                          R"("rows":[["Alpha"],["Application Data"],["My Documents"],["Program Files"],["zeta"],)"
                          R"(["A.LOG","0B"],["b.log","0B"],["zz.log","2.00K"]],"selection":0)"));
    EXPECT_TRUE(Has(dump, R"({"id":0,"class":"STATIC","text":"\\","enabled":true,"visible":true)"));
    EXPECT_TRUE(Has(dump, R"({"id":0,"class":"STATIC","text":" Track Log [*.log]")"));
    // No ".." at the root, and Up is grey there.
    EXPECT_FALSE(Has(dump, R"(["..")"));
    // The order here is what the script's softkey numbers refer to: 1 is Up and 2 is Cancel.
    EXPECT_TRUE(Has(dump, R"("keys":[{"text":"Up","command":40080,"enabled":false},{"text":"Cancel","command":2,"enabled":true})"));
}

// B lies between Aardvark and C, so selection 2 cannot come from a list that just selects its
// first or last folder.
TEST_F(TrackRun, GoingUpFromAFolderSelectsTheFolderLeft) {
    for (const char *folder : {"root/A/Aardvark", "root/A/B", "root/A/C"}) MakeFolder(top_ + "/" + folder);
    Played run = Play("menu Menu>Track>View Log File\n"
                      "dialog select 40025 0\ndialog press 40025\n"   // \A\ (40026)
                      "dialog select 40026 2\ndialog press 40026\n"   // \A\B\ (40025)
                      "dump\nsoftkey 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_TRUE(Has(run.lines[0], R"("text":"\\A\\B\\")"));
    EXPECT_TRUE(Has(run.lines[0], R"("keys":[{"text":"Up","command":40080,"enabled":true})"));
    EXPECT_TRUE(Has(run.lines[1], R"({"id":40026,"class":"SysListView32","text":"","enabled":true,"visible":true,"focused":true,)"
                                  R"("rows":[[".."],["Aardvark"],["B"],["C"]],"selection":2)"));
    EXPECT_TRUE(Has(run.lines[1], R"({"id":0,"class":"STATIC","text":"\\A\\")"));
}

// The two folder names have 14 characters each, so with three backslashes the path has 31. Three
// Back keys follow: two climb to the root, the third has nowhere to go.
TEST_F(TrackRun, LongFoldersShowTheirEndAndTheBackKeyGoesUpButNotPastTheRoot) {
    MakeFolder(top_ + "/root/abcdefghijklmn/opqrstuvwxyz01");
    Played run = Play("menu Menu>Track>View Log File\n"
                      "dialog select 40025 0\ndialog press 40025\n"
                      "dialog select 40026 1\ndialog press 40026\n"
                      "dump\nkey ESCAPE\ndump\nkey ESCAPE\ndump\nkey ESCAPE\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    // "\abcdefghijklmn\opqrstuvwxyz01\" is 31 characters: "..." and its last 27.
    EXPECT_TRUE(Has(run.lines[0], R"({"id":0,"class":"STATIC","text":"...defghijklmn\\opqrstuvwxyz01\\")"));
    EXPECT_TRUE(Has(run.lines[1], R"({"id":0,"class":"STATIC","text":"\\abcdefghijklmn\\")"));
    EXPECT_TRUE(Has(run.lines[1], R"("rows":[[".."],["opqrstuvwxyz01"]],"selection":1)"));
    EXPECT_TRUE(Has(run.lines[2], R"({"id":0,"class":"STATIC","text":"\\")"));
    // The folder just left sorts ahead of "Application Data", so it is row 0 at the root and is
    // the selected one.
    EXPECT_TRUE(Has(run.lines[2], R"("rows":[["abcdefghijklmn"],["Application Data"],["My Documents"],["Program Files"]],"selection":0)"));
    // At the root Back does nothing: the browser stays open as it was.
    EXPECT_TRUE(Has(run.lines[3], R"({"id":0,"class":"STATIC","text":"\\")"));
    EXPECT_TRUE(Has(run.lines[3], R"("caption":"Open File")"));
    EXPECT_TRUE(Has(run.lines[3], R"("rows":[["abcdefghijklmn"],["Application Data"],["My Documents"],["Program Files"]],"selection":0)"));
}

// The browser is opened at 1 s and stays open past the tick at 10 s. Fix 12 in the dump shows that
// the port is still read, and the one point that the track timer still fires.
TEST_F(TrackRun, FixUpdatesAndTrackSamplesGoOnWhileTheBrowserIsOpen) {
    std::string script = StartAndFeed(1) + "menu Menu>Track>View Log File\n";
    for (int i = 2; i <= 12; i++) script += "wait 1000\n" + Rmc(i);
    Played run = Play(script + "dump\nsoftkey 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_TRUE(Has(run.lines[0], R"("caption":"Open File")"));
    EXPECT_TRUE(Has(run.lines[0], R"("utcTime":"153012.00")"));
    EXPECT_EQ(ListCount(run.lines[0], "recordedTrackWorld"), 1);
    // Cancel ends it with nothing viewed.
    EXPECT_TRUE(Has(run.lines[1], R"("dialog":null)"));
    EXPECT_TRUE(Has(run.lines[1], R"("viewedLogLoaded":0)"));
}


// An RMC at `latitude` whole degrees north, 011 31.0000 E.
std::string RmcAt(int second, int latitude) {
    char body[128];
    // The latitude field is degrees followed by minutes, so 48 gives 4807.0000, which is 48
    // degrees 7 minutes, and 10 gives 1007.0000.
    std::snprintf(body, sizeof body, "GPRMC,1530%02d.00,A,%02d07.0000,N,01131.0000,E,12.5,54.7,190107,,", second,
                  latitude);
    return NmeaLine(body);
}

// The pixels of `colour` in the shot, and the box they lie in.
struct ColourSpread {
    int count = 0;
    // The box starts inside out, so the first matching pixel sets all four sides. With no match
    // the right side stays left of the left side and no width check can pass.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Compares for the exact colour over the entire shot, so a blended edge pixel would not be
// counted.
ColourSpread FindColour(const PngImage &shot, uint32_t colour) {
    ColourSpread s;
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++)
            if (shot.At(x, y) == colour) {
                s.count++;
                // Both sides are inclusive: a square 6 pixels wide has right - left = 5.
                s.left = std::min(s.left, x), s.right = std::max(s.right, x);
                s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
            }
    return s;
}

// The Map view draws the recorded track: the sample taken at 48 N before the jump to 10 N is a
// whole 6 x 6 blue square on the world map, and Show Track off takes it away.
TEST_F(TrackRun, TheWorldMapShowsTheRecordedSampleAsABlueSquareUntilShowTrackIsOff) {
    std::string script = "key 0x30\n" + RmcAt(0, 48);
    for (int i = 1; i <= 12; i++) script += "wait 1000\n" + RmcAt(i, 48);
    // The tick at 10 s takes a fix at 48 N and the one at 20 s a fix at 10 N, which puts the later
    // sample and the current position far from the square being measured.
    for (int i = 13; i <= 21; i++) script += "wait 1000\n" + RmcAt(i, 10);
    script += "key 0x34\nshot on.png\nmenu View>Map>Show Track\nshot off.png\ndump\n";
    Played run = Play(script);
    ASSERT_EQ(run.exitCode, 0);
    std::string dump;
    // Finds the dump by its content, not by its place in the output. Without one the string stays
    // empty and ListCount gives -1.
    for (const std::string &line : run.lines)
        if (Has(line, "recordedTrackWorld")) dump = line;
    EXPECT_EQ(ListCount(dump, "recordedTrackWorld"), 2);

    PngImage on, off;
    ASSERT_TRUE(ReadPng(top_ + "/out/on.png", on));
    ASSERT_TRUE(ReadPng(top_ + "/out/off.png", off));
    const ColourSpread square = FindColour(on, 0x4AA5E8);
    // 36 pixels in a box of 6 by 6 leave no gap, so count and box together prove a filled square.
    // They also rule out this colour elsewhere in the shot.
    EXPECT_EQ(square.count, 36);
    EXPECT_EQ(square.right - square.left, 5);
    EXPECT_EQ(square.bottom - square.top, 5);
    EXPECT_EQ(FindColour(off, 0x4AA5E8).count, 0);
}

}  // namespace
