// The whole program through the script runner: Start GPS by key 0 on a "script" port, sentences
// pushed with `nmea` and `feed`, the clock moved with `wait`, the result read from `dump` and the
// message boxes the runner prints.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/options_record.h"
#include "tests/support/png_file.h"
#include "tests/support/runner_sandbox.h"

namespace {

// The outcome of one run; exitCode stays -1 until a process result is copied in.
struct Played {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout
};

// Runs each script in a process of its own. A test changes options_ first and then calls Play,
// which writes them to the sandbox before the runner starts.
class ScriptRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(box_.Path().empty());
        top_ = box_.Path();
        profile_ = box_.WriteProfile(96, "[ports]\nCOM5 = script\n", "Europe/Berlin");
        options_ = DefaultOptionsRecord();
        options_.useBluetooth = 0;
        // The only port the profile above defines, so a test that picks another number gets a port
        // that cannot be opened.
        options_.comPort = 5;
        options_.keepBacklightOn = 0;
    }
    Played Play(const std::string &script) {
        BYTE bytes[OPTIONS_RECORD_SIZE];
        EncodeOptionsRecord(&options_, bytes);
        // The record is binary; giving its size keeps zero bytes from ending the string early.
        box_.Write("appdata/Satrova/options", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
        const ProcessResult result = box_.Play(profile_, script);
        Played run;
        run.exitCode = result.exitCode;
        run.lines = OutputLines(result.out);
        return run;
    }
    RunnerSandbox box_;
    std::string top_;
    std::string profile_;
    OptionsRecord options_;
};

