// The script runner end to end: scripts played against the platform demo window (--demo), so
// these checks hold whatever the program shows.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/png_file.h"
#include "tests/support/runner_sandbox.h"

namespace {

// Writes a script into a sandbox, runs the runner on it in a separate process, and checks the exit
// code, the two output streams and pixels of the PNG it saves. PlayDemo is the common path: it can
// add a final shot, so the picture shows the state after the last command. Tables of cases cover
// input, message boxes, script errors and command-line errors, and the remaining tests cover
// rotation, the clock and repeatable output. Pixel positions hold for the screen size of the
// profile used, 240 x 320 at 96 dpi. Success ends the output with "exit 0", while a bad script or
// command line exits with 2.
const uint32_t kBand = 0x003078;      // the demo's title band
const uint32_t kRed = 0xDC1E1E;       // left rectangle (right ellipse after Enter)
const uint32_t kBlue = 0x0040C8;      // right ellipse (left rectangle after Enter)
const uint32_t kGreen = 0x00A03C;     // triangle
const uint32_t kBlack = 0x000000;     // arrow-key marker
const uint32_t kMagenta = 0xC800A0;   // cross at the last stylus point
const uint32_t kWhite = 0xFFFFFF;

// What one run left behind. shotRead stays false when no shot was asked for or the PNG could not
// be read, so tests must check it before they look at pixels.
struct Played {
    ProcessResult result;
    PngImage shot;
    bool shotRead = false;
};

// Plays `script` (with a final `shot screen.png`) in a fresh sandbox.
Played PlayDemo(const RunnerSandbox &box, const std::string &script, int dpi = 96, bool shot = true) {
    std::string profile = box.WriteProfile(dpi);
    // The shot goes on a line of its own after the script, so it does not shift the line numbers
    // that error messages name. Tests that expect the script to stop early pass shot = false.
    std::string path = box.Write("script.txt", script + (shot ? "\nshot screen.png\n" : "\n"));
    Played run;
    run.result = RunProcess({RunnerPath(), "--device", profile, "--out", box.File("out"), "--demo", path});
    // The script names screen.png without a folder; the runner puts it into the --out folder.
    if (shot) run.shotRead = ReadPng(box.File("out/screen.png"), run.shot);
    return run;
}

// Colours are compared as six hex digits, so a failed check prints them in the form of the
// constants above.
std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", v);
    return buf;
}

// A profile's dpi and the screen size in pixels it must give.
struct ShotCase {
    int dpi;
    int width, height;
};
void PrintTo(const ShotCase &c, std::ostream *os) { *os << "dpi " << c.dpi; }


class ShotSize : public testing::TestWithParam<ShotCase> {};

TEST_P(ShotSize, WritesTheScreenAtTheProfileSize) {
    const ShotCase &c = GetParam();
    RunnerSandbox box;
    Played run = PlayDemo(box, "# nothing but the first paint", c.dpi);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.shotRead) << run.result.err;
    EXPECT_EQ(run.shot.width, c.width);
    EXPECT_EQ(run.shot.height, c.height);
    // The demo's layout unit, 15 pixels at 96 dpi, scaled and rounded to the nearest pixel by
    // adding half of 96: (96 * 15 + 48) / 96 = 15, and (192 * 15 + 48) / 96 = 30. The red check is
    // then at 17,47 or at 32,92, two pixels inside the rectangle's corner.
    int u = (c.dpi * 15 + 48) / 96;
    EXPECT_EQ(Hex(run.shot.At(1, 1)), Hex(kBand));
    EXPECT_EQ(Hex(run.shot.At(u + 2, 3 * u + 2)), Hex(kRed));
    EXPECT_EQ(Hex(run.shot.At(c.width - u / 2, 12 * u)), Hex(kWhite));
    // Neither a script comment nor a shot prints anything, so the closing line is the whole
    // output.
    EXPECT_EQ(run.result.out, "exit 0\n");
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShotSize,
                         testing::Values(ShotCase{96, 240, 320}, ShotCase{192, 480, 640}),
                         [](const testing::TestParamInfo<ShotCase> &info) {
                             // googletest allows only letters, digits and underscores in a case
                             // name, so the dpi is joined on without a space.
                             return "dpi" + std::to_string(info.param.dpi);
                         });

