/*
 * Joins the tiles around a position into one 32-bit bitmap and sets it up as a calibrated map.
 * BuildMosaic queries the tileset twice: ListTile records which tiles exist and finds their side,
 * then PlaceTile decodes each one again and copies its rows into the bitmap. Rows are resampled on
 * the way from Mercator spacing to equal steps of latitude. Windows count tile rows from the
 * north, while the tileset counts them from the south. PlaceMapOnMosaic expects a Mosaic that was
 * built successfully.
 */
#include "mapmodel/tileset_mosaic.h"

#include <cmath>
#include <cstring>
#include <new>

#include "mapmodel/calibration.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "platform/gdi.h"
#include "platform/image_bytes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kWhite = 0x00FFFFFFu;

double LevelSize(int zoom) { return std::ldexp(1.0, zoom); }

// Shifts a run of count tiles back inside the level: with 8 tiles, a run of 4 starting at 6 moves
// to 4. A run as long as the level starts at 0.
int ClampFirst(int first, int count, int levelTiles) {
    if (count >= levelTiles) return 0;
    if (first < 0) return 0;
    if (first + count > levelTiles) return levelTiles - count;
    return first;
}

// The tiles present in a window, listed before any is decoded.
struct PresentTiles {
    int count;
    int column[kMosaicTilesAcross * kMosaicTilesAcross];
    int row[kMosaicTilesAcross * kMosaicTilesAcross];  // XYZ
    int levelTiles;
    int tileSide;       // of the first tile that decoded, 0 before
    uint32_t *scratch;  // kMosaicTileSideLimit^2 pixels
    int tooLarge;
    int undecoded;      // before the first that decoded
};

// Lists tiles by position and decodes only until one proves square, whose side then stands for the
// tileset. Later tiles are listed undecoded, so a listed tile may still fail in PlaceTile. The
// count test protects the fixed arrays.
int ListTile(void *context, const TilesetTile &tile) {
    PresentTiles *p = static_cast<PresentTiles *>(context);
    if (p->count >= kMosaicTilesAcross * kMosaicTilesAcross) return 0;
    if (!tile.bytes) {
        // Null bytes with a size mark a tile that was too large; with size 0 the tile is passed
        // over uncounted.
        if (tile.size > 0) p->tooLarge++;
        return 1;
    }
    if (p->tileSide == 0) {
        int w = 0, h = 0;
        if (DecodeImageBytes(tile.bytes, tile.size, kMosaicTileSideLimit, kMosaicTileSideLimit, p->scratch, &w, &h) &&
            w == h)
            p->tileSide = w;
        else
            p->undecoded++;
    }
    p->column[p->count] = tile.column;
    // Flips the row to count from the north: with 8 rows, 0 becomes 7.
    p->row[p->count] = p->levelTiles - 1 - tile.row;
    p->count++;
    return 1;
}

// What PlaceTile needs on each callback. It owns nothing: BuildMosaic frees the arrays after the
// query.
struct Placing {
    Mosaic *mosaic;
    uint32_t *bits;          // the DIB's rows, bottom-up
    const int *bandStart;    // first output row of each tile row band, rows + 1 entries
    const int *sourceRows;
    uint32_t *scratch;
    int levelTiles;
};

