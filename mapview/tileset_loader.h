// Load Map of a tileset (.mbtiles): a mosaic of one level around the fix becomes the loaded map,
// placed exactly by its corners, with no reference-point file read or written.
#pragma once
#include "platform/tileset_db.h"
#include "platform/types.h"

// 1 when the file name ends in ".mbtiles", without regard to case.
int IsTilesetName(const wchar_t *name);

// Opens the tileset at the device path `path` (file name `name`) and makes its mosaic the loaded
// map. 1 when loaded. 0 when refused: a message box names the file and the reason, and the
// previous map stays.
int LoadTileset(HWND owner, const wchar_t *path, const wchar_t *name, const RECT &mapViewRect);

// The level a tileset is shown at: `wanted` (the profile's tile_zoom, -1 for none) when the file
// holds it, else the deepest it holds. TILESET_OK and *zoom, or why not.
TilesetResult ChooseTileLevel(HTILESET tileset, int wanted, int *zoom);