// One point of the final shot. With equal = false the point must not have the colour, which shows
// that an earlier mark is gone.
struct PixelCheck {
    int x, y;
    uint32_t colour;
    bool equal;  // false: the pixel must differ from colour
};

// A script and the points to check once it has been played, in pixels of the 240 x 320 screen.
struct InputCase {
    const char *name;
    const char *script;
    std::vector<PixelCheck> checks;
};
void PrintTo(const InputCase &c, std::ostream *os) { *os << c.name; }


class InputReachesWindow : public testing::TestWithParam<InputCase> {};

TEST_P(InputReachesWindow, AndTheShotShowsIt) {
    const InputCase &c = GetParam();
    RunnerSandbox box;
    Played run = PlayDemo(box, c.script);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.shotRead);
    for (const PixelCheck &p : c.checks) {
        if (p.equal)
            EXPECT_EQ(Hex(run.shot.At(p.x, p.y)), Hex(p.colour)) << "at " << p.x << "," << p.y;
        else
            EXPECT_NE(Hex(run.shot.At(p.x, p.y)), Hex(p.colour)) << "at " << p.x << "," << p.y;
    }
}

// LEFT moves the black marker one 15 pixel unit, from 120,150 to 105,150, and the green triangle
// shows again where it was. A drag leaves the cross only at its last point. An "up" with its own
// point does not move the cross: after "down 60 250" and "up 70 240" it is still at 60,250.
INSTANTIATE_TEST_SUITE_P(
    Demo, InputReachesWindow,
    testing::Values(
        InputCase{"NoInput", "", {{17, 47, kRed, true}, {176, 75, kBlue, true}, {120, 150, kBlack, true},
                                  {105, 150, kGreen, true}}},
        InputCase{"EnterSwapsColours", "key ENTER", {{17, 47, kBlue, true}, {176, 75, kRed, true}}},
        InputCase{"KeyByHexCode", "key 0x0D", {{17, 47, kBlue, true}, {176, 75, kRed, true}}},
        InputCase{"TwoEntersSwapBack", "key ENTER\nkey enter", {{17, 47, kRed, true}}},
        InputCase{"ArrowMovesMarker", "key LEFT", {{105, 150, kBlack, true}, {120, 150, kGreen, true}}},
        InputCase{"TapMarksPoint", "tap 100 250", {{100, 250, kMagenta, true}}},
        InputCase{"DragEndsWhereLifted", "down 60 250\nmove 120 255\nmove 150 260\nup",
                  {{150, 260, kMagenta, true}, {60, 250, kMagenta, false}}},
        InputCase{"UpAtAPoint", "down 60 250\nup 70 240", {{60, 250, kMagenta, true}}}),
    [](const testing::TestParamInfo<InputCase> &info) { return std::string(info.param.name); });

// The demo's F8 asks this; F1 shows "Soft key 1" with OK only.
const char kQuestionLine[] =
    "msgbox caption=\"Satrova\" icon=question buttons=yesno "
    "text=\"Show the\\tanswer \\\"now\\\"?\\n(Yes or No)\"\n";

// A script, its expected output and the colour of the answer dot afterwards. A null out stands for
// the usual case, one question line for each F8 in the script and then "exit 0".
struct MessageBoxCase {
    const char *name;
    const char *script;
    const char *out;          // the whole output
    uint32_t dot;             // the demo's answer dot (at 217, 217 on 240 x 320)
};
void PrintTo(const MessageBoxCase &c, std::ostream *os) { *os << c.name; }


class MessageBoxes : public testing::TestWithParam<MessageBoxCase> {};

TEST_P(MessageBoxes, PrintAndTakeTheQueuedAnswer) {
    const MessageBoxCase &c = GetParam();
    RunnerSandbox box;
    Played run = PlayDemo(box, c.script);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    // A null pointer must not reach std::string, so it is replaced here and the text is built from
    // the script below.
    std::string expected = c.out ? c.out : "";
    if (!c.out) {
        // One question line per F8.
        for (size_t at = 0; (at = std::string(c.script).find("key F8", at)) != std::string::npos; ++at)
            expected += kQuestionLine;
        // For AnswersInOrder the loop has found "key F8" twice, so two question lines come before
        // this one.
        expected += "exit 0\n";
    }
    EXPECT_EQ(run.result.out, expected);
    ASSERT_TRUE(run.shotRead);
    EXPECT_EQ(Hex(run.shot.At(217, 217)), Hex(c.dot));
}

