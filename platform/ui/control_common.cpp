// Helpers of the control classes.
#include "platform/ui/control_common.h"

#include <vector>

#include "platform/ui/ui_internal.h"

// Shared notification, text and font handling for the control classes. A text is measured before
// it is stored, so a refused one leaves the old text and causes no repaint. Storing calls
// DefWindowProcW directly, because SendMessageW would lead back into the control's own procedure.
void UiNotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

std::wstring UiWindowText(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    if (n <= 0) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1);
    // The count actually copied sets the length, since GetWindowTextLengthW may report more than
    // the text holds.
    int got = GetWindowTextW(hwnd, buffer.data(), n + 1);
    return std::wstring(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
}

bool UiTextAcceptable(LPARAM text) {
    return UiBoundedLength(reinterpret_cast<const wchar_t *>(text), PLATFORM_UI_TEXT_MAX) <=
           PLATFORM_UI_TEXT_MAX;
}

LRESULT UiSetControlText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!UiTextAcceptable(lParam)) return FALSE;
    DefWindowProcW(hwnd, WM_SETTEXT, wParam, lParam);
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT UiSetControlFont(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    DefWindowProcW(hwnd, WM_SETFONT, wParam, lParam);
    if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}