// The whole number after `"key":` in a dump line, and the right edge of a rectangle
// `"key":[left,top,right,bottom]` (-1 when absent).
int DumpNumber(const std::string &dump, const std::string &key) {
    std::smatch m;
    // The key goes into the pattern unescaped, so it must be a plain name. The first match in the
    // line counts, and a real value of -1 looks the same as a missing key.
    if (!std::regex_search(dump, m, std::regex("\"" + key + "\":(-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
}
int DumpRectRight(const std::string &dump, const std::string &key) {
    std::smatch m;
    // Skips left and top and captures the third number: "viewRect":[0,26,240,268] gives 240.
    if (!std::regex_search(dump, m, std::regex("\"" + key + "\":\\[-?[0-9]+,-?[0-9]+,(-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

// The text of a sentence for `nmea`: "$BODY*HH\r\n" with the escapes written out.
std::string NmeaLine(const std::string &body) {
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char tail[16];
    // The backslashes are doubled so that the script holds the four characters \r\n and the
    // command stays on one line; the real newline added below ends it.
    std::snprintf(tail, sizeof tail, "*%02X\\r\\n", sum);
    return "nmea $" + body + tail + "\n";
}

// The minute is fixed at 30, so second must stay within 0 to 59; 7 gives time 153007.00 and
// latitude 4807.0007.
std::string Rmc(int second) {
    char body[128];
    std::snprintf(body, sizeof body, "GPRMC,1530%02d.00,A,4807.%04d,N,01131.0000,E,12.5,54.7,190107,,", second,
                  second);
    return NmeaLine(body);
}

bool Has(const std::string &line, const std::string &part) { return line.find(part) != std::string::npos; }

TEST_F(ScriptRun, KeyZeroStartsTheGpsAndTheDumpFollowsTheBurstsOfEachSecond) {
    std::string script = "key 0x30\n" + Rmc(0);
    // Each dump directly follows its own sentence, so it has to show that second's data and not
    // the one before.
    for (int second = 1; second <= 3; second++) script += "wait 1000\n" + Rmc(second) + "dump\n";
    Played run = Play(script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);  // three dumps and "exit 0"
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const std::string &dump = run.lines[i];
        char time[32], latitude[32];
        // Second 0 has no dump, so line i belongs to second i + 1.
        std::snprintf(time, sizeof time, "\"utcTime\":\"1530%02d.00\"", i + 1);
        std::snprintf(latitude, sizeof latitude, "\"latitude\":\"4807.%04d\"", i + 1);
        EXPECT_TRUE(Has(dump, time)) << dump.substr(0, 300);
        EXPECT_TRUE(Has(dump, latitude));
        // Matched as one piece, so the order of these fields in the dump matters too. idleSeconds
        // is 0 because a sentence has just arrived.
        EXPECT_TRUE(Has(dump, "\"link\":{\"running\":1,\"validFix\":1,\"stopReason\":0,\"errorCode\":\"\","
                              "\"portName\":\"COM5:\",\"baudRate\":38400,\"idleSeconds\":0"));
        EXPECT_TRUE(Has(dump, "{\"text\":\"Stop GPS\\t[0]\",\"command\":40012"));
    }
}

TEST_F(ScriptRun, ThirtySilentSecondsGiveTheTimeoutMessageAndTheMenuOffersStartAgain) {
    // Pins the limit to the millisecond: after 29999 ms of silence the link still runs, and one
    // more makes 30000 and stops it. The box is printed during that last wait, hence between the
    // two dumps.
    Played run = Play("key 0x30\n" + Rmc(0) + "wait 29999\ndump\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_TRUE(Has(run.lines[0], "\"link\":{\"running\":1"));
    EXPECT_EQ(run.lines[1],
              "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Receive GPS Data Timeout!\\n\\nThe GPS may "
              "experience problems and need to restart.\\n\\nNote: if the program stops responding, please switch "
              "off the GPS, and the program will return to normal.\"");
    // The timeout leaves stop reason 2, whereas a failed start leaves 0 and an error code.
    EXPECT_TRUE(Has(run.lines[2], "\"link\":{\"running\":0,\"validFix\":0,\"stopReason\":2"));
    EXPECT_TRUE(Has(run.lines[2], "\"items\":[{\"text\":\"Start GPS\\t[0]\",\"command\":40011"));
    EXPECT_EQ(run.lines[3], "exit 0");
}

TEST_F(ScriptRun, APortThatCannotBeOpenedGivesTheUnableToConnectMessage) {
    // The profile has no COM4, so opening it fails and the start ends with a message box.
    options_.comPort = 4;
    Played run = Play("key 0x30\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0],
              "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"Unable to connect to the GPS "
              "(0x08200a06).\\n\\nPlease check the GPS connection setup and try Start GPS again.\"");
    // The dump carries the same code as the box, and the port name shows which port was tried.
    EXPECT_TRUE(Has(run.lines[1], "\"link\":{\"running\":0,\"validFix\":0,\"stopReason\":0,\"errorCode\":"
                                  "\"0x08200a06\",\"portName\":\"COM4:\""));
}

TEST_F(ScriptRun, FeedPushesAFileAndTheNmeaLogHoldsItsBytes) {
    options_.logNmea = 1;
    std::string capture;
    // Three GGA sentences with altitudes 500.5, 501.5 and 502.5. They are fed in one go, so the
    // dump must show the last.
    for (int second = 0; second < 3; second++) {
        char body[128];
        std::snprintf(body, sizeof body, "GPGGA,1530%02d.00,4807.0000,N,01131.0000,E,1,07,1.1,%d.5,M,46.9,M,,",
                      second, 500 + second);
        unsigned sum = 0;
        for (unsigned char c : std::string(body)) sum ^= c;
        char tail[8];
        // Real CR and LF here, unlike in NmeaLine, because feed takes the file's bytes and not
        // script text.
        std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
        capture += std::string("$") + body + tail;
    }
    box_.Write("capture.nmea", capture);
    Played run = Play("key 0x30\nwait 1000\nfeed capture.nmea\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(Has(run.lines[0], "\"altitude\":\"502.5\",\"altitudeUnit\":\"M\""));
    // The dump doubles each backslash and the C++ literal doubles it again. The name carries the
    // second of the start, although the data came 1000 ms later.
    EXPECT_TRUE(Has(run.lines[0], "\"logPath\":\"\\\\My Documents\\\\My GPS\\\\NMEA0183\\\\20070119153045_NMEA0183.log\""));
    // Read after the runner has exited, when the link can no longer be writing to it.
    std::ifstream log(top_ + "/documents/My GPS/NMEA0183/20070119153045_NMEA0183.log", std::ios::binary);
    std::ostringstream bytes;
    bytes << log.rdbuf();
    EXPECT_EQ(bytes.str(), capture);
}

// The desktop's close with the GPS running: the link stops in order, so the reader thread ends
// and writes what came after the last flush; the options are saved without a question.
TEST_F(ScriptRun, CloseWhileRunningKeepsTheLastBatchInTheLogAndSavesTheOptions) {
    options_.logNmea = 1;
    // The tick at 1000 ms flushes the first two sentences with the second's read; the third waits.
    Played run = Play("menu Menu>Unit>Imperial\nkey 0x30\n" + Rmc(0) + "wait 1000\n" + Rmc(1) + Rmc(2) + "close\n");
    EXPECT_EQ(run.exitCode, 0);
    // The exit line alone proves that no message box was shown on closing.
    EXPECT_EQ(run.lines, std::vector<std::string>{"exit 0"});

    std::string sentences;
    for (int second = 0; second < 3; second++) {
        std::string line = Rmc(second);
        // The first 5 characters are "nmea ", the last 5 are the four of the escaped line end and
        // the script's newline.
        line = line.substr(5, line.size() - 5 - 5);  // without "nmea " and the escaped line end
        sentences += line + "\r\n";
    }
    std::ifstream log(top_ + "/documents/My GPS/NMEA0183/20070119153045_NMEA0183.log", std::ios::binary);
    std::ostringstream bytes;
    bytes << log.rdbuf();
    EXPECT_EQ(bytes.str(), sentences);

    OptionsRecord expected = options_;
    // The one field the script changed; the rest must come back byte for byte.
    expected.unitSystem = 1;
    BYTE record[OPTIONS_RECORD_SIZE];
    EncodeOptionsRecord(&expected, record);
    std::ifstream saved(top_ + "/appdata/Satrova/options", std::ios::binary);
    std::ostringstream savedBytes;
    savedBytes << saved.rdbuf();
    EXPECT_EQ(savedBytes.str(), std::string(reinterpret_cast<char *>(record), sizeof record));
}

// Every way the GPS stops repaints the view at once: the crossed connection icon and no
// position dot, with nothing but the stop itself (and the virtual clock) in between.
struct StopPath {
    const char *name;
    // Script lines without the final newline, which the test adds; there may be more than one, as
    // in DeviceGone.
    const char *commands;
};
// Lets a failure show the case's name; without it googletest would print the bytes of the two
// pointers.
void PrintTo(const StopPath &p, std::ostream *os) { *os << p.name; }

class StopRepaint : public ScriptRun, public testing::WithParamInterface<StopPath> {};

// Takes three pictures: before the start, with a fix, and after the stop. The stopped view must
// match the first in the icon and have lost the dot of the second.
TEST_P(StopRepaint, ShowsTheCrossedIconAndNoPositionDot) {
    const std::string script = "dump\nshot before.png\nkey 0x30\n" + Rmc(0) + "wait 1000\n" + Rmc(1) +
                               "shot fix.png\n" + GetParam().commands + "\nshot stopped.png\ndump\n";
    Played run = Play(script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.lines.size(), 3u);
    // Counted from the end, because the timeout path prints a message box in between. The last
    // line is "exit 0" and the one before it the final dump.
    EXPECT_TRUE(Has(run.lines[run.lines.size() - 2], "\"link\":{\"running\":0")) << run.lines[run.lines.size() - 2];
    PngImage before, fix, stopped;
    ASSERT_TRUE(ReadPng(top_ + "/out/before.png", before));
    ASSERT_TRUE(ReadPng(top_ + "/out/fix.png", fix));
    ASSERT_TRUE(ReadPng(top_ + "/out/stopped.png", stopped));

    // The connection icon's square (the view's top right, left of the logger icon).
    const int u = DumpNumber(run.lines[0], "LayoutUnit"), right = DumpRectRight(run.lines[0], "viewRect");
    const int I = 17;  // the low-resolution icon size
    ASSERT_GT(u, 0);
    ASSERT_GT(right, 0);
    // Steps left from the edge past a margin of u/3, the logger icon, a gap of u/5 and this icon's
    // own width. With right 240 and u 15 that is 240 - 5 - 3 - 34 = 198, and y is 5.
    const int x = right - u / 3 - u / 5 - 2 * I, y = u / 3;
    auto sameIcon = [&](const PngImage &a, const PngImage &b) {
        for (int j = 0; j < I; j++)
            for (int i = 0; i < I; i++)
                if (a.At(x + i, y + j) != b.At(x + i, y + j)) return false;
        return true;
    };
    // The position dot is the only pure red on this screen.
    auto redPixels = [](const PngImage &image) {
        // Pixels are compared as whole values, so a shade close to red does not count.
        int n = 0;
        for (uint32_t p : image.pixels) n += p == 0xFF0000;
        return n;
    };
    // These two checks give the later ones their meaning: if the fix had changed neither icon nor
    // dot, a view that was never repainted would pass.
    ASSERT_FALSE(sameIcon(fix, before)) << "the fix shows the connected icon";
    ASSERT_GT(redPixels(fix), 0) << "the fix shows its dot";
    EXPECT_TRUE(sameIcon(stopped, before)) << "crossed, as before the start";
    EXPECT_EQ(redPixels(stopped), 0);
}

// The four cases share everything up to the stop. KeyZero presses the same key that started the
// GPS, and Watchdog waits 30000 ms after the last sentence.
INSTANTIATE_TEST_SUITE_P(EveryStop, StopRepaint,
                         testing::Values(StopPath{"KeyZero", "key 0x30"},
                                         StopPath{"MenuStopGps", "menu Menu>Stop GPS"},
                                         StopPath{"Watchdog", "wait 30000"},
                                         StopPath{"DeviceGone", "hangup\nwait 1000"}),
                         [](const testing::TestParamInfo<StopPath> &info) { return std::string(info.param.name); });

// The "timers" part of a dump line.
std::string TimersOf(const std::string &dump) {
    const size_t begin = dump.find("\"timers\":[");
    if (begin == std::string::npos) return "<none>";
    // Cuts up to and including the first closing bracket, so it relies on timer entries that
    // contain no bracket themselves.
    return dump.substr(begin, dump.find(']', begin) + 1 - begin);
}

TEST_F(ScriptRun, StopGpsLeavesNoTimerOfTheLinkBehind) {
    // The first dump is the baseline. The wait after the second key press gives a leftover timer
    // time to show itself.
    Played run = Play("dump\nkey 0x30\n" + Rmc(0) + "wait 1000\n" + Rmc(1) + "dump\nkey 0x30\nwait 1000\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_TRUE(Has(run.lines[1], "\"link\":{\"running\":1"));
    EXPECT_NE(TimersOf(run.lines[1]), TimersOf(run.lines[0])) << "the running link ticks";
    EXPECT_TRUE(Has(run.lines[2], "\"link\":{\"running\":0"));
    // Compared with the baseline and not with an empty list, since timers that do not belong to
    // the link may be there throughout.
    EXPECT_EQ(TimersOf(run.lines[2]), TimersOf(run.lines[0]));
}

}  // namespace
