/*
 * Paints one frame of the Map view off screen and copies it to the window in one go. PaintMapView
 * opens the frame, applies the pending zoom and pan and places a valid fix, so that mapModel is
 * settled before the layers read it. The layers then go from the map image at the bottom, through
 * points, tracks, icons and the position marker, to the coordinate bar, margins and strip on top.
 * The helpers share mapModel, calibration and settings, and MapMode decides whether they work on
 * the loaded image or on the world.
 */
#include "mapview/map_view.h"

#include <cwchar>

#include "shell/key_state.h"
#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/graticule.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/locator_inset.h"
#include "mapview/map_frame.h"
#include "mapview/map_image_layer.h"
#include "mapview/map_zoom.h"
#include "mapview/pan_step.h"
#include "mapview/poi_layer.h"
#include "mapview/position_marker.h"
#include "mapview/scale_bar.h"
#include "mapview/scaled_map.h"
#include "mapview/track_draw.h"
#include "nmea/fix_values.h"
#include "platform/gdi.h"
#include "platform/image.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "resources/program_resources.h"
#include "views/coordinate_bar.h"
#include "views/paint_view.h"
#include "views/status_icons.h"
#include "views/strip.h"
#include "views/view_bitmaps.h"
#include "views/view_fix.h"
#include "shell/view_font.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// The mode can stay MAP_MODE_LOADED with no image held, as after a failed AdoptMapImage, so both
// are tested.
int Loaded() { return mapModel.MapMode == MAP_MODE_LOADED && MapImageLoaded(); }

// Each digit stands on its point: the cell's lower-left corner is at the point and the digit
// extends up and to the right. Cells are square and side by side in the strip, so with size 16 the
// digit for n = 2 starts at column (ICON_CELL_REF_POINT_1 + 2) * 16.
void DrawReferenceDigits(HDC dc, HDC icons, RECT r, int u) {
    const int size = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx;
    for (int n = 0; n < kReferencePointCount; n++) {
        if (!calibration.ReferencePoints[n].valid) continue;
        const PointD v = MapImageToView(ImageOf(calibration.ReferencePoints[n]));
        if (!RefDigitOnMap(v, r, u)) continue;
        const int x = TruncToPixel(v.x), y = TruncToPixel(v.y);
        TransparentImage(dc, x, y - size, size, size, icons, (ICON_CELL_REF_POINT_1 + n) * size, 0, size, size,
                         kIconKeyColour);
    }
}

void DrawPickCursor(HDC dc, int u) {
    HBITMAP icon = LoadBitmapW(nullptr, MAKEINTRESOURCEW(PROGRAM_ICON));
    if (!icon) return;
    // `back` is how far the marked spot lies inside the icon: 7 pixels of 16 in the low layout, 16
    // of 32 otherwise.
    const int low = u == 15, size = low ? 16 : 32, back = low ? 7 : 16;
    BITMAP info = {};
    GetObjectW(icon, sizeof info, &info);
    TransparentImage(dc, TruncToPixel(mapModel.MapViewCentrePoint.viewX) - back, TruncToPixel(mapModel.MapViewCentrePoint.viewY) - back,
                     size, size, icon, 0, 0, info.bmWidth, info.bmHeight, kIconKeyColour);
    DeleteObject(icon);
}

// The last known position follows the map while no valid fix moves it.
void RefreshStalePosition(MapPoint *p, int loaded) {
    // The geographic position is the fixed part; the view position is worked out again from it, by
    // way of an image point on the loaded map and by direct projection on the world.
    if (loaded) {
        GeoToImage(p->latitude, p->longitude, p);
        const PointD v = MapImageToView(ImageOf(*p));
        p->viewX = v.x;
        p->viewY = v.y;
    } else {
        const PointD v = ProjectToWorld(mapModel.WorldOrigin, *p, mapModel.WorldScale);
        p->viewX = v.x;
        p->viewY = v.y;
    }
}

