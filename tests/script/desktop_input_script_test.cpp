// A desktop's keys and wheel through the script runner: the wheel zooms the Map view as Up and
// Down do in zoom mode and scrolls a list; Page Up/Down and Home/End move the browser's list;
// a typed letter jumps to the next name that starts with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/runner_sandbox.h"

namespace {

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The number after "key": in a dump line, -999 when it is not there.
int Number(const std::string &dump, const std::string &key) {
    const size_t at = dump.find("\"" + key + "\":");
    return at == std::string::npos ? -999 : std::stoi(dump.substr(at + key.size() + 3));
}

// The browser's visible list (40025 or 40026): its "selection" and "top".
std::pair<int, int> ListPlace(const std::string &dump) {
    size_t at = dump.find("\"class\":\"SysListView32\",\"text\":\"\",\"enabled\":true,\"visible\":true");
    if (at == std::string::npos) return {-999, -999};
    const std::string rest = dump.substr(at);
    return {Number(rest, "selection"), Number(rest, "top")};
}

class DesktopInput : public testing::Test {
protected:
    RunnerDevice device;
    void Put(const std::string &name) {
        const std::string path = device.Path(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "x";
    }
    ProcessResult Play(const std::string &script) {
        ProcessResult run = device.Play(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    }
};

// On the world map a notch up zooms in as Up does in zoom mode, also while the arrow keys pan;
// down zooms out, and past the fitted scale it beeps as Down does. Outside the Map view the
// wheel does nothing.
TEST_F(DesktopInput, WheelOverTheMapZoomsAsUpAndDownDo) {
    const ProcessResult run = Play("key 1\nwheel 120 150 2\ndump\n"
                                   "key 4\nwheel 120 150 2\ndump\n"
                                   "key ENTER\nwheel 120 150 1\ndump\n"
                                   "wheel 120 150 -3\ndump\n"
                                   "wheel 120 150 -1\ndump\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 5u) << run.out.substr(0, 1000);
    EXPECT_EQ(Number(dumps[0], "WorldZoomSteps"), 0) << "the GPS Info view does not zoom";
    EXPECT_EQ(Number(dumps[1], "WorldZoomSteps"), 2);
    EXPECT_EQ(Number(dumps[2], "arrowKeyMode"), 1);
    EXPECT_EQ(Number(dumps[2], "WorldZoomSteps"), 3) << "pan mode: the wheel still zooms";
    EXPECT_EQ(Number(dumps[3], "WorldZoomSteps"), 0);
    EXPECT_EQ(Number(dumps[4], "WorldZoomSteps"), 0) << "not beyond the fitted world";
    // Three zooms out from three steps in reach the fitted scale again; the next one beeps.
    auto beeps = [](const std::string &dump) {
        size_t n = 0;
        for (size_t at = dump.find("114.wav"); at != std::string::npos; at = dump.find("114.wav", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(beeps(dumps[4]), beeps(dumps[3]) + 1) << dumps[4].substr(dumps[4].find("\"sounds\""), 300);
}

// A folder of 40 maps: the wheel scrolls the list three rows a notch and leaves the selection;
// Page Down and Page Up move it by the rows a page shows, End and Home to the ends.
TEST_F(DesktopInput, ListScrollsByWheelAndMovesByPageAndToItsEnds) {
    for (int i = 0; i < 40; ++i) Put("root/maps/m" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
    const ProcessResult run = Play("menu Menu>Map>Load Map\n"
                                   "dialog select 40025 1\ndialog press 40025\ndump\n"  // \maps\ (40026)
                                   "wheel 120 150 -2\ndump\n"
                                   "wheel 120 150 1\ndump\n"
                                   "key NEXT\ndump\nkey NEXT\ndump\nkey END\ndump\nkey PRIOR\ndump\nkey HOME\ndump\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 8u) << run.out.substr(0, 1000);
    ASSERT_TRUE(Has(dumps[0], R"({"id":0,"class":"STATIC","text":"\\maps\\")")) << dumps[0].substr(0, 400);
    EXPECT_EQ(ListPlace(dumps[0]), std::make_pair(0, 0));
    EXPECT_EQ(ListPlace(dumps[1]), std::make_pair(0, 6));  // ".." and 40 maps: two notches down
    EXPECT_EQ(ListPlace(dumps[2]), std::make_pair(0, 3));
    const int page = ListPlace(dumps[3]).first;  // one page from the top row
    EXPECT_GT(page, 3);
    EXPECT_EQ(ListPlace(dumps[4]).first, 2 * page);
    EXPECT_EQ(ListPlace(dumps[5]).first, 40);  // the last of ".." and 40 maps
    EXPECT_EQ(ListPlace(dumps[5]).second, 41 - page);
    EXPECT_EQ(ListPlace(dumps[6]).first, 40 - page);
    EXPECT_EQ(ListPlace(dumps[7]), std::make_pair(0, 0));
}

// Typing a letter selects the next name after the selected one that starts with it, ignoring
// case and going round to the top; a letter no name starts with leaves the selection; Enter
// then opens the name typed to.
TEST_F(DesktopInput, TypedLetterJumpsToTheNextNameStartingWithIt) {
    for (const char *name : {"root/beta/x.png", "root/Bravo.png", "root/b2.png"}) Put(name);
    std::filesystem::copy_file(std::string(SATROVA_SOURCE_DIR) + "/docs/demo-map/hamburg.png", device.Path("root/charlie.png"));
    // The root: Application Data, beta, My Documents, Program Files, b2.png, Bravo.png, charlie.png.
    const ProcessResult run = Play("menu Menu>Map>Load Map\ndump\n"
                                   "key B\ndump\nkey B\ndump\nkey B\ndump\nkey B\ndump\n"
                                   "key Z\ndump\nkey C\ndump\nkey ENTER\ndump\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 8u) << run.out.substr(0, 1000);
    ASSERT_TRUE(Has(dumps[0], R"("rows":[["Application Data"],["beta"],["My Documents"],["Program Files"],)"
                              R"(["b2.png","1B"],["Bravo.png","1B"],["charlie.png","11.0K"]])"))
        << dumps[0].substr(dumps[0].find("\"dialog\""), 600);
    const int expected[] = {0, 1, 4, 5, 1, 1, 6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ListPlace(dumps[static_cast<size_t>(i)]).first, expected[i]) << "dump " << i;
    EXPECT_TRUE(Has(dumps[7], R"("mapFileName":"charlie.png")")) << dumps[7].substr(0, 600);
}

// The demo device as run.sh starts it, for a user with an empty home: the browser starts in the
// home folder, the demo's storage card holds the demo map, and it loads calibrated from the
// reference points on the card.
TEST(DemoDevice, DemoMapLoadsCalibratedFromTheStorageCard) {
    RunnerSandbox box;
    const std::string home = box.File("home");
    std::filesystem::create_directories(home);
    const std::string script = box.Write("load.txt",
                                         "menu Menu>Map>Load Map\ndump\n"
                                         "dialog select 40025 5\ndialog press 40025\ndump\n"
                                         "dialog select 40026 2\ndialog press 40026\ndump\n");
    const ProcessResult run = RunProcess(
        {RunnerPath(), "--device", std::string(SATROVA_BINARY_DIR) + "/resources/demo/device.ini", "--out",
         box.File("out"), script},
        {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_DATA_HOME", home + "/.local/share"},
         {"XDG_RUNTIME_DIR", box.File("run")}, {"SATROVA_DEVICE", ""}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(Has(run.out, "msgbox")) << run.out.substr(0, 600);
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 3u) << run.out.substr(0, 1000);
    // The home folder with the Documents and data folders the start made in it.
    EXPECT_TRUE(Has(dumps[0], R"("rows":[[".local"],["Application Data"],["Documents"],["My Documents"],)"
                              R"(["Program Files"],["Storage Card"]])"))
        << dumps[0].substr(dumps[0].find("\"dialog\""), 600);
    EXPECT_TRUE(Has(dumps[1], R"("rows":[[".."],["My Documents"],["hamburg.png","11.0K"]])"))
        << dumps[1].substr(dumps[1].find("\"dialog\""), 600);
    EXPECT_TRUE(Has(dumps[2], R"("mapFileName":"hamburg.png")")) << dumps[2].substr(0, 600);
    EXPECT_EQ(Number(dumps[2], "Calibrated"), 1);
    EXPECT_EQ(Number(dumps[2], "MapMode"), 1);
    // Nothing was written into the demo's card: the home folder's Documents holds the user's tree.
    EXPECT_TRUE(std::filesystem::is_directory(home + "/Documents/My GPS/Referent Points"));
}

}  // namespace
