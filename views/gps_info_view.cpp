/*
 * Paints the GPS Info screen into an off-screen frame, from a copy of the current fix and the
 * global map model, settings and clock state. The texts are formatted and measured first, because
 * the layout stacks lines by their real heights. The layout function is plain arithmetic and runs
 * twice: once to learn the room for the date line, and again when the chosen date's height is
 * known. Drawing then follows the finished layout from the position block down to the signal bars,
 * each text in the same font size it was measured in. The small helpers leave the device context's
 * pens and brushes as they found them.
 */
#include "views/gps_info_view.h"

#include <algorithm>
#include <cwchar>

#include "gps/link_timers.h"
#include "mapmodel/map_state.h"
#include "nmea/fix_values.h"
#include "platform/gdi.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "platform/window.h"
#include "views/heading_arrow.h"
#include "views/snr_colour.h"
#include "views/view_bitmaps.h"
#include "views/view_fix.h"
#include "shell/view_font.h"
#include "views/view_frame.h"
#include "views/view_label.h"
#include "views/view_text.h"

// Adding 48, half of 96, before dividing rounds to the nearest pixel instead of down. At 144 dpi
// the width is (144 * 91 + 48) / 96 = 137.
SIZE WorldPictureExtent(int dpiX, int dpiY) { return SIZE{(dpiX * 91 + 48) / 96, (dpiY * 52 + 48) / 96}; }

// The factor 0.00625 is 1/160, so the picture's height spans 160 degrees and the equator falls on
// the middle. With a 91 x 52 picture, longitude 90 gives 91 * 0.75 = 68 and latitude 45 gives 26 -
// 14.625 = 11, both truncated. Latitude 85 would give -1 and is held at 0. The upper limits tw and
// th are themselves allowed.
POINT WorldDotOffset(double latitude, double longitude, int tw, int th) {
    int dx = static_cast<int>(tw * (longitude / 360 + 0.5));
    int dy = static_cast<int>(th * 0.5 - th * latitude * 0.00625);
    return POINT{std::clamp(dx, 0, tw), std::clamp(dy, 0, th)};
}

// Heights rise in steps of d, a seventh of the full height 7u/5. With u = 15 the full height is 21
// and d is 3, so an untracked satellite gets 3, red 6, teal 18 and blue 21. Blue uses the full
// height directly because d is truncated: with u = 16 the full height is 22, while 7 * d would
// give 21.
int SignalBarHeight(int running, const char *snr, int u) {
    if (!running) return u / 10;
    const int d = ((7 * u) / 5) / 7;
    switch (SnrColourScale(TextToInt(snr, static_cast<int>(sizeof(SatelliteEntry::snr))))) {
    case SNR_RED: return 2 * d;
    case SNR_ORANGE: return 3 * d;
    case SNR_YELLOW: return 4 * d;
    case SNR_GREEN: return 5 * d;
    case SNR_TEAL: return 6 * d;
    case SNR_BLUE: return (7 * u) / 5;
    default: return d;
    }
}

