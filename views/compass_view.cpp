// View 2, Compass: a compass rose with a heading arrow for the course over ground, north-up
// (the rose fixed, the arrow turning) or course-up (the rose turning, the arrow up) by
// CompassMode; the coordinate bar, the course, and speed and altitude along the bottom.
// PaintCompassView (paint_view.h) draws it.
#include <cwchar>
#include <limits>

#include "shell/key_state.h"
#include "shell/settings.h"
#include "mapmodel/map_state.h"
#include "nmea/fix_values.h"
#include "platform/gdi.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "platform/window.h"
#include "views/compass_layout.h"
#include "views/coordinate_bar.h"
#include "views/gps_info_view.h"
#include "views/heading_arrow.h"
#include "views/paint_view.h"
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
constexpr COLORREF kOuterBlue = RGB(0, 51, 153);
constexpr COLORREF kRingBlue = RGB(153, 204, 255);
constexpr COLORREF kMajorBlue = RGB(0, 51, 204);
constexpr COLORREF kNorthRed = RGB(255, 0, 0);
constexpr COLORREF kSouthBlue = RGB(90, 180, 219);
constexpr COLORREF kBottomGrey = RGB(130, 131, 133);
constexpr COLORREF kCourseGrey = RGB(100, 101, 103);

// Expects `degrees` with the rose's rotation already subtracted. The old pen goes back before
// DeleteObject because GDI does not delete a pen that is still selected.
void Marker(HDC dc, int cx, int cy, int a, int u, double degrees, COLORREF colour) {
    POINT outer, inner;
    RoseMarkerLine(cx, cy, a, u, degrees, &outer, &inner);
    HPEN pen = CreatePen(PS_SOLID, 3, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, outer.x, outer.y, nullptr);
    LineTo(dc, inner.x, inner.y);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The angle is the north-up one; Labels subtracts the rotation when it draws.
struct RoseLabel {
    const wchar_t *text;
    double degrees;
};

// Draws one group of labels in a single font and colour. Only their places turn, the text stays
// upright: with a rotation of 90, "E" at 90 moves to 0, straight up, and "N" at 0 moves to -90, on
// the left. Each box is sized from its own text extent, so measuring has to follow CreateViewFont.
void Labels(HDC dc, const RoseLabel *labels, int count, int height, int weight, COLORREF colour, double rotation,
            int cx, int cy, int a, int u) {
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, height, weight, &previous);
    SetTextColor(dc, colour);
    for (int i = 0; i < count; i++) {
        const RECT box = RoseLabelBox(cx, cy, a, u, labels[i].degrees - rotation, TextExtent(dc, labels[i].text));
        DrawTextInBox(dc, labels[i].text, box, DT_CENTER | DT_VCENTER);
    }
    ReleaseViewFont(dc, font, previous);
}

// Draws from back to front: outline, tick ring, markers, labels and then the arrow, so later parts
// cover earlier ones where they meet.
void Rose(HDC dc, int mode, double course, int cx, int cy, int a, int u) {
    // Sizes both the major ticks and the intercardinal labels. Multiplying first keeps the integer
    // division closer: u = 20 gives 13, while u / 3 * 2 would give 12.
    const int e = 2 * u / 3;
    const double rotation = RoseRotation(mode, course);
    double major[kRoseMajorTicks], minor[kRoseMinorTicks];
    RoseTickAngles(rotation, major, minor);

    // The rose is the first drawing on the frame's white, so its outline needs no white fill.
    HPEN pen = CreatePen(PS_SOLID, 1, kOuterBlue);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, cx - a, cy - a, cx + a, cy + a);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    const TickSet majors = {major, kRoseMajorTicks, e, 2, kMajorBlue};
    const TickSet minors = {minor, kRoseMinorTicks, u / 3, 1, kRingBlue};
    // Inside the outline the frame is still white.
    DrawTickRingOnWhite(dc, cx, cy, a - u / 4, kRingBlue, majors, minors, std::numeric_limits<double>::infinity(),
                        nullptr, 0);

    // Major ticks also stand at 0 and 180, so the markers come after the ring to lie over them.
    // Subtracting the rotation keeps them on the turned rose.
    Marker(dc, cx, cy, a, u, 0 - rotation, kNorthRed);
    Marker(dc, cx, cy, a, u, 180 - rotation, kSouthBlue);

    // Three groups, since a call to Labels takes one height, weight and colour: smaller
    // intercardinals, larger cardinals, and a bold red north.
    const RoseLabel intercardinal[] = {{L"NE", 45}, {L"SE", 135}, {L"SW", 225}, {L"NW", 315}};
    const RoseLabel cardinal[] = {{L"E", 90}, {L"S", 180}, {L"W", 270}};
    const RoseLabel north[] = {{L"N", 0}};
    Labels(dc, intercardinal, 4, e, 400, kMajorBlue, rotation, cx, cy, a, u);
    Labels(dc, cardinal, 3, u - 1, 400, kMajorBlue, rotation, cx, cy, a, u);
    Labels(dc, north, 1, u - 1, 700, kNorthRed, rotation, cx, cy, a, u);

    POINT arrow[5];
    RoseArrowPoints(mode, course, cx, cy, a, u, arrow);
    HBRUSH light = CreateSolidBrush(kArrowLight), dark = CreateSolidBrush(kArrowDark);
    // Without a pen the two triangles get no outline, so they meet along the notch-to-tip edge
    // with no line between them. The tail, arrow[4], is not used for drawing here.
    oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    oldBrush = SelectObject(dc, light);
    const POINT lightHalf[3] = {arrow[0], arrow[1], arrow[2]};
    Polygon(dc, lightHalf, 3);
    // The returned brush is `light` and can be dropped: oldBrush already holds the one to restore,
    // and both brushes are out of the DC before they are deleted.
    SelectObject(dc, dark);
    const POINT darkHalf[3] = {arrow[1], arrow[2], arrow[3]};
    Polygon(dc, darkHalf, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(light);
    DeleteObject(dark);
}

