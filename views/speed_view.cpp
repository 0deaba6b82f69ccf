/*
 * Paints the speedometer into the frame that BeginViewFrame supplies and gives it back through
 * EndViewFrame. One fix is read per paint and its speed converted once, so the needle and the
 * digital readout agree. The coordinate bar and the scale labels go first, and their rectangles
 * are passed to the tick ring; the needle, the texts and the status icons go on top. The helpers
 * share the device context's text colour and background mode, so the order of calls matters.
 */
#include "views/speed_view.h"

#include <cwchar>

#include "shell/settings.h"
#include "mapmodel/map_state.h"
#include "nmea/fix_values.h"
#include "platform/gdi.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "platform/window.h"
#include "views/coordinate_bar.h"
#include "views/gps_info_view.h"
#include "views/paint_view.h"
#include "views/speed_layout.h"
#include "views/tick_ring.h"
#include "views/unit_texts.h"
#include "views/view_bitmaps.h"
#include "views/view_fix.h"
#include "shell/view_font.h"
#include "views/view_frame.h"
#include "views/view_label.h"
#include "views/view_text.h"

namespace {

constexpr int kTextSize = 64;
constexpr COLORREF kNeedleBlue = RGB(0, 146, 233);
constexpr COLORREF kReadoutBlue = RGB(22, 117, 201);
constexpr COLORREF kBottomGrey = RGB(130, 131, 133);
constexpr COLORREF kAlarmGrey = RGB(100, 101, 103);

// The null pen keeps Polygon from adding an outline in whatever pen was selected. The brush is
// deselected before DeleteObject, since a GDI object must not be deleted while it is selected.
void FillPolygon(HDC dc, const POINT *points, int count, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, points, count);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// Each label stays inside its box (`boxes`, five of them).
void ScaleLabels(HDC dc, const SpeedScale &scale, int cx, int cy, int b, int u, RECT *boxes) {
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, 4 * u / 5, 400, &previous);
    SIZE extents[5];
    // The five sizes are measured before any label is drawn, since SpeedLabelBoxes works from the
    // whole set. The font must already be selected, or the sizes would belong to another one.
    for (int i = 0; i < 5; i++) extents[i] = TextExtent(dc, scale.labels[i]);
    SpeedLabelBoxes(cx, cy, b, extents, boxes);
    for (int i = 0; i < 5; i++) DrawTextInBox(dc, scale.labels[i], boxes[i], DT_CENTER | DT_TOP);
    ReleaseViewFont(dc, font, previous);
}

// `drawn`: where the frame is no longer white.
void Dial(HDC dc, int cx, int cy, int b, double alarmAngle, int u, const RECT *drawn, int drawnCount) {
    // Both sets scale with u by integer division: u = 15 gives (2 * 15) / 5 = 6 for the major
    // ticks and 15 / 5 + 1 = 4 for the minor ones.
    const TickSet major = {kSpeedMajorAngles, kSpeedMajorTicks, (2 * u) / 5, 2, RGB(0, 0, 0)};
    const TickSet minor = {kSpeedMinorAngles, kSpeedMinorTicks, u / 5 + 1, 1, RGB(0, 0, 0)};
    DrawTickRingOnWhite(dc, cx, cy, b, RGB(0, 0, 0), major, minor, alarmAngle, drawn, drawnCount);

    // The opening is blanked after the ring, because it wipes the part of the ring that lies in
    // it. The pen is white as well as the brush: Rectangle outlines with the current pen, and a
    // black one would leave a frame.
    const RECT open = SpeedDialOpening(cx, cy, b);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, open.left, open.top, open.right, open.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void NeedleAndHub(HDC dc, double speed, double fullScale, int cx, int cy, int b) {
    POINT needle[3];
    SpeedNeedlePoints(speed, fullScale, cx, cy, b, needle);
    FillPolygon(dc, needle, 3, kNeedleBlue);

    // The hub is sized from needle points 1 and 2, so SpeedNeedlePoints has to run first; painted
    // after the needle, it covers the needle where they overlap.
    const RECT hub = SpeedHubBox(needle[1], needle[2], cx, cy);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, hub.left, hub.top, hub.right, hub.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void BottomLine(HDC dc, const GpsFix &fix, RECT view, int u) {
    const ViewLabel alt = LoadViewLabel(IDS_ALT), course = LoadViewLabel(IDS_COURSE);
    wchar_t text[kTextSize];
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, 4 * u / 5, 400, &previous);
    SetTextColor(dc, kBottomGrey);
    // Common bottom edge of both texts; each box reaches up from it by its own text height. With
    // view.bottom = 200 and u = 15, y is 197 and a text 12 pixels high occupies 185 to 197.
    const int y = view.bottom - u / 5;

    FormatAltitudeLine(alt.text, AltitudeFromMetresText(fix.altitude, settings.unitSystem), settings.unitSystem, text, kTextSize);
    SIZE size = TextExtent(dc, text);
    DrawTextInBox(dc, text, RECT{view.right - u / 3 - size.cx, y - size.cy, view.right - u / 3, y}, DT_RIGHT);

    FormatCourse(course.text, TextToDouble(fix.courseDegrees, static_cast<int>(sizeof fix.courseDegrees)), text,
                 kTextSize);
    size = TextExtent(dc, text);
    DrawTextInBox(dc, text, RECT{view.left + u / 3, y - size.cy, view.left + u / 3 + size.cx, y}, DT_LEFT);
    ReleaseViewFont(dc, font, previous);
}

void AlarmLine(HDC dc, int limit, RECT view, int u) {
    const ViewLabel alarm = LoadViewLabel(IDS_ALARM), off = LoadViewLabel(IDS_OFF);
    wchar_t label[40], value[kTextSize];
    swprintf(label, 40, L"%ls ", alarm.text);
    FormatAlarmValue(settings.speedAlarmOn, limit, off.text, settings.unitSystem, value, kTextSize);

    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, u - 1, 400, &previous);
    SetTextColor(dc, kAlarmGrey);
    // SpeedAlarmLine needs both widths before anything is drawn. The label's height serves for the
    // value too, because both use the same font.
    const SIZE labelSize = TextExtent(dc, label);
    const SIZE valueSize = TextExtent(dc, value);
    const AlarmLineLayout line =
        SpeedAlarmLine(view.left + u / 3, view.top + u + u / 5, labelSize.cx, valueSize.cx, labelSize.cy);
    DrawTextInBox(dc, label, line.label, DT_CENTER | DT_TOP);
    FillPolygon(dc, line.leftArrow, 3, kReadoutBlue);
    DrawTextInBox(dc, value, line.value, DT_LEFT | DT_TOP);
    FillPolygon(dc, line.rightArrow, 3, kReadoutBlue);
    ReleaseViewFont(dc, font, previous);
}

