#include "mapview/tileset_follow.h"

#include <cstdio>
#include <cwchar>

#include "shell/program_window.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/map_zoom.h"
#include "mapview/scaled_map.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "nmea/fix_values.h"
#include "shell/text_copy.h"
#include "platform/gdi.h"
#include "platform/win.h"

namespace {

// What the UI thread knows of the tileset shown.
struct Following {
    int active;                  // a tileset's mosaic is the map and may be rebuilt
    wchar_t path[MAP_NAME_CHARS];
    int zoom;
    int across;                  // tiles a side of a whole mosaic at the level
    int minColumn, maxColumn;    // the level's tiles, XYZ numbering
    int minRow, maxRow;
    TileWindow shown;            // the uncut window of the mosaic shown
    TileWindow asked;            // that of the last one asked for (or shown)
};
Following follow;

struct Request {
    uint32_t generation;
    wchar_t path[MAP_NAME_CHARS];
    int zoom;
    double latitude, longitude;
};

// Shared between the UI thread and the worker, under `lock`.
struct Exchange {
    CRITICAL_SECTION lock;
    int lockMade;
    uint32_t generations;        // requests numbered so far
    uint32_t wanted;             // the generation whose mosaic is awaited, 0 none
    int requestWaiting;          // `request` is not yet taken by the worker
    Request request;
    int workerRunning;           // the worker has not yet decided to end
    HANDLE worker;               // kept for the join at Exit; UI thread only
    int quit;
    int held;
    HANDLE release;              // manual-reset, set while not held
    // The hand-over slot: a finished mosaic of generation `readyGeneration`.
    int ready;
    uint32_t readyGeneration;
    MosaicResult readyResult;
    Mosaic readyMosaic;
    // Counts for the script runner.
    int requests, rebuilds;
};
Exchange ex;

void EnsureExchange() {
    if (ex.lockMade) return;
    InitializeCriticalSection(&ex.lock);
    ex.release = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    ex.lockMade = 1;
}

void DropMosaic(Mosaic *m) {
    if (m->image) DeleteObject(m->image);
    m->image = nullptr;
}

void NarrowName(const wchar_t *name, char *out, int size) {
    if (WideCharToMultiByte(CP_ACP, 0, name, -1, out, size, nullptr, nullptr) <= 0) out[0] = '\0';
}

DWORD Worker(void *) {
    for (;;) {
        EnterCriticalSection(&ex.lock);
        if (ex.quit || !ex.requestWaiting) {
            ex.workerRunning = 0;
            LeaveCriticalSection(&ex.lock);
            return 0;
        }
        const Request request = ex.request;
        ex.requestWaiting = 0;
        LeaveCriticalSection(&ex.lock);

        Mosaic mosaic = {};
        MosaicResult built = MOSAIC_QUERY_FAILED;
        TilesetResult why = TILESET_OK;
        HTILESET tileset = TilesetOpen(request.path, &why);
        if (tileset) {
            built = BuildMosaic(tileset, request.zoom, request.latitude, request.longitude, &mosaic);
            TilesetClose(tileset);
        }

        // The test hook: the finished mosaic waits here, where the program counts as settled.
        WaitForSingleObject(ex.release, INFINITE);

        EnterCriticalSection(&ex.lock);
        const int wanted = !ex.quit && request.generation == ex.wanted;
        if (wanted) {
            if (ex.ready) DropMosaic(&ex.readyMosaic);
            ex.ready = 1;
            ex.readyGeneration = request.generation;
            ex.readyResult = built;
            ex.readyMosaic = mosaic;
        }
        LeaveCriticalSection(&ex.lock);
        if (!wanted) DropMosaic(&mosaic);
        else PostMessageW(mainWindow, WM_APP_MOSAIC_READY, request.generation, 0);
    }
}

// Nothing in flight is wanted any more: a mosaic being built is deleted when done.
void DiscardInFlight() {
    EnsureExchange();
    EnterCriticalSection(&ex.lock);
    ex.wanted = 0;
    ex.requestWaiting = 0;
    if (ex.ready) DropMosaic(&ex.readyMosaic);
    ex.ready = 0;
    LeaveCriticalSection(&ex.lock);
}

void AskForRebuild(double latitude, double longitude) {
    EnsureExchange();
    EnterCriticalSection(&ex.lock);
    // Generations are never reused, so a late mosaic can never pass for a newer one.
    if (++ex.generations == 0) ex.generations = 1;
    ex.wanted = ex.generations;
    if (ex.ready) DropMosaic(&ex.readyMosaic);
    ex.ready = 0;
    ex.request.generation = ex.wanted;
    CopyText(ex.request.path, MAP_NAME_CHARS, follow.path);
    ex.request.zoom = follow.zoom;
    ex.request.latitude = latitude;
    ex.request.longitude = longitude;
    ex.requestWaiting = 1;
    ex.requests++;
    int start = !ex.workerRunning;
    if (start) ex.workerRunning = 1;
    LeaveCriticalSection(&ex.lock);
    if (!start) return;
    // The previous worker has decided to end: its handle is no longer needed.
    if (ex.worker) CloseHandle(ex.worker);
    ex.worker = CreateThread(nullptr, 0, Worker, nullptr, 0, nullptr);
    if (!ex.worker) {
        EnterCriticalSection(&ex.lock);
        ex.workerRunning = 0;
        ex.requestWaiting = 0;
        ex.wanted = 0;
        LeaveCriticalSection(&ex.lock);
        std::fprintf(stderr, "satrova: the tileset cannot be followed: no thread for its rebuilds\n");
    }
}

bool SameWindow(const TileWindow &a, const TileWindow &b) {
    return a.firstColumn == b.firstColumn && a.columns == b.columns && a.firstRow == b.firstRow && a.rows == b.rows;
}

void SetViewOf(MapPoint *p, PointD v) {
    p->viewX = v.x;
    p->viewY = v.y;
}

// The new mosaic as the map: placed by its corners like the one Load Map made, laid out at the
// same zoom step around the same place, the fix and the tracks put on it again.
void SwapInMosaic(HWND window, const Mosaic &m) {
    const int zoomSteps = mapModel.MapZoomSteps;
    const double centreLatitude = mapModel.MapViewCentrePoint.latitude, centreLongitude = mapModel.MapViewCentrePoint.longitude;

    ForgetScaledMap();
    if (mapModel.MapImage) DeleteObject(mapModel.MapImage);
    mapModel.MapImage = m.image;
    mapModel.MapImageSize = SIZE{m.width, m.height};
    mapModel.MapHalfSize = SizeD{m.width * 0.5, m.height * 0.5};
    PlaceMapOnMosaic(m);
    ClearPairScales();
    ComputePairScales();
    ComputeMapCorners();
    FitLoadedMap(screenMetrics.MapViewRect);
    ResetMapViews(1, 0);
    // The world map keeps its own zoom and place: only the map's outline on it moves.
    MapPoint *copies[3] = {&mapModel.MapOnWorldTopLeft, &mapModel.MapOnWorldBottomRight, &mapModel.MapOnWorldCentre};
    for (MapPoint *c : copies) {
        SetViewOf(c, ProjectToWorld(mapModel.WorldOrigin, *c, mapModel.WorldScale));
        c->valid = 1;
    }
    if (zoomSteps > 0) {
        MapPoint centre = {};
        mapModel.MapCentreImagePoint = GeoToImage(centreLatitude, centreLongitude, &centre);
        mapModel.MapZoomSteps = zoomSteps;
        ZoomLoadedMap(screenMetrics.MapViewRect);
    } else {
        ImageToGeo(&mapModel.MapViewCentrePoint);
    }
    // The scale bar as if the steps had been taken on this mosaic.
    mapModel.MapScale = LoadedMapScale();
    ClearMapZoomHistory();
    for (int level = 1; level <= zoomSteps; level++) mapModel.MapScale = MapScaleZoomedIn(mapModel.MapScale, level);

    mapModel.FixOnMap = MapPoint{};
    mapModel.FixOutOfMap = 0;
    if (LinkRunning() && LinkValidFix()) {
        const GpsFix &fix = *LinkFix();
        double latitude, longitude;
        PositionFromFix(fix.latitude, fix.latHemisphere, fix.longitude, fix.lonHemisphere, &latitude, &longitude);
        PlaceFix(latitude, longitude);
    }
    // As after a recalibration.
    ClearRecordedTrackMap();
    if (LinkRunning() && settings.trackLoggerEnabled) RebuildRecordedTrackOnMap(window);
    if (viewedLogLoaded) ReadViewedLog(window);
}

}  // namespace

