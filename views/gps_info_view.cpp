#include "views/gps_info_view.h"

#include <algorithm>
#include <cwchar>

#include "gps/start_stop.h"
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
#include "views/view_font.h"
#include "views/view_frame.h"
#include "views/view_text.h"

SIZE WorldPictureExtent(int dpiX, int dpiY) { return SIZE{(dpiX * 91 + 48) / 96, (dpiY * 52 + 48) / 96}; }

POINT WorldDotOffset(double latitude, double longitude, int tw, int th) {
    int dx = static_cast<int>(tw * (longitude / 360 + 0.5));
    int dy = static_cast<int>(th * 0.5 - th * latitude * 0.00625);
    return POINT{std::clamp(dx, 0, tw), std::clamp(dy, 0, th)};
}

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

struct Label {
    wchar_t text[32];
};

Label LoadLabel(UINT id) {
    Label label{};
    LoadStringW(GetModuleHandleW(nullptr), id, label.text, 32);
    return label;
}

SIZE Extent(HDC dc, const wchar_t *text) {
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    return size;
}

// A one-pixel black rule from x1 up to (not including) x2.
void Rule(HDC dc, int x1, int x2, int y) {
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
}

void DrawInBox(HDC dc, const wchar_t *text, RECT box, UINT format) {
    DrawTextW(dc, text, -1, &box, format | DT_SINGLELINE | DT_NOPREFIX);
}

// Draws a text in a rectangle of its own extent with its top-left at (x, y); returns the extent.
SIZE DrawAt(HDC dc, const wchar_t *text, int x, int y) {
    SIZE size = Extent(dc, text);
    DrawInBox(dc, text, RECT{x, y, x + size.cx, y + size.cy}, DT_LEFT | DT_TOP);
    return size;
}

void SignalBars(HDC dc, const GpsFix &fix, int running, int x, int baseline, int u) {
    for (int k = 0; k < GPS_SATELLITE_SLOTS; k++) {
        const char *snr = fix.satellites[k].snr;
        const SnrClass snrClass = running ? SnrClassOfEntry(fix.satellites[k]) : SNR_NOT_TRACKED;
        const COLORREF colour = snrClass == SNR_NOT_TRACKED ? RGB(0, 0, 0) : SnrClassColour(snrClass);
        HPEN pen = CreatePen(PS_SOLID, u / 3 - u / 10, colour);
        HGDIOBJ previous = SelectObject(dc, pen);
        const int barX = x + (k * u) / 3;
        MoveToEx(dc, barX, baseline, nullptr);
        LineTo(dc, barX, baseline - SignalBarHeight(running, snr, u));
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
}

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
    if (!worldPictureBitmap) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, worldPictureBitmap);
    if (previous) {
        StretchBlt(dc, x, y, tw, th, source, 0, 0, worldPictureSize.cx, worldPictureSize.cy, SRCCOPY);
        SelectObject(source, previous);
    }
    DeleteDC(source);
}

}  // namespace

