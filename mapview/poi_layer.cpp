#include "mapview/poi_layer.h"

#include <cwchar>

#include "app/global_objects.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "mapview/poi_categories.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"
#include "views/view_font.h"

HBITMAP poiIcons = nullptr;

int LoadPoiIcons(HWND window) {
    if (poiIcons) return 1;
    poiIcons = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(POI_ICON_STRIP));
    if (poiIcons) return 1;
    MessageBoxW(window, kPoiIconsFailure, kProgramCaption, MB_OK | MB_ICONERROR);
    return 0;
}

void DeletePoiIcons() {
    if (poiIcons) DeleteObject(poiIcons);
    poiIcons = nullptr;
}

int PoiLabelFontHeight(int layoutUnit) { return layoutUnit * 2 / 3 + 1; }

RECT PoiLabelRect(int x, int y, SIZE text) {
    return RECT{x + 9, y + 8 - static_cast<int>(text.cy), x + 9 + static_cast<int>(text.cx), y + 8};
}

namespace {

bool OnCalibratedMap() { return MapMode == MAP_MODE_LOADED && MapImageLoaded() && Calibrated; }

// Where a point falls on the view of the current map.
POINT PlacePoi(const PoiPoint &point, bool world) {
    PointD v;
    if (world) {
        v = ProjectToWorld(WorldOrigin, point.latitude, point.longitude, WorldScale);
    } else {
        MapPoint target = {};
        v = MapImageToView(GeoToImage(point.latitude, point.longitude, &target));
    }
    return POINT{TruncToPixel(v.x), TruncToPixel(v.y)};
}

int ValidIcon(int index) { return index >= 0 && index < POI_ICON_CELLS ? index : 0; }

}  // namespace

void DrawPois(HWND, HDC dc, RECT, int layoutUnit) {
    if (poiFiles.count == 0) return;
    const bool world = MapMode == MAP_MODE_WORLD;
    if (!world && !OnCalibratedMap()) return;
    HDC strip = poiIcons ? CreateCompatibleDC(dc) : nullptr;
    HGDIOBJ stripPrevious = strip ? SelectObject(strip, poiIcons) : nullptr;
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, PoiLabelFontHeight(layoutUnit), 400, &previous);

    for (const PointNode<PoiFile> *node = poiFiles.head; node; node = node->next) {
        const PoiFile &file = node->payload;
        const int cellX = POI_ICON_SIZE * ValidIcon(file.iconIndex);
        POINT last = {0, 0};
        bool lastWasIconOnly = false;
        for (int n = 0; n < file.count; n++) {
            const PoiPoint &point = file.points[n];
            const POINT at = PlacePoi(point, world);
            // Kept in int: a point held at the edge of the pixel range must not overflow.
            const int x = at.x < -(1 << 29) ? -(1 << 29) : at.x > (1 << 29) ? (1 << 29) : at.x;
            const int y = at.y < -(1 << 29) ? -(1 << 29) : at.y > (1 << 29) ? (1 << 29) : at.y;
            // A nameless point on the one drawn just before it would copy the same cell to the
            // same place again (a file of empty lines is a million of them at 0, 0).
            const bool iconOnly = point.name < 0;
            if (iconOnly && lastWasIconOnly && x == last.x && y == last.y) continue;
            last = POINT{x, y};
            lastWasIconOnly = iconOnly;
            if (strip) BitBlt(dc, x - 8, y - 8, POI_ICON_SIZE, POI_ICON_SIZE, strip, cellX, 0, SRCCOPY);
            if (iconOnly) continue;
            wchar_t name[POI_TEXT_CHARS];
            PoiTextAt(&file, point.name, name);
            const int length = static_cast<int>(std::wcslen(name));
            if (length == 0) continue;
            SIZE text = {0, 0};
            GetTextExtentPoint32W(dc, name, length, &text);
            RECT label = PoiLabelRect(x, y, text);
            DrawTextW(dc, name, length, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }

    ReleaseViewFont(dc, font, previous);
    if (strip) {
        SelectObject(strip, stripPrevious);
        DeleteDC(strip);
    }
}