// Both lines share a font and a bottom edge u / 5 above the view's bottom; their boxes grow upward
// from there by the measured text height. The transparent mode stays set on return, and
// PaintCompassView sets OPAQUE at its end.
void AltitudeAndSpeed(HDC dc, const GpsFix &fix, RECT view, int u) {
    const ViewLabel alt = LoadViewLabel(IDS_ALT), speed = LoadViewLabel(IDS_SPEED);
    wchar_t text[kTextSize];
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, 4 * u / 5, 400, &previous);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBottomGrey);
    const int y = view.bottom - u / 5;

    FormatAltitudeLine(alt.text, AltitudeFromMetresText(fix.altitude, settings.unitSystem), settings.unitSystem, text, kTextSize);
    SIZE size = TextExtent(dc, text);
    // The box is the text width plus one spare pixel on each side: with view.right = 240, u = 15
    // and a width of 80 it runs from 154 to 236.
    DrawTextInBox(dc, text, RECT{view.right - u / 3 - size.cx - 1, y - size.cy, view.right - u / 3 + 1, y}, DT_RIGHT);

    FormatSpeedLine(speed.text, SpeedFromKnotsText(fix.speedKnots, settings.unitSystem), settings.unitSystem, text, kTextSize);
    // `text` and `size` are reused, so the speed must be measured again before its box is built.
    size = TextExtent(dc, text);
    DrawTextInBox(dc, text, RECT{view.left + u / 3 - 1, y - size.cy, view.left + u / 3 + size.cx + 1, y}, DT_LEFT);
    ReleaseViewFont(dc, font, previous);
}

void Course(HDC dc, double course, RECT view, int u) {
    const ViewLabel label = LoadViewLabel(IDS_COURSE);
    wchar_t text[kTextSize];
    FormatCourse(label.text, course, text, kTextSize);
    HFONT previous = nullptr;
    HFONT font = CreateViewFont(dc, u - 1, 400, &previous);
    SetTextColor(dc, kCourseGrey);
    const SIZE size = TextExtent(dc, text);
    // The first u is the height PaintCompassView gives the coordinate bar, and u / 5 adds a gap; u
    // = 15 puts the text 18 pixels below the view's top.
    const int x = view.left + u / 3, y = view.top + u + u / 5;
    DrawTextInBox(dc, text, RECT{x, y, x + size.cx, y + size.cy}, DT_LEFT | DT_TOP);
    ReleaseViewFont(dc, font, previous);
}

}  // namespace

// Draws into the frame's DC, not windowDc, and EndViewFrame finishes the frame. If BeginViewFrame
// fails, nothing is drawn and EndViewFrame is not called.
void PaintCompassView(HWND window, HDC windowDc, RECT view, int a, int cx, int cy, int u) {
    ViewFrame frame;
    if (!BeginViewFrame(window, windowDc, &frame)) return;
    HDC dc = frame.dc;
    // One local copy serves the whole paint, so course, speed and altitude come from the same fix.
    // The coordinate bar reads its position from mapModel instead.
    const GpsFix fix = ViewFix();
    const double course = TextToDouble(fix.courseDegrees, static_cast<int>(sizeof fix.courseDegrees));
    const RECT &area = frame.paintArea;

    Rose(dc, keyState.CompassMode, course, cx, cy, a, u);
    AltitudeAndSpeed(dc, fix, view, u);
    Course(dc, course, view, u);
    DrawCoordinateBar(dc, area.left, area.top, area.right, u, mapModel.FixOnWorld.latitude, mapModel.FixOnWorld.longitude);

    const int I = viewBitmaps[VIEW_BITMAP_STATUS_ICONS].size.cx;
    DrawFrameStatusIcons(&frame, view.right - u / 3 - I, view.top + 4 * u / 3, view.right - u / 3 - I,
                         view.top + 4 * u / 3 + u / 5 + I);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    EndViewFrame(&frame, u);
}
