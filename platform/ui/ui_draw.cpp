// Drawing helpers of the UI kit.
#include "platform/ui/ui_draw.h"

#include <algorithm>

#include "platform/ui/ui_internal.h"

// Fills, frames, writes and measures for the controls, and draws their check marks, dots and
// arrows. Helpers that draw put back the colours, modes and objects they change in the caller's
// DC, so they can be called in any order. The measuring ones work in a memory DC of their own and
// delete it. A null font stands for UiFont().
void UiFill(HDC dc, const RECT &rect, COLORREF colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    // An opaque ExtTextOutW fills the rectangle (within the DC's clip) as a solid brush does,
    // without making and deleting a brush each time.
    COLORREF old = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

void UiFrame(HDC dc, const RECT &rect, COLORREF colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The text is drawn over what is already there, without a background, and an ampersand shows as
// itself because DT_NOPREFIX is always added.
void UiText(HDC dc, const std::wstring &text, RECT rect, UINT format, COLORREF colour, HFONT font) {
    if (text.empty()) return;
    HGDIOBJ oldFont = SelectObject(dc, font ? font : UiFont());
    COLORREF oldColour = SetTextColor(dc, colour);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    if (oldFont) SelectObject(dc, oldFont);
}

// Measures the text as a single unwrapped line; 0 when it is empty or no DC can be made.
int UiTextWidth(const std::wstring &text, HFONT font) {
    if (text.empty()) return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 0;
    SelectObject(dc, font ? font : UiFont());
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    DeleteDC(dc);
    return size.cx;
}

int UiFontHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A fixed height instead of 0, so that layouts built on the font height do not collapse.
    if (!dc) return 13;
    SelectObject(dc, font ? font : UiFont());
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc, &tm);
    DeleteDC(dc);
    return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

void UiCheckMark(HDC dc, const RECT &box, COLORREF colour) {
    int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 2 || h <= 2) return;
    // Scales with the box: at 12 by 12 the pen is 2 thick and the stroke runs through (2,6), (5,9)
    // and (10,3) from the top left corner.
    int thick = std::max(1, std::min(w, h) / 6);
    HPEN pen = CreatePen(PS_SOLID, thick, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    POINT p[3] = {{box.left + w / 6, box.top + h / 2},
                  {box.left + w * 5 / 12, box.top + h * 3 / 4},
                  {box.left + w * 5 / 6, box.top + h / 4}};
    Polyline(dc, p, 3);
    // The pen has to be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void UiRadioDot(HDC dc, const RECT &box, COLORREF colour) {
    int w = box.right - box.left, h = box.bottom - box.top;
    // Half the smaller side, but at least 3 so the dot stays visible: a 13 by 13 box gets d = 6,
    // placed 3 in from the left and top.
    int d = std::max(3, std::min(w, h) / 2);
    int x = box.left + (w - d) / 2, y = box.top + (h - d) / 2;
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Ellipse leaves out the right and bottom edge of its rectangle, hence the + 1.
    Ellipse(dc, x, y, x + d + 1, y + d + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// size is half the length of the arrow's base; its depth is about the same as size. Below 1
// nothing is drawn.
void UiArrow(HDC dc, const RECT &box, UiArrowDirection direction, int size, COLORREF colour) {
    if (size < 1) return;
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    POINT p[3];
    switch (direction) {
    case kUiArrowUp:
        // Around a centre of (8,8), size 4 gives a base from (4,10) to (12,10) and the tip at
        // (8,5). The extra 1 at the tip keeps some height when size / 2 is 0.
        p[0] = {cx - size, cy + size / 2}; p[1] = {cx + size, cy + size / 2}; p[2] = {cx, cy - size / 2 - 1};
        break;
    case kUiArrowDown:
        p[0] = {cx - size, cy - size / 2}; p[1] = {cx + size, cy - size / 2}; p[2] = {cx, cy + size / 2 + 1};
        break;
    case kUiArrowLeft:
        p[0] = {cx + size / 2, cy - size}; p[1] = {cx + size / 2, cy + size}; p[2] = {cx - size / 2 - 1, cy};
        break;
    case kUiArrowRight:
        p[0] = {cx - size / 2, cy - size}; p[1] = {cx - size / 2, cy + size}; p[2] = {cx + size / 2 + 1, cy};
        break;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, p, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}
