// Points of interest through the script runner: POI files in My Documents added with Add POI and
// the file browser, what the dump lists, what the world map shows at each point (the category's
// icon cell, the name beside it), Remove All, a missing icon strip and bad files.
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/map_point.h"
#include "mapmodel/projection.h"
#include "platform/types.h"
#include "tests/support/png_file.h"
#include "tests/support/runner_sandbox.h"

namespace {

constexpr uint32_t kBlack = 0x000000;

uint32_t Le(const std::string &b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Pixel (x, y) from the top of the 4-bit icon strip, as 0xRRGGBB.
uint32_t StripPixel(const std::string &bmp, int x, int y) {
    const int width = static_cast<int>(Le(bmp, 18, 4)), height = static_cast<int>(Le(bmp, 22, 4));
    const size_t stride = ((static_cast<size_t>(width) * 4 + 31) / 32) * 4;
    const size_t row = Le(bmp, 10, 4) + static_cast<size_t>(height - 1 - y) * stride;
    const uint8_t pair = static_cast<uint8_t>(bmp[row + static_cast<size_t>(x) / 2]);
    const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
    const size_t entry = 14 + Le(bmp, 14, 4) + static_cast<size_t>(index) * 4;
    return (static_cast<uint8_t>(bmp[entry + 2]) << 16) | (static_cast<uint8_t>(bmp[entry + 1]) << 8) |
           static_cast<uint8_t>(bmp[entry]);
}

const std::string &IconStrip() {
    static const std::string bytes = ReadWholeFile(std::string(SATROVA_SOURCE_DIR) + "/resources/bitmaps/120.bmp");
    return bytes;
}

// The number after `key` inside the object that starts at `object` in the dump.
double Number(const std::string &dump, const std::string &object, const std::string &key) {
    size_t at = dump.find("\"" + object + "\":");
    if (at == std::string::npos) return NAN;
    at = dump.find("\"" + key + "\":", at);
    if (at == std::string::npos) return NAN;
    return std::strtod(dump.c_str() + at + key.size() + 3, nullptr);
}

// Where the program draws a point on the world map of this dump.
POINT OnWorld(const std::string &dump, double latitude, double longitude) {
    MapPoint origin = {};
    origin.longitude = Number(dump, "WorldOrigin", "longitude");
    origin.viewX = Number(dump, "WorldOrigin", "viewX");
    origin.viewY = Number(dump, "WorldOrigin", "viewY");
    const PointD v = ProjectToWorld(origin, latitude, longitude, Number(dump, "map", "WorldScale"));
    return POINT{TruncToPixel(v.x), TruncToPixel(v.y)};
}

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Add POI, then into My Documents and the file on row `row` of its list ("..", "My GPS", files).
std::string AddPoi(int row) {
    return "menu Menu>POI>Add POI\ndialog select 40025 1\ndialog press 40025\ndialog select 40026 " +
           std::to_string(row) + "\ndialog press 40026\n";
}

class PoiRun : public testing::Test {
protected:
    static void SetUpTestSuite() { BuildParallelScale(); }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream(device_.Path("documents/" + name), std::ios::binary) << bytes;
    }
    // Plays the script; the output's lines and the first dump.
    std::string Play(const std::string &script) {
        const ProcessResult result = device_.Play(script);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        out_ = result.out;
        return DumpLine(result.out);
    }
    PngImage Shot(const std::string &name) {
        PngImage image;
        EXPECT_TRUE(ReadPng(device_.Path("out/" + name), image)) << name;
        return image;
    }
    // The shot shows cell `icon` of the strip centred on (x, y).
    void ExpectIcon(const PngImage &shot, POINT p, int icon) {
        int differ = 0;
        for (int j = 0; j < 16; j++)
            for (int i = 0; i < 16; i++) differ += shot.At(p.x - 8 + i, p.y - 8 + j) != StripPixel(IconStrip(), 16 * icon + i, j);
        EXPECT_EQ(differ, 0) << "icon " << icon << " at " << p.x << "," << p.y;
    }
    // Text pixels: dark in every channel (the names are drawn smoothed).
    int Dark(const PngImage &shot, RECT r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) {
                const uint32_t c = shot.At(x, y);
                n += (c >> 16) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80;
            }
        return n;
    }
    int Count(const PngImage &shot, RECT r, uint32_t colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += shot.At(x, y) == colour;
        return n;
    }
    // The strip's blue, which nothing else on the world map uses.
    uint32_t Blue() { return StripPixel(IconStrip(), 16 * 17, 0); }
    RunnerDevice device_;
    std::string out_;
};