// Draws the marker for the current state: the pick cursor alone in pick mode, a circle with a
// course triangle while running, or the centre cross when stopped. A running GPS gets no circle on
// a loaded map without an image or a calibration, because the fix has no place there.
void DrawPositionMarker(MapFrame *f, HDC windowDc, RECT r, int u, int running, int validFix) {
    HDC dc = f->backDc;
    if (mapModel.RefPointPickMode) {
        DrawPickCursor(dc, u);
        return;
    }
    const CrossLines centreCross = LayOutCross(TruncToPixel(screenMetrics.ViewCentre.x), TruncToPixel(screenMetrics.ViewCentre.y), u);
    if (running) {
        const int loaded = mapModel.MapMode == MAP_MODE_LOADED;
        if (!loaded || (MapImageLoaded() && calibration.Calibrated)) {
            MapPoint *p = loaded ? &mapModel.FixOnMap : &mapModel.FixOnWorld;
            if (!validFix) RefreshStalePosition(p, loaded);
            const GpsFix fix = ViewFix();
            const double course = TextToDouble(fix.courseDegrees, static_cast<int>(sizeof fix.courseDegrees));
            // The division is done in integers before the result is widened: u = 15 gives 10 and u
            // = 20 gives 13.
            const double radius = 2 * u / 3;
            const MarkerShape m = LayOutMarker(p->viewX, p->viewY, radius, course);

            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
            // White disc first, then the triangle without an outline, then the circle's outline
            // again with no fill, so the triangle cannot cover the ring.
            Ellipse(dc, m.circle.left, m.circle.top, m.circle.right, m.circle.bottom);
            HBRUSH fill = CreateSolidBrush(validFix ? kRed : kGrey);
            SelectObject(dc, GetStockObject(NULL_PEN));
            SelectObject(dc, fill);
            Polygon(dc, m.triangle, 3);
            SelectObject(dc, GetStockObject(BLACK_PEN));
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            Ellipse(dc, m.circle.left, m.circle.top, m.circle.right, m.circle.bottom);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            // The stock brush has already replaced this one in the DC; a brush must not be deleted
            // while it is selected.
            DeleteObject(fill);

            if (f->maskDc && TipOnMap(m.triangle[0], r, u)) {
                const int width = f->area.right - f->area.left, height = f->area.bottom - f->area.top;
                POINT cone[3];
                LayOutCone(m.triangle[0], ConeLengthForDpi(GetDeviceCaps(windowDc, LOGPIXELSX)), course, cone);
                // Only the cone's box of the mask is cleared, drawn and read: outside it nothing
                // is blended. The margin holds the one-pixel outline of the mask DC's pen.
                const RECT box = ConeBox(cone, 2, width, height);
                if (box.left < box.right && box.top < box.bottom) {
                    PatBlt(f->maskDc, box.left, box.top, box.right - box.left, box.bottom - box.top, WHITENESS);
                    HGDIOBJ oldMaskBrush = SelectObject(f->maskDc, GetStockObject(BLACK_BRUSH));
                    Polygon(f->maskDc, cone, 3);
                    SelectObject(f->maskDc, oldMaskBrush);
                    // Both bitmaps are stored bottom-up: the box's rows counted from the bottom.
                    const RECT stored = {box.left, height - box.bottom, box.right, height - box.top};
                    // With height 200, a box from row 50 to row 80 becomes stored rows 120 to 150.
                    BlendThroughMaskIn(f->backPixels, f->maskBits, width, f->maskStride, stored);
                }
            }
        }
    } else {
        DrawCross(dc, centreCross);
    }
    // Also reached while running, so a paused view shows its centre as well as the position
    // marker.
    if (mapModel.FollowPaused) DrawCross(dc, centreCross);
}

// The message is measured before anything is drawn, since its height sets the white band and its
// width places the mark to its left. A string that cannot be loaded draws nothing.
void DrawWarning(HDC dc, RECT r, int u, int stringId) {
    wchar_t message[128];
    if (LoadStringW(nullptr, static_cast<UINT>(stringId), message, 128) <= 0) return;
    HFONT previous = nullptr;
    // Slightly smaller than the mark's font: u = 15 gives 13, u = 32 gives 28.
    HFONT font = CreateViewFont(dc, u * 14 / 15 - 1, 400, &previous);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, message, static_cast<int>(std::wcslen(message)), &size);
    RECT band = {r.left, r.top + u, r.right, r.top + u + size.cy};
    PatBlt(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, WHITENESS);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, message, -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Released before the next CreateViewFont overwrites `previous`, which would lose the DC's
    // original font.
    ReleaseViewFont(dc, font, previous);

    font = CreateViewFont(dc, u, 700, &previous);
    const wchar_t *markText = L" ! ";
    SIZE mark = {0, 0};
    GetTextExtentPoint32W(dc, markText, 3, &mark);
    RECT markRect = WarningMarkRect(r, u, size.cx, mark);
    // Keeps the mark's text background from painting over the band. Mode and colour are put back
    // afterwards because later layers draw with the same DC.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kRed);
    DrawTextW(dc, markText, 3, &markRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(0, 0, 0));
    ReleaseViewFont(dc, font, previous);
}

