// Where the loaded map came from: an image (placed by its reference points or its world file)
// or a tileset, from which a mosaic of tiles around a position became the map image.
#pragma once
#include "platform/types.h"

enum : int { MAP_SOURCE_IMAGE = 0, MAP_SOURCE_TILESET = 1 };

struct LoadedMapSource {
    int source;                      // MAP_SOURCE_IMAGE or MAP_SOURCE_TILESET
    wchar_t worldFile[MAX_PATH];     // the world file that placed the image, "" when none
    // A tileset's mosaic: its level, its tiles (XYZ numbering, row 0 at the north) and the
    // degrees it covers.
    int tileZoom;
    int tileSide;                    // pixels of a tile
    int firstColumn, firstRow;       // the mosaic's top-left tile
    int columns, rows;               // the mosaic's size in tiles
    double west, south, east, north;
};

extern LoadedMapSource mapSource;

// An image without a world file (start-up, and before every load).
void ResetMapSource();

inline int MapIsTileset() { return mapSource.source == MAP_SOURCE_TILESET; }
