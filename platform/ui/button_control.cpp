// Buttons: push button, check box and group box.
#include <algorithm>
#include <map>

#include "platform/ui/control_common.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

// What a button remembers between messages. The entry is made on WM_CREATE and dropped on
// WM_NCDESTROY.
struct ButtonState {
    // Changes only for check boxes; push buttons and group boxes stay unchecked.
    UINT check = BST_UNCHECKED;
    bool pushed = false;      // BM_SETSTATE, or the stylus held on it
    bool tracking = false;    // a stylus press started on it
};

// Looking up with [] creates a default entry for an unknown window. A std::map doesn't move its
// entries, so a reference stays good while other buttons come and go, until its own entry is
// erased.
std::map<HWND, ButtonState> &Buttons() {
    static std::map<HWND, ButtonState> all;
    return all;
}

// The mask strips the other style bits, which would otherwise spoil the comparisons with a BS_
// type.
DWORD Type(HWND hwnd) { return UiStyle(hwnd) & BS_TYPEMASK; }
bool IsCheckBox(HWND hwnd) { return Type(hwnd) == BS_CHECKBOX || Type(hwnd) == BS_AUTOCHECKBOX; }

// The common end of a stylus tap, a key press and BM_CLICK. A plain BS_CHECKBOX is not flipped
// here; its mark changes only through BM_SETCHECK.
void Click(HWND hwnd) {
    if (Type(hwnd) == BS_GROUPBOX) return;
    if (Type(hwnd) == BS_AUTOCHECKBOX) {
        ButtonState &s = Buttons()[hwnd];
        // Flipped before the parent is notified, so a BN_CLICKED handler that asks for BM_GETCHECK
        // sees the new state.
        s.check = s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    UiNotifyParent(hwnd, BN_CLICKED);
    // The parent may destroy the button while handling the click, so the handle is tested before
    // it is used again.
    if (IsWindow(hwnd)) UiPostWake(GetParent(hwnd));
}

void PaintPush(HWND hwnd, HDC dc, const RECT &c, const ButtonState &s, bool enabled) {
    bool down = s.pushed;
    UiFill(dc, c, down ? UiHighlight() : kUiFaceColour);
    UiFrame(dc, c, kUiFrame);
    if (GetFocus() == hwnd) {
        RECT inner = c;
        InflateRect(&inner, -1, -1);
        UiFrame(dc, inner, kUiFrame);
    }
    // Being disabled wins over being pushed, so a disabled button's text is grey even when it is
    // drawn down.
    COLORREF colour = !enabled ? kUiGreyText : (down ? UiHighlightText() : kUiBlack);
    UiText(dc, UiWindowText(hwnd), c, DT_CENTER | DT_VCENTER | DT_SINGLELINE, colour, UiFontOf(hwnd));
}

void PaintCheck(HWND hwnd, HDC dc, const RECT &c, const ButtonState &s, bool enabled) {
    UiFill(dc, c, kUiWhite);
    int h = c.bottom - c.top;
    // The box fits the height less a pixel above and below, but never goes under 5. If UiScale(13)
    // is 13, a height of 20 gives 13, a height of 10 gives 8 and a height of 4 gives 5.
    int box = std::max(5, std::min(h - 2, UiScale(13)));
    RECT b = {c.left + UiScale(1), c.top + (h - box) / 2, 0, 0};
    b.right = b.left + box;
    b.bottom = b.top + box;
    UiFill(dc, b, s.pushed ? kUiFaceColour : kUiWhite);
    UiFrame(dc, b, enabled ? kUiBlack : kUiGreyText);
    if (s.check == BST_CHECKED) {
        RECT mark = b;
        InflateRect(&mark, -UiScale(1), -UiScale(1));
        UiCheckMark(dc, mark, enabled ? kUiBlack : kUiGreyText);
    }
    RECT text = {b.right + UiScale(5), c.top, c.right, c.bottom};
    std::wstring label = UiWindowText(hwnd);
    UiText(dc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled ? kUiBlack : kUiGreyText,
           UiFontOf(hwnd));
    if (GetFocus() == hwnd && !label.empty()) {
        // The focus rectangle starts two units left of the text and is four wider, which leaves a
        // margin on both sides, but it is capped at the room right of the box. An empty label gets
        // no rectangle.
        int w = std::min(static_cast<int>(text.right - text.left), UiTextWidth(label, UiFontOf(hwnd)) + UiScale(4));
        int fh = UiFontHeight(UiFontOf(hwnd));
        RECT f = {text.left - UiScale(2), c.top + (h - fh) / 2, text.left - UiScale(2) + w, c.top + (h - fh) / 2 + fh};
        DrawFocusRect(dc, &f);
    }
}

void PaintGroup(HWND hwnd, HDC dc, const RECT &c, bool enabled) {
    HFONT font = UiFontOf(hwnd);
    int fh = UiFontHeight(font);
    std::wstring label = UiWindowText(hwnd);
    UiFill(dc, c, kUiWhite);  // the controls above are repainted after it
    // The frame runs through the middle of the caption's line; the caption sits on white.
    RECT frame = {c.left, c.top + fh / 2, c.right, c.bottom};
    UiFrame(dc, frame, RGB(0xA0, 0xA0, 0xA0));
    if (!label.empty()) {
        int w = UiTextWidth(label, font);
        // The strip is wiped white to cut a gap in the frame line behind the caption. It is four
        // units wider than the text, and the text starts two units in, so the gap shows on both
        // sides.
        RECT text = {c.left + UiScale(6), c.top, std::min<LONG>(c.right, c.left + UiScale(6) + w + UiScale(4)), c.top + fh};
        UiFill(dc, text, kUiWhite);
        text.left += UiScale(2);
        UiText(dc, label, text, DT_LEFT | DT_TOP | DT_SINGLELINE, enabled ? kUiBlack : kUiGreyText, font);
    }
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // Without a device context nothing is drawn and EndPaint is skipped too.
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    const ButtonState &s = Buttons()[hwnd];
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (Type(hwnd) == BS_GROUPBOX) PaintGroup(hwnd, dc, c, enabled);
    else if (IsCheckBox(hwnd)) PaintCheck(hwnd, dc, c, s, enabled);
    else PaintPush(hwnd, dc, c, s, enabled);
    EndPaint(hwnd, &ps);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        Buttons()[hwnd] = ButtonState();
        // A group box lies beneath the controls it frames, so taps reach them.
        if (Type(hwnd) == BS_GROUPBOX) {
            SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    case WM_NCDESTROY:
        // Erased on the last message a window receives. A later lookup through Buttons()[hwnd]
        // would quietly create the entry again.
        Buttons().erase(hwnd);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, because the three painters fill the whole client area
        // themselves; erasing first would only flicker.
        return 1;
    case WM_SETTEXT:
        return UiSetControlText(hwnd, wParam, lParam);
    case WM_SETFONT:
        return UiSetControlFont(hwnd, wParam, lParam);
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The grey colours and the focus mark are worked out while painting, so these changes need
        // no more than a repaint.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        if (Type(hwnd) == BS_GROUPBOX) return DLGC_STATIC;
        return IsCheckBox(hwnd) ? DLGC_BUTTON : (DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    case BM_GETCHECK:
        return IsCheckBox(hwnd) ? Buttons()[hwnd].check : BST_UNCHECKED;
    case BM_SETCHECK:
        if (IsCheckBox(hwnd)) {
            // There are only two states here: a value other than BST_CHECKED, such as 2, clears
            // the mark.
            Buttons()[hwnd].check = wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case BM_GETSTATE: {
        const ButtonState &s = Buttons()[hwnd];
        UINT state = s.check;
        if (s.pushed) state |= BST_PUSHED;
        if (GetFocus() == hwnd) state |= BST_FOCUS;
        return static_cast<LRESULT>(state);
    }
    case BM_SETSTATE:
        // Changes the look only; no click follows and the parent isn't told.
        Buttons()[hwnd].pushed = wParam != 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) Click(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        if (Type(hwnd) == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        // The state is looked up after SetFocus, since other windows' focus handlers run inside
        // that call.
        Buttons()[hwnd].tracking = true;
        Buttons()[hwnd].pushed = true;
        // With the capture, moves and the lift still arrive once the stylus has left the button,
        // so the press can be ended properly.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE: {
        ButtonState &s = Buttons()[hwnd];
        if (!s.tracking) return 0;
        RECT c;
        GetClientRect(hwnd, &c);
        POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool inside = PtInRect(&c, p) != FALSE;
        // Sliding off the button raises it and sliding back presses it again. The test also avoids
        // a repaint on moves that change nothing.
        if (inside != s.pushed) {
            s.pushed = inside;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        ButtonState &s = Buttons()[hwnd];
        if (!s.tracking) return 0;
        // Read before the state is cleared: only a lift over the button counts as a click, so
        // sliding off first cancels it.
        bool inside = s.pushed;
        s.tracking = false;
        s.pushed = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        // Click comes last, with the press and capture already ended, because the parent may open
        // a dialog or destroy the button from it. The reference s must not be used afterwards.
        if (inside) Click(hwnd);
        return 0;
    }
    case WM_KEYDOWN:
        if ((wParam == VK_SPACE || wParam == VK_RETURN) && Type(hwnd) != BS_GROUPBOX) {
            Click(hwnd);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// Must run before a button is created, as windows find their class by name. One class serves all
// the types; the style bits tell them apart.
void UiRegisterButtonClass() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ButtonProc;
    wc.lpszClassName = WC_BUTTONW;
    RegisterClassW(&wc);
}
