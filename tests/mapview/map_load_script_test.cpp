// Load Map and the reference points through the script runner: map images and .rpt files in the
// sandbox, the browser, the pick mode and the Set Ref. Point dialog, read back from `dump`, the
// message boxes and the files' bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/runner_sandbox.h"

namespace {

// Reads a number straight from the dump's text: finds the object's name, then the first such
// member after it, and converts what follows the two quotes and the colon. The search does not
// stop at the object's end, so an array gives its first element, and a member the object lacks
// would be read from a later one. A name not found gives NAN, which equals nothing, so the
// caller's check fails too. The text null converts to 0.
double Number(const std::string &dump, const std::string &object, const std::string &member, size_t from = 0) {
    size_t at = object.empty() ? from : dump.find("\"" + object + "\":", from);
    EXPECT_NE(at, std::string::npos) << object;
    if (at == std::string::npos) return NAN;
    at = dump.find("\"" + member + "\":", at);
    EXPECT_NE(at, std::string::npos) << object << "." << member;
    if (at == std::string::npos) return NAN;
    return std::strtod(dump.c_str() + at + member.size() + 3, nullptr);
}

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

void PutLe(std::string &s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 24-bit BMP of w x h; `declaredW` x `declaredH` in its header when given.
std::string Bmp(int w, int h, int declaredW = 0, int declaredH = 0) {
    // BMP rows are padded to a multiple of 4 bytes: 400 pixels take 1200 and need none, while 3
    // pixels take 9 and are stored as 12.
    const int row = (w * 3 + 3) / 4 * 4;
    std::string data;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) data += std::string{static_cast<char>(x), static_cast<char>(y), '\x80'};
        data += std::string(static_cast<size_t>(row - w * 3), '\0');
    }
    std::string s = "BM";
    // 54 is the 14-byte file header and the 40-byte info header. Both size fields follow the
    // pixels really written, even when the width and height are overridden, so a header can
    // promise more than the file holds.
    PutLe(s, static_cast<uint32_t>(54 + data.size()), 4);
    PutLe(s, 0, 4);
    PutLe(s, 54, 4);
    PutLe(s, 40, 4);
    PutLe(s, static_cast<uint32_t>(declaredW ? declaredW : w), 4);
    PutLe(s, static_cast<uint32_t>(declaredH ? declaredH : h), 4);
    PutLe(s, 1, 2);
    PutLe(s, 24, 2);
    PutLe(s, 0, 4);
    PutLe(s, static_cast<uint32_t>(data.size()), 4);
    PutLe(s, 2835, 4);
    PutLe(s, 2835, 4);
    PutLe(s, 0, 4);
    PutLe(s, 0, 4);
    return s + data;
}

// The fields are the enabled flag, latitude, longitude, image x and image y. The two points sit on
// opposite corners of a 400 x 300 image. The text has the form in which points are saved, six
// decimals and CR LF.
const char *kTwoPoints =
    "1,54.000000,9.000000,0.000000,0.000000,\r\n"
    "1,53.000000,10.000000,400.000000,300.000000,\r\n"
    "0,0.000000,0.000000,0.000000,0.000000,\r\n"
    "0,0.000000,0.000000,0.000000,0.000000,\r\n"
    "0,0.000000,0.000000,0.000000,0.000000,\r\n";

