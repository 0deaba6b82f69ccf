// The handheld's full-screen dialogs (title strip with the Done button), the Back key, and the
// helpers that address a dialog's controls by id.
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "platform/kernel.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_internal.h"
#include "platform/ui/dialog_state.h"
#include "platform/ui/menubar.h"
#include "platform/ui/menubar_internal.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

// Gives a full-screen dialog a separate popup strip above it, with the caption and an "ok" button,
// and reaches a dialog's controls through their ids. SHInitDialog records the flags in the
// dialog's shared UiDialogState and creates the strip, and UiPlaceFullScreenDialog then positions
// both windows. The strip finds its dialog by searching UiDialogs(), and a completed tap on the
// button issues IDOK for that dialog. UiRegisterDialogTitleClass has to run before the first strip
// is created.
const wchar_t kTitleClass[] = L"PlatformDialogTitle";

struct TitleState {
    // True from a press on the button until the release, wherever that lands.
    bool pressed = false;
    // Whether the last stylus position was over the button; it matters only while pressed is set.
    bool inside = false;
};
TitleState gTitle;  // one stylus, so one press at a time

// Null while the strip is still being created, because SHInitDialog stores the handle only after
// CreateWindowExW returns; callers must cope with that.
HWND DialogOfTitle(HWND title) {
    for (auto &entry : UiDialogs()) {
        if (entry.second.title == title) return entry.first;
    }
    return nullptr;
}

// Painting and hit-testing both use this rectangle, so they agree. If UiScale returned its
// argument, a strip 240 wide and 26 high would give {203, 3, 237, 23}.
RECT DoneRect(HWND title) {
    RECT c;
    GetClientRect(title, &c);
    int h = c.bottom - c.top;
    int w = UiScale(34);
    int pad = UiScale(3);
    return RECT{c.right - w - pad, c.top + pad, c.right - pad, c.top + h - pad};
}