const char *kRestaurants = "-100.0,40.0,Fischhaus\r\n20.0,-30.0,Zum Anker\r\n100.0,20.0,Lotus\r\n";

TEST_F(PoiRun, ARestaurantFileShowsEveryPointWithTheRestaurantIconAndItsName) {
    Write("Restaurant.csv", kRestaurants);
    const std::string dump = Play(AddPoi(2) + "shot poi.png\ndump\n");
    EXPECT_TRUE(Has(dump, "\"ViewId\":4")) << dump.substr(0, 300);
    EXPECT_TRUE(Has(dump, "\"MapMode\":0"));
    EXPECT_TRUE(Has(dump, "\"showPoi\":1"));
    EXPECT_TRUE(Has(dump, "\"poiFiles\":{\"count\":1,\"files\":[{\"iconIndex\":17,\"count\":3,\"entries\":[{\"latitude\":40,"
                          "\"longitude\":-100,\"name\":\"Fischhaus\",\"comment\":\"\"}"))
        << dump.substr(dump.find("\"poi\""), 400);
    const PngImage shot = Shot("poi.png");
    const struct {
        double latitude, longitude;
    } points[] = {{40, -100}, {-30, 20}, {20, 100}};
    for (const auto &p : points) {
        const POINT at = OnWorld(dump, p.latitude, p.longitude);
        ExpectIcon(shot, at, 17);
        // The name: black text on white right of the icon, its bottom on the icon's bottom edge.
        const RECT label = {at.x + 9, at.y - 6, at.x + 40, at.y + 8};
        EXPECT_GT(Dark(shot, label), 15) << at.x << "," << at.y;
        // Left of the icon and below the label's bottom: nothing of the name.
        EXPECT_EQ(Dark(shot, RECT{at.x + 9, at.y + 8, at.x + 40, at.y + 11}), 0);
        EXPECT_EQ(Dark(shot, RECT{at.x - 20, at.y - 6, at.x - 8, at.y + 8}), 0);
    }
}

TEST_F(PoiRun, TheRulesOfTheFileHoldWhenReadFromDisk) {
    Write("Mixed.csv", "; header line\r\n1.5,2.5,\"Quoted\"\r\n\r\n7,8,Last");
    const std::string dump = Play(AddPoi(2) + "dump\n");
    EXPECT_TRUE(Has(dump, "\"iconIndex\":0,\"count\":3,\"entries\":["
                          "{\"latitude\":2.5,\"longitude\":1.5,\"name\":\"Quoted\",\"comment\":\"\"},"
                          "{\"latitude\":0,\"longitude\":0,\"name\":\"\",\"comment\":\"\"},"
                          "{\"latitude\":8,\"longitude\":7,\"name\":\"Last\",\"comment\":\"\"}]"))
        << dump.substr(dump.find("\"poi\""), 500);
}

TEST_F(PoiRun, AFourColumnFileMakesTheUnterminatedLastValueTheComment) {
    Write("Bank.csv", "1,2,First,One\n3,4,Second,Two");
    const std::string dump = Play(AddPoi(2) + "dump\n");
    EXPECT_TRUE(Has(dump, "\"iconIndex\":4,\"count\":2,"));
    EXPECT_TRUE(Has(dump, "{\"latitude\":4,\"longitude\":3,\"name\":\"Second\",\"comment\":\"Two\"}"));
}

