#include "mapview/poi_layer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "mapview/poi_records.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/poi_categories.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"
#include "shell/view_font.h"

HBITMAP poiIcons = nullptr;

int LoadPoiIcons(HWND window) {
    // A failed load leaves the handle null, so the next call tries again and may show the message
    // again.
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
    // A text of 40 x 12 at (100, 50) gives (109, 46) to (149, 58), one pixel clear of the icon's
    // right edge.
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

// An index outside the strip falls back to cell 0 instead of addressing a column past the last
// cell.
int ValidIcon(int index) { return index >= 0 && index < POI_ICON_CELLS ? index : 0; }

}  // namespace

namespace {

// One point that may show on the clip box, and the parts of its icon and label that the points
// drawn after it leave uncovered (what is drawn of it; the rest would be painted over anyway).
struct PoiDraw {
    const PoiFile *file;
    int n;
    int x, y;
    int labelWidth;  // 0: no label
    bool plainRun;   // no '&': the label's box is its run's, all of it painted on an opaque ground
    RECT icon, label;
};

// Kept from paint to paint, grown as needed: the candidates and one bit per clip box pixel.
PoiDraw *drawList = nullptr;
int drawCapacity = 0;
uint64_t *coverBits = nullptr;
size_t coverCapacity = 0;

bool RoomForDraws(int count) {
    if (count <= drawCapacity) return true;
    int capacity = drawCapacity > 0 ? drawCapacity : 256;
    while (capacity < count) capacity = capacity > (1 << 29) ? count : capacity * 2;
    void *grown = std::realloc(drawList, sizeof(PoiDraw) * static_cast<size_t>(capacity));
    if (!grown) return false;
    drawList = static_cast<PoiDraw *>(grown);
    drawCapacity = capacity;
    return true;
}

bool RoomForCover(size_t words) {
    if (words > coverCapacity) {
        void *grown = std::realloc(coverBits, sizeof(uint64_t) * words);
        if (!grown) return false;
        coverBits = static_cast<uint64_t *>(grown);
        coverCapacity = words;
    }
    std::memset(coverBits, 0, sizeof(uint64_t) * words);
    return true;
}

RECT Meet(const RECT &a, const RECT &b) {
    RECT r = {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
              a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

bool Empty(const RECT &r) { return r.left >= r.right || r.top >= r.bottom; }

// The bounding box of the pixels of `r` (within the clip box) not yet covered, then covers `r`.
RECT TakeUncovered(const RECT &clip, int stride, RECT r) {
    r = Meet(r, clip);
    if (Empty(r)) return r;
    const int l = r.left - clip.left, rr = r.right - clip.left;
    const int w0 = l >> 6, w1 = (rr - 1) >> 6;
    const uint64_t headMask = ~uint64_t{0} << (l & 63), tailMask = ~uint64_t{0} >> (63 - ((rr - 1) & 63));
    int minX = rr, maxX = -1, minY = -1, maxY = -1;
    for (int row = r.top; row < r.bottom; row++) {
        uint64_t *line = coverBits + static_cast<size_t>(row - clip.top) * static_cast<size_t>(stride);
        bool open = false;
        for (int w = w0; w <= w1; w++) {
            uint64_t mask = ~uint64_t{0};
            if (w == w0) mask &= headMask;
            if (w == w1) mask &= tailMask;
            const uint64_t free = mask & ~line[w];
            if (free) {
                const int lo = w * 64 + __builtin_ctzll(free), hi = w * 64 + 63 - __builtin_clzll(free);
                if (lo < minX) minX = lo;
                if (hi > maxX) maxX = hi;
                open = true;
            }
            line[w] |= mask;
        }
        if (open) {
            if (minY < 0) minY = row;
            maxY = row;
        }
    }
    if (minY < 0) return RECT{0, 0, 0, 0};
    return RECT{clip.left + minX, minY, clip.left + maxX + 1, maxY + 1};
}

// World map: which whole degrees of latitude (north, south) can put a point on rows top..bottom.
// Within a degree the projection is linear, so its two ends bound every point of it; `margin`
// pixels on both sides cover the rounding.
struct LatitudeBands {
    bool open[2][kMaxProjectedLatitude + 1];
};

void FindLatitudeBands(LatitudeBands *bands, double top, double bottom) {
    const double w = (ScaleBarLength / WorldScale) * kKmPerDegreeLatitude;
    double sum = 0.0;
    for (int n = 0; n <= kMaxProjectedLatitude; n++) {
        sum += ParallelScale[n] * w;
        const double m0 = sum, m1 = ParallelScale[n] * w + sum;
        const double lo = m0 < m1 ? m0 : m1, hi = m0 < m1 ? m1 : m0;
        // North: y = viewY - m; south: y = viewY + m.
        bands->open[0][n] = !(WorldOrigin.viewY - hi > bottom || WorldOrigin.viewY - lo < top);
        bands->open[1][n] = !(WorldOrigin.viewY + lo > bottom || WorldOrigin.viewY + hi < top);
    }
}

inline bool LatitudeOpen(const LatitudeBands &bands, double latitude) {
    double a = std::fabs(latitude);
    if (!(a <= kMaxProjectedLatitude)) a = kMaxProjectedLatitude;
    return bands.open[latitude < 0 ? 1 : 0][static_cast<int>(a)];
}

bool HasPrefix(const wchar_t *name, int length) {
    for (int i = 0; i < length; i++)
        if (name[i] == L'&') return true;
    return false;
}

}  // namespace

void DrawPois(HWND, HDC dc, RECT, int layoutUnit) {
    if (poiFiles.count == 0) return;
    const bool world = MapMode == MAP_MODE_WORLD;
    if (!world && !OnCalibratedMap()) return;
    RECT clip = {0, 0, 0, 0};
    if (GetClipBox(dc, &clip) == ERROR_REGION || Empty(clip)) return;
    HDC strip = poiIcons ? CreateCompatibleDC(dc) : nullptr;
    HGDIOBJ stripPrevious = strip ? SelectObject(strip, poiIcons) : nullptr;
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, PoiLabelFontHeight(layoutUnit), 400, &previous);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const int h = metrics.tmHeight;
    // Widest a label can be: the most characters a name has at the widest advance (or twice
    // the height, should a character come from another face).
    const int widest = metrics.tmMaxCharWidth > 2 * h ? metrics.tmMaxCharWidth : 2 * h;
    const int64_t labelReach = int64_t{POI_TEXT_CHARS - 1} * widest;
    // A point shows only if its icon (x - 8 .. x + 8, y - 8 .. y + 8) or its label (from x + 9,
    // rows y + 8 - h .. y + 8) reaches the clip box.
    const int rise = h - 8 > 8 ? h - 8 : 8;
    LatitudeBands bands;
    if (world) FindLatitudeBands(&bands, clip.top - 8.0 - 4, clip.bottom + rise + 4.0);
    const double lonScale = ScaleBarLength * kKmPerDegreeLongitudeAtEquator;
    const double leftmost = clip.left - 9.0 - static_cast<double>(labelReach) - 4, rightmost = clip.right + 8.0 + 4;

    // Every point that may show, in drawing order.
    int candidates = 0;
    bool listed = true;
    for (const PointNode<PoiFile> *node = poiFiles.head; node && listed; node = node->next) {
        const PoiFile &file = node->payload;
        POINT last = {0, 0};
        int lastCell = -1;
        bool lastWasIconOnly = false;
        for (int n = 0; n < file.count; n++) {
            const PoiPoint &point = file.points[n];
            if (world) {
                if (!LatitudeOpen(bands, point.latitude)) continue;
                const double vx = ((point.longitude - WorldOrigin.longitude) / WorldScale) * lonScale + WorldOrigin.viewX;
                if (!(vx > leftmost && vx < rightmost)) continue;
            }
            const POINT at = PlacePoi(point, world);
            // Kept in int: a point held at the edge of the pixel range must not overflow.
            const int x = at.x < -(1 << 29) ? -(1 << 29) : at.x > (1 << 29) ? (1 << 29) : at.x;
            const int y = at.y < -(1 << 29) ? -(1 << 29) : at.y > (1 << 29) ? (1 << 29) : at.y;
            // A nameless point on the one drawn just before it would copy the same cell to the
            // same place again (a file of empty lines is a million of them at 0, 0).
            const bool iconOnly = point.name < 0;
            const int cell = PoiIconAt(&file, n);
            if (iconOnly && lastWasIconOnly && x == last.x && y == last.y && cell == lastCell) continue;
            last = POINT{x, y};
            lastCell = cell;
            lastWasIconOnly = iconOnly;
            if (y + 8 <= clip.top || y - 8 - (iconOnly ? 0 : rise - 8) >= clip.bottom || x - 8 >= clip.right) continue;
            const bool iconOut = x + 8 <= clip.left;
            if (iconOut && (iconOnly || int64_t{x} + 9 + labelReach <= clip.left)) continue;
            int width = 0;
            bool plainRun = true;
            if (!iconOnly) {
                wchar_t name[POI_TEXT_CHARS];
                PoiTextAt(&file, point.name, name);
                const int length = static_cast<int>(std::wcslen(name));
                SIZE text = {0, 0};
                if (length > 0) GetTextExtentPoint32W(dc, name, length, &text);
                width = length > 0 ? static_cast<int>(text.cx) : 0;
                plainRun = !HasPrefix(name, length);
            }
            if (iconOut && (width == 0 || int64_t{x} + 9 + width <= clip.left)) continue;
            if (!RoomForDraws(candidates + 1)) {
                listed = false;
                break;
            }
            PoiDraw &d = drawList[candidates++];
            d.file = &file;
            d.n = n;
            d.x = x;
            d.y = y;
            d.labelWidth = width;
            d.plainRun = plainRun;
            d.icon = strip ? RECT{x - 8, y - 8, x + 8, y + 8} : RECT{0, 0, 0, 0};
            d.label = width > 0 ? PoiLabelRect(x, y, SIZE{width, h}) : RECT{0, 0, 0, 0};
        }
    }

    if (!listed) {
        // No room to list them: everything the plain way (nothing has been drawn yet).
        ReleaseViewFont(dc, font, previous);
        if (strip) {
            SelectObject(strip, stripPrevious);
            DeleteDC(strip);
        }
        DrawPoisPlainly(nullptr, dc, RECT{0, 0, 0, 0}, layoutUnit);
        return;
    }

    // Back to front: each part keeps only the box of what no later part covers. Icons are plain
    // copies; labels hide what is under them only on an opaque background.
    const int stride = ((clip.right - clip.left) + 63) >> 6;
    const bool opaque = GetBkMode(dc) == OPAQUE;
    const bool covering = RoomForCover(static_cast<size_t>(stride) * static_cast<size_t>(clip.bottom - clip.top));
    if (covering) {
        for (int i = candidates - 1; i >= 0; i--) {
            PoiDraw &d = drawList[i];
            if (d.labelWidth > 0) {
                // A name with '&' is laid out shorter than it measures and centred in the label:
                // it covers only part of its box, so it hides nothing.
                if (opaque && d.plainRun) d.label = TakeUncovered(clip, stride, d.label);
                else d.label = Meet(d.label, clip);
            }
            if (strip) d.icon = TakeUncovered(clip, stride, d.icon);
        }
    }

    const UINT align = SetTextAlign(dc, TA_TOP | TA_LEFT);
    for (int i = 0; i < candidates; i++) {
        const PoiDraw &d = drawList[i];
        const int cellX = POI_ICON_SIZE * ValidIcon(PoiIconAt(d.file, d.n));
        if (strip && !Empty(d.icon))
            BitBlt(dc, d.icon.left, d.icon.top, d.icon.right - d.icon.left, d.icon.bottom - d.icon.top, strip,
                   cellX + d.icon.left - (d.x - 8), d.icon.top - (d.y - 8), SRCCOPY);
        if (d.labelWidth == 0 || Empty(d.label)) continue;
        wchar_t name[POI_TEXT_CHARS];
        PoiTextAt(d.file, d.file->points[d.n].name, name);
        const int length = static_cast<int>(std::wcslen(name));
        RECT whole = PoiLabelRect(d.x, d.y, SIZE{d.labelWidth, h});
        // A plain run clipped to the part left uncovered draws exactly those pixels of the label.
        if (covering && opaque && d.plainRun)
            ExtTextOutW(dc, whole.left, whole.top, ETO_CLIPPED, &d.label, name, static_cast<UINT>(length), nullptr);
        else
            DrawTextW(dc, name, length, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (align != 0xFFFFFFFFu) SetTextAlign(dc, align);

    ReleaseViewFont(dc, font, previous);
    if (strip) {
        SelectObject(strip, stripPrevious);
        DeleteDC(strip);
    }
}

void DrawPoisPlainly(HWND, HDC dc, RECT, int layoutUnit) {
    if (poiFiles.count == 0) return;
    const bool world = MapMode == MAP_MODE_WORLD;
    if (!world && !OnCalibratedMap()) return;
    HDC strip = poiIcons ? CreateCompatibleDC(dc) : nullptr;
    HGDIOBJ stripPrevious = strip ? SelectObject(strip, poiIcons) : nullptr;
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, PoiLabelFontHeight(layoutUnit), 400, &previous);

    for (const PointNode<PoiFile> *node = poiFiles.head; node; node = node->next) {
        const PoiFile &file = node->payload;
        POINT last = {0, 0};
        int lastCell = -1;
        bool lastWasIconOnly = false;
        for (int n = 0; n < file.count; n++) {
            const PoiPoint &point = file.points[n];
            const int cellX = POI_ICON_SIZE * ValidIcon(PoiIconAt(&file, n));
            const POINT at = PlacePoi(point, world);
            // Kept in int: a point held at the edge of the pixel range must not overflow.
            const int x = at.x < -(1 << 29) ? -(1 << 29) : at.x > (1 << 29) ? (1 << 29) : at.x;
            const int y = at.y < -(1 << 29) ? -(1 << 29) : at.y > (1 << 29) ? (1 << 29) : at.y;
            // A nameless point on the one drawn just before it would copy the same cell to the
            // same place again (a file of empty lines is a million of them at 0, 0).
            const bool iconOnly = point.name < 0;
            if (iconOnly && lastWasIconOnly && x == last.x && y == last.y && cellX == lastCell) continue;
            last = POINT{x, y};
            lastCell = cellX;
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
