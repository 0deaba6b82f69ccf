// What the device profile says about maps.
#pragma once

// The tileset level Load Map uses ([maps] tile_zoom), or -1 for the deepest the tileset holds.
int GetTileZoomSetting();
