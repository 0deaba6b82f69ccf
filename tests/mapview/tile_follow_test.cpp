// A drive longer than one mosaic through the script runner: a tileset written by Python's sqlite3
// (a strip of 44 x 4 tiles at level 10, each tile one colour) is followed east. The mosaic is
// rebuilt around the fix on the worker; the old map draws meanwhile (a rebuild held back on the
// worker while fixes are still shown and painted), a newer rebuild supersedes an older one, the
// bitmaps alive stay the same after every rebuild, and the zoom step, the marker, the map's
// colours and the track's squares stay on their pixels across each rebuild.
#include "mapview/track_draw.h"
#include "tests/mapview/placed_map_fixture.h"

namespace placed {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kZoom = 10, kColumns = 44, kRows = 4, kSteps = 21;

double EdgeLongitude(double column) { return column * 360.0 / (1 << kZoom) - 180.0; }
double EdgeLatitude(double row) { return std::atan(std::sinh(kPi - 2.0 * kPi * row / (1 << kZoom))) * 180.0 / kPi; }
int ColumnOf(double longitude) { return static_cast<int>(std::floor((longitude + 180.0) / 360.0 * (1 << kZoom))); }
int RowOf(double latitude) {
    const double phi = latitude * kPi / 180.0;
    return static_cast<int>(std::floor((1.0 - std::asinh(std::tan(phi)) / kPi) / 2.0 * (1 << kZoom)));
}

const int kFirstColumn = ColumnOf(8.0);
const int kFirstRow = RowOf(47.0) - 1;  // XYZ

// Each tile's colour, as the Python below writes it.
uint32_t TileColour(int column, int row) {
    const int r = 40 + column * 53 % 180, g = 40 + column * 97 % 180, b = 60 + (row - kFirstRow) * 40;
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// The drive: step k at 0.4 of column kFirstColumn + 8 + k (off the middle, where a window
// around the fix would be a rounding away from the next), in the middle of the second row.
double StepLongitude(int k) { return EdgeLongitude(kFirstColumn + 8.4 + k); }
const double kDriveLatitude = EdgeLatitude(kFirstRow + 1.5);

class TileFollow : public PlacedMap {
protected:
    void MakeStrip() {
        std::filesystem::create_directories(device.Path("root"));
        const std::string file = device.Path("make.py");
        std::ofstream(file) << "import sqlite3, struct, sys, zlib\n"
                               "def png(r, g, b):\n"
                               "    raw = b''.join(b'\\x00' + bytes((r, g, b)) * 256 for _ in range(256))\n"
                               "    def chunk(t, d):\n"
                               "        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
                               "    return (b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 256, 256, 8, 2, 0, 0, 0))\n"
                               "            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))\n"
                               "z, c0, r0, cols, rows, lon, lat = [float(a) for a in sys.argv[2:]]\n"
                               "z, c0, r0, cols, rows = int(z), int(c0), int(r0), int(cols), int(rows)\n"
                               "db = sqlite3.connect(sys.argv[1])\n"
                               "db.execute('CREATE TABLE metadata (name TEXT, value TEXT)')\n"
                               "db.execute(\"INSERT INTO metadata VALUES ('format', 'png'), ('name', 'strip'), ('center', ?)\",\n"
                               "           ('%.9f,%.9f,%d' % (lon, lat, z),))\n"
                               "db.execute('CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB)')\n"
                               "for c in range(c0, c0 + cols):\n"
                               "    for y in range(r0, r0 + rows):\n"
                               "        colour = (40 + c * 53 % 180, 40 + c * 97 % 180, 60 + (y - r0) * 40)\n"
                               "        db.execute('INSERT INTO tiles VALUES (?, ?, ?, ?)', (z, c, (1 << z) - 1 - y, png(*colour)))\n"
                               "db.commit()\n";
        char args[256];
        std::snprintf(args, sizeof args, " %d %d %d %d %d %.9f %.9f", kZoom, kFirstColumn, kFirstRow, kColumns, kRows,
                      EdgeLongitude(kFirstColumn + 8), kDriveLatitude);
        ASSERT_EQ(Shell("python3 '" + file + "' '" + Root("strip.mbtiles") + "'" + args), 0);
    }

    // The screen position of a place on the loaded map, from the corners in `dump`.
    static void ScreenOf(const std::string &dump, double latitude, double longitude, double *x, double *y) {
        const double w = Number(dump, "MapCornerTopLeft", "longitude"), n = Number(dump, "MapCornerTopLeft", "latitude");
        const double e = Number(dump, "MapCornerBottomRight", "longitude");
        const double s = Number(dump, "MapCornerBottomRight", "latitude");
        const double x0 = Number(dump, "MapCornerTopLeft", "viewX"), y0 = Number(dump, "MapCornerTopLeft", "viewY");
        const double x1 = Number(dump, "MapCornerBottomRight", "viewX");
        const double y1 = Number(dump, "MapCornerBottomRight", "viewY");
        *x = x0 + (longitude - w) / (e - w) * (x1 - x0);
        *y = y0 + (n - latitude) / (n - s) * (y1 - y0);
    }

    // At drive step k, on the map shown in `dump` and its screenshot: the fix on its image pixel
    // and under the marker, the tiles west of it in their colours, the track's squares at the
    // earlier steps.
    void ExpectDrawnRight(const std::string &dump, const PngImage &shot, int k, const std::string &what) {
        SCOPED_TRACE(what);
        const std::vector<double> bounds = Array(dump, "TileBounds");
        ASSERT_EQ(bounds.size(), 4u);
        const double width = Number(dump, "MapImageSize", "cx"), height = Number(dump, "MapImageSize", "cy");
        const double lon = StepLongitude(k);
        EXPECT_NEAR(Number(dump, "FixOnMap", "imageX"), (lon - bounds[0]) / (bounds[2] - bounds[0]) * width, 1.0);
        EXPECT_NEAR(Number(dump, "FixOnMap", "imageY"),
                    (bounds[3] - kDriveLatitude) / (bounds[3] - bounds[1]) * height, 1.0);
        double fx, fy;
        ScreenOf(dump, kDriveLatitude, lon, &fx, &fy);
        EXPECT_NEAR(Number(dump, "FixOnMap", "viewX"), fx, 1.0);
        EXPECT_NEAR(Number(dump, "FixOnMap", "viewY"), fy, 1.0);
        int white = 0;
        for (int y = static_cast<int>(fy) - 8; y <= static_cast<int>(fy) + 8; y++)
            for (int x = static_cast<int>(fx) - 8; x <= static_cast<int>(fx) + 8; x++)
                if (x >= 0 && x < shot.width && y >= 0 && y < shot.height && (shot.At(x, y) & 0xFFFFFF) == 0xFFFFFF) white++;
        EXPECT_GT(white, 40) << "no marker at " << fx << "," << fy;

        const int fixColumn = kFirstColumn + 8 + k;
        const int west = ColumnOf(bounds[0] + 1e-9);
        int tilesSeen = 0;
        for (int c = fixColumn - 5; c <= fixColumn - 2; c++) {
            if (c < west) continue;
            const double lat = EdgeLatitude(kFirstRow + 3.5), tileLon = EdgeLongitude(c + 0.5);
            double x, y;
            ScreenOf(dump, lat, tileLon, &x, &y);
            if (x < 0 || x >= shot.width) continue;
            tilesSeen++;
            EXPECT_TRUE(Near(ColourAt(shot, dump, lat, tileLon), TileColour(c, kFirstRow + 3), 2))
                << "tile " << c << std::hex << " " << ColourAt(shot, dump, lat, tileLon);
        }
        EXPECT_GE(tilesSeen, 3);
        int squaresSeen = 0;
        for (int j = k - 4; j <= k - 2; j++) {
            double x, y;
            ScreenOf(dump, kDriveLatitude, StepLongitude(j), &x, &y);
            if (j < 0 || x < 3 || x >= shot.width - 3) continue;
            squaresSeen++;
            EXPECT_EQ(shot.At(static_cast<int>(x) - 1, static_cast<int>(y) - 1) & 0xFFFFFF, kRecordedTrackColour)
                << "step " << j << " at " << x << "," << y;
        }
        EXPECT_GE(squaresSeen, 2);
    }
};

TEST_F(TileFollow, ADriveLongerThanOneMosaicIsFollowedOffTheUiThreadWithFlatMemory) {
    MakeStrip();
    // Zoomed in before the start (a zoom while the GPS runs pauses following for a while).
    std::string script = LoadRootFile(0) + "key UP\nkey UP\nkey UP\nkey 0x30\n";
    for (int k = 0; k < kSteps; k++) {
        if (k == 12) script += "mosaichold 1\n";
        const std::string fix = Fix(kDriveLatitude, StepLongitude(k));
        for (int second = 0; second < 10; second++) {
            if (k == 0 && second == 0) {
                // The logger's samples then fall in the middle of each step of 10 seconds.
                script += fix.substr(0, fix.find("wait")) + "wait 500\nmenu Menu>Track>Enable Logger\nwait 500\n";
                continue;
            }
            script += fix;
        }
        script += "dump\n";
        if (k == 6) script += "shot rebuilt1.png\n";
        if (k == 13) script += "shot held.png\nmosaichold 0\ndump\nshot rebuilt2.png\n";
        if (k == 19) script += "shot rebuilt3.png\n";
    }
    const ProcessResult run = Play(script);
    EXPECT_FALSE(Has(run.out, "msgbox")) << run.out.substr(run.out.find("msgbox"), 300);
    const std::vector<std::string> dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), kSteps + 1u);
    // dumps[k] after step k; the one after the release comes right after step 13's.
    auto at = [&](int k) -> const std::string & { return dumps[k <= 13 ? k : k + 1]; };
    const std::string &released = dumps[14];
    auto west = [](const std::string &d) { return ColumnOf(Array(d, "TileBounds")[0] + 1e-9); };