void PaintGpsInfoView(HWND window, HDC windowDc, RECT view, int u) {
    ViewFrame frame;
    if (!BeginViewFrame(window, windowDc, &frame)) return;
    HDC dc = frame.dc;
    const int L = view.left, T = view.top, R = view.right, B = view.bottom;

    const GpsFix fix = ViewFix();
    const int running = ViewLinkRunning();
    const int validFix = ViewLinkValidFix();
    const SIZE picture = WorldPictureExtent(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    const int tw = picture.cx, th = picture.cy;
    const Label alt = LoadLabel(IDS_ALT), speed = LoadLabel(IDS_SPEED);
    const Label course = LoadLabel(IDS_COURSE), satView = LoadLabel(IDS_SAT_VIEW);
    wchar_t text[kTextSize];
    HFONT previousFont = nullptr, font = nullptr;

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));

    // Position block.
    font = CreateViewFont(dc, 8 * u / 7, 700, &previousFont);
    const int x0 = L + u / 5 + u / 3;
    wchar_t latitude[kTextSize], longitude[kTextSize];
    FormatInfoLatitude(FixOnWorld.latitude, latitude, kTextSize);
    FormatInfoLongitude(FixOnWorld.longitude, longitude, kTextSize);
    const int h = Extent(dc, longitude).cy;
    DrawAt(dc, latitude, x0, T + u / 5);
    DrawAt(dc, longitude, x0, T + u / 5 + h);
    ReleaseViewFont(dc, font, previousFont);
    Rule(dc, L + u / 3, R - u / 3, T + (2 * u) / 5 + 2 * h - 1);

    // Altitude and speed, then the date and time, in one font.
    font = CreateViewFont(dc, u - 1, 400, &previousFont);
    FormatAltitudeSpeed(alt.text, AltitudeFromMetresText(fix.altitude, unitSystem), speed.text,
                        SpeedFromKnotsText(fix.speedKnots, unitSystem), unitSystem, text, kTextSize);
    const int y2 = T + (2 * u) / 5 + 2 * h + 1;
    const int h2 = DrawAt(dc, text, x0, y2).cy;
    const int y3 = y2 + h2 + u / 5 + 1;
    Rule(dc, L + u / 3, R - u / 3, y3 - 2);

    // The widest date whose line still ends inside the right margin; the time stays whole.
    wchar_t dateLines[DATE_FORM_COUNT][kTextSize];
    int dateWidths[DATE_FORM_COUNT];
    for (int form = 0; form < DATE_FORM_COUNT; form++) {
        FormatDateTimeLine(running && clockRunning, fix.localTime, static_cast<DateForm>(form), dateLines[form],
                           kTextSize);
        dateWidths[form] = Extent(dc, dateLines[form]).cx;
    }
    const SIZE dateSize = DrawAt(dc, dateLines[FittingDateForm(dateWidths, R - u / 3 - x0)], x0, y3);
    const int h3 = dateSize.cy;
    Rule(dc, L + u / 3, x0 + dateSize.cx, y3 + h3 + u / 5 - 1);
    const int y4 = y3 + h3 + u / 5 + 1;
    ReleaseViewFont(dc, font, previousFont);

    // Dilutions of precision along the bottom.
    font = CreateViewFont(dc, 4 * u / 5, 0, &previousFont);
    const int yb = B - u / 5;
    FormatDop(L"hdop", TextToDouble(fix.hdop, static_cast<int>(sizeof fix.hdop)), text, kTextSize);
    SIZE size = Extent(dc, text);
    DrawInBox(dc, text, RECT{L + u / 3, yb - size.cy, L + u / 3 + size.cx, yb}, DT_LEFT);
    FormatDop(L"vdop", TextToDouble(fix.vdop, static_cast<int>(sizeof fix.vdop)), text, kTextSize);
    size = Extent(dc, text);
    const int X = (L + R) / 2;
    DrawInBox(dc, text, RECT{X - size.cx / 2 - 1, yb - size.cy, X + size.cx / 2 + 1, yb}, DT_CENTER);
    FormatDop(L"pdop", TextToDouble(fix.pdop, static_cast<int>(sizeof fix.pdop)), text, kTextSize);
    size = Extent(dc, text);
    DrawInBox(dc, text, RECT{R - u / 3 - size.cx, yb - size.cy, R - u / 3, yb}, DT_RIGHT);
    ReleaseViewFont(dc, font, previousFont);

    // Fix type under the world map.
    font = CreateViewFont(dc, 13 * u / 15, 0, &previousFont);
    const wchar_t *mode = FixModeText(fix.fixMode);
    size = Extent(dc, mode);
    const int fixX = L + u / 3 + tw / 2;
    const int fixBottom = B - 7 * u / 5;
    DrawInBox(dc, mode, RECT{fixX - size.cx / 2 - 1, fixBottom - size.cy, fixX + size.cx / 2 + 1, fixBottom}, DT_CENTER);
    ReleaseViewFont(dc, font, previousFont);

    // World map with the position.
    const int mapX = L + u / 3, mapY = y4 + u / 3;
    WorldPicture(dc, mapX, mapY, tw, th);
    if (running && validFix) {
        const POINT dot = WorldDotOffset(FixOnWorld.latitude, FixOnWorld.longitude, tw, th);
        PositionDot(dc, mapX + dot.x, mapY + dot.y, u / 5);
    }

    // Right column: course, satellites in view, heading arrow, signal bars.
    font = CreateViewFont(dc, 4 * u / 5, 0, &previousFont);
    const int xr = L + u / 3 + u / 2 + tw;
    const double courseValue = TextToDouble(fix.courseDegrees, static_cast<int>(sizeof fix.courseDegrees));
    FormatCourse(course.text, courseValue, text, kTextSize);
    size = Extent(dc, text);
    DrawInBox(dc, text, RECT{xr, y4 + u / 5, R, y4 + u / 5 + size.cy}, DT_CENTER | DT_VCENTER);

    FormatSatellitesInView(satView.text, TextToInt(fix.satellitesInView, static_cast<int>(sizeof fix.satellitesInView)),
                           text, kTextSize);
    const int hs = Extent(dc, text).cy;
    const int k = (-6 * u) / 5 - u / 15 - (7 * u) / 5;
    DrawInBox(dc, text, RECT{xr, B + k - hs, R, B + k}, DT_CENTER | DT_VCENTER);
    ReleaseViewFont(dc, font, previousFont);

    const int hA = B - 6 * u / 5 - 2 * (u + hs) - u / 5 - y4;
    const int wA = R - u / 2 - u / 3 - L - tw;
    DrawHeadingArrowAt(dc, courseValue, std::min(hA, wA) / 2, R - wA / 2 - 1, y4 + u / 5 + 3 * hs / 2 + hA / 2, u);

    const int X0 = L + tw + u / 3 + u / 2;
    SignalBars(dc, fix, running, X0 + (R - u / 3 - X0 - 4 * u) / 2, B - 6 * u / 5, u);

    SetBkMode(dc, OPAQUE);
    const int I = statusIconSize;
    DrawFrameStatusIcons(&frame, R - u / 3 - u / 5 - 2 * I, T + u / 3, R - u / 3 - I, T + u / 3);
    EndViewFrame(&frame, u);
}