void TilesetFollowLoaded(const wchar_t *path, int zoom, int spanKnown, int minColumn, int maxColumn, int minRow,
                         int maxRow, double latitude, double longitude) {
    DiscardInFlight();
    follow = Following{};
    if (!spanKnown || zoom < 0 || zoom > 30 || mapSource.tileSide <= 0) return;
    const int levelTiles = zoom >= 30 ? (1 << 30) : (1 << zoom);
    CopyText(follow.path, MAP_NAME_CHARS, path);
    follow.zoom = zoom;
    follow.across = kMosaicSideLimit / mapSource.tileSide;
    if (follow.across < 1) follow.across = 1;
    if (follow.across > kMosaicTilesAcross) follow.across = kMosaicTilesAcross;
    follow.minColumn = minColumn;
    follow.maxColumn = maxColumn;
    follow.minRow = levelTiles - 1 - maxRow;
    follow.maxRow = levelTiles - 1 - minRow;
    follow.shown = MosaicWindowAround(latitude, longitude, zoom, follow.across);
    follow.asked = follow.shown;
    follow.active = 1;
}

void TilesetFollowFix(double latitude, double longitude) {
    if (!follow.active || !MapIsTileset() || !MapImageLoaded()) return;
    const double column = TileColumnOf(longitude, follow.zoom), row = TileRowOf(latitude, follow.zoom);
    const int c0 = mapSource.firstColumn, c1 = mapSource.firstColumn + mapSource.columns;
    const int r0 = mapSource.firstRow, r1 = mapSource.firstRow + mapSource.rows;
    const double marginX = mapSource.columns / 8.0, marginY = mapSource.rows / 8.0;
    const int near = (column < c0 + marginX && follow.minColumn < c0) || (column > c1 - marginX && follow.maxColumn >= c1) ||
                     (row < r0 + marginY && follow.minRow < r0) || (row > r1 - marginY && follow.maxRow >= r1);
    if (!near) return;
    // The window is that of a whole mosaic: a fix that moves within one asks only once, also
    // when that mosaic turned out to hold no tile.
    const TileWindow target = MosaicWindowAround(latitude, longitude, follow.zoom, follow.across);
    if (SameWindow(target, follow.asked)) return;
    follow.asked = target;
    AskForRebuild(latitude, longitude);
}