// Yes turns the dot green and No turns it red. With no answer queued the first button, Yes, is
// taken. In AnswersInOrder the first box gets No and the second Yes, so the dot ends green.
INSTANTIATE_TEST_SUITE_P(
    Demo, MessageBoxes,
    testing::Values(
        MessageBoxCase{"NoAnswerTakesTheFirstButton", "key F8", nullptr, kGreen},
        MessageBoxCase{"QueuedNo", "answer IDNO\nkey F8", nullptr, kRed},
        MessageBoxCase{"AnswersInOrder", "answer IDNO\nanswer IDYES\nkey F8\nkey F8", nullptr, kGreen},
        MessageBoxCase{"OkBox", "answer IDOK\nkey F1",
                       "msgbox caption=\"Satrova\" icon=information buttons=ok text=\"Soft key 1\"\n"
                       "exit 0\n",
                       kBlue}),
    [](const testing::TestParamInfo<MessageBoxCase> &info) { return std::string(info.param.name); });

TEST(ScriptRunner, AnAnswerThatFitsNoButtonIsAnError) {
    RunnerSandbox box;
    Played run = PlayDemo(box, "answer IDYES\nkey F1", 96, false);
    EXPECT_EQ(run.result.exitCode, 2);
    EXPECT_NE(run.result.err.find("script.txt:1: answer: IDYES does not fit a message box with buttons ok"),
              std::string::npos)
        << run.result.err;
}

TEST(ScriptRunner, UnusedAnswersAreNoted) {
    RunnerSandbox box;
    Played run = PlayDemo(box, "answer IDOK\nanswer IDNO", 96, false);
    // Leftover answers do not fail the run; they are only counted on the error output.
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.result.err.find("2 queued answers were not used"), std::string::npos) << run.result.err;
}

TEST(ScriptRunner, RotateSwapsTheScreen) {
    RunnerSandbox box;
    Played run = PlayDemo(box, "rotate\ndump");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.shotRead);
    EXPECT_EQ(run.shot.width, 320);
    EXPECT_EQ(run.shot.height, 240);
    // The dump reports the swapped size too, so the window, the picture and the reported screen
    // must agree.
    EXPECT_NE(run.result.out.find("\"screen\":{\"width\":320,\"height\":240,"), std::string::npos)
        << run.result.out;
    // The demo window followed the screen: its band spans the new width.
    EXPECT_EQ(Hex(run.shot.At(318, 1)), Hex(kBand));
}

TEST(ScriptRunner, SameScriptGivesSameBytes) {
    const char *script =
        "key ENTER\n"
        "tap 30 200\n"
        "wait 2500\n"
        "dump\n"
        "key RIGHT\n"
        "wait 1000\n";
    // Two separate sandboxes, so neither run can pick up files the other left.
    RunnerSandbox first, second;
    Played a = PlayDemo(first, script);
    Played b = PlayDemo(second, script);
    ASSERT_EQ(a.result.exitCode, 0) << a.result.err;
    ASSERT_EQ(b.result.exitCode, 0) << b.result.err;
    // The dump carries clock values, so equal output also means that the clock does not follow the
    // host's time.
    EXPECT_EQ(a.result.out, b.result.out);
    std::string pngA = ReadWholeFile(first.File("out/screen.png"));
    std::string pngB = ReadWholeFile(second.File("out/screen.png"));
    // Two empty strings would be equal as well, so the comparison counts only once a picture was
    // read.
    ASSERT_FALSE(pngA.empty());
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the binary contents on a failure.
    EXPECT_TRUE(pngA == pngB) << "the two screenshots differ";
}

// The clock of one dump: a running count in milliseconds and the two times as the dump writes
// them.
struct DumpedClock {
    long long tickCount;
    std::string localTime, systemTime;
};

// {"clock":{"tickCount":N,"localTime":"...","systemTime":"..."},...}
std::vector<DumpedClock> Clocks(const std::string &out) {
    std::vector<DumpedClock> found;
    // The three keys must follow each other in just this order. If the dump's form changes nothing
    // matches, and the callers' size checks report it.
    std::regex clock(
        "\"clock\":\\{\"tickCount\":([0-9]+),\"localTime\":\"([^\"]*)\",\"systemTime\":\"([^\"]*)\"\\}");
    for (std::sregex_iterator it(out.begin(), out.end(), clock), end; it != end; ++it)
        found.push_back({std::stoll((*it)[1]), (*it)[2], (*it)[3]});
    return found;
}

