// Start-up as the user meets it, through the script runner: the folder tree, the storage card,
// a second start, a missing bitmap, the high-resolution screen, and the end of the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/runner_sandbox.h"

namespace fs = std::filesystem;

namespace {

// False for a missing path as well as for a file of that name, so a true result proves both
// existence and kind.
bool IsFolder(const std::string &path) { return fs::is_directory(path); }

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Relative paths, joined to the documents folder and, with a card, to the card's own "My
// Documents".
const char *const kTree[] = {"My GPS", "My GPS/Referent Points", "My GPS/Track Log", "My GPS/NMEA0183"};

TEST(FolderTree, AppearsInMyDocumentsAndTheProgramDataFolder) {
    RunnerDevice device;
    ProcessResult run = device.Play("dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char *folder : kTree) EXPECT_TRUE(IsFolder(device.Path("documents/") + folder)) << folder;
    EXPECT_TRUE(IsFolder(device.Path("appdata/Satrova")));
    // No card: nothing below the root's "Storage Card".
    EXPECT_FALSE(fs::exists(device.Path("root/Storage Card")));
    // This is the host folder that the next test finds filled when a card is present.
    EXPECT_FALSE(fs::exists(device.Path("card")));
    std::string dump = DumpLine(run.out);
    EXPECT_TRUE(Has(dump, "\"storageCardPresent\":0")) << dump;
    EXPECT_TRUE(Has(dump, "\"ViewId\":0")) << dump;
}

TEST(FolderTree, AppearsOnTheStorageCardToo) {
    RunnerDevice device;
    device.storageCard = true;
    ProcessResult run = device.Play("dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(IsFolder(device.Path("card/My Documents")));
    // The card gets a second tree and does not take over the first, so each folder is looked for
    // in both places.
    for (const char *folder : kTree) {
        EXPECT_TRUE(IsFolder(device.Path("card/My Documents/") + folder)) << folder;
        EXPECT_TRUE(IsFolder(device.Path("documents/") + folder)) << folder;
    }
    EXPECT_TRUE(Has(DumpLine(run.out), "\"storageCardPresent\":1"));
}

TEST(FolderTree, MissingSubFoldersAreAddedAndAFileInTheWayIsLeftAlone) {
    RunnerDevice device;
    // Only "My GPS" and "Track Log" exist beforehand, so the start has to add "Referent Points"
    // and "NMEA0183" beside them.
    fs::create_directories(device.Path("documents/My GPS/Track Log"));
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program starts.
    std::ofstream(device.Path("documents/My GPS/Track Log/kept.log")) << "20070119,153045\n";
    ASSERT_EQ(device.Play("").exitCode, 0);
    for (const char *folder : kTree) EXPECT_TRUE(IsFolder(device.Path("documents/") + folder)) << folder;
    std::ifstream kept(device.Path("documents/My GPS/Track Log/kept.log"));
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line, "20070119,153045");

    // "My GPS" as a file: nothing is made in its place or below it.
    RunnerDevice blocked;
    std::ofstream(blocked.Path("documents/My GPS")) << "not a folder";
    ProcessResult run = blocked.Play("dump");
    // The blocked tree is no reason to fail: the program still starts, plays the dump and ends
    // with 0.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(blocked.Path("documents/My GPS")));
}

// One row: whether a card is present, the value stored in the options file, and the text the dump
// must contain.
struct StorageCase {
    const char *name;
    bool card;
    uint32_t inFile;
    const char *expected;
};

// The test framework finds this by argument type and prints the name in failure messages instead
// of the struct's raw bytes.
void PrintTo(const StorageCase &c, std::ostream *out) { *out << c.name; }

class StorageLocation : public testing::TestWithParam<StorageCase> {};

TEST_P(StorageLocation, FallsBackToDeviceMemoryWithoutACard) {
    const StorageCase &c = GetParam();
    RunnerDevice device;
    device.storageCard = c.card;
    // 596 is where the options file keeps storageLocation. The file holds the user's choice and
    // the dump the value in effect, so a stored 1 without a card has to come out as 0.
    device.WriteOptions({{596, c.inFile}});
    ProcessResult run = device.Play("dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(DumpLine(run.out), c.expected)) << DumpLine(run.out);
}

// The third row shows that a card's presence alone changes nothing: a stored 0 stays 0. The row
// names become test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, StorageLocation,
                         testing::Values(StorageCase{"CardChosenButAbsent", false, 1, "\"storageLocation\":0"},
                                         StorageCase{"CardChosenAndPresent", true, 1, "\"storageLocation\":1"},
                                         StorageCase{"MemoryWithCard", true, 0, "\"storageLocation\":0"}),
                         [](const testing::TestParamInfo<StorageCase> &info) { return std::string(info.param.name); });

// Waits (bounded, in real time: another process is involved) until `path` holds `text`.
bool WaitForText(const std::string &path, const std::string &text, int seconds) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The file is read from its start each time, so text that arrives in pieces is still found
        // once it is complete.
        if (Has(ReadWholeFile(path), text)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The first process waits in its script for a raise while the second starts on the same device.
// The second must end before its script begins, and the first must then go on, dump a raise count
// of 1 and end.
TEST(SecondInstance, RaisesTheFirstAndEnds) {
    RunnerDevice device;
    Child first = device.Start("await raise 60\ndump", "first");
    ASSERT_GT(first.pid, 0);
    // Waiting for this line makes sure the first is far enough to be raised. An earlier second
    // start would meet a program that is still starting.
    bool ready = WaitForText(device.Path("first.out"), "awaiting raise", 60);
    // The child is stopped before the assertion, because a failing ASSERT_TRUE leaves the test at
    // once and the process would stay behind.
    if (!ready) StopProcess(first, 9, 5);
    ASSERT_TRUE(ready) << ReadWholeFile(device.Path("first.err"));

    // The second start against the same device: no window of its own, no message.
    ProcessResult second = device.Play("dump", "second.txt");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // The whole output is compared, so a message box, which the runner prints as a "msgbox" line,
    // would fail the test.
    EXPECT_EQ(second.out, "exit 0\n");
    EXPECT_TRUE(Has(second.err, "ended before the script's first command")) << second.err;

    // The raise has released the first's script, so it is expected to reach its end and give
    // status 0.
    int status = StopProcess(first, 0, 60);
    EXPECT_EQ(status, 0) << ReadWholeFile(device.Path("first.err"));
    std::string out = ReadWholeFile(device.Path("first.out"));
    EXPECT_TRUE(Has(out, "\"remoteRaises\":1")) << out;
    EXPECT_TRUE(Has(out, "exit 0\n")) << out;
}

// One row: the screen's dpi, the one bitmap taken away, and the code the message must show.
struct BitmapCase {
    int dpi;
    int bitmap;
    const char *code;
};

void PrintTo(const BitmapCase &c, std::ostream *out) { *out << c.dpi << " dpi, bitmap " << c.bitmap; }

class MissingBitmap : public testing::TestWithParam<BitmapCase> {};

TEST_P(MissingBitmap, EndsTheProgramWithItsCode) {
    const BitmapCase &c = GetParam();
    RunnerDevice device;
    device.dpi = c.dpi;
    device.RemoveBitmaps({c.bitmap});
    ProcessResult run = device.Play("");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The doubled backslashes match the runner's output, which writes the message's line breaks as
    // a backslash and an n to keep each box on one line. Only the last two line ends are real
    // ones.
    EXPECT_EQ(run.out, std::string("msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Initialization failed: ") +
                           c.code + "\\n\\nThe program will now exit.\"\nexit 1\n");
}

// A code does not stand for one bitmap number: 190 and 178 both give 0x08200a28 at 96 dpi, and 119
// at 96 dpi gives the same 0x08200a17 as 123 at 192 dpi.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, MissingBitmap,
    testing::Values(BitmapCase{96, 121, "0x08200a15"}, BitmapCase{96, 116, "0x08200a16"},
                    BitmapCase{96, 119, "0x08200a17"}, BitmapCase{96, 124, "0x08200a18"},
                    BitmapCase{96, 190, "0x08200a28"}, BitmapCase{96, 178, "0x08200a28"},
                    BitmapCase{96, 175, "0x08200a29"}, BitmapCase{96, 176, "0x08200a2a"},
                    BitmapCase{192, 123, "0x08200a17"}, BitmapCase{192, 173, "0x08200a2a"}),
    [](const testing::TestParamInfo<BitmapCase> &info) {
        // Test names must be unique, so both numbers go in, as in "dpi96_121".
        return "dpi" + std::to_string(info.param.dpi) + "_" + std::to_string(info.param.bitmap);
    });

// The bitmaps removed are the eight that MissingBitmap lists for 96 dpi, where the loss of any one
// ends the program. The figures below are those of the Portrait192 case in startup_test.cpp, so a
// layout change touches both.
TEST(HighResolution, TakesLayoutUnit30AndOnlyTheLargeBitmaps) {
    RunnerDevice device;
    device.dpi = 192;
    // Without any of the small set it still starts.
    device.RemoveBitmaps({121, 116, 119, 124, 190, 178, 175, 176});
    ProcessResult run = device.Play("dump");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    std::string dump = DumpLine(run.out);
    EXPECT_TRUE(Has(dump, "\"LayoutUnit\":30")) << dump;
    EXPECT_TRUE(Has(dump, "\"OverviewLength\":64")) << dump;
    EXPECT_TRUE(Has(dump, "\"ScaleBarLength\":90")) << dump;
    EXPECT_TRUE(Has(dump, "\"menuBarHeight\":52")) << dump;
    EXPECT_TRUE(Has(dump, "\"viewRect\":[0,0,480,444]")) << dump;
    EXPECT_TRUE(Has(dump, "\"bitmapsLoaded\":true")) << dump;
}

TEST(ProgramEnd, ExitAnsweredYesEndsWithZeroAndWritesTheOptions) {
    RunnerDevice device;
    // The answer is given ahead of the Exit command because the question opens while that command
    // is being carried out.
    ProcessResult run = device.Play("menu Menu>Unit>Imperial\nanswer IDYES\nmenu Menu>Exit");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "msgbox caption=\"Satrova\" icon=question buttons=yesno text=\"Do you really want to exit the "
              "program?\"\nexit 0\n");
    std::vector<unsigned char> options = device.ReadOptions();
    // The size is asserted first, so that the index below cannot reach past the end.
    ASSERT_EQ(options.size(), 600u);
    EXPECT_EQ(options[44], 1);  // unitSystem: Imperial
}

TEST(ProgramEnd, ExitAnsweredNoGoesOn) {
    RunnerDevice device;
    // The key after the refused exit proves that the program still takes input: it changes the
    // view to 3, which the dump shows.
    ProcessResult run = device.Play("answer IDNO\nmenu Menu>Exit\nkey 7\ndump");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(DumpLine(run.out), "\"ViewId\":3")) << run.out;
    // The run ends with the script here and not through a confirmed Exit, and no options file is
    // left behind.
    EXPECT_FALSE(fs::exists(device.Path("appdata/Satrova/options")));
}