void DigitalSpeed(HDC dc, double speed, RECT view, int u) {
    wchar_t text[kTextSize];
    FormatDigitalSpeed(speed, text, kTextSize);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, 4 * u, 700, &previous);
    SetTextColor(dc, kReadoutBlue);
    const int h = TextExtent(dc, text).cy;
    // Clipped to the view: a speed too long for it is cut, never drawn over the strip.
    DrawTextInBox(dc, text, RECT{view.left, view.top + 2 * u, view.right, view.top + 2 * u + h}, DT_CENTER | DT_TOP);
    ReleaseViewFont(dc, font, previous);
}

void UnitName(HDC dc, RECT view, int cy, int b, int u) {
    const wchar_t *name = SpeedUnitName(settings.unitSystem);
    HFONT previous = nullptr;
    // Multiplying before dividing keeps the half: u = 15 gives 75 / 2 = 37, where 5 * (u / 2)
    // would give 35.
    HFONT font = CreateViewFont(dc, 5 * u / 2, 700, &previous);
    // DigitalSpeed leaves its blue in the device context, so black has to be set again.
    SetTextColor(dc, RGB(0, 0, 0));
    const RECT box = SpeedUnitNameBox(view.left, view.right, cy, b, TextExtent(dc, name).cy);
    DrawTextInBox(dc, name, box, DT_CENTER | DT_VCENTER);
    ReleaseViewFont(dc, font, previous);
}

}  // namespace

void PaintSpeedView(HWND window, HDC windowDc, RECT view, int b, int cx, int cy, int alarmLimit, int u) {
    ViewFrame frame;
    // Without a frame there is nothing to finish either, so EndViewFrame is skipped too.
    if (!BeginViewFrame(window, windowDc, &frame)) return;
    HDC dc = frame.dc;
    const GpsFix fix = ViewFix();
    const SpeedScale &scale = SpeedScaleFor(settings.unitSystem);
    const double speed = SpeedFromKnotsText(fix.speedKnots, settings.unitSystem);
    const RECT &area = frame.paintArea;

    // What lies on the frame's white before the dial: the bar (its bottom line included) and
    // the scale's labels.
    RECT drawn[6];
    // A RECT's bottom is exclusive: with area.top = 0 and u = 15 this covers rows 0 to 15.
    drawn[0] = RECT{area.left, area.top, area.right, area.top + u + 1};
    DrawCoordinateBar(dc, area.left, area.top, area.right, u, mapModel.FixOnWorld.latitude, mapModel.FixOnWorld.longitude);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // Fills drawn[1] to drawn[5], so it must run before Dial reads the six rectangles.
    ScaleLabels(dc, scale, cx, cy, b, u, drawn + 1);
    Dial(dc, cx, cy, b, SpeedAlarmAngle(settings.speedAlarmOn, alarmLimit, settings.unitSystem), u, drawn, 6);
    NeedleAndHub(dc, speed, scale.fullScale, cx, cy, b);
    BottomLine(dc, fix, view, u);
    AlarmLine(dc, alarmLimit, view, u);
    DigitalSpeed(dc, speed, view, u);
    UnitName(dc, view, cy, b, u);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);

    // The bitmap's width serves as the side of a square icon. The two icons stand in one column,
    // the second I + u / 5 lower: with u = 15 and I = 24 they start 20 and 47 pixels below
    // view.top.
    const int I = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx;
    DrawFrameStatusIcons(&frame, view.right - u / 3 - I, view.top + 4 * u / 3, view.right - u / 3 - I,
                         view.top + 4 * u / 3 + I + u / 5);
    EndViewFrame(&frame, u);
}