TEST(ScriptRunner, WaitAdvancesTheDumpedClock) {
    RunnerSandbox box;
    Played run = PlayDemo(box, "dump\nwait 1500\ndump\nwait 60000\ndump", 96, false);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    auto clocks = Clocks(run.result.out);
    ASSERT_EQ(clocks.size(), 3u) << run.result.out;
    // The differences must be exact: playing the commands themselves adds no time, only wait does.
    // From 15:30:45.000, 1500 ms lead to 15:30:46.500, and 60000 ms more to 15:31:46.500.
    EXPECT_EQ(clocks[1].tickCount - clocks[0].tickCount, 1500);
    EXPECT_EQ(clocks[2].tickCount - clocks[1].tickCount, 60000);
    EXPECT_EQ(clocks[0].localTime, "2007-01-19 15:30:45.000");
    EXPECT_EQ(clocks[1].localTime, "2007-01-19 15:30:46.500");
    EXPECT_EQ(clocks[2].localTime, "2007-01-19 15:31:46.500");
    EXPECT_EQ(clocks[2].systemTime, "2007-01-19 15:31:46.500");
}

TEST(ScriptRunner, ClockRunsInTheProfilesZone) {
    // The profile's start is local time; Berlin is an hour ahead of UTC in January.
    RunnerSandbox box;
    std::string profile = box.WriteProfile(96);
    std::string ini = ReadWholeFile(profile);
    // 10 is the length of "zone = UTC". If the profile lacks that text, find returns npos and
    // replace throws, so the test fails instead of running in the wrong zone.
    ini.replace(ini.find("zone = UTC"), 10, "zone = Europe/Berlin");
    box.Write("device.ini", ini);
    std::string script = box.Write("script.txt", "dump\n");
    // TZ is set to a third zone to show that the host's zone has no effect; New York time would
    // give a system time of 20:30:45.
    ProcessResult r = RunProcess({RunnerPath(), "--device", profile, "--demo", script},
                                 {{"TZ", "America/New_York"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto clocks = Clocks(r.out);
    ASSERT_EQ(clocks.size(), 1u) << r.out;
    EXPECT_EQ(clocks[0].localTime, "2007-01-19 15:30:45.000");
    EXPECT_EQ(clocks[0].systemTime, "2007-01-19 14:30:45.000");
}

TEST(ScriptRunner, DumpIsOneJsonLineWithTheScreen) {
    RunnerSandbox box;
    Played run = PlayDemo(box, "dump", 192, false);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    std::string first = run.result.out.substr(0, run.result.out.find('\n'));
    EXPECT_EQ(first.front(), '{');
    EXPECT_EQ(first.back(), '}');
    EXPECT_NE(first.find("\"screen\":{\"width\":480,\"height\":640,\"dpi\":192}"), std::string::npos)
        << first;
    // After the first line only the newline and the exit line may follow, which proves that the
    // dump takes a single line.
    EXPECT_EQ(run.result.out.substr(first.size()), "\nexit 0\n");
}

struct ErrorCase {
    const char *name;
    const char *script;
    int line;
    const char *message;
    bool ranBefore;  // commands before the bad line were played
};
void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }


class ScriptErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptErrors, ReportTheLineAndExit2) {
    const ErrorCase &c = GetParam();
    RunnerSandbox box;
    Played run = PlayDemo(box, c.script, 96, false);
    EXPECT_EQ(run.result.exitCode, 2);
    std::string where = box.File("script.txt") + ":" + std::to_string(c.line) + ": ";
    EXPECT_NE(run.result.err.find(where + c.message), std::string::npos) << run.result.err;
    // Where ranBefore is set, the dump ahead of the bad line may have printed already, so the
    // output need not be empty.
    if (!c.ranBefore) {
        EXPECT_EQ(run.result.out, "");
    }
    // The exit line belongs to a finished script, so a stopped one must not print it.
    EXPECT_EQ(run.result.out.find("exit "), std::string::npos) << run.result.out;
}

// Ranges end before the size: x = 240 is off a screen 240 wide, whose last column is 239.
// TapNotANumber has the letter O in "1O", so a number with trailing text is refused rather than
// read as 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    testing::Values(
        ErrorCase{"UnknownCommand", "key ENTER\n# fine so far\nfrob 1 2\n", 3, "unknown command \"frob\"", false},
        ErrorCase{"UnfinishedQuote", "key ENTER\nanswer \"IDOK\n", 2, "unfinished quoted text", false},
        ErrorCase{"TapWithoutY", "dump\n\ntap 10\n", 3, "tap: tap needs X Y", true},
        ErrorCase{"TapNotANumber", "tap 1O 20", 1, "tap: X and Y must be whole numbers", false},
        ErrorCase{"TapOffScreen", "tap 240 10", 1, "tap: point 240,10 is off the 240x320 screen", false},
        ErrorCase{"UnknownKey", "key NOSUCH", 1, "key: unknown key \"NOSUCH\"", false},
        ErrorCase{"NegativeWait", "wait -5", 1, "wait: wait needs a number of milliseconds", false},
        ErrorCase{"ShotNotPng", "shot screen.jpg", 1, "shot: shot writes PNG files", false},
        ErrorCase{"UpWithoutDown", "up", 1, "up: up without a down", false},
        ErrorCase{"UnknownAnswer", "answer IDMAYBE", 1, "answer: unknown answer \"IDMAYBE\"", false},
        ErrorCase{"DumpWithArgument", "dump now", 1, "dump: dump takes no arguments", false},
        ErrorCase{"AwaitInputWithoutAmount", "await input", 1,
                  "await: await needs: raise [SECONDS], input BYTES|end [SECONDS] or file PATH [SECONDS]", false},
        ErrorCase{"AwaitInputNotACount", "await input lots", 1, "await: await input needs a number of bytes or \"end\"",
                  false},
        ErrorCase{"AwaitInputWithNoPortOpen", "dump\nawait input 10", 2,
                  "await: no port other than a script port is open", true}),
    [](const testing::TestParamInfo<ErrorCase> &info) { return std::string(info.param.name); });