// Gives each test a sandbox device of its own, as GoogleTest builds a new fixture for every test.
// Files go in with Put before Play runs a script; the runs within one test share the device and
// its files.
class MapLoad : public testing::Test {
protected:
    RunnerDevice device;
    void Put(const std::string &name, const std::string &bytes) { device.Put(name, bytes); }
    // The name after the underscore must be the map's name, which is the image's name up to its
    // first dot, so this file serves harbour.bmp and harbour.old.bmp alike.
    void PutPoints(const std::string &bytes) { Put(std::string(kPointFolder) + "/Ref Pt_harbour.rpt", bytes); }
    // Binary mode keeps CR LF as stored, so comparisons are byte for byte. A file that cannot be
    // opened reads as empty.
    std::string Read(const std::string &name) {
        std::ifstream in(device.Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Points() { return Read(std::string(kPointFolder) + "/Ref Pt_harbour.rpt"); }
    // Load Map of the root's file at `index` among its files (after its three folders).
    static std::string LoadRootFile(int index) {
        // File 0 is row 3 of the list. The index follows the listed order, so a test with several
        // files depends on how their names sort.
        return "menu Menu>Map>Load Map\ndialog select 40025 " + std::to_string(3 + index) + "\ndialog press 40025\n";
    }
    ProcessResult Play(const std::string &script) {
        ProcessResult run = device.Play(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    }
    static constexpr const char *kPointFolder = "documents/My GPS/Referent Points";
};

TEST_F(MapLoad, AMapWithATwoPointFileIsCalibratedAtOnceAndACancelledBrowseKeepsIt) {
    Put("root/harbour.old.bmp", Bmp(400, 300));
    PutPoints(kTwoPoints);
    // The second dump follows a browser opened and left with soft key 2. The loop below asks the
    // same of both dumps, so the cancelled browse may change nothing checked there.
    const ProcessResult run = Play(LoadRootFile(0) + "dump\nmenu Menu>Map>Load Map\nsoftkey 2\ndump\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 2u);
    for (const std::string &d : dumps) {
        EXPECT_EQ(Number(d, "", "ViewId"), 4);
        EXPECT_EQ(Number(d, "map", "MapMode"), 1);
        EXPECT_EQ(Number(d, "map", "Calibrated"), 1);
        EXPECT_EQ(Number(d, "map", "EnabledRefPointCount"), 2);
        EXPECT_EQ(Number(d, "settings", "showRefPoints"), 1);
        EXPECT_EQ(Number(d, "settings", "showMap"), 1);
        EXPECT_TRUE(Has(d, R"("mapFileName":"harbour.old.bmp","mapName":"harbour")"));
        // In this raw string the tab is a backslash and a t, the way JSON text writes it.
        EXPECT_TRUE(Has(d, R"({"text":"harbour.old.bmp\t[5]","command":40030)")) << d.substr(0, 1500);
        // The points lie on pixels 0, 0 and 400, 300, so the map's corners take their coordinates
        // directly.
        EXPECT_EQ(Number(d, "MapCornerTopLeft", "latitude"), 54);
        EXPECT_EQ(Number(d, "MapCornerBottomRight", "longitude"), 10);
    }
    EXPECT_EQ(run.out.find("msgbox"), std::string::npos);
}

TEST_F(MapLoad, AMapWithoutPointsIsCentredFittedAndNotCalibrated) {
    Put("root/plain.bmp", Bmp(400, 300));
    const std::vector<std::string> dumps = DumpLines(Play(LoadRootFile(0) + "dump\nkey DOWN\ndump\n").out);
    ASSERT_EQ(dumps.size(), 2u);
    const std::string &d = dumps[0];
    EXPECT_EQ(Number(d, "map", "Calibrated"), 0);
    EXPECT_EQ(Number(d, "map", "EnabledRefPointCount"), 0);
    EXPECT_EQ(Number(d, "map", "MapZoomSteps"), 0);
    EXPECT_EQ(Number(d, "map", "MapFitByHeight"), 0);
    // The width decides the fit: 240 / 400 = 0.6, and 300 * 0.6 = 180. Half of that either side of
    // 118 gives the 28 and 208 below.
    EXPECT_EQ(Number(d, "MapShownSize", "cx"), 240);
    EXPECT_EQ(Number(d, "MapShownSize", "cy"), 180);
    // Centred on ViewCentre (120, 118): 240 x 180 from (0, 28).
    EXPECT_EQ(Number(d, "MapCornerTopLeft", "viewX"), 0);
    EXPECT_EQ(Number(d, "MapCornerTopLeft", "viewY"), 28);
    EXPECT_EQ(Number(d, "MapCornerBottomRight", "viewY"), 208);
    EXPECT_TRUE(Has(d, R"("mapName":"plain")"));
    // Zooming out at zoom 0 is refused.
    EXPECT_EQ(Number(dumps[1], "map", "MapZoomSteps"), 0);
}

TEST_F(MapLoad, AnImageThatDoesNotLoadNamesItsFileAndKeepsThePreviousMap) {
    std::string random(3000, '\0');
    // The fixed seed gives the same noise on each run, so a failure can be repeated. The
    // arithmetic is unsigned and may wrap.
    unsigned state = 7;
    for (char &c : random) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    Put("root/a-corrupt.jpg", "\xFF\xD8\xFF" + random);
    // The header still promises 54 + 360000 bytes, of which 2000 are there.
    Put("root/b-cut.bmp", Bmp(400, 300).substr(0, 2000));
    // Claims 5000 x 5000 pixels, about 75 million bytes, over 48 bytes of data.
    Put("root/c-huge.bmp", Bmp(4, 4, 5000, 5000));
    Put("root/harbour.bmp", Bmp(400, 300));
    PutPoints(kTwoPoints);
    // The good map, fourth in the list, is loaded first so that there is one to keep, and a dump
    // follows each failing load.
    const ProcessResult run =
        Play(LoadRootFile(3) + LoadRootFile(0) + "dump\n" + LoadRootFile(1) + "dump\n" + LoadRootFile(2) + "dump\n");
    for (const char *name : {"a-corrupt.jpg", "b-cut.bmp", "c-huge.bmp"})
        EXPECT_TRUE(Has(run.out, std::string("msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Loading ") + name +
                                     " failed! There may not have enough memory!\""))
            << name << "\n" << run.out.substr(0, 600);
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 3u);
    for (const std::string &d : dumps) {
        EXPECT_TRUE(Has(d, R"("mapFileName":"harbour.bmp")"));
        EXPECT_EQ(Number(d, "map", "Calibrated"), 1);
        EXPECT_EQ(Number(d, "MapImageSize", "cx"), 400);
    }
}

TEST_F(MapLoad, DraggingAtZoomZeroDoesNothingAfterOneStepItScrollsToTheImageEdge) {
    Put("root/plain.bmp", Bmp(400, 300));
    // One zoom step makes the map 240 * 1.1 = 264 wide, 24 more than the view. The drag of 10
    // therefore moves it in full, while the drag of 100 is stopped at the edge.
    const ProcessResult run = Play(LoadRootFile(0) + "down 120 100\nmove 160 100\nup\ndump\n" +
                                   "key UP\ndump\ndown 120 100\nmove 130 100\nup\ndump\n" +
                                   "down 100 100\nmove 200 100\nup\ndump\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(Number(dumps[0], "MapCornerTopLeft", "viewX"), 0);
    EXPECT_EQ(Number(dumps[1], "map", "MapZoomSteps"), 1);
    const double left = Number(dumps[1], "MapCornerTopLeft", "viewX");
    EXPECT_LT(left, 0);
    EXPECT_DOUBLE_EQ(Number(dumps[2], "MapCornerTopLeft", "viewX"), left + 10);
    // A long drag stops with the image's left edge at the area's left edge.
    EXPECT_EQ(Number(dumps[3], "MapCornerTopLeft", "viewX"), 0);
    EXPECT_DOUBLE_EQ(Number(dumps[3], "MapCornerBottomRight", "viewX"), 240 * 1.1);
}

TEST_F(MapLoad, TheLoadedMapsZoomStopsAtItsLimitsThroughTheKeys) {
    Put("root/plain.bmp", Bmp(400, 300));
    std::string ups;
    // One press more than the limit of 255, so the last one must change nothing.
    for (int i = 0; i < 256; i++) ups += "key UP\n";
    const std::vector<std::string> dumps = DumpLines(Play(LoadRootFile(0) + "key DOWN\ndump\n" + ups + "dump\n").out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Number(dumps[0], "map", "MapZoomSteps"), 0);
    EXPECT_EQ(Number(dumps[1], "map", "MapZoomSteps"), 255);
}

TEST_F(MapLoad, ADialogShowsAStoredSouthLatitudeAndOkStoresItAgainByteForByte) {
    Put("root/harbour.bmp", Bmp(400, 300));
    const std::string file =
        "1,-33.500000,151.250000,0.000000,0.000000,\r\n"
        "1,-34.000000,152.000000,400.000000,300.000000,\r\n"
        "0,0.000000,0.000000,0.000000,0.000000,\r\n"
        "0,0.000000,0.000000,0.000000,0.000000,\r\n"
        "0,0.000000,0.000000,0.000000,0.000000,\r\n";
    PutPoints(file);
    // The dialog splits the sign from the value: -33.5 is South with 33 degrees, 30 minutes and 0
    // seconds, and 151.25 is 151 degrees and 15 minutes. This run ends without OK, so the next one
    // starts from the same point file.
    const ProcessResult run = Play(LoadRootFile(0) + "menu Menu>Map>Set Ref Point 1\nkey UP\nkey LEFT\nsoftkey 1\ndump\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    const std::string &d = dumps[0];
    EXPECT_TRUE(Has(d, R"("text":"Enable Ref. Point 1","enabled":true,"visible":true,"focused":true,"checked":true})")) << d.substr(d.find("\"dialog\""), 1500);
    EXPECT_TRUE(Has(d, R"({"id":1010,"class":"COMBOBOX","text":"South")"));
    EXPECT_TRUE(Has(d, R"({"id":1003,"class":"EDIT","text":"33.000000")"));
    EXPECT_TRUE(Has(d, R"({"id":1004,"class":"EDIT","text":"30.000000")"));
    EXPECT_TRUE(Has(d, R"({"id":1005,"class":"EDIT","text":"0.000000")"));
    EXPECT_TRUE(Has(d, R"({"id":1007,"class":"EDIT","text":"151.000000")"));
    EXPECT_TRUE(Has(d, R"({"id":1008,"class":"EDIT","text":"15.000000")"));
    EXPECT_TRUE(Has(d, R"("keys":[{"text":"Insert GPS Coord.","command":40198)"));

    // OK without changes: the same latitude, the image point now under the view centre.
    const ProcessResult ok =
        Play(LoadRootFile(0) + "menu Menu>Map>Set Ref Point 1\nsoftkey 1\ndialog press IDOK\ndump\n");
    // The latitude survives the way through degrees and minutes, -(33 + 30 / 60) = -33.5. The
    // image position becomes the middle of 400 x 300, and the other four lines come back as they
    // were read.
    EXPECT_EQ(Points(),
              "1,-33.500000,151.250000,200.000000,150.000000,\r\n"
              "1,-34.000000,152.000000,400.000000,300.000000,\r\n"
              "0,0.000000,0.000000,0.000000,0.000000,\r\n"
              "0,0.000000,0.000000,0.000000,0.000000,\r\n"
              "0,0.000000,0.000000,0.000000,0.000000,\r\n");
    const std::vector<std::string> after = DumpLines(ok.out);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(Number(after[0], "map", "RefPointPickMode"), 0);
    EXPECT_TRUE(Has(after[0], R"("keys":[{"text":"View")"));
}

TEST_F(MapLoad, TypedValuesInsertWithoutAFixAndDisabledPoints) {
    Put("root/harbour.bmp", Bmp(400, 300));
    PutPoints("2,47.5,8.25,1,1,\r\n");
    const std::string longText(300, '7');
    // Soft key 1 has two jobs: while picking it opens the dialog, and in the dialog it runs Insert
    // GPS Coord. The four dumps show the loaded map, the dialog as opened, the dialog after the
    // insert and the model after OK.
    const ProcessResult run = Play(LoadRootFile(0) +
                                   "dump\nmenu Menu>Map>Set Ref Point 1\nsoftkey 1\ndump\nsoftkey 1\ndump\n"
                                   "dialog type 1003 -10\ndialog type 1007 east\ndialog type 1009 " + longText +
                                   "\ndialog select 1011 1\ndialog press IDOK\ndump\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 4u);
    // A first field of 2 disables the point; its values are still read.
    EXPECT_EQ(Number(dumps[0], "ReferencePoints", "valid"), 0);
    EXPECT_EQ(Number(dumps[0], "ReferencePoints", "latitude"), 47.5);
    EXPECT_TRUE(Has(dumps[1], R"("checked":false})"));
    EXPECT_TRUE(Has(dumps[1], R"({"id":1003,"class":"EDIT","text":"47.000000","enabled":false)"));
    // Insert GPS Coord. without a running GPS: zeros, North and East, and the box checked.
    EXPECT_TRUE(Has(dumps[2], R"("text":"Enable Ref. Point 1","enabled":true,"visible":true,"focused":true,"checked":true})"));
    EXPECT_TRUE(Has(dumps[2], R"({"id":1003,"class":"EDIT","text":"0.000000","enabled":true)"));
    EXPECT_TRUE(Has(dumps[2], R"({"id":1007,"class":"EDIT","text":"0.000000","enabled":true)"));
    EXPECT_TRUE(Has(dumps[2], R"({"id":1010,"class":"COMBOBOX","text":"North")"));
    // -10 typed with North stays -10; "east" reads as 0; of the long seconds only 9 characters count.
    EXPECT_EQ(Number(dumps[3], "ReferencePoints", "latitude"), -10);
    // Item 1 of box 1011 makes the longitude negative. Degrees and minutes are 0, so the seconds
    // alone give 777777777 / 3600 = 216049.3825, which is kept although it is far beyond 180.
    EXPECT_NEAR(Number(dumps[3], "ReferencePoints", "longitude"), -(777777777.0 / 3600), 1e-6);
    const std::string line = "1,-10.000000,-216049.382500,200.000000,150.000000,\r\n";
    EXPECT_EQ(Points().substr(0, line.size()), line);
}

// The map model's part of a dump: a value that is no finite number prints as null there.
std::string MapPart(const std::string &dump) {
    // Cuts out the text from the map object to the file name, so that a null elsewhere in the dump
    // does not count. If the start is missing, the search for the end begins at npos and fails as
    // well, so the one check covers both.
    const size_t from = dump.find("\"map\":{");
    const size_t to = dump.find("\"mapFileName\"", from);
    EXPECT_NE(to, std::string::npos);
    return from == std::string::npos || to == std::string::npos ? std::string() : dump.substr(from, to - from);
}

// "nan", "inf" and hexadecimal are no numbers: typed in the dialog or held in the file, they
// read as 0, and every position and scale of the map model stays a finite number.
TEST_F(MapLoad, NanInfAndHexReadAsZeroTypedOrStored) {
    Put("root/harbour.bmp", Bmp(400, 300));
    PutPoints(kTwoPoints);
    // The C library's strtod would accept these texts, 0x1p4 as 16 for example, so they tell a
    // strict reader from a plain call to it. The zoom step after OK puts the new point to use
    // before the dump.
    const ProcessResult typed = Play(LoadRootFile(0) +
                                     "menu Menu>Map>Set Ref Point 1\nsoftkey 1\n"
                                     "dialog type 1003 nan\ndialog type 1004 inf\ndialog type 1005 0x1p4\n"
                                     "dialog type 1007 -inf\ndialog type 1008 NAN\ndialog type 1009 0x10\n"
                                     "dialog press IDOK\nkey UP\ndump\n");
    std::vector<std::string> dumps = DumpLines(typed.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(Has(dumps[0], R"("ReferencePoints":[{"valid":1,"latitude":0,"longitude":0,"imageX":200,"imageY":150})"))
        << MapPart(dumps[0]);
    EXPECT_EQ(Number(dumps[0], "map", "Calibrated"), 1);
    EXPECT_FALSE(Has(MapPart(dumps[0]), "null")) << MapPart(dumps[0]);
    EXPECT_EQ(typed.out.find("msgbox"), std::string::npos);
    const std::string line = "1,0.000000,0.000000,200.000000,150.000000,\r\n";
    EXPECT_EQ(Points().substr(0, line.size()), line);

    // From the file: both points at 0, 0.
    PutPoints("1,nan,inf,0,0,\r\n1,-NaN,infinity,400,300,\r\n");
    // Two points at the same coordinates on different pixels leave no distance to scale by. A
    // plain division by it would give an infinity or NaN, which the checks below would find as
    // null.
    dumps = DumpLines(Play(LoadRootFile(0) + "key UP\ndump\n").out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(Number(dumps[0], "map", "EnabledRefPointCount"), 2);
    EXPECT_TRUE(Has(dumps[0], R"("ReferencePoints":[{"valid":1,"latitude":0,"longitude":0,"imageX":0,"imageY":0},)"
                              R"({"valid":1,"latitude":0,"longitude":0,"imageX":400,"imageY":300})"))
        << MapPart(dumps[0]);
    EXPECT_FALSE(Has(MapPart(dumps[0]), "null")) << MapPart(dumps[0]);
}

TEST_F(MapLoad, AFailedWriteSaysSoAndKeepsTheOldFile) {
    Put("root/harbour.bmp", Bmp(400, 300));
    PutPoints(kTwoPoints);
    // The file cannot be written beside the old one: a folder holds its name.
    std::filesystem::create_directories(device.Path(std::string(kPointFolder) + "/Ref Pt_harbour.new"));
    // The save writes a .new file first. With a folder in its place that step fails before the
    // .rpt is touched, so the old bytes must still be there.
    const ProcessResult run =
        Play(LoadRootFile(0) + "menu Menu>Map>Set Ref Point 3\nsoftkey 1\ndialog check 1013 1\ndialog press IDOK\ndump\n");
    EXPECT_TRUE(Has(run.out, "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Save Referent Point Information failed!\""));
    EXPECT_EQ(Points(), kTwoPoints);
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(Number(dumps[0], "map", "EnabledRefPointCount"), 3) << "the points stay in memory";
    EXPECT_EQ(Number(dumps[0], "map", "Calibrated"), 1);
}

TEST_F(MapLoad, BadPointFilesLoadWithoutACrash) {
    Put("root/harbour.bmp", Bmp(400, 300));
    std::string random(300, '\0');
    unsigned state = 99;
    for (char &c : random) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    const std::string longTokens = std::string(30, '1') + "," + std::string(30, '9') + "," + std::string(30, '8') + ",";
    const std::string far = "1,500,500,0,0,\r\n1,-500,-500,400,300,\r\n";
    // Noise, numbers of 30 digits and coordinates far off the globe are each loaded, zoomed and
    // drawn. Nothing is asked of the points themselves: Play checks that the run ends with code 0,
    // and the map must be loaded all the same.
    for (const std::string &bytes : {random, longTokens, far}) {
        PutPoints(bytes);
        const ProcessResult run = Play(LoadRootFile(0) + "key UP\nshot s.png\ndump\n");
        const std::vector<std::string> dumps = DumpLines(run.out);
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(Number(dumps[0], "map", "MapLoaded"), 1);
    }
}

TEST_F(MapLoad, WhilePickingATapMovesTheCursorAndADragCarriesItTheKeysStopAtTheImage) {
    Put("root/plain.bmp", Bmp(400, 300));
    std::string downs;
    for (int i = 0; i < 100; i++) downs += "key DOWN\n";  // one pixel each
    // The map is shown at 240 / 400 = 0.6, so the tap falls on image pixel 60 / 0.6 = 100, (64 -
    // 28) / 0.6 = 60, and the drag ends at y (124 - 28) / 0.6 = 160. From 124 a hundred presses
    // would reach 224, past the image's bottom at 28 + 180 = 208.
    const ProcessResult run = Play(LoadRootFile(0) + "menu Menu>Map>Set Ref Point 1\ntap 60 64\ndump\n" +
                                   "down 60 64\nmove 90 124\nup\ndump\n" + downs + "dump\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 3u);
    // 240 x 180 shown from (0, 28) for 400 x 300 image pixels.
    EXPECT_EQ(Number(dumps[0], "MapViewCentrePoint", "viewX"), 60);
    EXPECT_EQ(Number(dumps[0], "MapViewCentrePoint", "viewY"), 64);
    EXPECT_DOUBLE_EQ(Number(dumps[0], "MapViewCentrePoint", "imageX"), 100);
    EXPECT_DOUBLE_EQ(Number(dumps[0], "MapViewCentrePoint", "imageY"), 60);
    EXPECT_EQ(Number(dumps[1], "MapViewCentrePoint", "viewX"), 90);
    EXPECT_EQ(Number(dumps[1], "MapViewCentrePoint", "viewY"), 124);
    EXPECT_DOUBLE_EQ(Number(dumps[1], "MapViewCentrePoint", "imageY"), 160);
    // The map itself stays where it was.
    EXPECT_EQ(Number(dumps[1], "MapCornerTopLeft", "viewY"), 28);
    // The keys move the cursor down until the image's bottom edge, which ends above the area's.
    EXPECT_EQ(Number(dumps[2], "MapViewCentrePoint", "viewY"), 208);
    EXPECT_DOUBLE_EQ(Number(dumps[2], "MapViewCentrePoint", "imageY"), 300);
}

TEST_F(MapLoad, TapAndHoldOnTheLoadedMapOffersTheReferencePointsOnTheWorldMapNot) {
    Put("root/harbour.bmp", Bmp(400, 300));
    // Both dumps are taken during the hold, before the stylus is lifted. ESCAPE comes before the
    // first lift, so that the menu is dismissed without a choice and the second hold starts
    // afresh.
    const ProcessResult run = Play(LoadRootFile(0) + "down 120 100\nwait 600\ndump\nkey ESCAPE\nup\n" +
                                   "key 0x34\ndown 120 100\nwait 600\ndump\nup\n");
    const std::vector<std::string> dumps = DumpLines(run.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(Has(dumps[0], R"("text":"Set Ref Point 1","command":40034)")) << dumps[0].substr(dumps[0].find("\"menu\""), 600);
    EXPECT_TRUE(Has(dumps[0], R"("text":"Set Ref Point 5","command":40038)"));
    EXPECT_FALSE(Has(dumps[1], R"("text":"Set Ref Point 1","command":40034,"checked":false,"grayed":false}]})"));
    EXPECT_EQ(Number(dumps[1], "shell", "stylusDown"), 1);
}

}  // namespace