// The bar spans the whole frame, not just the map area. It shows latitude and longitude except in
// pick mode, where it shows the image position against the image size.
void DrawMapCoordinateBar(HDC dc, RECT area, int u, int running, int validFix) {
    const int top = area.top, left = area.left, right = area.right;
    switch (CoordinateBarSource(mapModel.MapMode, mapModel.RefPointPickMode, running, validFix, mapModel.FollowPaused)) {
    case BAR_WORLD_CENTRE:
        DrawCoordinateBar(dc, left, top, right, u, mapModel.WorldCentre.latitude, mapModel.WorldCentre.longitude);
        break;
    case BAR_PICK_CURSOR:
        DrawImageCoordinateBar(dc, left, top, right, u, mapModel.MapViewCentrePoint.imageX, mapModel.MapViewCentrePoint.imageY,
                               mapModel.MapImageSize.cx, mapModel.MapImageSize.cy);
        break;
    case BAR_FIX_ON_MAP: DrawCoordinateBar(dc, left, top, right, u, mapModel.FixOnMap.latitude, mapModel.FixOnMap.longitude); break;
    default:
        DrawCoordinateBar(dc, left, top, right, u, mapModel.MapViewCentrePoint.latitude, mapModel.MapViewCentrePoint.longitude);
        break;
    }
}

// White outside the map area (below the coordinate bar), where the strip goes.
void WhiteMargins(HDC dc, RECT k, RECT r, int u) {
    // Runs after the layers because they may draw outside r. The side strips take the full height
    // below the bar and the other two the full width, so corners can be whitened twice. With k.top
    // 0, u 15 and r.top 40, the top strip covers rows 15 to 40.
    if (r.left > k.left) PatBlt(dc, k.left, k.top + u, r.left - k.left, k.bottom - k.top - u, WHITENESS);
    if (r.right < k.right) PatBlt(dc, r.right, k.top + u, k.right - r.right, k.bottom - k.top - u, WHITENESS);
    if (r.top > k.top + u) PatBlt(dc, k.left, k.top + u, k.right - k.left, r.top - k.top - u, WHITENESS);
    if (r.bottom < k.bottom) PatBlt(dc, k.left, r.bottom, k.right - k.left, k.bottom - r.bottom, WHITENESS);
}

}  // namespace

// The tests are in order of priority: the world map ignores all the other flags, and pick mode
// wins over a valid fix. A loaded map with a valid fix but following paused falls through to the
// view centre.
int CoordinateBarSource(int mapMode, int pickMode, int running, int validFix, int followPaused) {
    if (mapMode != MAP_MODE_LOADED) return BAR_WORLD_CENTRE;
    if (pickMode) return BAR_PICK_CURSOR;
    if (running && validFix && !followPaused) return BAR_FIX_ON_MAP;
    return BAR_VIEW_CENTRE;
}

// The edges count as inside. The top limit is lowered by u because the digit rises above its
// point: with r.top 40 and u 15, a point at 54 is left out and one at 55 is drawn.
int RefDigitOnMap(PointD v, RECT r, int u) {
    return r.left <= v.x && v.x <= r.right && r.top + u <= v.y && v.y <= r.bottom;
}

// The message is centred in r, so its left edge is half its width left of the middle; the mark
// ends u / 6 before that. For r from 0 to 240, a message 100 wide, u 15 and a mark 12 wide, the
// mark runs from 56 to 68.
RECT WarningMarkRect(RECT r, int u, int messageWidth, SIZE mark) {
    const int right = (r.left + r.right) / 2 - messageWidth / 2 - u / 6;
    return RECT{right - mark.cx, r.top + u, right, r.top + u + mark.cy};
}

