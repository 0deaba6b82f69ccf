/*
 * Turns a tileset file into the loaded map. The file is opened, its tile format checked and a zoom
 * level chosen; then candidate centres are tried in turn until one gives a mosaic. Failures are
 * carried in a query result and a build result, and turned into a message box only after the file
 * is closed and the cursor restored. Map state is written last, once a mosaic exists: names first,
 * then the image, its placement and calibration, and finally the hand-over to the code that
 * rebuilds the mosaic as the fix moves.
 */
#include "mapview/tileset_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "shell/format_message.h"
#include "gps/serial_link.h"
#include "mapmodel/browser_text.h"
#include "mapmodel/calibration.h"
#include "mapview/map_adoption.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "mapview/tileset_follow.h"
#include "mapmodel/tileset_mosaic.h"
#include "nmea/fix_values.h"
#include "shell/text_copy.h"
#include "platform/map_settings.h"
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

// The name fills the first conversion and the number the second; a format without a %d simply
// leaves the number unused.
void Refuse(HWND owner, const wchar_t *format, const wchar_t *name, int number = 0) {
    wchar_t text[256 + MAX_PATH];
    std::swprintf(text, sizeof text / sizeof text[0], format, name, number);
    MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONERROR);
}

// The message for a failed query of the file.
void RefuseQuery(HWND owner, TilesetResult why, const wchar_t *name) {
    switch (why) {
    case TILESET_NOT_FOUND: Refuse(owner, L"%ls cannot be opened.", name); break;
    case TILESET_NOT_DATABASE: Refuse(owner, L"%ls is not a tileset: it is not an SQLite database.", name); break;
    case TILESET_NO_TILES: Refuse(owner, L"%ls is not a tileset: it has no tiles table.", name); break;
    case TILESET_TOO_SLOW: Refuse(owner, L"%ls cannot be read: its tiles take too long to look up.", name); break;
    default: Refuse(owner, L"%ls cannot be read: it holds no tiles Satrova can look up.", name); break;
    }
}

// Parses up to `count` comma-separated numbers; the count parsed.
int ParseNumbers(const char *text, double *values, int count) {
    // Stops at the first thing that is not a number or not followed by a comma, keeping what came
    // before: "8.5,47.4,x" gives 2, and an empty text gives 0. Entries of values beyond the
    // returned count are left unwritten, so callers must test the count first.
    int n = 0;
    const char *at = text;
    while (n < count && *at) {
        char *end = nullptr;
        const double v = std::strtod(at, &end);
        if (end == at) break;
        values[n++] = v;
        while (*end == ' ') end++;
        if (*end != ',') break;
        at = end + 1;
    }
    return n;
}

// The raster formats a tileset may name; GDAL writes "png" or "jpg", other writers may leave the
// entry out, and the tiles are then judged by decoding them.
bool RasterFormat(const char *format) {
    // The comparison is case-sensitive, so the caller lower-cases the format beforehand.
    return format[0] == '\0' || std::strcmp(format, "png") == 0 || std::strcmp(format, "jpg") == 0 ||
           std::strcmp(format, "jpeg") == 0;
}

// A format the file names, for a message: what is not printable ASCII shown as '?'.
void RefuseFormat(HWND owner, const wchar_t *name, const char *format) {
    wchar_t shown[32];
    size_t n = 0;
    for (; format[n] && n + 1 < sizeof shown / sizeof shown[0]; n++)
        shown[n] = format[n] >= 0x20 && format[n] < 0x7F ? static_cast<wchar_t>(format[n]) : L'?';
    shown[n] = L'\0';
    wchar_t text[256 + MAX_PATH];
    std::swprintf(text, sizeof text / sizeof text[0],
                  L"%ls holds tiles of format %ls: Satrova draws only PNG and JPEG tiles.", name, shown);
    MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONERROR);
}

// Takes latitude first, whereas the file's texts put longitude first, hence the swapped indexes at
// the calls. A NaN fails every comparison and is refused.
bool InRange(double latitude, double longitude) {
    return latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
}

