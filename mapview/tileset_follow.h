// Following a tileset: while the GPS runs and the fix comes near an edge of the mosaic (within an
// eighth of its size) or leaves it, where the level has tiles beyond, the mosaic is built again
// around the fix on a worker thread of its own, with its own read-only connection to the file.
//
// Threads. Everything here but the worker runs on the user-interface thread. The worker takes the
// newest request, builds its mosaic and posts WM_APP_MOSAIC_READY to the main window; the UI
// thread then swaps the mosaic in. The old map draws until then, and no fix waits on the worker.
// A newer request supersedes an older one: a mosaic finished for a superseded request is deleted
// unseen. The worker runs only while there is work and ends by itself; Stop GPS and loading
// another map discard what is in flight, Exit also waits for the worker to end.
#pragma once
#include <cstdint>

#include "mapmodel/tileset_mosaic.h"
#include "platform/types.h"

// The worker's message to the main window: a finished mosaic waits in the hand-over slot.
enum : UINT { WM_APP_MOSAIC_READY = WM_USER + 0x1C1 };

// After Load Map made a tileset's mosaic the map: the file, its level, the columns and TMS rows
// the level's tiles span (spanKnown 0 when the span could not be read: no following), and the
// position the mosaic was built around. Discards a rebuild in flight for the previous map.
void TilesetFollowLoaded(const wchar_t *path, int zoom, int spanKnown, int minColumn, int maxColumn, int minRow,
                         int maxRow, double latitude, double longitude);

// A new valid fix while the GPS runs (after PlaceFix): asks for a rebuild around it when it is
// near an edge where the level has more tiles, unless the same mosaic was asked for last.
void TilesetFollowFix(double latitude, double longitude);

// WM_APP_MOSAIC_READY: the finished mosaic of the newest request becomes the map (the same
// level, the zoom step, the followed fix and the view's place kept; the track redone on it).
// A mosaic that came too late (another map, the GPS stopped) or that failed is dropped.
void OnMosaicReady(HWND window);

// Stop GPS: a rebuild in flight is discarded; the next fix near an edge asks again.
void DiscardTilesetRebuild();
// Loading an image map: the same, and following ends until a tileset is loaded again.
void CancelTilesetFollow();

// Exit: ends the worker (waiting for it) and frees what it left.
void EndTilesetFollow();

// For the script runner.
struct TilesetFollowCounts {
    int requests;   // rebuilds asked for since start-up
    int rebuilds;   // mosaics swapped in
    int pending;    // a rebuild is asked for and not yet swapped in or dropped
    int held;       // the worker is held back (below)
};
TilesetFollowCounts TilesetFollowStatus();
// Test hook: while held, a finished mosaic waits on the worker (at a settle point) instead of
// going to the UI thread, so a script can show the program going on meanwhile.
void HoldTilesetRebuilds(int held);
