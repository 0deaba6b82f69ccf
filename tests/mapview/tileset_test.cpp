// Tilesets through Load Map: GDAL's PNG and JPEG tilesets of the known raster with overview
// levels, one written by Python's sqlite3 as a view over a second table, and files that must be
// refused while the previous map stays.
#include "tests/mapview/placed_map_fixture.h"

namespace placed {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Web Mercator tile edges, written apart from the program's.
double EdgeLongitude(int column, int zoom) { return column * 360.0 / (1 << zoom) - 180.0; }
// The north edge of a row counted from the north, so a tile's south edge is the value for row + 1.
// At zoom 8, row 128 gives sinh(0) and latitude 0, the equator.
double EdgeLatitude(int row, int zoom) { return std::atan(std::sinh(kPi - 2.0 * kPi * row / (1 << zoom))) * 180.0 / kPi; }
int ColumnOf(double longitude, int zoom) { return static_cast<int>(std::floor((longitude + 180.0) / 360.0 * (1 << zoom))); }
// Rows count from the north here, while the tiles table counts them from the south. A row that
// goes into SQL has to be turned over first, as (1 << zoom) - 1 - row.
int RowOf(double latitude, int zoom) {
    const double phi = latitude * kPi / 180.0;
    return static_cast<int>(std::floor((1.0 - std::asinh(std::tan(phi)) / kPi) / 2.0 * (1 << zoom)));
}

// The helpers write files into the folder that Load Map lists, and a test then picks one by its
// index in that list. A new file that sorts earlier shifts the indexes of the others. Their
// ASSERTs return from the helper only, so the calling test runs on after a failed one.
class Tileset : public PlacedMap {
protected:
    // GDAL's tileset of the known raster with two overview levels below its deepest.
    void MakeTileset(const std::string &name, const std::string &options = "") {
        // The overview factors 2 and 4 halve the size twice. With 8 as the deepest level, the file
        // therefore also holds levels 7 and 6, which the tile_zoom test relies on.
        ASSERT_EQ(Shell("gdal_translate -q -of MBTILES " + options + " '" + SourceTiff() + "' '" + Root(name) +
                        "' && gdaladdo -q '" + Root(name) + "' 2 4"),
                  0);
    }
    // Runs a Python program with sqlite3 on `path` (the database is `db`).
    void Python(const std::string &path, const std::string &program) {
        // Each call overwrites the same make.py, which is harmless because the program has
        // finished before the call returns.
        const std::string file = device.Path("make.py");
        // Connecting creates the database when `path` does not exist, so a test can start from an
        // empty file or alter a copy. Without the final commit the inserted and updated rows would
        // be lost when Python exits.
        std::ofstream(file) << "import sqlite3, sys\ndb = sqlite3.connect(sys.argv[1])\n" << program << "\ndb.commit()\n";
        ASSERT_EQ(Shell("python3 '" + file + "' '" + path + "'"), 0) << program;
    }