namespace {

constexpr int kTextSize = 128;

// A one-pixel black rule from x1 up to (not including) x2.
void Rule(HDC dc, int x1, int x2, int y) {
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
}

// Draws a text in a rectangle of its own extent with its top-left at (x, y); returns the extent.
SIZE DrawAt(HDC dc, const wchar_t *text, int x, int y) {
    SIZE size = TextExtent(dc, text);
    DrawTextInBox(dc, text, RECT{x, y, x + size.cx, y + size.cy}, DT_LEFT | DT_TOP);
    return size;
}

// Draws one vertical line per table slot, upwards from the baseline. A stopped receiver makes
// every slot untracked, whatever the old entries still hold.
void SignalBars(HDC dc, const GpsFix &fix, int running, int x, int baseline, int u) {
    for (int k = 0; k < GPS_SATELLITE_SLOTS; k++) {
        const char *snr = fix.satellites[k].snr;
        const SnrClass snrClass = running ? SnrClassOfEntry(fix.satellites[k]) : SNR_NOT_TRACKED;
        // The class colour for an untracked satellite is white, meant for an outlined dot, so its
        // bar is drawn in black instead.
        const COLORREF colour = snrClass == SNR_NOT_TRACKED ? RGB(0, 0, 0) : SnrClassColour(snrClass);
        // The pen is a little narrower than the spacing of u/3, which leaves a gap between bars.
        // With u = 15 the bars are 4 wide and 5 apart.
        HPEN pen = CreatePen(PS_SOLID, u / 3 - u / 10, colour);
        HGDIOBJ previous = SelectObject(dc, pen);
        // Multiplying before dividing keeps the truncation from adding up along the row. With u =
        // 16 the last bar, k = 11, stands at 58 rather than 11 * 5 = 55.
        const int barX = x + (k * u) / 3;
        MoveToEx(dc, barX, baseline, nullptr);
        LineTo(dc, barX, baseline - SignalBarHeight(running, snr, u));
        // The old pen must go back first, since GDI does not delete a pen that is still selected.
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
}

// The null pen leaves the dot without an outline. It is a stock object, so only the brush has to
// be deleted.
void PositionDot(HDC dc, int cx, int cy, int r) {
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    DeleteObject(brush);
}

void WorldPicture(HDC dc, int x, int y, int tw, int th) {
    // Without a loaded picture the map area stays empty, yet the caller can still draw the
    // position dot there.
    if (!viewBitmaps[VIEW_BITMAP_WORLD_PICTURE].handle) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, viewBitmaps[VIEW_BITMAP_WORLD_PICTURE].handle);
    // A null result means the bitmap could not be selected, so there is nothing to copy or
    // restore; the memory context is deleted either way.
    if (previous) {
        StretchBlt(dc, x, y, tw, th, source, 0, 0, viewBitmaps[VIEW_BITMAP_WORLD_PICTURE].size.cx, viewBitmaps[VIEW_BITMAP_WORLD_PICTURE].size.cy, SRCCOPY);
        SelectObject(source, previous);
    }
    DeleteDC(source);
}

}  // namespace

// The upper part is stacked downwards from the view's top by text heights, and the lower part is
// measured upwards from its bottom. The arrow takes the room left between them, so a change to one
// spacing can move several fields.
GpsInfoLayout GpsInfoLayoutFor(RECT view, int u, SIZE picture, GpsInfoTextHeights heights, int iconSize) {
    const int L = view.left, T = view.top, R = view.right, B = view.bottom;
    const int tw = picture.cx;
    const int h = heights.position, hs = heights.small;
    GpsInfoLayout g{};
    g.textX = L + u / 5 + u / 3;
    g.latitudeY = T + u / 5;
    g.longitudeY = T + u / 5 + h;
    g.ruleLeft = L + u / 3;
    g.ruleRight = R - u / 3;
    // The rule lies two pixels above the next line's top. With T = 0, u = 15 and a position height
    // of 20, the rule is at 6 + 40 - 1 = 45 and the altitude line starts at 47.
    g.positionRuleY = T + (2 * u) / 5 + 2 * h - 1;
    g.lineY = T + (2 * u) / 5 + 2 * h + 1;
    g.dateY = g.lineY + heights.line + u / 5 + 1;
    g.lineRuleY = g.dateY - 2;
    g.dateRoom = R - u / 3 - g.textX;
    g.dateRuleY = g.dateY + heights.date + u / 5 - 1;
    g.blockBottom = g.dateY + heights.date + u / 5 + 1;
    g.dopBottom = B - u / 5;
    g.dopLeft = L + u / 3;
    g.dopCentre = (L + R) / 2;
    g.dopRight = R - u / 3;
    g.fixX = L + u / 3 + tw / 2;
    g.fixBottom = B - 7 * u / 5;
    g.mapX = L + u / 3;
    g.mapY = g.blockBottom + u / 3;
    g.rightX = L + u / 3 + u / 2 + tw;
    g.courseTop = g.blockBottom + u / 5;
    // Ends the text u/15 above the tallest possible bar. With u = 15 the baseline is B - 18, a
    // full bar reaches B - 39 and the text ends at B - 40.
    g.satellitesBottom = B + (-6 * u) / 5 - u / 15 - (7 * u) / 5;
    // The arrow fills the room between the course and the satellites line, square.
    const int arrowHeight = B - 6 * u / 5 - 2 * (u + hs) - u / 5 - g.blockBottom;
    const int arrowWidth = R - u / 2 - u / 3 - L - tw;
    // The smaller side decides, so the arrow fits at any course. A room 141 high and 137 wide
    // gives a half-length of 68.
    g.arrowHalfLength = std::min(arrowHeight, arrowWidth) / 2;
    g.arrowX = R - arrowWidth / 2 - 1;
    g.arrowY = g.blockBottom + u / 5 + 3 * hs / 2 + arrowHeight / 2;
    const int barsLeft = L + tw + u / 3 + u / 2;
    // Twelve bars at a spacing of u/3 take 4u, and half of what remains goes to the left of them.
    // With u = 15, barsLeft 103 and a right margin at 235, the row starts at 103 + (132 - 60) / 2
    // = 139.
    g.barsX = barsLeft + (R - u / 3 - barsLeft - 4 * u) / 2;
    g.barsBaseline = B - 6 * u / 5;
    g.iconsLeft = R - u / 3 - u / 5 - 2 * iconSize;
    g.iconsRight = R - u / 3 - iconSize;
    g.iconsTop = T + u / 3;
    return g;
}

