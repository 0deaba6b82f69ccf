/*
 * Paints the sky plot with its labels, legend and satellite dots into an off-screen frame. The
 * order matters: filled rings come first, then the texts on them, and the satellites after these
 * so that their dots stay visible. The helpers share the device context's font, text colour and
 * background mode, which the paint routine sets between calls, so moving a call can change how it
 * looks. Each completed paint also flips the global drawing order for the next one.
 */
#include "views/satellite_view.h"

#include <cwchar>

#include "nmea/fix_values.h"
#include "platform/gdi.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "platform/window.h"
#include "views/gps_info_view.h"
#include "views/satellite_layout.h"
#include "views/snr_colour.h"
#include "views/view_bitmaps.h"
#include "views/view_fix.h"
#include "shell/view_font.h"
#include "views/view_frame.h"
#include "views/view_label.h"

int satelliteViewOrder = 0;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void DrawCentred(HDC dc, const wchar_t *text, RECT box) { DrawTextInBox(dc, text, box, DT_CENTER | DT_VCENTER); }

// A circle of radius r about (x, y): `fill` inside, a one-pixel black outline or none.
void Circle(HDC dc, int x, int y, int r, COLORREF fill, int outline) {
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(outline ? BLACK_PEN : NULL_PEN));
    Ellipse(dc, x - r, y - r, x + r, y + r);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    DeleteObject(brush);
}

void Fill(HDC dc, RECT box, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// The discs are filled, so they must go from the largest to the smallest or the outer one would
// hide the others. The axes come last for the same reason.
void PlotRings(HDC dc, int x, int y, int d, int u) {
    const SkyRings rings = SkyRingsFor(d, u);
    Circle(dc, x, y, d, kWhite, 1);
    Circle(dc, x, y, rings.r30, kRing30Fill, 1);
    Circle(dc, x, y, rings.r60, kRing60Fill, 1);
    Line(dc, x - d, y, x + d, y);
    Line(dc, x, y - d, x, y + d);
}

void CompassLetters(HDC dc, int x, int y, int d, int u) {
    const SIZE n = TextExtent(dc, L"N"), e = TextExtent(dc, L"E"), s = TextExtent(dc, L"S"), w = TextExtent(dc, L"W");
    DrawCentred(dc, L"N", NorthLetterBox(x, y, d, n.cx, n.cy));
    DrawCentred(dc, L"E", EastLetterBox(x, y, d, u, e.cx, e.cy));
    DrawCentred(dc, L"S", SouthLetterBox(x, y, d, s.cx, s.cy));
    DrawCentred(dc, L"W", WestLetterBox(x, y, d, u, w.cx, w.cy));
}

// Shows the reported number as it stands, while the plot draws at most twelve dots: a report of 14
// reads 14 above 12 dots. If the label cannot be loaded it stays empty and the text begins with
// the colon.
void SatelliteCount(HDC dc, RECT view, int u, int count) {
    wchar_t label[32] = L"";
    LoadStringW(GetModuleHandleW(nullptr), IDS_SAT_VIEW, label, 32);
    wchar_t text[64];
    // The buffer is large enough: 31 label characters, 2 for the separator and at most 11 for the
    // number make 44, plus the terminator.
    std::swprintf(text, 64, L"%ls: %d", label, count);
    const SIZE size = TextExtent(dc, text);
    const int left = view.left + u / 3, top = view.top + u / 4;
    SetTextColor(dc, kSatelliteCountColour);
    DrawTextInBox(dc, text, RECT{left, top, left + size.cx, top + size.cy}, DT_LEFT | DT_TOP);
    // Black is the colour the elevation labels and the legend rely on, as they set none
    // themselves.
    SetTextColor(dc, kBlack);
}

// Needs the opaque background mode: each box's background colour wipes out the axis and ring lines
// behind the digits. In transparent mode the lines would run through the text.
void ElevationTexts(HDC dc, int x, int y, int d, int u) {
    const SIZE zero = TextExtent(dc, L"0");
    // The height of "0" serves for all the labels, so they line up along the axis.
    const ElevationLabels labels = ElevationLabelsFor(x, y, d, u, zero.cx, TextExtent(dc, L"3").cx, TextExtent(dc, L"6").cx,
                                                      TextExtent(dc, L"90").cx, zero.cy);
    for (const ElevationLabel &label : labels.label) {
        SetBkColor(dc, label.background);
        DrawCentred(dc, label.text, label.box);
    }
    SetBkColor(dc, kWhite);
}

void Legend(HDC dc, RECT view, int u) {
    const SIZE snr = TextExtent(dc, L"SNR");
    const int h = TextExtent(dc, L"0").cy;
    const SnrLegend legend = SnrLegendFor(view, u, snr.cx, h);
    DrawTextInBox(dc, L"SNR", LegendSnrBox(view, u, snr.cx, h), DT_LEFT);
    DrawTextInBox(dc, L"0", LegendZeroBox(legend.xs, view, TextExtent(dc, L"0").cx, h), DT_LEFT);

    static const SnrClass kClasses[LEGEND_SEGMENTS] = {SNR_RED, SNR_ORANGE, SNR_YELLOW, SNR_GREEN, SNR_TEAL, SNR_BLUE};
    static const wchar_t *const kBounds[LEGEND_BOUNDS] = {L"10", L"20", L"30", L"40", L"50"};
    // There is one bound fewer than there are segments, so the loop fills the first five and the
    // wide blue one follows after it. Both tables must keep the order of the legend's segments.
    for (int i = 0; i < LEGEND_BOUNDS; i++) {
        Fill(dc, legend.segment[i], SnrClassColour(kClasses[i]));
        DrawCentred(dc, kBounds[i], LegendBoundBox(legend.boundX[i], view, TextExtent(dc, kBounds[i]).cx, h));
    }
    DrawTextInBox(dc, L"99", LegendNinetyNineBox(view, TextExtent(dc, L"99").cx, h), DT_RIGHT);
    Fill(dc, legend.segment[LEGEND_SEGMENTS - 1], SnrClassColour(SNR_BLUE));
}

// The PRN as wide text: the field holds at most two characters.
void PrnText(const SatelliteEntry &entry, wchar_t out[sizeof entry.prn]) {
    size_t i = 0;
    // Stops one short of the field's size, so a field without a terminator is still cut off
    // properly. The cast through unsigned char keeps bytes above 127 from turning into negative
    // values.
    for (; i + 1 < sizeof entry.prn && entry.prn[i] != '\0'; i++) out[i] = static_cast<unsigned char>(entry.prn[i]);
    out[i] = L'\0';
}

void Satellites(HDC dc, const GpsFix &fix, int x, int y, int d) {
    // One sample text sizes every dot and label box, so the dots are equal whatever their PRN. It
    // must be measured in the font the PRNs are drawn with.
    const SIZE label = TextExtent(dc, L"09");
    const int radius = SatelliteDotRadius(label.cx, label.cy);
    // Limits the reported count to the entries the table can hold, which keeps the index below in
    // range.
    const int n = SatellitesToDraw(TextToInt(fix.satellitesInView, static_cast<int>(sizeof fix.satellitesInView)));
    for (int step = 0; step < n; step++) {
        // Later dots cover earlier ones. With three satellites one paint draws entries 0, 1, 2 and
        // the next draws 2, 1, 0, so overlapping dots are each on top in turn.
        const SatelliteEntry &entry = fix.satellites[SatelliteDrawIndex(step, n, satelliteViewOrder)];
        const POINT at = SkyPlotPosition(x, y, d, TextToDouble(entry.elevation, static_cast<int>(sizeof entry.elevation)),
                                         TextToDouble(entry.azimuth, static_cast<int>(sizeof entry.azimuth)));
        const SnrClass snrClass = SnrClassOfEntry(entry);
        const int tracked = snrClass != SNR_NOT_TRACKED;
        // An untracked satellite is filled white and would vanish against the plot without its
        // outline. Its PRN is black for the same reason, while coloured dots carry white text.
        Circle(dc, at.x, at.y, radius, SnrClassColour(snrClass), !tracked);
        wchar_t prn[sizeof entry.prn];
        PrnText(entry, prn);
        SetTextColor(dc, tracked ? kWhite : kBlack);
        DrawCentred(dc, prn, PrnLabelBox(at, label.cx, label.cy));
    }
    // Flips once per paint, even when there was nothing to draw.
    satelliteViewOrder = !satelliteViewOrder;
}

}  // namespace