// Copies one tile into its column and band. A tile that is too large, does not decode or differs
// in side from the mosaic is counted and its area stays white; the others still go in.
int PlaceTile(void *context, const TilesetTile &tile) {
    Placing *p = static_cast<Placing *>(context);
    Mosaic &m = *p->mosaic;
    const int column = tile.column - m.tiles.firstColumn;
    const int band = (p->levelTiles - 1 - tile.row) - m.tiles.firstRow;
    if (column < 0 || column >= m.tiles.columns || band < 0 || band >= m.tiles.rows) return 1;
    if (!tile.bytes) {
        if (tile.size > 0) m.tilesTooLarge++;
        return 1;
    }
    int w = 0, h = 0;
    if (!DecodeImageBytes(tile.bytes, tile.size, kMosaicTileSideLimit, kMosaicTileSideLimit, p->scratch, &w, &h) ||
        w != m.tileSide || h != m.tileSide) {
        m.tilesUndecoded++;
        return 1;
    }
    const int side = m.tileSide;
    for (int j = p->bandStart[band]; j < p->bandStart[band + 1]; j++) {
        // sourceRows counts from the mosaic's top, so the band's own start is taken off: with side
        // 256, source row 300 in band 1 is row 44 of the tile.
        const int source = p->sourceRows[j] - band * side;
        // The DIB is bottom-up, so output row 0 goes into the last row of memory.
        uint32_t *to = p->bits + static_cast<size_t>(m.height - 1 - j) * m.width + static_cast<size_t>(column) * side;
        std::memcpy(to, p->scratch + static_cast<size_t>(source) * side, sizeof(uint32_t) * side);
    }
    m.tilesPlaced++;
    return 1;
}

// Returns null with *bits untouched on failure. Rows of 32-bit pixels need no padding, so the
// whole bitmap is filled as one run; the white shows wherever no tile is placed.
HBITMAP WhiteBitmap(int width, int height, uint32_t **bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap || !pixels) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    *bits = static_cast<uint32_t *>(pixels);
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; i++) (*bits)[i] = kWhite;
    return bitmap;
}

// Its own inverse. It reverses order, so the southern end of a window becomes the lower bound of a
// query.
int TmsRow(int xyzRow, int levelTiles) { return levelTiles - 1 - xyzRow; }

}  // namespace

// Fractional column: longitude 0 at zoom 3 gives 0.5 * 8 = 4, the west edge of column 4.
double TileColumnOf(double longitude, int zoom) { return (longitude + 180.0) / 360.0 * LevelSize(zoom); }

// Fractional row from the north; the equator gives half the level. The latitude is limited first
// because the Mercator formula runs to infinity at the poles.
double TileRowOf(double latitude, int zoom) {
    if (latitude > kMercatorLatitudeLimit) latitude = kMercatorLatitudeLimit;
    if (latitude < -kMercatorLatitudeLimit) latitude = -kMercatorLatitudeLimit;
    const double phi = latitude * kPi / 180.0;
    return (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / kPi) * 0.5 * LevelSize(zoom);
}

double TileLongitude(double column, int zoom) { return column / LevelSize(zoom) * 360.0 - 180.0; }

// Inverse of TileRowOf: a whole row number gives the latitude of that tile's north edge.
double TileLatitude(double row, int zoom) {
    const double n = kPi * (1.0 - 2.0 * row / LevelSize(zoom));
    return std::atan(std::sinh(n)) * 180.0 / kPi;
}

// Needs a zoom of at least 0, since it is used as a shift. Four tiles around column 5.3 start at
// floor(5.3 - 2 + 0.5) = 3, so their middle is 5. Near an edge of the level the window is shifted
// inward, not shortened.
TileWindow MosaicWindowAround(double latitude, double longitude, int zoom, int across) {
    const int levelTiles = zoom >= 30 ? (1 << 30) : (1 << zoom);
    double column = TileColumnOf(longitude, zoom), row = TileRowOf(latitude, zoom);
    TileWindow w;
    w.columns = across < levelTiles ? across : levelTiles;
    w.rows = w.columns;
    // The window whose middle lies nearest the position.
    w.firstColumn = ClampFirst(static_cast<int>(std::floor(column - w.columns * 0.5 + 0.5)), w.columns, levelTiles);
    w.firstRow = ClampFirst(static_cast<int>(std::floor(row - w.rows * 0.5 + 0.5)), w.rows, levelTiles);
    return w;
}