// The menus and keys through the runner's dump, with a wired receiver on the script port.
TEST(MenusThroughTheRunner, StartStopItemGreyedSetupAndTheBeep) {
    RunnerDevice device;
    device.WriteOptions({{16, 0}});  // useBluetooth 0: the receiver is on COM0
    // The first dump shows the menu with the receiver stopped. Key 0 starts it, so the second
    // shows "Stop GPS" and the setup item greyed. Key 0 then stops it again before the view change
    // and the DOWN key that sounds the beep. ESCAPE closes the open menu each time, so that the
    // next key does not go to it.
    ProcessResult run = device.Play(
        "softkey 2\ndump\nkey ESCAPE\n"
        "key 0\nsoftkey 2\ndump\nkey ESCAPE\n"
        "key 0\nkey 4\nkey DOWN\ndump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> dumps;
    std::istringstream lines(run.out);
    // Dumps are the lines that begin with a brace. Other output is passed over, and the count is
    // asserted before the list is indexed.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') dumps.push_back(line);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    // The two texts differ only in the grayed flag, so a match also pins the label, command and
    // check mark.
    const std::string setupEnabled = "{\"text\":\"GPS Setup\\t[*]\",\"command\":40043,\"checked\":false,\"grayed\":false}";
    const std::string setupGreyed = "{\"text\":\"GPS Setup\\t[*]\",\"command\":40043,\"checked\":false,\"grayed\":true}";
    EXPECT_TRUE(Has(dumps[0], "\"open\":[{\"selected\":0,\"items\":[{\"text\":\"Start GPS\\t[0]\"")) << dumps[0];
    EXPECT_TRUE(Has(dumps[0], setupEnabled)) << dumps[0];
    EXPECT_TRUE(Has(dumps[1], "\"open\":[{\"selected\":0,\"items\":[{\"text\":\"Stop GPS\\t[0]\"")) << dumps[1];
    EXPECT_TRUE(Has(dumps[1], setupGreyed)) << dumps[1];
    EXPECT_TRUE(Has(dumps[2], "\"ViewId\":4")) << dumps[2];
    // Both brackets of the list are part of the text, so exactly one sound may have been played.
    EXPECT_TRUE(Has(dumps[2], "\"sounds\":[{\"stop\":false,\"file\":\"114.wav\",\"accepted\":true}]")) << dumps[2];
}

}  // namespace
