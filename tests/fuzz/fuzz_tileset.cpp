// The tileset reader on a whole database: opened as Load Map opens a .mbtiles file, its level
// chosen, and its mosaic built around the middle of its bounds. The seeds are small tilesets.
#include <cstdlib>
#include <string>

#include "mapview/tileset_loader.h"
#include "mapmodel/tileset_mosaic.h"
#include "platform/gdi.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzWriteFile("docs/map.mbtiles", data, size);
    TilesetResult why = TILESET_OK;
    HTILESET tileset = TilesetOpen(L"\\My Documents\\map.mbtiles", &why);
    if (!tileset) return 0;
    char text[64];
    TilesetMetadata(tileset, "bounds", text, sizeof text);
    int zoom = -1;
    if (ChooseTileLevel(tileset, 3, &zoom) == TILESET_OK) {
        Mosaic mosaic;
        if (BuildMosaic(tileset, zoom, 47.25, 9.0, &mosaic) == MOSAIC_OK) {
            // A mosaic given back is whole and within its limits.
            BITMAP bm{};
            if (GetObjectW(mosaic.image, sizeof bm, &bm) != static_cast<int>(sizeof bm) || bm.bmWidth != mosaic.width ||
                bm.bmHeight != mosaic.height || mosaic.width > kMosaicSideLimit || mosaic.height > kMosaicSideLimit ||
                mosaic.tilesPlaced <= 0)
                std::abort();
            DeleteObject(mosaic.image);
        } else if (mosaic.image) {
            std::abort();
        }
    }
    TilesetClose(tileset);
    return 0;
}
