/*
 * Takes the user's choice of a map file through to a calibrated map: browse, decode, record the
 * names, adopt the bitmap, look for points, calibrate. The current map is left alone until the
 * decode has succeeded. A name that IsTilesetName accepts goes to LoadTileset instead.
 */
#include "mapview/map_loader.h"

#include "shell/format_message.h"
#include "shell/text_copy.h"
#include "mapmodel/file_browser.h"
#include "mapview/map_adoption.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_source.h"
#include "mapmodel/map_state.h"
#include "mapview/tileset_follow.h"
#include "mapview/tileset_loader.h"
#include "mapmodel/world_file.h"
#include "mapmodel/ref_point_file.h"
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

void ShowError(HWND owner, const wchar_t *text) { MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONERROR); }

}  // namespace

int LoadMap(HWND owner, const RECT &mapViewRect) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    wchar_t caption[64];
    LoadStringW(instance, IDS_OPEN_FILE, caption, 64);
    wchar_t path[MAX_PATH], name[MAX_PATH];
    browseMode = BROWSE_MAP_IMAGES;
    if (!BrowseForFile(owner, caption, path, name)) return 0;
    if (IsTilesetName(name)) return LoadTileset(owner, path, name, mapViewRect);

    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    HBITMAP image = SHLoadImageFile(path);
    // SetCursor returns null when no cursor was set before; the arrow then stands in, so the wait
    // cursor does not stay.
    SetCursor(previous ? previous : LoadCursorW(nullptr, IDC_ARROW));
    if (!image) {
        wchar_t format[128], text[128 + MAX_PATH];
        LoadStringW(instance, IDS_LOADING_MAP_FAILED, format, 128);
        FormatMessageWithCode(format, name, text, sizeof text / sizeof text[0]);
        AppendFailureCause(text, sizeof text / sizeof text[0]);
        ShowError(owner, text);
        return 0;
    }

    CopyText(mapFilePath, path);
    CopyText(mapFileName, name);
    MapNameOf(name, mapName, MAP_NAME_CHARS);
    ResetMapSource();
    CancelTilesetFollow();
    // On failure the bitmap has already been deleted, so only the names set above are cleared
    // here. Adoption must come before the points are read, since it zeroes their enabled count.
    if (!AdoptMapImage(image, mapViewRect)) {
        ClearMapNames();
        ShowError(owner, L"Read Image Information failed!");
        return 0;
    }
    // A reference-point file the user made wins; else a world file beside the image places it.
    int placed = ReadReferencePoints();
    if (!placed) placed = ReadWorldFile(path, MapImageSize.cx, MapImageSize.cy, mapSource.worldFile);
    CalibrateAdoptedMap(owner, placed);
    return 1;
}