    for (int k = 0; k < kSteps; k++) {
        const std::string &d = at(k);
        EXPECT_EQ(Text(d, "MapSource"), "tileset") << k;
        EXPECT_EQ(Number(d, "map", "MapZoomSteps"), 3) << k;
        EXPECT_EQ(Number(d, "map", "FollowPaused"), 0) << k;
        EXPECT_NEAR(Number(d, "FixOnWorld", "longitude"), StepLongitude(k), 1e-4) << k;  // no fix waits
        EXPECT_EQ(Array(d, "MosaicTiles"), (std::vector<double>{16, kRows})) << k;
    }
    const struct {
        int step;
        int requests, rebuilds, pending, firstColumn;
    } expected[] = {
        {5, 0, 0, 0, 0},   {6, 1, 1, 0, 6},   {11, 1, 1, 0, 6},  {12, 2, 1, 1, 6},
        {13, 3, 1, 1, 6},  {18, 3, 2, 0, 13}, {19, 4, 3, 0, 19}, {20, 4, 3, 0, 19},
    };
    for (const auto &e : expected) {
        const std::string &d = at(e.step);
        EXPECT_EQ(Number(d, "mosaic", "requests"), e.requests) << e.step;
        EXPECT_EQ(Number(d, "mosaic", "rebuilds"), e.rebuilds) << e.step;
        EXPECT_EQ(Number(d, "mosaic", "pending"), e.pending) << e.step;
        EXPECT_EQ(west(d), kFirstColumn + e.firstColumn) << e.step;
    }
    // Held back, the finished mosaic is the one more bitmap; let go, the newer request's mosaic
    // (around step 13, not 12) replaces the old one, and nothing more stays alive.
    EXPECT_EQ(Number(at(12), "mosaic", "held"), 1);
    EXPECT_EQ(Number(released, "mosaic", "rebuilds"), 2);
    EXPECT_EQ(Number(released, "mosaic", "pending"), 0);
    EXPECT_EQ(west(released), kFirstColumn + 13);
    const double bitmaps = Number(at(6), "mosaic", "bitmaps"), bytes = Number(at(6), "mosaic", "bitmapBytes");
    const double mosaicBytes = 16.0 * 256 * kRows * 256 * 4;
    EXPECT_EQ(Number(at(13), "mosaic", "bitmaps"), bitmaps + 1);
    EXPECT_EQ(Number(at(13), "mosaic", "bitmapBytes"), bytes + mosaicBytes);
    for (const std::string *d : {&released, &at(19), &at(20)}) {
        EXPECT_EQ(Number(*d, "mosaic", "bitmaps"), bitmaps);
        EXPECT_EQ(Number(*d, "mosaic", "bitmapBytes"), bytes);
    }