TEST_F(PoiRun, TheFileNamePicksTheCategoryAsTheTableGives) {
    // Listed by name: 00159.csv, PARK.csv, Parks.csv.
    Write("Parks.csv", "20,30,A\n");
    Write("PARK.csv", "-60,10,B\n");
    Write("00159.csv", "60,-10,C\n");
    const std::string dump = Play(AddPoi(2) + AddPoi(3) + AddPoi(4) + "shot parks.png\ndump\n");
    EXPECT_TRUE(Has(dump, "\"poiFiles\":{\"count\":3,"));
    std::vector<int> icons;
    for (size_t at = dump.find("{\"iconIndex\":"); at != std::string::npos; at = dump.find("{\"iconIndex\":", at + 1))
        icons.push_back(std::atoi(dump.c_str() + at + 13));
    EXPECT_EQ(icons, (std::vector<int>{30, 30, 0}));
    const PngImage shot = Shot("parks.png");
    ExpectIcon(shot, OnWorld(dump, -10, 60), 30);
    ExpectIcon(shot, OnWorld(dump, 10, -60), 30);
    ExpectIcon(shot, OnWorld(dump, 30, 20), 0);
}

TEST_F(PoiRun, TheSameFileTwiceIsListedTwiceAndRemoveAllLeavesNone) {
    Write("Restaurant.csv", kRestaurants);
    Play(AddPoi(2) + AddPoi(2) + "dump\nshot before.png\nmenu Menu>POI>Remove All\nshot after.png\ndump\n");
    std::vector<std::string> dumps;
    std::istringstream lines(out_);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') dumps.push_back(line);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(Has(dumps[0], "\"poiFiles\":{\"count\":2,"));
    EXPECT_TRUE(Has(dumps[1], "\"poiFiles\":{\"count\":0,\"files\":[]}"));
    const RECT all = {0, 0, 240, 320};
    EXPECT_GT(Count(Shot("before.png"), all, Blue()), 3 * 100);
    EXPECT_EQ(Count(Shot("after.png"), all, Blue()), 0);
}

TEST_F(PoiRun, ShowPoiHidesAndShowsTheLayer) {
    Write("Restaurant.csv", kRestaurants);
    Play(AddPoi(2) + "menu View>Map>Show POI\nshot hidden.png\nmenu View>Map>Show POI\nshot shown.png\n");
    const RECT all = {0, 0, 240, 320};
    EXPECT_EQ(Count(Shot("hidden.png"), all, Blue()), 0);
    EXPECT_GT(Count(Shot("shown.png"), all, Blue()), 3 * 100);
}

TEST_F(PoiRun, WithoutTheIconStripTheFailureIsSaidAndNamesAreStillDrawn) {
    device_.RemoveBitmaps({120});
    Write("Restaurant.csv", kRestaurants);
    const std::string dump = Play(AddPoi(2) + "shot blank.png\ndump\n");
    EXPECT_TRUE(Has(out_, "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Load POI Icons failed: "
                          "0x08200a19\\n\\nPress OK to continue...\""))
        << out_.substr(0, 300);
    EXPECT_TRUE(Has(dump, "\"poiIconsLoaded\":false"));
    EXPECT_TRUE(Has(dump, "\"count\":3"));
    const PngImage shot = Shot("blank.png");
    const POINT at = OnWorld(dump, 40, -100);
    EXPECT_GT(Dark(shot, RECT{at.x + 9, at.y - 6, at.x + 40, at.y + 8}), 15);
    EXPECT_EQ(Count(shot, RECT{0, 0, 240, 320}, Blue()), 0);
}

TEST_F(PoiRun, CancellingTheBrowserChangesNothing) {
    const std::string dump = Play("menu Menu>POI>Add POI\ndialog press IDCANCEL\ndump\n");
    EXPECT_TRUE(Has(dump, "\"ViewId\":0"));
    EXPECT_TRUE(Has(dump, "\"poiFiles\":{\"count\":0,"));
}

