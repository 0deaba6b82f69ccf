// The static text control: one line of text, left, centred or right.
#include "platform/ui/control_common.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

// Draws a one-line text control and answers its messages. StaticProc routes them and Paint reads
// text, font, style and enabled state from the window each time, so no state is kept here. While
// painting, the parent is asked through WM_CTLCOLORSTATIC and may supply the background brush and
// text colour.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    DWORD style = UiStyle(hwnd);
    COLORREF colour = IsWindowEnabled(hwnd) ? kUiBlack : kUiGreyText;
    // Set before the parent is asked, so that reading the colour back gives this default if the
    // parent leaves it alone.
    SetTextColor(dc, colour);
    HWND parent = GetParent(hwnd);
    HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                                  reinterpret_cast<WPARAM>(dc),
                                                                  reinterpret_cast<LPARAM>(hwnd)))
                          : nullptr;
    // The reply can be any value, so it is used only if it really is a brush; otherwise the
    // background is white.
    if (brush && GetObjectType(brush) == OBJ_BRUSH) FillRect(dc, &c, brush);
    else UiFill(dc, c, kUiWhite);
    // A disabled control stays grey whatever colour the parent chose.
    if (brush && IsWindowEnabled(hwnd)) colour = GetTextColor(dc);
    UINT format = DT_SINGLELINE | DT_NOPREFIX;
    switch (style & 0x3) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    default: format |= DT_LEFT; break;
    }
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER;
    UiText(dc, UiWindowText(hwnd), c, format, colour, UiFontOf(hwnd));
    EndPaint(hwnd, &ps);
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area.
        return 1;
    case WM_SETTEXT:
        return UiSetControlText(hwnd, wParam, lParam);
    case WM_SETFONT:
        return UiSetControlFont(hwnd, wParam, lParam);
    case WM_ENABLE:
        // The text colour depends on the enabled state.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONUP:
        if (UiStyle(hwnd) & SS_NOTIFY) UiNotifyParent(hwnd, STN_CLICKED);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void UiRegisterStaticClass() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StaticProc;
    wc.lpszClassName = WC_STATICW;
    RegisterClassW(&wc);
}
