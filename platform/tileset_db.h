// Tilesets: MBTiles files, SQLite databases of map tiles, read without trusting them.
//
//   metadata (name TEXT, value TEXT)         format = png | jpg | pbf (or absent),
//                                            bounds = "w,s,e,n", center = "lon,lat,zoom"
//   tiles (zoom_level, tile_column, tile_row, tile_data)   a table or a view; rows in TMS order
//                                            (row 0 at the south)
//
// The file is opened read-only and immutable, without extension loading, without trusting its
// schema (a view cannot call functions with side effects), and all queries of an open tileset
// share one budget of SQLite steps, so a view that never ends, or many queries that each run
// long, are cut off: the query at the limit and every one after it fail with TILESET_TOO_SLOW.
// Open a tileset for each piece of work (a load, a rebuild) to give each its own budget. Every
// text the file gives is bounded by the caller's buffer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

typedef struct TilesetDb *HTILESET;

enum TilesetResult : int {
    TILESET_OK = 0,
    TILESET_NOT_FOUND = 1,      // the file cannot be opened
    TILESET_NOT_DATABASE = 2,   // not an SQLite database (or a damaged one)
    TILESET_NO_TILES = 3,       // no `tiles` table or view with the four columns
    TILESET_TOO_SLOW = 4,       // the queries ran past the tileset's step budget
    TILESET_FAILED = 5,         // any other failure of a query
};

// Tiles above this are skipped unread.
inline constexpr int kTilesetTileByteLimit = 1024 * 1024;

// Opens a device path. Null with *result set on failure.
HTILESET TilesetOpen(LPCWSTR devicePath, TilesetResult *result);
void TilesetClose(HTILESET tileset);

// The value of a metadata entry into out (cut to size, NUL-terminated). TILESET_OK when it is
// there; TILESET_FAILED when there is no such entry or no metadata table.
TilesetResult TilesetMetadata(HTILESET tileset, const char *name, char *out, size_t size);

// The deepest level holding a tile; TILESET_FAILED when there is none.
TilesetResult TilesetDeepestLevel(HTILESET tileset, int *zoom);
// Whether a level holds a tile: TILESET_OK with *present 0 or 1.
TilesetResult TilesetHasLevel(HTILESET tileset, int zoom, int *present);
// The columns and TMS rows a level's tiles span.
TilesetResult TilesetLevelSpan(HTILESET tileset, int zoom, int *minColumn, int *maxColumn, int *minRow, int *maxRow);

// One tile of a rectangle of tiles, as TilesetEachTile hands it over. `bytes` is null for a tile
// over kTilesetTileByteLimit (its `size` is then its length).
struct TilesetTile {
    int column;
    int row;  // TMS
    const uint8_t *bytes;
    size_t size;
};
// Calls `take` for every tile of a level in columns [column0, column1] and TMS rows [row0, row1];
// `take` returns 0 to stop. The bytes are valid during the call only.
TilesetResult TilesetEachTile(HTILESET tileset, int zoom, int column0, int column1, int row0, int row1,
                              int (*take)(void *context, const TilesetTile &tile), void *context);
