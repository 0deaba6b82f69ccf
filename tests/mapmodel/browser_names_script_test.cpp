// The file browser on host names that no device path can name, and on entries that are neither
// files nor folders, through the script runner: what the list shows, what a row opens, and the
// line on stderr for each folder that had names left out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/runner_sandbox.h"

namespace {

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

size_t Count(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

void PutLe(std::string &s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 24-bit BMP of w x h.
std::string Bmp(int w, int h) {
    const int row = (w * 3 + 3) / 4 * 4;
    std::string s = "BM";
    PutLe(s, static_cast<uint32_t>(54 + row * h), 4);
    PutLe(s, 0, 4);
    PutLe(s, 54, 4);
    PutLe(s, 40, 4);
    PutLe(s, static_cast<uint32_t>(w), 4);
    PutLe(s, static_cast<uint32_t>(h), 4);
    PutLe(s, 1, 2);
    PutLe(s, 24, 2);
    PutLe(s, 0, 4);
    PutLe(s, static_cast<uint32_t>(row * h), 4);
    for (int i = 0; i < 4; i++) PutLe(s, 0, 4);
    return s + std::string(static_cast<size_t>(row * h), '\x40');
}

class BrowserNames : public testing::Test {
protected:
    RunnerDevice device;
    void Put(const std::string &name, const std::string &bytes) { device.Put(name, bytes); }
    void Folder(const std::string &name) { std::filesystem::create_directories(device.Path(name)); }
    ProcessResult Play(const std::string &script) {
        ProcessResult run = device.Play(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    }
};

// Beside a folder a\ holding b.png lies a file named a\b.png; folders named we*rd and q?; a file
// whose name is not UTF-8; a FIFO, a dangling link and a link to a map, all named as maps; a
// folder named like a map; a folder in the place of the absent storage card.
TEST_F(BrowserNames, OnlyWhatOpensAsListedIsListedAndEachRowOpensItself) {
    Put("root/a/b.png", Bmp(400, 300));
    Put("root/a/c?.png", Bmp(8, 8));
    Put("root/a\\b.png", Bmp(20, 10));
    Folder("root/we*rd");
    Folder("root/q?");
    Put("root/star*.bmp", Bmp(8, 8));
    Put("root/bad\xff\xfe.png", Bmp(8, 8));
    Folder("root/Storage Card");
    Put("root/folder.png/inner.bmp", Bmp(8, 8));
    Put("root/target.bin", Bmp(40, 30));
    std::filesystem::create_symlink(device.Path("root/target.bin"), device.Path("root/link.png"));
    std::filesystem::create_symlink(device.Path("root/missing.png"), device.Path("root/dangling.png"));
    ASSERT_EQ(mkfifo(device.Path("root/fifo.png").c_str(), 0600), 0);

    const std::string open = "menu Menu>Map>Load Map\n";
    const ProcessResult run = Play(open + "dump\n"
                                   "dialog select 40025 0\ndialog press 40025\ndump\n"      // \a\ (40026)
                                   "dialog select 40026 1\ndialog press 40026\ndump\n"      // \a\b.png
                                   + open + "dialog select 40025 2\ndialog press 40025\ndump\nsoftkey 2\n"  // \folder.png\ .
                                   + open + "dialog select 40025 5\ndialog press 40025\ndump\n");          // \link.png
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 5u) << run.out.substr(0, 2000);

    // The root: folders first, then the maps, each under its own name; nothing else.
    EXPECT_TRUE(Has(dumps[0], R"({"id":40025,"class":"SysListView32","text":"","enabled":true,"visible":true,"focused":true,)"
                              R"("rows":[["a"],["Application Data"],["folder.png"],["My Documents"],["Program Files"],)"
                              R"(["link.png","3.57K"]],"selection":0)"))
        << dumps[0].substr(dumps[0].find("\"dialog\""), 800);
    // In \a\ only b.png; the file a\b.png of the root does not stand in for it.
    EXPECT_TRUE(Has(dumps[1], R"("rows":[[".."],["b.png","351K"]],"selection":0)"))
        << dumps[1].substr(dumps[1].find("\"dialog\""), 800);
    EXPECT_TRUE(Has(dumps[1], R"({"id":0,"class":"STATIC","text":"\\a\\")"));
    EXPECT_TRUE(Has(dumps[2], R"("mapFileName":"b.png")"));
    EXPECT_TRUE(Has(dumps[2], R"("MapImageSize":{"cx":400,"cy":300})")) << dumps[2].substr(0, 600);
    // A folder named like a map is a folder: it opens as one.
    EXPECT_TRUE(Has(dumps[3], R"({"id":0,"class":"STATIC","text":"\\folder.png\\")"));
    EXPECT_TRUE(Has(dumps[3], R"("rows":[[".."],["inner.bmp","246B"]])"));
    // A link to a map opens its target.
    EXPECT_TRUE(Has(dumps[4], R"("mapFileName":"link.png")"));
    EXPECT_TRUE(Has(dumps[4], R"("MapImageSize":{"cx":40,"cy":30})"));
    EXPECT_FALSE(Has(run.out, "msgbox")) << run.out.substr(0, 2000);

    // One line per listing that left names out: the root three times (a\b.png, we*rd, q?,
    // star*.bmp, the name that is not UTF-8, Storage Card), \a\ once (c?.png).
    EXPECT_EQ(Count(run.err, "satrova: \\: 6 name(s) not listed"), 3u) << run.err;
    EXPECT_EQ(Count(run.err, "satrova: \\a\\: 1 name(s) not listed"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "not listed"), 4u) << run.err;
}

// The order of a folder: folders (".." among them, by its name) before files, names without
// regard to case, names equal so in the order listed; the first row is selected.
TEST_F(BrowserNames, AFolderKeepsItsOrderOfFoldersFirstThenNamesWithoutRegardToCase) {
    for (const char *folder : {"root/s/Beta", "root/s/alpha", "root/s/-dir"}) Folder(folder);
    for (const char *file : {"root/s/Z.png", "root/s/a.png", "root/s/_c.png", "root/s/A.png", "root/s/!b.png"})
        Put(file, "");
    const std::vector<std::string> dumps =
        DumpLines(Play("menu Menu>Map>Load Map\ndialog select 40025 3\ndialog press 40025\ndump\n").out);  // the folder s
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(Has(dumps[0], R"({"id":40026,"class":"SysListView32","text":"","enabled":true,"visible":true,"focused":true,)"
                              R"("rows":[["-dir"],[".."],["alpha"],["Beta"],["!b.png","0B"],["_c.png","0B"],["A.png","0B"],)"
                              R"(["a.png","0B"],["Z.png","0B"]],"selection":0)"))
        << dumps[0].substr(dumps[0].find("\"dialog\""), 800);
}

}  // namespace
