/*
 * Draws a black bar with two centred white texts, split by a vertical line in the middle and
 * closed by a line along the bottom. Both public functions only format their pair of values into
 * local buffers and leave the drawing to DrawBar. The buffer length is passed to each formatter as
 * its limit.
 */
#include "views/coordinate_bar.h"

#include "platform/gdi.h"
#include "platform/text.h"
#include "shell/view_font.h"
#include "views/view_text.h"

namespace {

void DrawBar(HDC dc, int left, int top, int right, int h, const wchar_t *leftText, const wchar_t *rightText) {
    const int m = (left + right) / 2;
    const int b = top + h;

    HFONT previousFont = nullptr;
    // Multiplies before dividing: h = 15 gives 13, h = 20 gives 17.
    HFONT font = CreateViewFont(dc, h * 14 / 15 - 1, 400, &previousFont);
    PatBlt(dc, left, top, right - left, h, BLACKNESS);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ previousPen = SelectObject(dc, pen);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));

    RECT leftBox = {left, top, m, b};
    RECT rightBox = {m, top, right, b};
    DrawTextW(dc, leftText, -1, &leftBox, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    DrawTextW(dc, rightText, -1, &rightBox, DT_CENTER | DT_VCENTER | DT_NOPREFIX);

    MoveToEx(dc, m, top, nullptr);
    LineTo(dc, m, b);
    // The black fill ends at row b - 1, so this line lies just below it and the bar takes h + 1
    // rows.
    MoveToEx(dc, left, b, nullptr);
    LineTo(dc, right, b);

    // These are fixed colours, not the caller's earlier ones; a caller drawing more text in
    // another colour must set it again.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    ReleaseViewFont(dc, font, previousFont);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}

}  // namespace

void DrawCoordinateBar(HDC dc, int left, int top, int right, int height, double latitude, double longitude) {
    wchar_t latitudeText[48], longitudeText[48];
    FormatBarLatitude(latitude, latitudeText, 48);
    FormatBarLongitude(longitude, longitudeText, 48);
    DrawBar(dc, left, top, right, height, latitudeText, longitudeText);
}

void DrawImageCoordinateBar(HDC dc, int left, int top, int right, int height, double imageX, double imageY,
                            int imageWidth, int imageHeight) {
    wchar_t xText[48], yText[48];
    FormatImageX(imageX, imageWidth, xText, 48);
    FormatImageY(imageY, imageHeight, yText, 48);
    DrawBar(dc, left, top, right, height, xText, yText);
}