// For each output row, finds the Mercator pixel row at the latitude of that row's middle. The
// height has to equal window.rows * tileSide, because the last source row is taken as height - 1.
void MosaicSourceRows(const TileWindow &window, int zoom, int tileSide, int height, int *sourceRows) {
    const double north = TileLatitude(window.firstRow, zoom);
    const double south = TileLatitude(window.firstRow + window.rows, zoom);
    const double step = (north - south) / height;
    for (int j = 0; j < height; j++) {
        const double latitude = north - (j + 0.5) * step;
        int source = static_cast<int>(std::floor((TileRowOf(latitude, zoom) - window.firstRow) * tileSide));
        if (source < 0) source = 0;
        if (source > height - 1) source = height - 1;
        sourceRows[j] = source;
    }
}

// The caller owns out->image when the result is MOSAIC_OK; on other results it is null. An image
// already held in *out is not deleted by the reset here.
MosaicResult BuildMosaic(HTILESET tileset, int zoom, double latitude, double longitude, Mosaic *out) {
    *out = Mosaic{};
    out->zoom = zoom;
    out->query = TILESET_OK;
    if (zoom < 0 || zoom > 30) return MOSAIC_NO_TILE;
    const int levelTiles = zoom >= 30 ? (1 << 30) : (1 << zoom);

    uint32_t *scratch = new (std::nothrow) uint32_t[static_cast<size_t>(kMosaicTileSideLimit) * kMosaicTileSideLimit];
    PresentTiles *present = new (std::nothrow) PresentTiles{};
    if (!scratch || !present) {
        delete[] scratch;
        delete present;
        return MOSAIC_NO_MEMORY;
    }
    present->levelTiles = levelTiles;
    present->scratch = scratch;
    MosaicResult result = MOSAIC_OK;
    TileWindow window = MosaicWindowAround(latitude, longitude, zoom, kMosaicTilesAcross);
    out->query = TilesetEachTile(tileset, zoom, window.firstColumn, window.firstColumn + window.columns - 1,
                                 TmsRow(window.firstRow + window.rows - 1, levelTiles), TmsRow(window.firstRow, levelTiles),
                                 ListTile, present);
    out->tilesTooLarge = present->tooLarge;
    // The order matters: a window with nothing but oversized tiles is not empty, so it falls
    // through to MOSAIC_NO_DECODE.
    if (out->query != TILESET_OK) result = MOSAIC_QUERY_FAILED;
    else if (present->count == 0 && present->tooLarge == 0) result = MOSAIC_NO_TILE;
    else if (present->tileSide == 0) result = MOSAIC_NO_DECODE;
    // Kept only when the build stops here; otherwise PlaceTile does its own count, and a bad tile
    // would be counted twice.
    if (result == MOSAIC_NO_DECODE) out->tilesUndecoded = present->undecoded;

    int *sourceRows = nullptr;
    int *bandStart = nullptr;
    if (result == MOSAIC_OK) {
        // Larger tiles make fewer of them fit.
        const int side = present->tileSide;
        // Keeps each side of the bitmap within kMosaicSideLimit, but never goes below one tile.
        int across = kMosaicSideLimit / side;
        if (across < 1) across = 1;
        if (across > kMosaicTilesAcross) across = kMosaicTilesAcross;
        // The smaller window is centred on the position again and lies inside the one already
        // listed, so the list still serves.
        TileWindow fit = across < window.columns ? MosaicWindowAround(latitude, longitude, zoom, across) : window;
        // Cut to the tiles present.
        int c0 = levelTiles, c1 = -1, r0 = levelTiles, r1 = -1;
        for (int i = 0; i < present->count; i++) {
            const int c = present->column[i], r = present->row[i];
            if (c < fit.firstColumn || c >= fit.firstColumn + fit.columns || r < fit.firstRow || r >= fit.firstRow + fit.rows)
                continue;
            if (c < c0) c0 = c;
            if (c > c1) c1 = c;
            if (r < r0) r0 = r;
            if (r > r1) r1 = r;
        }
        // c1 is still -1 when no listed tile falls inside the fitted window.
        if (c1 < 0) {
            result = MOSAIC_NO_TILE;
        } else {
            // The bounds are inclusive: columns 3 to 5 make 3. Gaps inside this rectangle remain
            // and stay white.
            out->tiles = TileWindow{c0, c1 - c0 + 1, r0, r1 - r0 + 1};
            out->tileSide = side;
            out->width = out->tiles.columns * side;
            out->height = out->tiles.rows * side;
            out->west = TileLongitude(c0, zoom);
            // A column number is its west edge, so the east edge is that of the next column; the
            // south edge works the same way.
            out->east = TileLongitude(c1 + 1, zoom);
            out->north = TileLatitude(r0, zoom);
            out->south = TileLatitude(r1 + 1, zoom);
            sourceRows = new (std::nothrow) int[out->height];
            bandStart = new (std::nothrow) int[out->tiles.rows + 1];
            uint32_t *bits = nullptr;
            out->image = sourceRows && bandStart ? WhiteBitmap(out->width, out->height, &bits) : nullptr;
            if (!out->image) {
                result = MOSAIC_NO_MEMORY;
            } else {
                MosaicSourceRows(out->tiles, zoom, side, out->height, sourceRows);
                // The output rows are monotonic in their source rows: each tile row band is one run.
                int band = 0;
                bandStart[0] = 0;
                // With side 256, if output row 250 is the first whose source reaches 256, band 0
                // covers rows 0 to 249 and band 1 starts at 250. The inner loop may step several
                // bands at once, which leaves a band no row samples empty. The loop after it
                // closes the remaining bands at the height, so bandStart[band + 1] is set for each
                // band.
                for (int j = 0; j < out->height; j++)
                    while (band < out->tiles.rows && sourceRows[j] >= (band + 1) * side) bandStart[++band] = j;
                while (band < out->tiles.rows) bandStart[++band] = out->height;
                // The listing counted over the wider window; PlaceTile counts again over the cut
                // one.
                out->tilesTooLarge = 0;
                Placing placing = {out, bits, bandStart, sourceRows, scratch, levelTiles};
                out->query = TilesetEachTile(tileset, zoom, c0, c1, TmsRow(r1, levelTiles), TmsRow(r0, levelTiles),
                                             PlaceTile, &placing);
                if (out->query != TILESET_OK) result = MOSAIC_QUERY_FAILED;
                else if (out->tilesPlaced == 0) result = MOSAIC_NO_DECODE;
            }
        }
    }
    // Only the image is withdrawn on failure; the query status and tile counts stay in *out for
    // the caller.
    if (result != MOSAIC_OK && out->image) {
        DeleteObject(out->image);
        out->image = nullptr;
    }
    delete[] sourceRows;
    delete[] bandStart;
    delete[] scratch;
    delete present;
    return result;
}

// Records the mosaic in mapSource and replaces all reference points with two: the north-west
// corner at image (0, 0) and the south-east corner at (width, height). Two are enough because
// longitude runs linearly across the image and, after the resampling, latitude runs linearly down
// it. The calibration itself is not computed here.
void PlaceMapOnMosaic(const Mosaic &m) {
    mapSource.tileZoom = m.zoom;
    mapSource.tileSide = m.tileSide;
    mapSource.firstColumn = m.tiles.firstColumn;
    mapSource.firstRow = m.tiles.firstRow;
    mapSource.columns = m.tiles.columns;
    mapSource.rows = m.tiles.rows;
    mapSource.west = m.west;
    mapSource.south = m.south;
    mapSource.east = m.east;
    mapSource.north = m.north;
    for (MapPoint &p : calibration.ReferencePoints) p = MapPoint{};
    calibration.ReferencePoints[0] = MapPoint{1, m.north, m.west, 0, 0, 0, 0};
    calibration.ReferencePoints[1] =
        MapPoint{1, m.south, m.east, 0, 0, static_cast<double>(m.width), static_cast<double>(m.height)};
    mapModel.EnabledRefPointCount = 2;
}
