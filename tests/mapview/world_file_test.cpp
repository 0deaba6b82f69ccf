// Images placed by the world file beside them: GDAL's PNG + world file of the known raster, and
// world files that must be ignored.
#include "tests/mapview/placed_map_fixture.h"

namespace placed {
namespace {

// Positions across the map: corners (just inside), the middle, near the north and south edges.
struct KnownPoint {
    double latitude, longitude;
};
// The script sends these in order with one dump after each, so dump 1 + i belongs to point i.
const KnownPoint kPoints[] = {
    {47.999, 8.001}, {46.501, 9.999}, {47.25, 9.0}, {47.997, 9.3}, {46.503, 8.4}, {47.1234, 8.7654},
};

// Adds GDAL's own PNG and world file to the shared fixture, so the program is checked against a
// real writer and not against numbers made up here.
class WorldFileMap : public PlacedMap {
protected:
    void MakePngWithWorldFile() {
        ASSERT_EQ(Shell("gdal_translate -q -of PNG -co WORLDFILE=YES '" + SourceTiff() + "' '" + Root("map.png") + "'"), 0);
        // Without GDAL's side file the world file is the one source of placement beside the image.
        // Removing a file that is not there is no error.
        std::filesystem::remove(Root("map.png.aux.xml"));
    }
};

TEST_F(WorldFileMap, GdalsPngIsPlacedAtOnceFixesLandOnTheirPixelsAndTheColoursMatch) {
    MakePngWithWorldFile();
    // One fix to settle the link first; the dumps follow the fixes after it.
    std::string script = LoadRootFile(0) + "shot zoom0.png\ndump\nkey 0x30\n" + Fix(kPoints[0].latitude, kPoints[0].longitude);
    for (const KnownPoint &p : kPoints) script += Fix(p.latitude, p.longitude) + "dump\n";
    const ProcessResult run = Play(script);
    // gtest evaluates the streamed text only when the check fails. That matters because substr
    // would throw if "msgbox" were not found.
    EXPECT_FALSE(Has(run.out, "msgbox")) << run.out.substr(run.out.find("msgbox"), 300);
    const std::vector<std::string> dumps = Dumps(run.out);
    // One dump before the first fix and one for each point; the settling fix has none.
    ASSERT_EQ(dumps.size(), 1 + std::size(kPoints));
    const std::string &d = dumps[0];
    EXPECT_EQ(Number(d, "map", "Calibrated"), 1);
    EXPECT_EQ(Text(d, "MapSource"), "image");
    EXPECT_EQ(Text(d, "WorldFile"), "\\\\map.wld");
    // A world file gives the centre of the top left pixel, while the corner lies half a pixel
    // further out. At 0.005 degrees a pixel that is 0.0025, far above the tolerance, so a missing
    // half-pixel step would show.
    EXPECT_NEAR(Number(d, "MapCornerTopLeft", "latitude"), kNorth, 1e-9);
    EXPECT_NEAR(Number(d, "MapCornerTopLeft", "longitude"), kWest, 1e-9);
    EXPECT_NEAR(Number(d, "MapCornerBottomRight", "latitude"), kSouth, 1e-9);
    EXPECT_NEAR(Number(d, "MapCornerBottomRight", "longitude"), kEast, 1e-9);
    EXPECT_EQ(Number(d, "settings", "showMap"), 1);

    const PngImage shot = Shot("zoom0.png");
    for (int by = 0; by < 3; by++)
        for (int bx = 0; bx < 4; bx++) {
            // Blocks are half a degree, 100 pixels, on a side. Their centres are sampled, well
            // away from the borders: block 1,2 is read 1.25 degrees south and 0.75 degrees east of
            // the corner.
            const double lat = kNorth - (by + 0.5) * 0.5, lon = kWest + (bx + 0.5) * 0.5;
            EXPECT_EQ(ColourAt(shot, d, lat, lon), BlockColour(bx, by)) << "block " << bx << "," << by;
        }
    for (size_t i = 0; i < std::size(kPoints); i++) {
        const KnownPoint &p = kPoints[i];
        const double x = (p.longitude - kWest) / 0.005, y = (kNorth - p.latitude) / 0.005;
        // The tolerance is one pixel, or 0.005 degrees.
        EXPECT_NEAR(Number(dumps[1 + i], "FixOnMap", "imageX"), x, 1.0) << i;
        EXPECT_NEAR(Number(dumps[1 + i], "FixOnMap", "imageY"), y, 1.0) << i;
        EXPECT_EQ(Number(dumps[1 + i], "map", "FixOutOfMap"), 0) << i;
    }
    // Nothing is written for a map its world file placed.
    EXPECT_FALSE(std::filesystem::exists(device.Path("documents/My GPS/Referent Points/Ref Pt_map.rpt")));
}

TEST_F(WorldFileMap, TheNamesAreTriedInOrderWithoutRegardToCaseAndAUsersRptWins) {
    MakePngWithWorldFile();
    // Read before the file is removed, so the same valid numbers can come back under another name.
    const std::string good = ReadWholeFile(Root("map.wld"));
    std::filesystem::remove(Root("map.wld"));
    // ".PGW" beats ".pngw" and ".wld"; a wrong ".pngw" would move the map.
    Put("map.PGW", good);
    // These numbers would put the west edge at 20.005 - 0.005 = 20 degrees, so the longitude check
    // below shows which file was used.
    Put("map.pngw", "0.01\n0\n0\n-0.01\n20.005\n40.005\n");
    std::string out = Play(LoadRootFile(0) + "dump\n").out;
    ASSERT_EQ(Dumps(out).size(), 1u);
    EXPECT_EQ(Text(Dumps(out)[0], "WorldFile"), "\\\\map.PGW");
    EXPECT_NEAR(Number(Dumps(out)[0], "MapCornerTopLeft", "longitude"), kWest, 1e-9);

    // Two points are switched on by their leading 1: latitude 50, longitude 5 at pixel 0,0 and
    // latitude 49, longitude 6 at pixel 400,300. The map's corner must then read 50, although
    // map.PGW is still beside the image.
    Put("../documents/My GPS/Referent Points/Ref Pt_map.rpt",
        "1,50.000000,5.000000,0.000000,0.000000,\r\n1,49.000000,6.000000,400.000000,300.000000,\r\n"
        "0,0.000000,0.000000,0.000000,0.000000,\r\n0,0.000000,0.000000,0.000000,0.000000,\r\n"
        "0,0.000000,0.000000,0.000000,0.000000,\r\n");
    out = Play(LoadRootFile(0) + "dump\n").out;
    ASSERT_EQ(Dumps(out).size(), 1u);
    EXPECT_EQ(Text(Dumps(out)[0], "WorldFile"), "");
    EXPECT_EQ(Number(Dumps(out)[0], "MapCornerTopLeft", "latitude"), 50);
}

// Each text breaks one rule, so the expected reason is clear. The six lines are the pixel width,
// two rotation terms, the pixel height, and the longitude and latitude of the first pixel's
// centre. The projected case has sizes and signs in order and fails on 500000 and 5300000, which
// cannot be degrees.
TEST_F(WorldFileMap, RotatedProjectedAndUnreadableWorldFilesAreIgnoredWithTheirReason) {
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        {"0.005\n0.001\n0\n-0.005\n8.0025\n47.9975\n", "the image is rotated"},
        {"10\n0\n0\n-10\n500000\n5300000\n", "it is not in degrees of latitude and longitude"},
        {"0.005\n0\n0\n-0.005\n8.0025\n", "it is not six numbers"},
        {"0.005\n0\n0\nnorth\n8.0025\n47.9975\n", "it is not six numbers"},
        {"0.005\n0\n0\n0.005\n8.0025\n47.9975\n", "its pixel size is not positive east and negative south"},
    };
    MakePngWithWorldFile();
    for (const auto &c : cases) {
        // Overwrites GDAL's world file, so the PNG stays the same and only the numbers differ
        // between cases.
        Put("map.wld", c.text);
        const ProcessResult run = Play(LoadRootFile(0) + "dump\n");
        const std::vector<std::string> dumps = Dumps(run.out);
        ASSERT_EQ(dumps.size(), 1u);
        const std::string &d = dumps[0];
        // The image still loads, but without a placement and without any reference points taken
        // from the bad file.
        EXPECT_EQ(Number(d, "map", "Calibrated"), 0) << c.reason;
        EXPECT_EQ(Number(d, "map", "EnabledRefPointCount"), 0) << c.reason;
        EXPECT_EQ(Text(d, "WorldFile"), "") << c.reason;
        // The reason goes to stderr and not into a message box. The newline in the expected text
        // makes sure that the reason ends the line.
        EXPECT_TRUE(Has(run.err, std::string("satrova: world file \\map.wld ignored: ") + c.reason + "\n")) << run.err;
        EXPECT_FALSE(Has(run.out, "msgbox")) << c.reason;
    }
}

}  // namespace
}  // namespace placed