void NarrowName(const wchar_t *name, char *out, int size) {
    if (WideCharToMultiByte(CP_ACP, 0, name, -1, out, size, nullptr, nullptr) <= 0) out[0] = '\0';
}

}  // namespace

// The length test keeps the pointer from running before the start of a short name, as the suffix
// is 8 characters long.
int IsTilesetName(const wchar_t *name) {
    const size_t n = std::wcslen(name);
    return n >= 8 && CompareNamesNoCase(name + n - 8, L".mbtiles") == 0;
}

// A failed lookup of the wanted level is returned at once; only a level that is really absent, or
// a negative wish, falls through to the deepest one.
TilesetResult ChooseTileLevel(HTILESET tileset, int wanted, int *zoom) {
    if (wanted >= 0) {
        int present = 0;
        const TilesetResult r = TilesetHasLevel(tileset, wanted, &present);
        if (r != TILESET_OK) return r;
        if (present) {
            *zoom = wanted;
            return TILESET_OK;
        }
    }
    return TilesetDeepestLevel(tileset, zoom);
}

int LoadTileset(HWND owner, const wchar_t *path, const wchar_t *name, const RECT &mapViewRect) {
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    TilesetResult why = TILESET_OK;
    HTILESET tileset = TilesetOpen(path, &why);
    int zoom = -1;
    Mosaic mosaic = {};
    MosaicResult built = MOSAIC_NO_TILE;
    char format[32] = "";
    int spanKnown = 0, c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    double builtAround[2] = {0.0, 0.0};
    if (tileset) {
        TilesetMetadata(tileset, "format", format, sizeof format);
        for (char *c = format; *c; c++)
            if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    }
    if (tileset && RasterFormat(format)) {
        why = ChooseTileLevel(tileset, GetTileZoomSetting(), &zoom);
        if (why == TILESET_FAILED) why = TILESET_OK;  // no level: "no tile" below
        // Centres in order of preference: the fix, the file's centre, the middle of its bounds,
        // the middle of the level's tiles. The first whose window holds a tile wins.
        double centres[4][2];
        int count = 0;
        // At most four centres are added, one per source, which is what the array holds. A source
        // that is missing or unusable takes no slot.
        if (LinkRunning() && LinkValidFix()) {
            const GpsFix &fix = *LinkFix();
            PositionFromFix(fix.latitude, fix.latHemisphere, fix.longitude, fix.lonHemisphere, &centres[count][0],
                            &centres[count][1]);
            count++;
        }
        char text[256];
        double v[4];
        // The text is longitude, latitude, zoom: "8.5,47.4,10" gives latitude 47.4 and longitude
        // 8.5. Two numbers are enough, since the zoom is not used.
        if (why == TILESET_OK && TilesetMetadata(tileset, "center", text, sizeof text) == TILESET_OK &&
            ParseNumbers(text, v, 3) >= 2 && InRange(v[1], v[0])) {
            centres[count][0] = v[1];
            centres[count][1] = v[0];
            count++;
        }
        if (why == TILESET_OK && TilesetMetadata(tileset, "bounds", text, sizeof text) == TILESET_OK &&
            ParseNumbers(text, v, 4) == 4 && InRange(v[1], v[0]) && InRange(v[3], v[2])) {
            centres[count][0] = (v[1] + v[3]) * 0.5;
            centres[count][1] = (v[0] + v[2]) * 0.5;
            count++;
        }
        if (why == TILESET_OK && zoom >= 0) {
            // Read even when a better centre is already known, because following the fix later
            // needs the span. A failure other than too slow just costs this centre and leaves
            // spanKnown 0.
            const TilesetResult span = TilesetLevelSpan(tileset, zoom, &c0, &c1, &r0, &r1);
            spanKnown = span == TILESET_OK;
            if (span == TILESET_OK && zoom <= 30) {
                // TMS rows count from the south, so the middle is flipped to count from the north.
                // At zoom 3 there are 8 rows; rows 5 to 6 have their middle at 6 from the south,
                // which is 2 from the north. The limit of 30 keeps the shift within an int.
                const double levelTiles = zoom >= 30 ? 1073741824.0 : static_cast<double>(1 << zoom);
                centres[count][1] = TileLongitude((c0 + c1 + 1) * 0.5, zoom);
                centres[count][0] = TileLatitude(levelTiles - (r0 + r1 + 1) * 0.5, zoom);
                count++;
            } else if (span == TILESET_TOO_SLOW) {
                why = span;
            }
        }
        // Only "no tile" moves on to the next centre; success or any other failure ends the loop.
        // With no level or no centre the loop never runs, and built keeps its initial "no tile".
        for (int i = 0; why == TILESET_OK && zoom >= 0 && i < count; i++) {
            built = BuildMosaic(tileset, zoom, centres[i][0], centres[i][1], &mosaic);
            builtAround[0] = centres[i][0];
            builtAround[1] = centres[i][1];
            if (built == MOSAIC_QUERY_FAILED) why = mosaic.query;
            if (built != MOSAIC_NO_TILE) break;
        }
    }
    TilesetClose(tileset);
    SetCursor(previous ? previous : LoadCursorW(nullptr, IDC_ARROW));

    if (!tileset) {
        RefuseQuery(owner, why, name);
        return 0;
    }
    // The format is judged before the query and build results: for a refused format no level was
    // looked up, so those still hold their initial values and would give a misleading message.
    if (std::strcmp(format, "pbf") == 0) {
        Refuse(owner, L"%ls holds vector tiles (pbf): Satrova cannot draw vector tiles.", name);
        return 0;
    }
    if (!RasterFormat(format)) {
        RefuseFormat(owner, name, format);
        return 0;
    }
    if (why != TILESET_OK) {
        RefuseQuery(owner, why, name);
        return 0;
    }
    char narrow[MAX_PATH * 3];
    NarrowName(name, narrow, sizeof narrow);
    // Reported ahead of the switch, so the counts reach stderr even when the mosaic is then
    // refused.
    if (mosaic.tilesTooLarge)
        std::fprintf(stderr, "satrova: %s: %d tiles over 1 MB skipped\n", narrow, mosaic.tilesTooLarge);
    if (mosaic.tilesUndecoded)
        std::fprintf(stderr, "satrova: %s: %d tiles did not decode\n", narrow, mosaic.tilesUndecoded);
    switch (built) {
    case MOSAIC_OK: break;
    case MOSAIC_NO_DECODE: Refuse(owner, L"%ls cannot be shown: none of its tiles decodes as an image.", name); return 0;
    case MOSAIC_NO_MEMORY: {
        wchar_t format[128], text[128 + MAX_PATH];
        LoadStringW(GetModuleHandleW(nullptr), IDS_LOADING_MAP_FAILED, format, 128);
        FormatMessageWithCode(format, name, text, sizeof text / sizeof text[0]);
        MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    default:
        if (zoom < 0) Refuse(owner, L"%ls cannot be shown: it holds no tiles.", name);
        else Refuse(owner, L"%ls cannot be shown: it holds no tile at zoom level %d.", name, zoom);
        return 0;
    }

    // Every refusal above returns before this point, where the map's names are first overwritten.
    CopyText(mapFilePath, MAP_NAME_CHARS, path);
    CopyText(mapFileName, MAP_NAME_CHARS, name);
    MapNameOf(name, mapName, MAP_NAME_CHARS);
    ResetMapSource();
    if (!AdoptMapImage(mosaic.image, mapViewRect)) {
        ClearMapNames();
        MessageBoxW(owner, L"Read Image Information failed!", kProgramCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    mapSource.source = MAP_SOURCE_TILESET;
    PlaceMapOnMosaic(mosaic);
    CalibratePlacedMap(owner);
    // Passes on the centre that actually gave the mosaic, which need not be the fix.
    TilesetFollowLoaded(path, mosaic.zoom, spanKnown, c0, c1, r0, r1, builtAround[0], builtAround[1]);
    return 1;
}