    // The dump after Load Map of a tileset shows the expected level, tiles, bounds and colours,
    // and fixes across it land on their pixels.
    void ExpectPlaced(const std::string &name, int index, int zoom, int tolerance) {
        // Two opposite corners a thousandth of a degree inside the raster, its middle, and two
        // places near the north and south edges, so that an error in scale or offset shows at one
        // end at least.
        const double points[][2] = {{47.999, 8.001}, {46.501, 9.999}, {47.25, 9.0}, {47.997, 9.3}, {46.503, 8.4}};
        // The first point is sent here and again in the loop, because one fix alone right after
        // Start GPS is not yet valid. The map is dumped and its screenshot taken before the GPS
        // starts, so no marker covers the colours.
        std::string script = LoadRootFile(index) + "shot zoom0.png\ndump\nkey 0x30\n" + Fix(points[0][0], points[0][1]);
        for (const auto &p : points) script += Fix(p[0], p[1]) + "dump\n";
        const ProcessResult run = Play(script);
        EXPECT_FALSE(Has(run.out, "msgbox")) << run.out.substr(run.out.find("msgbox"), 300);
        const std::vector<std::string> dumps = Dumps(run.out);
        // One dump of the freshly loaded map, then one for each point. dumps[1 + i] belongs to
        // points[i].
        ASSERT_EQ(dumps.size(), 1 + std::size(points));
        const std::string &d = dumps[0];
        EXPECT_EQ(Text(d, "MapSource"), "tileset");
        EXPECT_EQ(Text(d, "mapFileName"), name);
        EXPECT_TRUE(Has(d, "{\"text\":\"" + name + "\\t[5]\",\"command\":40030")) << name;
        EXPECT_EQ(Number(d, "map", "TileZoom"), zoom);
        // The mosaic must cover each tile the raster touches, first and last included, hence the +
        // 1 in the counts. At zoom 8 that is columns 133 to 135, so three.
        const int c0 = ColumnOf(kWest, zoom), c1 = ColumnOf(kEast, zoom);
        const int r0 = RowOf(kNorth, zoom), r1 = RowOf(kSouth, zoom);
        const std::vector<double> tiles = Array(d, "MosaicTiles"), bounds = Array(d, "TileBounds");
        ASSERT_EQ(tiles.size(), 2u);
        ASSERT_EQ(bounds.size(), 4u);
        EXPECT_EQ(tiles[0], c1 - c0 + 1);
        EXPECT_EQ(tiles[1], r1 - r0 + 1);
        // Whole tiles are shown, so the bounds reach past the raster. Columns 133 to 135 at zoom 8
        // run from 7.03125 to 11.25 degrees. `bounds` is in the order west, south, east, north.
        const double w = EdgeLongitude(c0, zoom), e = EdgeLongitude(c1 + 1, zoom);
        const double n = EdgeLatitude(r0, zoom), s = EdgeLatitude(r1 + 1, zoom);
        EXPECT_NEAR(bounds[0], w, 1e-9);
        EXPECT_NEAR(bounds[1], s, 1e-9);
        EXPECT_NEAR(bounds[2], e, 1e-9);
        EXPECT_NEAR(bounds[3], n, 1e-9);
        const double width = tiles[0] * 256, height = tiles[1] * 256;
        EXPECT_EQ(Number(d, "MapImageSize", "cx"), width);
        EXPECT_EQ(Number(d, "MapImageSize", "cy"), height);
        EXPECT_EQ(Number(d, "map", "Calibrated"), 1);
        // The placing comes from the tile grid alone: the map is calibrated with no world file
        // named.
        EXPECT_EQ(Text(d, "WorldFile"), "");

        const PngImage shot = Shot("zoom0.png");
        for (int by = 0; by < 3; by++)
            for (int bx = 0; bx < 4; bx++) {
                // The middle of each half-degree block, a quarter of a degree from its borders,
                // where resampling and JPEG blur between neighbouring colours do not reach.
                const double lat = kNorth - (by + 0.5) * 0.5, lon = kWest + (bx + 0.5) * 0.5;
                EXPECT_TRUE(Near(ColourAt(shot, d, lat, lon), BlockColour(bx, by), tolerance))
                    << name << " block " << bx << "," << by << std::hex << " " << ColourAt(shot, d, lat, lon);
            }
        for (size_t i = 0; i < std::size(points); i++) {
            const std::string &f = dumps[1 + i];
            // Image x runs evenly from the west edge to the east edge. Longitude 9.0 on columns
            // 133 to 135 gives (9.0 - 7.03125) / 4.21875 * 768, about 358.4.
            EXPECT_NEAR(Number(f, "FixOnMap", "imageX"), (points[i][1] - w) / (e - w) * width, 1.0) << name << i;
            // Image y counts down from the north edge, and the expected value is linear in
            // latitude between the mosaic's two edges.
            EXPECT_NEAR(Number(f, "FixOnMap", "imageY"), (n - points[i][0]) / (n - s) * height, 1.0) << name << i;
        }
        // Loading a tileset must leave no reference points behind. The folder may be absent or
        // empty, but may not hold a file.
        EXPECT_FALSE(std::filesystem::exists(device.Path("documents/My GPS/Referent Points")) &&
                     !std::filesystem::is_empty(device.Path("documents/My GPS/Referent Points")));
        // The Set Ref Point items are grey (the runner refuses to choose a grey item).
        const ProcessResult pick = device.Play(LoadRootFile(index) + "menu Menu>Map>Set Ref Point 1\n");
        EXPECT_EQ(pick.exitCode, 2);
        EXPECT_TRUE(Has(pick.err, "menu item \"Set Ref Point 1\" is greyed")) << pick.err;
    }
};

TEST_F(Tileset, GdalsPngTilesetIsPlacedExactlyAtItsDeepestLevel) {
    MakeTileset("gdal.mbtiles");
    ExpectPlaced("gdal.mbtiles", 0, 8, 2);
}

// JPEG is lossy even at quality 95, so the colours get a tolerance of 24 where the PNG tests allow
// 2. The placing is held to the same limits.
TEST_F(Tileset, GdalsJpegTilesetIsPlacedExactly) {
    MakeTileset("photo.mbtiles", "-co TILE_FORMAT=JPEG -co QUALITY=95");
    ExpectPlaced("photo.mbtiles", 0, 8, 24);
}

// The view gives other names to the columns of `store`, so the tiles must be found through the
// four standard column names, whatever object `tiles` is.
TEST_F(Tileset, ATilesetWrittenByPythonAsAViewOverASecondTableIsPlacedExactly) {
    MakeTileset("gdal.mbtiles");
    Python(Root("view.mbtiles"),
           "db.execute(\"ATTACH DATABASE ? AS g\", (sys.argv[1].replace('view.mbtiles', 'gdal.mbtiles'),))\n"
           "db.execute('CREATE TABLE metadata (name TEXT, value TEXT)')\n"
           "db.execute(\"INSERT INTO metadata VALUES ('format', 'png'), ('name', 'view')\")\n"
           "db.execute('CREATE TABLE store (z INTEGER, x INTEGER, y INTEGER, img BLOB)')\n"
           "db.execute('INSERT INTO store SELECT zoom_level, tile_column, tile_row, tile_data FROM g.tiles')\n"
           "db.execute('CREATE UNIQUE INDEX store_zxy ON store (z, x, y)')\n"
           "db.execute('CREATE VIEW tiles AS SELECT z AS zoom_level, x AS tile_column, y AS tile_row, img AS tile_data FROM store')\n");
    // Removed once its rows are copied: it sorts before view.mbtiles and would take index 0. It
    // also shows that the new file stands alone.
    std::filesystem::remove(Root("gdal.mbtiles"));
    ExpectPlaced("view.mbtiles", 0, 8, 2);
}

TEST_F(Tileset, TheProfilesTileZoomPicksALevelTheFileHoldsElseTheDeepest) {
    MakeTileset("gdal.mbtiles");
    // Each pair is the level asked for and the level expected. The file holds 6, 7 and 8, so 7 and
    // 8 are taken as asked, while 12 and 3 both fall back to 8, not to the nearest level.
    for (const auto &c : {std::pair<int, int>{7, 7}, {8, 8}, {12, 8}, {3, 8}}) {
        device.ports = "[maps]\ntile_zoom = " + std::to_string(c.first) + "\n";  // a section after [ports]
        const std::vector<std::string> dumps = Dumps(Play(LoadRootFile(0) + "dump\n").out);
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(Number(dumps[0], "map", "TileZoom"), c.second) << c.first;
        // The column count shows that the tiles themselves come from the chosen level: a tile at
        // level 7 is 2.8125 degrees wide, which makes two columns (66 and 67) against three at
        // level 8.
        EXPECT_EQ(Array(dumps[0], "MosaicTiles")[0], ColumnOf(kEast, c.second) - ColumnOf(kWest, c.second) + 1);
    }
}

TEST_F(Tileset, BadFilesAreRefusedWithTheirReasonAndThePreviousMapStays) {
    MakeTileset("a-good.mbtiles");
    const std::string good = Root("a-good.mbtiles");
    // Copies the good tileset and returns the new path for Python. Everything but the one altered
    // thing stays valid, so the refusal can only come from that change.
    auto copy = [&](const std::string &name) { std::filesystem::copy_file(good, Root(name)); return Root(name); };
    Put("b-notdb.mbtiles", std::string(4096, 'x'));
    Python(Root("c-notiles.mbtiles"), "db.execute('CREATE TABLE metadata (name TEXT, value TEXT)')");
    Python(copy("d-vector.mbtiles"), "db.execute(\"UPDATE metadata SET value = 'pbf' WHERE name = 'format'\")");
    Python(copy("e-garbage.mbtiles"), "db.execute(\"UPDATE tiles SET tile_data = randomblob(3000)\")");
    // The recursion has no end, so a query for a level that is absent never finishes by itself.
    // Only a limit on the work of a query lets the load return with its message.
    Python(Root("f-endless.mbtiles"),
           "db.execute('CREATE TABLE metadata (name TEXT, value TEXT)')\n"
           "db.execute('CREATE VIEW tiles AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) "
           "SELECT -1 AS zoom_level, i AS tile_column, i AS tile_row, x\\'00\\' AS tile_data FROM c')");
    // These tiles fail on their size, not their content: they are skipped for being over 1 MB, as
    // the count on stderr checks below, though the message box is the same as for garbage.
    Python(copy("g-huge.mbtiles"), "db.execute(\"UPDATE tiles SET tile_data = zeroblob(10 * 1024 * 1024)\")");
    Python(Root("h-notiles2.mbtiles"), "db.execute('CREATE TABLE tiles (zoom_level, tile_column, tile_row, tile_data)')");
    // A view that ends, each of whose scans fits the step budget while the load's many do not.
    Python(Root("i-long.mbtiles"),
           "db.execute('CREATE VIEW tiles AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 400000) "
           "SELECT 0 AS zoom_level, i AS tile_column, i AS tile_row, x\\'00\\' AS tile_data FROM c')");
    // Wrong column types: levels as text in an untyped table, tiles as numbers.
    Python(copy("j-textlevels.mbtiles"),
           "db.execute('ALTER TABLE tiles RENAME TO store')\n"
           "db.execute('CREATE TABLE tiles (zoom_level, tile_column, tile_row, tile_data)')\n"
           "db.execute('INSERT INTO tiles SELECT CAST(zoom_level AS TEXT), tile_column, tile_row, tile_data FROM store')\n"
           "db.execute('DROP TABLE store')");
    Python(copy("k-numbertiles.mbtiles"), "db.execute('UPDATE tiles SET tile_data = 12345 + tile_column')");
    Python(copy("l-webp.mbtiles"), "db.execute(\"UPDATE metadata SET value = 'WebP' WHERE name = 'format'\")");
    // The control byte in the format must reach the message as a question mark, not raw. Likewise
    // the WebP above is expected in lower case.
    Python(copy("m-oddformat.mbtiles"), "db.execute(\"UPDATE metadata SET value = 'p\\x01g' WHERE name = 'format'\")");
    // The letter that starts each file name fixes its place in the list: a is 0, b is 1, up to m
    // at 12. Keep names and indexes in step when adding a case.
    const struct {
        int index;
        std::string text;
    } cases[] = {
        {1, "b-notdb.mbtiles is not a tileset: it is not an SQLite database."},
        {2, "c-notiles.mbtiles is not a tileset: it has no tiles table."},
        {3, "d-vector.mbtiles holds vector tiles (pbf): Satrova cannot draw vector tiles."},
        {4, "e-garbage.mbtiles cannot be shown: none of its tiles decodes as an image."},
        {5, "f-endless.mbtiles cannot be read: its tiles take too long to look up."},
        {6, "g-huge.mbtiles cannot be shown: none of its tiles decodes as an image."},
        {7, "h-notiles2.mbtiles cannot be shown: it holds no tiles."},
        {8, "i-long.mbtiles cannot be read: its tiles take too long to look up."},
        {9, "j-textlevels.mbtiles cannot be shown: it holds no tile at zoom level 8."},
        {10, "k-numbertiles.mbtiles cannot be shown: none of its tiles decodes as an image."},
        {11, "l-webp.mbtiles holds tiles of format webp: Satrova draws only PNG and JPEG tiles."},
        {12, "m-oddformat.mbtiles holds tiles of format p?g: Satrova draws only PNG and JPEG tiles."},
    };
    // The good map is loaded once, at the start. Each dump follows one refused load, so it shows
    // what that refusal left in place.
    std::string script = LoadRootFile(0);
    for (const auto &c : cases) script += LoadRootFile(c.index) + "dump\n";
    const ProcessResult run = Play(script);
    for (const auto &c : cases)
        EXPECT_TRUE(Has(run.out, "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"" + c.text + "\""))
            << c.text << "\n" << run.out.substr(0, 300);
    const std::vector<std::string> dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), std::size(cases));
    for (const std::string &d : dumps) {
        EXPECT_EQ(Text(d, "mapFileName"), "a-good.mbtiles");
        EXPECT_EQ(Text(d, "MapSource"), "tileset");
        EXPECT_EQ(Number(d, "map", "Calibrated"), 1);
    }
    // The updates spoil the tiles of all levels, but the count is 9: only the 3 x 3 tiles of the
    // mosaic at level 8 are tried.
    EXPECT_TRUE(Has(run.err, "satrova: e-garbage.mbtiles: 9 tiles did not decode\n")) << run.err;
    EXPECT_TRUE(Has(run.err, "satrova: g-huge.mbtiles: 9 tiles over 1 MB skipped\n")) << run.err;
    EXPECT_TRUE(Has(run.err, "satrova: k-numbertiles.mbtiles: 9 tiles did not decode\n")) << run.err;
}