TEST(ScriptRunner, ShotIntoAMissingFolderIsAnError) {
    RunnerSandbox box;
    // shot does not create missing folders, and the failed write stops the script with the line it
    // stands on.
    Played run = PlayDemo(box, "shot no/such/folder/x.png", 96, false);
    EXPECT_EQ(run.result.exitCode, 2);
    EXPECT_NE(run.result.err.find("script.txt:1: shot: cannot write"), std::string::npos) << run.result.err;
}

// Command-line arguments the runner must refuse, and a part of the message it must give.
struct UsageCase {
    const char *name;
    std::vector<std::string> args;  // after the runner; "@" is replaced by the sandbox path
    const char *message;
};
void PrintTo(const UsageCase &c, std::ostream *os) { *os << c.name; }


class RunnerUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(RunnerUsage, Exits2WithAMessage) {
    const UsageCase &c = GetParam();
    RunnerSandbox box;
    // A valid script is at hand, so the cases that name it can fail only for the fault they are
    // about.
    box.Write("ok.txt", "dump\n");
    std::vector<std::string> argv = {RunnerPath()};
    for (std::string a : c.args) {
        // Only a leading "@" is replaced: "@/none.txt" becomes the sandbox path followed by
        // "/none.txt". The table is built before any sandbox exists, so it cannot hold real paths.
        if (a.rfind('@', 0) == 0) a = box.Path() + a.substr(1);
        argv.push_back(a);
    }
    ProcessResult r = RunProcess(argv);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Nothing may be played when the command line is wrong, not even the dump in ok.txt.
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerUsage,
    testing::Values(UsageCase{"NoScript", {}, "usage: satrova-script"},
                    UsageCase{"MissingScript", {"@/none.txt"}, "cannot read"},
                    UsageCase{"MissingProfile", {"--device", "@/none.ini", "@/ok.txt"}, "cannot read the device profile"},
                    UsageCase{"UnknownOption", {"--fast", "@/ok.txt"}, "unknown option --fast"},
                    UsageCase{"TwoScripts", {"@/ok.txt", "@/ok.txt"}, "only one script"}),
    [](const testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.name); });

}  // namespace
