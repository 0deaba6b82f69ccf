// A 4096 x 4096 mosaic built from a tileset of 256 PNG tiles beside decoding the same tiles
// alone, taken in turns in one run so a busy machine slows both alike. ratio_to_decode is the
// mosaic's time over the decoding's: what reading the file, placing the rows and resampling
// to linear latitude add.
#include <benchmark/benchmark.h>
#include <png.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "mapmodel/tileset_mosaic.h"
#include "platform/gdi.h"
#include "platform/image.h"
#include "platform/image_bytes.h"
#include "platform/internal/profile.h"

namespace {

// A tile with detail a real map has: roads of colour over a shaded ground.
std::vector<uint8_t> TilePng(int column, int row) {
    std::vector<uint8_t> rgb(256 * 256 * 3);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            // Rows are packed tightly, three bytes a pixel from the top left, so (x, y) = (2, 1)
            // starts at byte (256 + 2) * 3 = 774.
            uint8_t *p = &rgb[(static_cast<size_t>(y) * 256 + x) * 3];
            // The column and row shift the roads, so neighbouring tiles differ: at x = 30 a tile
            // of column 1 has (30 + 7) % 37 = 0, a road, while column 0 has 30 and none from that
            // term.
            const bool road = (x + column * 7) % 37 < 3 || (y + row * 5) % 53 < 4 || (x ^ y) % 97 == 0;
            p[0] = road ? 250 : static_cast<uint8_t>(200 + (x * 13 + y * 7 + column) % 40);
            p[1] = road ? 200 : static_cast<uint8_t>(210 + (x * 3 + y * 11 + row) % 30);
            // The ground changes in blocks of 8 x 8 pixels and stays within 180 to 229, so the sum
            // fits the byte; the red and green above end at 239.
            p[2] = road ? 60 : static_cast<uint8_t>(180 + ((x / 8) * (y / 8)) % 50);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 256;
    image.height = 256;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer given, libpng only works out the size the PNG needs; the second call then
    // writes into a vector of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) out.clear();
    out.resize(size);
    return out;
}

constexpr int kZoom = 12;
constexpr int kFirstColumn = 2136, kFirstRow = 1434;  // XYZ, around 47.5 N 7.8 E

// The tileset on disk and the same PNG bytes in memory, so both sides of the comparison decode
// identical tiles. The flag ok turns true only once the commit has succeeded; an early return from
// the constructor leaves it false.
struct BenchTileset {
    std::string folder;
    std::vector<std::vector<uint8_t>> tiles;
    bool ok = false;
    BenchTileset() {
        char pattern[] = "/tmp/satrova-tileset-bench-XXXXXX";
        if (!mkdtemp(pattern)) return;
        folder = pattern;
        // The device root becomes this folder, which is why the benchmark can open the file as
        // \bench.mbtiles.
        PlatformMutableProfile().root = folder;
        sqlite3 *db = nullptr;
        if (sqlite3_open((folder + "/bench.mbtiles").c_str(), &db) != SQLITE_OK) return;
        // The closing BEGIN puts all the inserts in one transaction; without it SQLite would
        // commit each of the 256 rows separately.
        sqlite3_exec(db,
                     "CREATE TABLE metadata (name TEXT, value TEXT);"
                     "INSERT INTO metadata VALUES ('format', 'png');"
                     "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);"
                     "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row);"
                     "BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
        for (int r = 0; r < 16; r++)
            for (int c = 0; c < 16; c++) {
                tiles.push_back(TilePng(c, r));
                sqlite3_bind_int(insert, 1, kZoom);
                sqlite3_bind_int(insert, 2, kFirstColumn + c);
                // MBTiles counts rows from the south and XYZ from the north, so the row is
                // flipped: at zoom 12, XYZ row 1434 is stored as 4095 - 1434 = 2661.
                sqlite3_bind_int(insert, 3, (1 << kZoom) - 1 - (kFirstRow + r));
                // SQLITE_STATIC makes SQLite read the bytes in place instead of copying them; they
                // belong to the tile just added and stay put until the step below has used them.
                sqlite3_bind_blob(insert, 4, tiles.back().data(), static_cast<int>(tiles.back().size()), SQLITE_STATIC);
                sqlite3_step(insert);
                // A stepped statement must be reset before it takes new bindings for the next
                // tile.
                sqlite3_reset(insert);
            }
        // Finalized before the close, since sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(insert);
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
    }
    ~BenchTileset() {
        if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
    }
};

void BM_MosaicBesideDecodingItsTiles(benchmark::State &state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the 256 tiles are encoded and stored once, and the folder goes at program
    // exit.
    static BenchTileset set;
    if (!set.ok) {
        state.SkipWithError("the tileset could not be written");
        return;
    }
    // Room for one decoded tile, overwritten by each tile in turn.
    std::vector<uint32_t> pixels(256 * 256);
    // The middle of the 16 x 16 tiles.
    const double latitude = TileLatitude(kFirstRow + 8, kZoom), longitude = TileLongitude(kFirstColumn + 8, kZoom);
    double mosaicSeconds = 0, decodeSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int decoded = 0;
        for (const std::vector<uint8_t> &tile : set.tiles) {
            int w = 0, h = 0;
            decoded += DecodeImageBytes(tile.data(), tile.size(), 256, 256, pixels.data(), &w, &h);
        }
        auto t1 = std::chrono::steady_clock::now();
        TilesetResult why = TILESET_OK;
        HTILESET tileset = TilesetOpen(L"\\bench.mbtiles", &why);
        Mosaic mosaic;
        // A tileset that did not open is given a failing result, so the check below reports it.
        const MosaicResult built = tileset ? BuildMosaic(tileset, kZoom, latitude, longitude, &mosaic) : MOSAIC_NO_TILE;
        TilesetClose(tileset);
        auto t2 = std::chrono::steady_clock::now();
        // Checked after t2, so neither this nor deleting the image is timed. The expected side is
        // 16 tiles of 256 pixels, 4096.
        if (built != MOSAIC_OK || decoded != 256 || mosaic.tilesPlaced != 256 || mosaic.width != 4096 || mosaic.height != 4096) {
            state.SkipWithError("the mosaic is not 256 tiles of 4096 x 4096 pixels");
            if (mosaic.image) DeleteObject(mosaic.image);
            return;
        }
        DeleteObject(mosaic.image);
        decodeSeconds += std::chrono::duration<double>(t1 - t0).count();
        mosaicSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Both are totals over the same iterations. The mosaic decodes the tiles too, so 200 ms of
    // decoding beside a 260 ms mosaic gives 1.3, of which 0.3 is the added work.
    state.counters["ratio_to_decode"] = decodeSeconds > 0 ? mosaicSeconds / decodeSeconds : 0;
    state.counters["mosaic_ms"] = benchmark::Counter(mosaicSeconds * 1000 / state.iterations());
    state.counters["decode_ms"] = benchmark::Counter(decodeSeconds * 1000 / state.iterations());
}
BENCHMARK(BM_MosaicBesideDecodingItsTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4096 x 4096 PNG map opened as the program opens a map (SHLoadImageFile) beside libpng's
// own decoding of the same file into memory; bitmap_mb is the bitmap the map then holds.
void BM_LoadPngMap4096(benchmark::State &state) {
    const int side = 4096;
    std::vector<uint8_t> rgb(static_cast<size_t>(side) * side * 3);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            uint8_t *p = &rgb[(static_cast<size_t>(y) * side + x) * 3];
            const bool road = x % 37 < 3 || y % 53 < 4 || (x ^ y) % 97 == 0;
            p[0] = road ? 250 : static_cast<uint8_t>(200 + (x * 13 + y * 7) % 40);
            p[1] = road ? 200 : static_cast<uint8_t>(210 + (x * 3 + y * 11) % 30);
            p[2] = road ? 60 : static_cast<uint8_t>(180 + ((x / 8) * (y / 8)) % 50);
        }
    char folder[] = "/tmp/satrova-bench-png-XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    char path[64];
    std::snprintf(path, sizeof path, "%s/map.png", folder);
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = side;
    out.height = side;
    out.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&out, path, 0, rgb.data(), 0, nullptr)) {
        rmdir(folder);
        return state.SkipWithError("the PNG was not written");
    }
    // The device path of the same file, with the device root at the host's.
    const std::string wasRoot = PlatformMutableProfile().root;
    PlatformMutableProfile().root = std::string(1, '/');
    wchar_t widePath[64] = {};
    // Widens the path and turns its slashes, /tmp/a/map.png into \tmp\a\map.png; stopping at 63
    // characters keeps the terminating zero from the initialiser.
    for (size_t i = 0; path[i] && i + 1 < 64; i++) widePath[i] = path[i] == '/' ? L'\\' : static_cast<wchar_t>(path[i]);
    std::vector<uint8_t> decoded(static_cast<size_t>(side) * side * 4);
    double loadSeconds = 0, decodeSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        png_image in{};
        in.version = PNG_IMAGE_VERSION;
        const bool read = png_image_begin_read_from_file(&in, path) != 0;
        // Set after the header is read, because that call fills in the file's own format; BGRA
        // matches the four bytes a pixel of the buffer.
        in.format = PNG_FORMAT_BGRA;
        const bool done = read && png_image_finish_read(&in, nullptr, decoded.data(), 0, nullptr) != 0;
        png_image_free(&in);
        auto t1 = std::chrono::steady_clock::now();
        HBITMAP map = SHLoadImageFile(widePath);
        auto t2 = std::chrono::steady_clock::now();
        if (!done || !map) {
            if (map) DeleteObject(map);
            state.SkipWithError(!done ? "libpng did not decode the PNG" : "the PNG map did not load");
            // Leaves the loop rather than the function, so the root is still restored and the file
            // and folder removed.
            break;
        }
        DeleteObject(map);
        decodeSeconds += std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // The static tileset sets the root only once, when built, so a later mosaic run would miss its
    // file if this root stayed.
    PlatformMutableProfile().root = wasRoot;
    unlink(path);
    rmdir(folder);
    state.counters["ratio_to_decode"] = decodeSeconds > 0 ? loadSeconds / decodeSeconds : 0;
    state.counters["load_ms"] = benchmark::Counter(loadSeconds * 1000 / static_cast<double>(state.iterations()));
    // Worked out from the side at four bytes a pixel: 4096 * 4096 * 4 / 1048576 = 64.
    state.counters["bitmap_mb"] = static_cast<double>(side) * side * 4 / (1024.0 * 1024.0);
}
// Wall-clock time decides the iteration count, in line with the steady_clock spans taken inside
// the loop.
BENCHMARK(BM_LoadPngMap4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