void PaintTitle(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    UiFill(dc, c, kUiBarColour);
    HWND dialog = DialogOfTitle(hwnd);
    if (dialog) {
        wchar_t caption[PLATFORM_UI_TEXT_MAX + 1];
        GetWindowTextW(dialog, caption, PLATFORM_UI_TEXT_MAX + 1);
        // The caption stops short of the button, which begins UiScale(34) + UiScale(3) from the
        // right edge. The space is kept even when no button shows.
        RECT text = {c.left + UiScale(6), c.top, c.right - UiScale(42), c.bottom};
        UiText(dc, caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, kUiWhite,
               UiBoldFont());
        if (UiDialogHasDone(dialog)) {
            RECT done = DoneRect(hwnd);
            bool down = gTitle.pressed && gTitle.inside;
            HBRUSH fill = CreateSolidBrush(down ? kUiBarPressed : kUiBarColour);
            HPEN pen = CreatePen(PS_SOLID, UiScale(1), kUiWhite);
            HGDIOBJ oldBrush = SelectObject(dc, fill);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            // A corner ellipse as wide as the button is high gives it semicircular ends.
            int round = done.bottom - done.top;
            RoundRect(dc, done.left, done.top, done.right, done.bottom, round, round);
            // The old objects go back first, because a pen or brush must not be deleted while it
            // is selected into a device context.
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(fill);
            UiText(dc, L"ok", done, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kUiWhite, UiBoldFont());
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT TitleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        PaintTitle(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // PaintTitle fills the whole strip, so erasing first would only add flicker.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        HWND dialog = DialogOfTitle(hwnd);
        if (!dialog || !UiDialogHasDone(dialog)) return 0;
        POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT done = DoneRect(hwnd);
        bool inside = PtInRect(&done, p) != FALSE;
        if (msg == WM_LBUTTONDOWN) {
            // The strip is a window of its own and still gets the stylus when its dialog is
            // disabled, so the press has to be refused here.
            if (!inside || !IsWindowEnabled(dialog)) return 0;
            gTitle.pressed = true;
            // Capture keeps moves and the release coming after the stylus leaves the strip;
            // without it, pressed could stay set.
            SetCapture(hwnd);
        } else if (!gTitle.pressed) {
            return 0;
        }
        gTitle.inside = inside;
        if (msg == WM_LBUTTONUP) {
            gTitle.pressed = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            // Only the release position counts: sliding off the button cancels, sliding back on
            // before lifting still gives the command.
            if (inside) UiPostCommand(dialog, IDOK, 0);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_SETTINGCHANGE: {
        HWND dialog = DialogOfTitle(hwnd);
        // The strip is a top-level window, so it gets this broadcast itself and lays out the
        // dialog along with its own window.
        if (dialog) UiPlaceFullScreenDialog(dialog);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void UiRegisterDialogTitleClass() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TitleProc;
    wc.lpszClassName = kTitleClass;
    RegisterClassW(&wc);
}

// The strip takes one menu bar height at the top, and the dialog fills the rest down to the menu
// bar. On a 240 by 320 screen with a bar of 26, the dialog starts at 26 and is 268 high, or 294
// with SHIDIF_FULLSCREENNOMENUBAR.
void UiPlaceFullScreenDialog(HWND dialog) {
    UiDialogState *d = UiFindDialog(dialog);
    if (!d || !d->fullScreen) return;
    RECT s = UiScreenRect();
    int th = PlatformMenuBarHeight();
    int bottom = (d->shFlags & SHIDIF_FULLSCREENNOMENUBAR) ? s.bottom : s.bottom - PlatformMenuBarHeight();
    // Keeps the dialog at least one pixel high on a screen too short for both bars.
    if (bottom < s.top + th + 1) bottom = s.top + th + 1;
    if (d->title) MoveWindow(d->title, s.left, s.top, s.right - s.left, th, TRUE);
    MoveWindow(dialog, s.left, s.top + th, s.right - s.left, bottom - s.top - th, TRUE);
}

void UiSyncDialogTitle(HWND dialog, bool shown) {
    UiDialogState *d = UiFindDialog(dialog);
    // SW_SHOWNA shows the strip without activating it, so activation stays where it was.
    if (d && d->title) ShowWindow(d->title, shown ? SW_SHOWNA : SW_HIDE);
    UiShowMenuBarsOf(dialog, shown);
}

BOOL SHInitDialog(SHINITDLGINFO *info) {
    PlatformUiInit();
    if (!info || !(info->dwMask & SHIDIM_FLAGS)) return FALSE;
    UiDialogState *d = UiFindDialog(info->hDlg);
    if (!d) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND dialog = info->hDlg;
    const DWORD kPlacing = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN |
                           SHIDIF_FULLSCREENNOMENUBAR;
    d->shFlags = info->dwFlags;
    d->doneButton = (info->dwFlags & SHIDIF_DONEBUTTON) != 0;
    // Without a placing flag the new flags are recorded but fullScreen is left alone, so an
    // earlier full-screen placement stands.
    if (!(info->dwFlags & kPlacing)) return TRUE;
    d->fullScreen = true;
    if (!d->title) {
        RECT s = UiScreenRect();
        DWORD visible = 0;
        // A strip made for a hidden dialog starts hidden; UiSyncDialogTitle can show it later.
        if (IsWindowVisible(dialog)) visible = WS_VISIBLE;
        HWND title = CreateWindowExW(WS_EX_NOACTIVATE, kTitleClass, L"", WS_POPUP | visible, s.left,
                                     s.top, s.right - s.left, PlatformMenuBarHeight(), dialog, nullptr,
                                     nullptr, nullptr);
        // Creating a window sends messages, and their handlers may remove the dialog's entry, so
        // the pointer is looked up again before it is written through.
        d = UiFindDialog(dialog);
        if (!d) return FALSE;
        d->title = title;
    }
    InvalidateRect(d->title, nullptr, FALSE);
    UiPlaceFullScreenDialog(dialog);
    return TRUE;
}

BOOL SHDoneButton(HWND dialog, DWORD state) {
    UiDialogState *d = UiFindDialog(dialog);
    if (!d) return FALSE;
    if (state & SHDB_SHOW) d->doneButton = true;
    // Tested second, so hiding wins when both bits are set.
    if (state & SHDB_HIDE) d->doneButton = false;
    if (d->title) InvalidateRect(d->title, nullptr, FALSE);
    return TRUE;
}

void SHSendBackToFocusWindow(UINT, WPARAM, LPARAM) {
    HWND focus = GetFocus();
    // The edit gets the key as a typed character, so its own read-only and selection rules apply.
    // GetFocus sees only windows of the calling thread.
    if (focus && UiIsClass(focus, WC_EDITW)) SendMessageW(focus, WM_CHAR, VK_BACK, 0);
}

// --- controls by id ----------------------------------------------------------------------------

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return SetWindowTextW(control, text);
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
    // Emptied first, so the caller reads an empty string even when the control does not exist.
    if (buffer && maxCount > 0) buffer[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    if (!control || !buffer || maxCount <= 0) return 0;
    return static_cast<UINT>(GetWindowTextW(control, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, "-2147483648", needs 12 characters with its terminator. The value
    // 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
    wchar_t text[16];
    if (isSigned) std::swprintf(text, 16, L"%d", static_cast<int>(value));
    else std::swprintf(text, 16, L"%u", value);
    return SetDlgItemTextW(dialog, id, text);
}

// Accepts spaces, an optional sign when isSigned, digits, then spaces up to the end. " -12 " gives
// 0xFFFFFFF4 when signed; "12a" fails. A failure also returns 0, so only `translated` tells it
// from a real zero.
UINT GetDlgItemInt(HWND dialog, int id, BOOL *translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    wchar_t text[64];
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    GetWindowTextW(control, text, 64);
    const wchar_t *p = text;
    while (*p == L' ') ++p;
    bool negative = false;
    if (isSigned && (*p == L'-' || *p == L'+')) negative = *p++ == L'-';
    if (!std::iswdigit(static_cast<wint_t>(*p))) return 0;
    unsigned long long v = 0;
    while (std::iswdigit(static_cast<wint_t>(*p))) {
        v = v * 10 + static_cast<unsigned>(*p++ - L'0');
        // Checking after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit value cannot overflow however long the digits run.
        if (v > 0xFFFFFFFFull) return 0;
    }
    while (*p == L' ') ++p;
    if (*p) return 0;
    // The negative range reaches one further: 2147483648 is accepted only after a minus sign.
    if (isSigned && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (translated) *translated = TRUE;
    long long s = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return static_cast<UINT>(s);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, which looks the same as a control that answered 0.
    return control ? SendMessageW(control, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}