    ExpectDrawnRight(at(6), Shot("rebuilt1.png"), 6, "after the first rebuild");
    ExpectDrawnRight(at(13), Shot("held.png"), 13, "the old map while the rebuild is held back");
    ExpectDrawnRight(released, Shot("rebuilt2.png"), 13, "after the second rebuild");
    ExpectDrawnRight(at(19), Shot("rebuilt3.png"), 19, "after the third rebuild");
}

// Load Map centres the mosaic on the current valid fix when its window holds tiles (cut to the
// tiles present), else on the file's centre.
TEST_F(TileFollow, LoadMapCentresTheMosaicOnAValidFixElseOnTheFilesCentre) {
    MakeStrip();
    // Started, then two fixes: one alone right after Start GPS does not yet give a valid fix.
    auto started = [](double latitude, double longitude) {
        return "key 0x30\n" + Fix(latitude, longitude) + Fix(latitude, longitude);
    };
    const struct {
        const char *name;
        std::string before;
        double fixColumn;  // of the strip, -1 for none on it
        int firstColumn, columns;
    } cases[] = {
        {"no GPS", "", -1, 0, 16},
        {"GPS without a fix yet", "key 0x30\n", -1, 0, 16},
        {"fix on the strip", started(kDriveLatitude, EdgeLongitude(kFirstColumn + 24.4)), 24.4, 16, 16},
        {"fix near its east end", started(kDriveLatitude, EdgeLongitude(kFirstColumn + 40.4)), 40.4, 32, 12},
        {"fix off the strip", started(10.0, -20.0), -1, 0, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = Play(c.before + LoadRootFile(0) + "dump\n");
        EXPECT_FALSE(Has(run.out, "msgbox")) << run.out.substr(run.out.find("msgbox"), 300);
        const std::vector<std::string> dumps = Dumps(run.out);
        ASSERT_EQ(dumps.size(), 1u);
        const std::string &d = dumps[0];
        EXPECT_EQ(Text(d, "MapSource"), "tileset");
        const std::vector<double> bounds = Array(d, "TileBounds");
        ASSERT_EQ(bounds.size(), 4u);
        EXPECT_EQ(ColumnOf(bounds[0] + 1e-9), kFirstColumn + c.firstColumn);
        EXPECT_EQ(Array(d, "MosaicTiles"), (std::vector<double>{static_cast<double>(c.columns), kRows}));
        if (c.fixColumn < 0) continue;
        const double lon = EdgeLongitude(kFirstColumn + c.fixColumn);
        EXPECT_NEAR(Number(d, "FixOnMap", "imageX"),
                    (lon - bounds[0]) / (bounds[2] - bounds[0]) * Number(d, "MapImageSize", "cx"), 1.0);
    }
}

// A rebuild in flight, held back on the worker, when the GPS is stopped, another map is loaded or
// the program exits: it is dropped (the map and the bitmaps stay as they were), the worker ends
// and nothing leaks or is used after it is freed (the sanitizers would end the run).
TEST_F(TileFollow, StopGpsLoadingAnotherMapAndExitDropARebuildInFlight) {
    MakeStrip();
    // An 8 x 8 BMP to load instead; it sorts before the tileset.
    std::string bmp = "BM" + std::string(52, '\0') + std::string(8 * 8 * 3, '\x60');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 8);
    put32(22, 8);
    bmp[26] = 1;
    bmp[28] = 24;
    Put("a-photo.bmp", bmp);
    std::string drive = LoadRootFile(1) + "key 0x30\n";
    for (int k = 0; k < 6; k++) drive += Fix(kDriveLatitude, StepLongitude(k));
    drive += "dump\nmosaichold 1\n" + Fix(kDriveLatitude, StepLongitude(6)) + "dump\n";
    const struct {
        const char *name;
        std::string then;
        const char *source;
        int requests, rebuilds;
    } cases[] = {
        // Started again, fixes near the edge ask again and their mosaic comes.
        {"stop", "key 0x30\nmosaichold 0\ndump\nkey 0x30\n" + Fix(kDriveLatitude, StepLongitude(6)) +
                     Fix(kDriveLatitude, StepLongitude(6)) + "dump\n",
         "tileset", 2, 1},
        {"load", LoadRootFile(0) + "mosaichold 0\ndump\n" + Fix(kDriveLatitude, StepLongitude(7)) + "dump\n", "image", 1,
         0},
        {"exit", "answer IDYES\nmenu Menu>Exit\n", "", 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = Play(drive + c.then);
        EXPECT_TRUE(Has(run.out, "exit 0")) << run.out.substr(run.out.size() > 300 ? run.out.size() - 300 : 0);
        const std::vector<std::string> dumps = Dumps(run.out);
        if (std::string(c.name) == "exit") {
            ASSERT_EQ(dumps.size(), 2u);
            EXPECT_EQ(Number(dumps[1], "mosaic", "pending"), 1);
            continue;
        }
        ASSERT_EQ(dumps.size(), 4u);
        const std::string &before = dumps[0], &held = dumps[1], &dropped = dumps[2], &last = dumps[3];
        EXPECT_EQ(Number(held, "mosaic", "pending"), 1);
        EXPECT_EQ(Number(held, "mosaic", "bitmaps"), Number(before, "mosaic", "bitmaps") + 1);
        EXPECT_EQ(Number(dropped, "mosaic", "pending"), 0);
        EXPECT_EQ(Number(dropped, "mosaic", "rebuilds"), 0);
        EXPECT_LE(Number(dropped, "mosaic", "bitmaps"), Number(before, "mosaic", "bitmaps"));
        EXPECT_EQ(Text(dropped, "MapSource"), c.source);
        EXPECT_EQ(Number(last, "mosaic", "requests"), c.requests);
        EXPECT_EQ(Number(last, "mosaic", "rebuilds"), c.rebuilds);
        EXPECT_EQ(Text(last, "MapSource"), c.source);
    }
}

}  // namespace
}  // namespace placed
