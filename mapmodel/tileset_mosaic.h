// The mosaic of a tileset: the tiles of one level around a position, put side by side and
// resampled from Web Mercator into the map model's north-up, linear latitude and longitude, so
// that a two-point calibration at its corners is exact everywhere on it.
//
// Tiles are numbered as on the web (XYZ: column 0 at 180 W, row 0 at the north); the file counts
// its rows from the south (TMS), row = 2^zoom - 1 - XYZ row.
#pragma once
#include <cstdint>

#include "platform/tileset_db.h"
#include "platform/types.h"

inline constexpr int kMosaicSideLimit = 4096;          // pixels, either way
inline constexpr int kMosaicTilesAcross = 16;          // of kMosaicTileSide pixels
inline constexpr int kMosaicTileSide = 256;
inline constexpr int kMosaicTileSideLimit = 1024;      // a larger tile is not one
inline constexpr double kMercatorLatitudeLimit = 85.0511287798066;

// Fractional tile column and XYZ row of a position, and back (the edge of a tile for whole
// numbers).
double TileColumnOf(double longitude, int zoom);
double TileRowOf(double latitude, int zoom);
double TileLongitude(double column, int zoom);
double TileLatitude(double row, int zoom);

// A rectangle of tiles: columns [first, first + count) and XYZ rows likewise.
struct TileWindow {
    int firstColumn, columns;
    int firstRow, rows;
};

// `across` x `across` tiles around a position, kept within the level.
TileWindow MosaicWindowAround(double latitude, double longitude, int zoom, int across);

// For each of `height` output rows of fixed latitude between the window's north and south edges,
// the Mercator pixel row of the window it takes its pixels from.
void MosaicSourceRows(const TileWindow &window, int zoom, int tileSide, int height, int *sourceRows);

enum MosaicResult : int {
    MOSAIC_OK = 0,
    MOSAIC_NO_TILE = 1,       // no tile around the position at the level
    MOSAIC_NO_DECODE = 2,     // tiles there, none decodes
    MOSAIC_NO_MEMORY = 3,     // the bitmap cannot be made
    MOSAIC_QUERY_FAILED = 4,  // the tileset's query failed or ran too long (see `query`)
};

struct Mosaic {
    HBITMAP image;             // 32-bit bottom-up DIB section; null unless MOSAIC_OK
    int width, height;
    int zoom, tileSide;
    TileWindow tiles;          // cut to the tiles present
    double west, south, east, north;
    int tilesPlaced;
    int tilesUndecoded;        // white where they would be
    int tilesTooLarge;         // over the byte limit, skipped unread
    TilesetResult query;
};

// The mosaic as the loaded map's source: its level, tiles and degrees into mapSource, and
// reference points 1 and 2 at its corners (the only two enabled), ready to be calibrated.
void PlaceMapOnMosaic(const Mosaic &m);

// Builds the mosaic of `zoom` centred on the position (the window of kMosaicTilesAcross tiles
// of 256 pixels, fewer for larger tiles), cut to the tiles present; pixels without a tile white.
MosaicResult BuildMosaic(HTILESET tileset, int zoom, double latitude, double longitude, Mosaic *out);