// GDAL names the format and a version; a file from a writer that leaves both out is drawn alike.
TEST_F(Tileset, ATilesetNamingNoFormatOrVersionIsPlacedExactly) {
    MakeTileset("bare.mbtiles");
    // The assert fails the test if GDAL ever stops writing these two entries. Otherwise the DELETE
    // could match nothing and the test would prove nothing.
    Python(Root("bare.mbtiles"),
           "meta = dict(db.execute('SELECT name, value FROM metadata'))\n"
           "assert meta['format'] == 'png' and 'version' in meta, meta\n"
           "db.execute(\"DELETE FROM metadata WHERE name IN ('format', 'version')\")");
    ExpectPlaced("bare.mbtiles", 0, 8, 2);
}

// One tile that does not decode is left white and counted; the tiles around it are drawn.
TEST_F(Tileset, ATileThatDoesNotDecodeStaysWhiteAndIsCounted) {
    MakeTileset("one-bad.mbtiles");
    const double badLat = 47.25, badLon = 9.0;
    // The point lies in column 134, row 89 from the north, which is stored as 255 - 89 = 166.
    // Level 8 has 256 rows, so 255 is right for that level only.
    Python(Root("one-bad.mbtiles"), "db.execute('UPDATE tiles SET tile_data = randomblob(3000) WHERE zoom_level = 8 "
                                    "AND tile_column = " + std::to_string(ColumnOf(badLon, 8)) +
                                        " AND tile_row = " + std::to_string(255 - RowOf(badLat, 8)) + "')");
    const ProcessResult run = Play(LoadRootFile(0) + "shot zoom0.png\ndump\n");
    EXPECT_FALSE(Has(run.out, "msgbox")) << run.out.substr(run.out.find("msgbox"), 300);
    EXPECT_TRUE(Has(run.err, "satrova: one-bad.mbtiles: 1 tiles did not decode\n")) << run.err;
    const std::vector<std::string> dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    const std::string &d = dumps[0];
    EXPECT_EQ(Text(d, "MapSource"), "tileset");
    // The bad tile keeps its place in the mosaic: it neither shrinks the window nor shifts its
    // neighbours.
    EXPECT_EQ(Array(d, "MosaicTiles"), (std::vector<double>{3, 3}));
    const PngImage shot = Shot("zoom0.png");
    const double edgeW = EdgeLongitude(ColumnOf(badLon, 8), 8), edgeN = EdgeLatitude(RowOf(badLat, 8), 8);
    const double edgeE = EdgeLongitude(ColumnOf(badLon, 8) + 1, 8), edgeS = EdgeLatitude(RowOf(badLat, 8) + 1, 8);
    for (int by = 0; by < 3; by++)
        for (int bx = 0; bx < 4; bx++) {
            const double lat = kNorth - (by + 0.5) * 0.5, lon = kWest + (bx + 0.5) * 0.5;
            // A block is judged by its middle alone, since blocks and tiles do not line up. The
            // bad tile spans 8.4375 to 9.84375 degrees east, so a middle at 8.75 is white and one
            // at 8.25 keeps its colour.
            const bool inBad = lon > edgeW && lon < edgeE && lat < edgeN && lat > edgeS;
            EXPECT_TRUE(Near(ColourAt(shot, d, lat, lon), inBad ? 0xFFFFFFu : BlockColour(bx, by), 2))
                << "block " << bx << "," << by << (inBad ? " (in the bad tile)" : "") << std::hex << " "
                << ColourAt(shot, d, lat, lon);
        }
    EXPECT_EQ(ColourAt(shot, d, badLat, badLon) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace placed

namespace placed {
namespace {

TEST_F(Tileset, TheBrowserListsTilesetsAndItsBottomLineNamesThemWithinTheScreen) {
    // Both files are empty, so being listed depends on the name alone. The ending counts in
    // capitals too, and only at the very end of the name.
    Put("harbour.MBTILES", "");
    Put("harbour.mbtiles.txt", "");
    const ProcessResult run = Play("menu Menu>Map>Load Map\nshot browser.png\ndump\n");
    const std::vector<std::string> dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    const std::string &d = dumps[0];
    EXPECT_TRUE(Has(d, "harbour.MBTILES")) << d.substr(d.find("\"dialog\""), 600);
    EXPECT_FALSE(Has(d, "harbour.mbtiles.txt"));
    EXPECT_TRUE(Has(d, R"("text":" Maps [BMP, JPG, GIF, PNG, MBTiles]")"));
    // The text ends before the line's right border: dark pixels, none in the last columns.
    const PngImage shot = Shot("browser.png");
    int darkLeft = 0, darkRight = 0;
    for (int y = 270; y < 296; y++) {
        int left = 0, right = 0;
        for (int x = 2; x < 238; x++) {
            const uint32_t c = shot.At(x, y);
            // A pixel is dark when its three channels add up to less than 200. Columns 236 and 237
            // count as the right edge, the rest as the text's area.
            if (Channel(c, 0) + Channel(c, 8) + Channel(c, 16) < 200) (x < 236 ? left : right)++;
        }
        // Of the 236 pixels looked at in a row, text does not darken more than 200, but a
        // horizontal border line does. Counted in, it would put dark pixels in the last columns.
        if (left + right > 200) continue;  // the line's border
        darkLeft += left;
        darkRight += right;
    }
    // Shows that the text was drawn at all. On a blank line the check for the last columns would
    // pass without proving anything.
    EXPECT_GT(darkLeft, 50);
    EXPECT_EQ(darkRight, 0);
}

}  // namespace
}  // namespace placed