void PaintGpsInfoView(HWND window, HDC windowDc, RECT view, int u) {
    ViewFrame frame;
    // When no frame could be begun, nothing is drawn and EndViewFrame is not called.
    if (!BeginViewFrame(window, windowDc, &frame)) return;
    HDC dc = frame.dc;

    // A local copy, so the texts, bars and arrow of one paint all come from the same fix.
    const GpsFix fix = ViewFix();
    const int running = ViewLinkRunning();
    const int validFix = ViewLinkValidFix();
    const SIZE picture = WorldPictureExtent(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    const ViewLabel alt = LoadViewLabel(IDS_ALT), speed = LoadViewLabel(IDS_SPEED);
    const ViewLabel course = LoadViewLabel(IDS_COURSE), satView = LoadViewLabel(IDS_SAT_VIEW);
    HFONT previousFont = nullptr, font = nullptr;

    // The texts, measured in their fonts: the layout stacks the lines by their heights.
    wchar_t latitude[kTextSize], longitude[kTextSize], altitudeSpeed[kTextSize], satellites[kTextSize];
    FormatInfoLatitude(mapModel.FixOnWorld.latitude, latitude, kTextSize);
    FormatInfoLongitude(mapModel.FixOnWorld.longitude, longitude, kTextSize);
    FormatAltitudeSpeed(alt.text, AltitudeFromMetresText(fix.altitude, settings.unitSystem), speed.text,
                        SpeedFromKnotsText(fix.speedKnots, settings.unitSystem), settings.unitSystem, altitudeSpeed, kTextSize);
    FormatSatellitesInView(satView.text, TextToInt(fix.satellitesInView, static_cast<int>(sizeof fix.satellitesInView)),
                           satellites, kTextSize);
    wchar_t dateLines[DATE_FORM_COUNT][kTextSize];
    int dateWidths[DATE_FORM_COUNT];
    // Every form of the date line is prepared, because the choice between them needs all their
    // widths.
    for (int form = 0; form < DATE_FORM_COUNT; form++)
        FormatDateTimeLine(running && clockRunning, fix.localTime, static_cast<DateForm>(form), dateLines[form],
                           kTextSize);
    GpsInfoTextHeights heights{};
    // An extent depends on the font selected in the device context, so each text is measured under
    // the font it is later drawn with.
    font = CreateViewFont(dc, 8 * u / 7, 700, &previousFont);
    heights.position = TextExtent(dc, longitude).cy;
    ReleaseViewFont(dc, font, previousFont);
    font = CreateViewFont(dc, u - 1, 400, &previousFont);
    heights.line = TextExtent(dc, altitudeSpeed).cy;
    for (int form = 0; form < DATE_FORM_COUNT; form++) dateWidths[form] = TextExtent(dc, dateLines[form]).cx;
    ReleaseViewFont(dc, font, previousFont);
    font = CreateViewFont(dc, 4 * u / 5, 0, &previousFont);
    heights.small = TextExtent(dc, satellites).cy;
    ReleaseViewFont(dc, font, previousFont);
    // The widest date whose line still ends inside the right margin (a room no height moves); the
    // time stays whole.
    const int dateRoom = GpsInfoLayoutFor(view, u, picture, heights, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx).dateRoom;
    const int dateForm = FittingDateForm(dateWidths, dateRoom);
    font = CreateViewFont(dc, u - 1, 400, &previousFont);
    heights.date = TextExtent(dc, dateLines[dateForm]).cy;
    ReleaseViewFont(dc, font, previousFont);
    // With the date's height known, this second pass gives the positions used for all the drawing
    // below.
    const GpsInfoLayout g = GpsInfoLayoutFor(view, u, picture, heights, viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx);

    wchar_t text[kTextSize];
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));

    // Position block.
    font = CreateViewFont(dc, 8 * u / 7, 700, &previousFont);
    DrawAt(dc, latitude, g.textX, g.latitudeY);
    DrawAt(dc, longitude, g.textX, g.longitudeY);
    ReleaseViewFont(dc, font, previousFont);
    Rule(dc, g.ruleLeft, g.ruleRight, g.positionRuleY);

    // Altitude and speed, then the date and time, in one font.
    font = CreateViewFont(dc, u - 1, 400, &previousFont);
    DrawAt(dc, altitudeSpeed, g.textX, g.lineY);
    Rule(dc, g.ruleLeft, g.ruleRight, g.lineRuleY);
    const SIZE dateSize = DrawAt(dc, dateLines[dateForm], g.textX, g.dateY);
    Rule(dc, g.ruleLeft, g.textX + dateSize.cx, g.dateRuleY);
    ReleaseViewFont(dc, font, previousFont);

    // Dilutions of precision along the bottom.
    font = CreateViewFont(dc, 4 * u / 5, 0, &previousFont);
    const int yb = g.dopBottom;
    FormatDop(L"hdop", TextToDouble(fix.hdop, static_cast<int>(sizeof fix.hdop)), text, kTextSize);
    SIZE size = TextExtent(dc, text);
    DrawTextInBox(dc, text, RECT{g.dopLeft, yb - size.cy, g.dopLeft + size.cx, yb}, DT_LEFT);
    FormatDop(L"vdop", TextToDouble(fix.vdop, static_cast<int>(sizeof fix.vdop)), text, kTextSize);
    size = TextExtent(dc, text);
    // The box is one pixel wider on each side because halving an odd width loses a pixel: a text
    // 31 wide gets 15 + 15 + 2 = 32.
    DrawTextInBox(dc, text, RECT{g.dopCentre - size.cx / 2 - 1, yb - size.cy, g.dopCentre + size.cx / 2 + 1, yb}, DT_CENTER);
    FormatDop(L"pdop", TextToDouble(fix.pdop, static_cast<int>(sizeof fix.pdop)), text, kTextSize);
    size = TextExtent(dc, text);
    DrawTextInBox(dc, text, RECT{g.dopRight - size.cx, yb - size.cy, g.dopRight, yb}, DT_RIGHT);
    ReleaseViewFont(dc, font, previousFont);

    // Fix type under the world map.
    font = CreateViewFont(dc, 13 * u / 15, 0, &previousFont);
    const wchar_t *mode = FixModeText(fix.fixMode);
    size = TextExtent(dc, mode);
    DrawTextInBox(dc, mode, RECT{g.fixX - size.cx / 2 - 1, g.fixBottom - size.cy, g.fixX + size.cx / 2 + 1, g.fixBottom},
              DT_CENTER);
    ReleaseViewFont(dc, font, previousFont);

    // World map with the position.
    WorldPicture(dc, g.mapX, g.mapY, picture.cx, picture.cy);
    // The dot goes on after the picture, which would otherwise cover it, and only with a running
    // link and a valid fix. The position text above is drawn in either case.
    if (running && validFix) {
        const POINT dot = WorldDotOffset(mapModel.FixOnWorld.latitude, mapModel.FixOnWorld.longitude, picture.cx, picture.cy);
        PositionDot(dc, g.mapX + dot.x, g.mapY + dot.y, u / 5);
    }

    // Right column: course, satellites in view, heading arrow, signal bars.
    font = CreateViewFont(dc, 4 * u / 5, 0, &previousFont);
    const double courseValue = TextToDouble(fix.courseDegrees, static_cast<int>(sizeof fix.courseDegrees));
    FormatCourse(course.text, courseValue, text, kTextSize);
    size = TextExtent(dc, text);
    // The box runs to the view's edge, not to the margin, which centres the text on the same
    // vertical line as the arrow.
    DrawTextInBox(dc, text, RECT{g.rightX, g.courseTop, view.right, g.courseTop + size.cy}, DT_CENTER | DT_VCENTER);
    DrawTextInBox(dc, satellites, RECT{g.rightX, g.satellitesBottom - heights.small, view.right, g.satellitesBottom},
              DT_CENTER | DT_VCENTER);
    ReleaseViewFont(dc, font, previousFont);

    DrawHeadingArrowAt(dc, courseValue, g.arrowHalfLength, g.arrowX, g.arrowY, u);
    SignalBars(dc, fix, running, g.barsX, g.barsBaseline, u);

    // Ends the transparent text mode set before the position block, ahead of the icons and the
    // closing of the frame.
    SetBkMode(dc, OPAQUE);
    DrawFrameStatusIcons(&frame, g.iconsLeft, g.iconsTop, g.iconsRight, g.iconsTop);
    EndViewFrame(&frame, u);
}