TEST_F(PoiRun, BadFilesAreReadWithoutHarm) {
    std::mt19937 random(42);
    std::string noise(10 * 1024 * 1024, 0);
    for (char &c : noise) c = static_cast<char>(random() & 0xFF);
    Write("Airport.csv", noise);                                            // row 2
    Write("Bar.csv", "1,2," + std::string(100000, 'y') + "\n");              // row 3
    Write("Cemetery.csv", std::string("3,4,\0\0Gone\0\n\0\0\0,5,Seen\n", 22));  // row 4
    std::string many;
    for (int i = 0; i < 10000; i++) many += std::to_string(-170 + i % 340) + "," + std::to_string(-70 + (i / 340) * 4.5) + ",Point " + std::to_string(i) + "\r\n";
    Write("Waypoint.csv", many);  // row 5
    const std::string dump = Play(AddPoi(2) + AddPoi(3) + AddPoi(4) + AddPoi(5) + "shot bad.png\ndump\n");
    EXPECT_TRUE(Has(dump, "\"poiFiles\":{\"count\":4,"));
    EXPECT_TRUE(Has(dump, "{\"iconIndex\":15,\"count\":1,\"entries\":[{\"latitude\":2,\"longitude\":1,\"name\":\"" +
                              std::string(100000 % 99, 'y') + "\""));
    EXPECT_TRUE(Has(dump, "{\"iconIndex\":14,\"count\":2,\"entries\":[{\"latitude\":4,\"longitude\":3,\"name\":\"\""));
    EXPECT_TRUE(Has(dump, "{\"iconIndex\":29,\"count\":10000,"));
    const PngImage shot = Shot("bad.png");
    EXPECT_GT(Count(shot, RECT{0, 0, 240, 320}, Blue()), 0);
    EXPECT_EQ(shot.At(1, 1), kBlack);  // the coordinate bar is still drawn over the points
}

// A file of empty lines is a point at 0, 0 per line: one file stops at a million of them, all
// files together at two million, and each cut file says so once, naming the line.
TEST_F(PoiRun, AFileStopsAtItsCapAndAllFilesAtTheirsAndEachCutIsSaid) {
    Write("Empty.csv", "; a comment line, so that lines and points differ by one\n" + std::string(1000001, '\n'));  // row 2
    Write("Tail.csv", "5,6,Kept\n");  // row 3
    const std::string dump = Play(AddPoi(2) + AddPoi(2) + AddPoi(3) + "shot cut.png\ndump\n");
    const std::string cut = "msgbox caption=\"Satrova\" icon=warning buttons=ok text=\"Empty.csv was cut at line 1000002: "
                            "only the 1000000 points before that line were loaded.\\n\\nPress OK to continue...\"\n";
    const std::string full = "msgbox caption=\"Satrova\" icon=warning buttons=ok text=\"Tail.csv was cut at line 1: "
                             "only the 0 points before that line were loaded.\\n\\nPress OK to continue...\"\n";
    EXPECT_EQ(out_.substr(0, out_.find('{')), cut + cut + full);
    EXPECT_TRUE(Has(dump, "\"poiFiles\":{\"count\":3,"));
    std::vector<int> counts;
    for (size_t at = dump.find("{\"iconIndex\":"); at != std::string::npos; at = dump.find("{\"iconIndex\":", at + 1))
        counts.push_back(std::atoi(dump.c_str() + dump.find("\"count\":", at) + 8));
    EXPECT_EQ(counts, (std::vector<int>{1000000, 1000000, 0}));
    EXPECT_TRUE(Has(dump, "{\"iconIndex\":0,\"count\":1000000,\"entries\":[{\"latitude\":0,\"longitude\":0,\"name\":\"\","));
    // Cell 0 at 0, 0 (the equator and the meridian are drawn over its middle), and nothing else.
    const PngImage shot = Shot("cut.png");
    const POINT at = OnWorld(dump, 0, 0);
    int cellBlue = 0;
    for (int j = 0; j < 16; j++)
        for (int i = 0; i < 16; i++) cellBlue += StripPixel(IconStrip(), i, j) == Blue();
    const int shown = Count(shot, RECT{at.x - 8, at.y - 8, at.x + 8, at.y + 8}, Blue());
    EXPECT_GE(shown, cellBlue - 31);
    EXPECT_EQ(Count(shot, RECT{0, 0, 240, 320}, Blue()), shown);
}

}  // namespace