void PaintSatelliteView(HWND window, HDC windowDc, RECT view, int d, int x, int y, int u) {
    ViewFrame frame;
    // A paint that gets no frame ends here and leaves the drawing order unflipped.
    if (!BeginViewFrame(window, windowDc, &frame)) return;
    HDC dc = frame.dc;
    const GpsFix fix = ViewFix();
    HFONT previousFont = nullptr, font = nullptr;

    SetTextColor(dc, kBlack);
    SetBkColor(dc, kWhite);
    // Opaque mode holds for the compass letters, the count and the elevation labels.
    SetBkMode(dc, OPAQUE);
    PlotRings(dc, x, y, d, u);

    font = CreateViewFont(dc, 14 * u / 15, 400, &previousFont);
    CompassLetters(dc, x, y, d, u);
    ReleaseViewFont(dc, font, previousFont);

    font = CreateViewFont(dc, 14 * u / 15, 400, &previousFont);
    SatelliteCount(dc, view, u, TextToInt(fix.satellitesInView, static_cast<int>(sizeof fix.satellitesInView)));
    ReleaseViewFont(dc, font, previousFont);

    font = CreateViewFont(dc, 4 * u / 5, 400, &previousFont);
    ElevationTexts(dc, x, y, d, u);
    ReleaseViewFont(dc, font, previousFont);
    // From here on text has no background box, so a PRN does not paint a rectangle over its round
    // dot.
    SetBkMode(dc, TRANSPARENT);

    font = CreateViewFont(dc, 11 * u / 15, 400, &previousFont);
    Legend(dc, view, u);
    // Uses the legend's font, which therefore also decides the radius of the dots; releasing it
    // earlier would change their size.
    Satellites(dc, fix, x, y, d);
    SetBkColor(dc, kWhite);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, kBlack);
    ReleaseViewFont(dc, font, previousFont);

    const int I = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx;
    // The two icons stand one above the other at the right margin, u/5 apart. With u = 15 and
    // icons of 16 pixels, their tops are 5 and 24 below the view's top.
    DrawFrameStatusIcons(&frame, view.right - u / 3 - I, view.top + u / 3, view.right - u / 3 - I,
                         view.top + u / 3 + u / 5 + I);
    EndViewFrame(&frame, u);
}