void PaintMapView(HWND window, HDC windowDc, int left, int top, int right, int bottom, int u) {
    const RECT r = {left, top, right, bottom};
    const int running = ViewLinkRunning();
    MapFrame frame;
    // Returning here leaves the pan request uncleared, so a later paint can still carry it out.
    if (!OpenMapFrame(window, windowDc, running, &frame)) return;
    HDC dc = frame.backDc;

    ApplyPendingZoom(r);
    if (keyState.panRequest >= PAN_UP && keyState.panRequest <= PAN_RIGHT) PanStep(window, left, top, right, bottom, keyState.panRequest, u);
    // Cleared even when the value was out of range, so one request gives at most one step.
    keyState.panRequest = PAN_NONE;

    const int validFix = running && ViewLinkValidFix();
    if (validFix) {
        const GpsFix fix = ViewFix();
        double latitude = 0.0, longitude = 0.0;
        PositionFromFix(fix.latitude, fix.latHemisphere, fix.longitude, fix.lonHemisphere, &latitude, &longitude);
        // Placed after zoom and pan but before any layer, so the tracks and the marker use the
        // same position in this paint.
        PlaceFix(latitude, longitude);
    }

    // White first, except where the loaded map's image goes over everything anyway.
    WhiteAround(dc, frame.area, frame.imageDc ? MapImageCover(frame.area) : RECT{0, 0, 0, 0});
    if (frame.imageDc)
        DrawMapImageLayer(dc, frame.imageDc, frame.area, u);
    else
        ForgetScaledMap();  // the map was unloaded: its stretched copy goes too
    if (mapModel.MapMode == MAP_MODE_LOADED) {
        // The last argument is 1 when the loaded map has no image or calibration to give it a
        // scale; the world map passes 0.
        DrawScaleBar(dc, right, bottom, u, screenMetrics.ScaleBarLength, mapModel.MapScale, settings.unitSystem, !(calibration.Calibrated && MapImageLoaded()));
        if (settings.showRefPoints && MapImageLoaded()) DrawReferenceDigits(dc, frame.iconDc, r, u);
    } else {
        DrawGraticule(dc, mapModel.WorldOrigin, mapModel.WorldScale);
        DrawScaleBar(dc, right, bottom, u, screenMetrics.ScaleBarLength, mapModel.WorldLocalScale, settings.unitSystem, 0);
    }

    // Points of interest and tracks are left out in pick mode, leaving the image clear for
    // choosing a spot.
    if (settings.showPoi && !mapModel.RefPointPickMode) DrawPois(window, dc, r, u);
    if (settings.showTrack && !mapModel.RefPointPickMode) {
        const TrackPixels pixels = {frame.backPixels, frame.area.right - frame.area.left,
                                    frame.area.bottom - frame.area.top};
        // The tracks get both the DC and the raw pixels; the two refer to the same back buffer.
        DrawRecordedTrack(window, dc, r, mapModel.FixOnMap, mapModel.FixOnWorld, pixels);
        DrawViewedLog(window, dc, r, pixels);
    }

    const int size = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx;
    // The logger icon goes under the connection icon with a gap of u / 5: for u 15 and size 16
    // they start 20 and 39 pixels below top.
    DrawConnectionIcon(dc, frame.iconDc, right - u / 3 - size, top + 4 * u / 3, size);
    DrawLoggerIcon(dc, frame.iconDc, right - u / 3 - size, top + 4 * u / 3 + u / 5 + size, size);
    DrawLocatorInset(dc, r, u);
    DrawPositionMarker(&frame, windowDc, r, u, running, validFix);

    if (Loaded()) {
        if (mapModel.EnabledRefPointCount < 2) DrawWarning(dc, r, u, IDS_SET_TWO_REF_POINTS);
        // Drawn second on the same band, which it whitens first, so this message replaces the one
        // about reference points when both apply.
        if (running && mapModel.FixOutOfMap) DrawWarning(dc, r, u, IDS_OUT_OF_RANGE);
    }
    DrawMapCoordinateBar(dc, frame.area, u, running, validFix);

    WhiteMargins(dc, frame.area, r, u);
    DrawStrip(dc, frame.area, u);
    // The window changes only here, so no half-drawn layers are seen. The copy must come before
    // CloseMapFrame, which deletes the DC it reads from.
    BitBlt(windowDc, 0, 0, frame.area.right - frame.area.left, frame.area.bottom - frame.area.top, dc, 0, 0, SRCCOPY);
    CloseMapFrame(&frame);
}