void OnMosaicReady(HWND window) {
    if (!ex.lockMade) return;
    EnterCriticalSection(&ex.lock);
    Mosaic mosaic = {};
    MosaicResult built = MOSAIC_NO_TILE;
    const int take = ex.ready && ex.readyGeneration == ex.wanted;
    if (ex.ready) {
        mosaic = ex.readyMosaic;
        built = ex.readyResult;
        ex.readyMosaic = Mosaic{};
        ex.ready = 0;
    }
    if (take) ex.wanted = 0;  // nothing pending any more
    LeaveCriticalSection(&ex.lock);
    if (!take || built != MOSAIC_OK || !follow.active || !MapIsTileset() || !LinkRunning() ||
        mosaic.zoom != follow.zoom) {
        DropMosaic(&mosaic);
        if (take && built != MOSAIC_OK && built != MOSAIC_NO_TILE) {
            char narrow[MAP_NAME_CHARS * 3];
            NarrowName(mapFileName, narrow, sizeof narrow);
            std::fprintf(stderr, "satrova: %s: the mosaic around the fix could not be built (%d); the map stays\n",
                         narrow, static_cast<int>(built));
        }
        return;
    }
    if (mosaic.tilesTooLarge || mosaic.tilesUndecoded) {
        char narrow[MAP_NAME_CHARS * 3];
        NarrowName(mapFileName, narrow, sizeof narrow);
        if (mosaic.tilesTooLarge)
            std::fprintf(stderr, "satrova: %s: %d tiles over 1 MB skipped\n", narrow, mosaic.tilesTooLarge);
        if (mosaic.tilesUndecoded)
            std::fprintf(stderr, "satrova: %s: %d tiles did not decode\n", narrow, mosaic.tilesUndecoded);
    }
    SwapInMosaic(window, mosaic);
    follow.shown = follow.asked;
    EnterCriticalSection(&ex.lock);
    ex.rebuilds++;
    LeaveCriticalSection(&ex.lock);
    InvalidateRect(window, nullptr, FALSE);
}

void DiscardTilesetRebuild() {
    if (!ex.lockMade) return;
    DiscardInFlight();
    follow.asked = follow.shown;
}

void CancelTilesetFollow() {
    if (!ex.lockMade && !follow.active) return;
    DiscardInFlight();
    follow = Following{};
}

void EndTilesetFollow() {
    if (!ex.lockMade) return;
    EnterCriticalSection(&ex.lock);
    ex.quit = 1;
    ex.requestWaiting = 0;
    ex.wanted = 0;
    LeaveCriticalSection(&ex.lock);
    SetEvent(ex.release);
    if (ex.worker) {
        WaitForSingleObject(ex.worker, INFINITE);
        CloseHandle(ex.worker);
        ex.worker = nullptr;
    }
    EnterCriticalSection(&ex.lock);
    if (ex.ready) DropMosaic(&ex.readyMosaic);
    ex.ready = 0;
    ex.quit = 0;
    ex.held = 0;
    LeaveCriticalSection(&ex.lock);
    follow = Following{};
}

TilesetFollowCounts TilesetFollowStatus() {
    TilesetFollowCounts c = {};
    if (!ex.lockMade) return c;
    EnterCriticalSection(&ex.lock);
    c.requests = ex.requests;
    c.rebuilds = ex.rebuilds;
    c.pending = ex.wanted != 0;
    c.held = ex.held;
    LeaveCriticalSection(&ex.lock);
    return c;
}

void HoldTilesetRebuilds(int held) {
    EnsureExchange();
    EnterCriticalSection(&ex.lock);
    ex.held = held ? 1 : 0;
    LeaveCriticalSection(&ex.lock);
    if (held) ResetEvent(ex.release);
    else SetEvent(ex.release);
}
