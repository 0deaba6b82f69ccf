// Dialogs: templates, creation of the controls, the modal loop, default processing and the
// dialog keys.
#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/strings.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_internal.h"
#include "platform/ui/dialog_state.h"
#include "platform/ui/menu_track.h"
#include "platform/ui/menubar_internal.h"
#include "platform/ui/ui_internal.h"

namespace {

// Keeps dialog templates by integer id, builds dialog windows and their controls from them, and
// runs them modal or modeless. Create copies a template, makes the window hidden, enters its state
// in UiDialogs, adds the controls and only then calls the dialog procedure with WM_INITDIALOG.
// From then on DialogProc offers messages to that procedure first and passes what it declines to
// DefDlgProcW. EndDialog records the result, which the modal loop in DialogBoxParamW watches for,
// and WM_NCDESTROY removes the state. Dialog keys go through IsDialogMessageW, which
// UiDialogFilter calls for modal dialogs.
const wchar_t kDialogClass[] = L"PlatformDialog";

// Owns copies of the strings, so the caller's table need not outlive its registration.
struct StoredControl {
    std::wstring className;
    std::wstring text;
    int id;
    DWORD style;
    DWORD exStyle;
    int x, y, cx, cy;
};
struct StoredDialog {
    std::wstring caption;
    DWORD style;
    DWORD exStyle;
    int x, y, cx, cy;
    std::vector<StoredControl> controls;
};

// A function-local static is built on first use, so registration also works from static
// initialisers that run before this file's own.
std::mutex &TemplateMutex() {
    static std::mutex m;
    return m;
}
std::map<int, StoredDialog> &Templates() {
    static std::map<int, StoredDialog> all;
    return all;
}

// Only integer ids are looked up; a name that is a real string pointer fails. The template is
// copied out under the lock, so Create can work without holding it and a later replacement of the
// same id does not disturb a dialog being built.
bool FindTemplate(LPCWSTR name, StoredDialog *out) {
    if (!IS_INTRESOURCE(name)) return false;
    std::lock_guard<std::mutex> lock(TemplateMutex());
    auto it = Templates().find(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
    if (it == Templates().end()) return false;
    *out = it->second;
    return true;
}

// Dialog base units of the dialog font.
void BaseUnits(int *x, int *y) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Zeroed so that the fallbacks 6 and 13 below apply when there is no DC or no metrics, and
    // neither base unit ends up 0.
    TEXTMETRICW tm = {};
    if (dc) {
        SelectObject(dc, UiFont());
        GetTextMetricsW(dc, &tm);
        DeleteDC(dc);
    }
    *x = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 6;
    *y = tm.tmHeight > 0 ? tm.tmHeight : 13;
}

// Position and size are rounded down separately, so controls of equal template size get equal
// pixel size wherever they stand. With base units 6 and 13, x 4, y 18, cx 120, cy 10 gives left 6,
// top 29 (234 / 8), width 180, height 16 (130 / 8), hence right 186 and bottom 45.
RECT ToPixels(const StoredDialog &t, int x, int y, int cx, int cy) {
    if (t.style & DS_PIXELS) return RECT{x, y, x + cx, y + cy};
    int bx, by;
    BaseUnits(&bx, &by);
    RECT r = {x * bx / 4, y * by / 8, 0, 0};
    r.right = r.left + cx * bx / 4;
    r.bottom = r.top + cy * by / 8;
    return r;
}

// The control's own styles count: the dialog itself may still be hidden (WM_INITDIALOG).
bool IsTabStop(HWND hwnd) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

struct ChildList {
    HWND dialog;
    std::vector<HWND> children;
};
BOOL CollectChild(HWND hwnd, LPARAM lParam) {
    ChildList *list = reinterpret_cast<ChildList *>(lParam);
    // EnumChildWindows also visits the children of controls; the parent test keeps only the
    // dialog's own.
    if (GetParent(hwnd) == list->dialog) list->children.push_back(hwnd);
    return TRUE;
}
std::vector<HWND> DirectChildren(HWND dialog) {
    ChildList list{dialog, {}};
    EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&list));
    return list.children;
}

HWND FirstTabStop(HWND dialog) {
    for (HWND c : DirectChildren(dialog)) {
        if (IsTabStop(c)) return c;
    }
    return nullptr;
}

// The next (or previous) tab stop after `from`, wrapping.
HWND NextTabStop(HWND dialog, HWND from, bool previous) {
    std::vector<HWND> all = DirectChildren(dialog);
    if (all.empty()) return nullptr;
    int n = static_cast<int>(all.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        // The focus may sit in a window nested inside a control; the control around it then counts
        // as the current position.
        if (all[static_cast<size_t>(i)] == from || IsChild(all[static_cast<size_t>(i)], from)) at = i;
    }
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n: with n 4, at 0
        // and going back, -1 % 4 is -1, plus 4 is 3, the last child. Without a current position
        // the search begins at the first child, or at the last when going back. The final step, k
        // == n, returns to the starting control, so a lone tab stop finds itself.
        int i = at < 0 ? (previous ? n - k : k - 1) : ((at + (previous ? -k : k)) % n + n) % n;
        HWND c = all[static_cast<size_t>(i)];
        if (IsTabStop(c)) return c;
    }
    return nullptr;
}

// Builds a dialog for both the modal and the modeless path; null means that the template is
// unknown, a window could not be made, or the dialog was destroyed during its own creation.
HWND Create(LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
    PlatformUiInit();
    StoredDialog t;
    if (!FindTemplate(name, &t)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    RECT r = ToPixels(t, t.x, t.y, t.cx, t.cy);
    // DS_PIXELS only tells ToPixels how to read the template, so it is not passed on as a window
    // style. WS_VISIBLE is held back so that the dialog stays hidden until WM_INITDIALOG has been
    // handled.
    DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD | DS_PIXELS)) | WS_POPUP;
    HWND dialog = CreateWindowExW(t.exStyle, kDialogClass, t.caption.c_str(), style, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, nullptr);
    if (!dialog) return nullptr;
    // The state exists only from here on; messages sent while CreateWindowExW runs find none and
    // get DefWindowProcW.
    UiDialogState &state = UiDialogs()[dialog];
    state.proc = proc;
    state.modal = modal;
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
    for (const StoredControl &c : t.controls) {
        RECT cr = ToPixels(t, c.x, c.y, c.cx, c.cy);
        HWND control = CreateWindowExW(c.exStyle, c.className.c_str(), c.text.c_str(),
                                       (c.style | WS_CHILD), cr.left, cr.top, cr.right - cr.left,
                                       cr.bottom - cr.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), nullptr,
                                       nullptr);
        if (!control) {
            // One control that cannot be made fails the whole dialog, and destroying it takes
            // along the controls already created. The error is set afterwards so that the clean-up
            // cannot overwrite it.
            DestroyWindow(dialog);
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
    }
    // Looked up afresh, because messages sent while the controls were made could have destroyed
    // the dialog and its state.
    UiDialogState *s = UiFindDialog(dialog);
    if (!s) return nullptr;
    // Set before the WM_INITDIALOG call, so that messages the procedure causes while handling it
    // already reach the procedure through DialogProc.
    s->initialised = true;
    HWND first = FirstTabStop(dialog);
    INT_PTR focus = proc ? proc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) : TRUE;
    if (!IsWindow(dialog)) return nullptr;
    if (focus) {
        // Searched again because the procedure may have hidden, disabled, added or destroyed
        // controls.
        first = FirstTabStop(dialog);
        SetFocus(first ? first : dialog);
    }
    if (!modal && (t.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

// Window procedure of the dialog class. The full-screen placement and the title strip are brought
// up to date before the dialog procedure sees the message.
LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    UiDialogState *d = UiFindDialog(hwnd);
    if (!d) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_SETTINGCHANGE && d->fullScreen) UiPlaceFullScreenDialog(hwnd);
    if (msg == WM_SHOWWINDOW) UiSyncDialogTitle(hwnd, wParam != 0);
    // The state is dropped after the default processing of the last message a window gets. The
    // dialog procedure is not called for it.
    if (msg == WM_NCDESTROY) {
        LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
        UiDialogs().erase(hwnd);
        return r;
    }
    // Until Create sets initialised, messages such as WM_SETFONT skip the procedure, which keeps
    // WM_INITDIALOG the first one it sees.
    if (d->initialised && d->proc) {
        DLGPROC proc = d->proc;
        INT_PTR handled = proc(hwnd, msg, wParam, lParam);
        if (handled) {
            switch (msg) {
            // For these the return value is itself the answer, such as the background brush; for
            // other handled messages nonzero only means handled, and the answer is read from
            // DWLP_MSGRESULT.
            case WM_CTLCOLORSTATIC:
            case WM_INITDIALOG:
                return handled;
            default:
                return IsWindow(hwnd) ? GetWindowLongPtrW(hwnd, DWLP_MSGRESULT) : 0;
            }
        }
        // The procedure may have destroyed the dialog even though it declined the message.
        if (!UiFindDialog(hwnd)) return 0;
    }
    return DefDlgProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

// --- shared state ------------------------------------------------------------------------------

std::map<HWND, UiDialogState> &UiDialogs() {
    static std::map<HWND, UiDialogState> all;
    return all;
}

// The pointer stays valid while other dialogs come and go, as std::map does not move its entries,
// but it dangles once this dialog gets WM_NCDESTROY. Look it up again after any call that could
// destroy the dialog.
UiDialogState *UiFindDialog(HWND hwnd) {
    auto it = UiDialogs().find(hwnd);
    return it == UiDialogs().end() ? nullptr : &it->second;
}

void UiRegisterDialogClasses() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DialogProc;
    // Room for the two 8-byte slots at offsets 0 (DWLP_MSGRESULT) and 8 (DWLP_USER).
    wc.cbWndExtra = 16;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kDialogClass;
    RegisterClassW(&wc);
    UiRegisterDialogTitleClass();
}

bool UiIsDialog(HWND hwnd) { return hwnd && UiFindDialog(hwnd) != nullptr; }

HWND UiTopDialog() {
    if (UiDialogs().empty()) return nullptr;
    // Any dialog serves as the way into the z-order: GW_HWNDFIRST jumps to its top, and the first
    // visible dialog met going down is the topmost.
    for (HWND w = GetWindow(UiDialogs().begin()->first, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (UiIsDialog(w) && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

bool UiCancelDialogsForQuit() {
    if (UiDialogs().empty()) return false;
    bool posted = false;
    for (HWND w = GetWindow(UiDialogs().begin()->first, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        UiDialogState *d = UiFindDialog(w);
        // Modal dialogs are left out because their own loop answers a quit request, with the
        // second callback in DialogBoxParamW. Ended ones need no further Cancel.
        if (!d || d->modal || d->ended) continue;
        UiPostCommand(w, IDCANCEL, 0);
        posted = true;
    }
    return posted;
}

bool UiDialogHasDone(HWND dialog) {
    UiDialogState *d = UiFindDialog(dialog);
    return d && d->fullScreen && d->doneButton;
}

bool UiDialogIsModal(HWND dialog) {
    UiDialogState *d = UiFindDialog(dialog);
    return d && d->modal;
}

// Climbs from a control through its WS_CHILD ancestors to the top-level window; null if that is no
// dialog.
HWND UiDialogOf(HWND hwnd) {
    HWND w = hwnd;
    while (w && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) w = GetParent(w);
    return UiIsDialog(w) ? w : nullptr;
}

bool UiIsClass(HWND hwnd, const wchar_t *className) {
    wchar_t name[64];
    if (!GetClassNameW(hwnd, name, 64)) return false;
    size_t i = 0;
    for (; name[i] && className[i]; ++i) {
        if (std::towlower(static_cast<wint_t>(name[i])) != std::towlower(static_cast<wint_t>(className[i]))) return false;
    }
    // Both names must end together, so "EDIT" does not match a longer name that starts with it.
    return name[i] == 0 && className[i] == 0;
}

// --- templates ---------------------------------------------------------------------------------

BOOL PlatformRegisterDialogResource(int id, const PlatformDialogResource *res) {
    if (!res || res->controlCount < 0 || (res->controlCount > 0 && !res->controls) ||
        UiBoundedLength(res->caption, PLATFORM_UI_TEXT_MAX) > PLATFORM_UI_TEXT_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The copy is completed before the table is touched, so a bad row found later leaves an
    // earlier registration of the same id as it was. Whether a control class exists shows only
    // when Create uses it.
    StoredDialog t{res->caption ? res->caption : L"", res->style, res->exStyle, res->x, res->y,
                   res->cx, res->cy, {}};
    for (int i = 0; i < res->controlCount; ++i) {
        const PlatformDialogControlResource &c = res->controls[i];
        if (!c.className || UiBoundedLength(c.text, PLATFORM_UI_TEXT_MAX) > PLATFORM_UI_TEXT_MAX) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        t.controls.push_back({c.className, c.text ? c.text : L"", c.id, c.style, c.exStyle, c.x,
                              c.y, c.cx, c.cy});
    }
    std::lock_guard<std::mutex> lock(TemplateMutex());
    Templates()[id] = std::move(t);
    return TRUE;
}

// --- running -----------------------------------------------------------------------------------

INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    UiCancelMenu();
    UiCloseDroppedCombo();
    // An owner given as a child window stands for its top-level window, the one that has to be
    // disabled.
    HWND top = owner;
    while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    // Read before Create, which normally moves the focus into the new dialog.
    HWND previousFocus = GetFocus();
    HWND dialog = Create(name, top, proc, param, true);
    if (!dialog) return -1;
    // Only an owner that was enabled is disabled here and enabled again later. With nested
    // dialogs, an owner already disabled by an outer one thus stays disabled when the inner one
    // closes. A failed Create has returned by now, leaving the owner untouched.
    bool disabled = top && IsWindowEnabled(top);
    if (disabled) {
        EnableWindow(top, FALSE);
        UiInvalidateMenuBarsOf(top);
    }
    ShowWindow(dialog, SW_SHOW);
    UiModalLoop(
        [dialog] {
            // The loop is over when EndDialog has marked the state or when the state is gone
            // because the window was destroyed.
            UiDialogState *d = UiFindDialog(dialog);
            return !d || d->ended;
        },
        [dialog] {
            // A quit request: the dialog's own Cancel, and Cancel regardless if it stays open.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
            // Looked up again since the Cancel handler may have ended or destroyed the dialog.
            UiDialogState *d = UiFindDialog(dialog);
            if (d && !d->ended) EndDialog(dialog, IDCANCEL);
        });
    INT_PTR result = 0;
    if (UiDialogState *d = UiFindDialog(dialog)) result = d->ended ? d->result : 0;
    // The owner is enabled before the focus is restored, because previousFocus may be the owner
    // itself and is skipped while disabled.
    if (disabled && IsWindow(top)) {
        EnableWindow(top, TRUE);
        UiInvalidateMenuBarsOf(top);
    }
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (previousFocus && IsWindow(previousFocus) && IsWindowEnabled(previousFocus)) SetFocus(previousFocus);
    else if (top && IsWindow(top)) SetForegroundWindow(top);
    return result;
}

HWND CreateDialogParamW(HINSTANCE, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    HWND top = owner;
    while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    return Create(name, top, proc, param, false);
}

// Destroys nothing, so a dialog procedure can go on using its window after the call.
// DialogBoxParamW destroys a modal dialog once its loop has returned; a modeless one is the
// caller's to destroy.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    UiDialogState *d = UiFindDialog(dialog);
    if (!d) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    d->ended = true;
    d->result = result;
    if (!d->modal) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    UiDialogState *d = UiFindDialog(dialog);
    if (!d) return DefWindowProcW(dialog, msg, wParam, lParam);
    switch (msg) {
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(dialog, msg, wParam, lParam);
        if (d->title) InvalidateRect(d->title, nullptr, FALSE);
        return r;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND focus = GetFocus();
            // A focus already inside the dialog is kept, so activating it again does not throw the
            // user back to the first control.
            if (!focus || (focus != dialog && !IsChild(dialog, focus))) {
                HWND first = FirstTabStop(dialog);
                SetFocus(first ? first : dialog);
            }
        }
        return 0;
    case WM_DESTROY:
        if (!d->ended) {
            // Destroyed from outside: a modal loop ends with 0.
            d->ended = true;
            d->result = 0;
        }
        return 0;
    default:
        return DefWindowProcW(dialog, msg, wParam, lParam);
    }
}

BOOL IsDialogMessageW(HWND dialog, MSG *msg) {
    if (!msg || !UiIsDialog(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_CHAR) return FALSE;
    WPARAM vk = msg->wParam;
    HWND focus = GetFocus();
    bool focusInside = focus && IsChild(dialog, focus);
    // VK_ESCAPE is also the code of the escape character, so key down, WM_CHAR and key up are all
    // consumed here, but only key down acts.
    if (vk == VK_ESCAPE) {
        if (m == WM_KEYDOWN) {
            if (focusInside && UiIsClass(focus, WC_EDITW)) SHSendBackToFocusWindow(WM_KEYDOWN, VK_ESCAPE, 0);
            else SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        }
        return TRUE;
    }
    // In WM_CHAR wParam is a character, not a key: VK_UP (0x26) would be '&' and VK_DOWN (0x28)
    // '('. The arrows are therefore not tested there, or those characters could not be typed. Tab
    // has the same code in both forms.
    if (vk == VK_TAB || ((vk == VK_UP || vk == VK_DOWN) && m != WM_CHAR)) {
        LRESULT code = focusInside ? SendMessageW(focus, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg)) : 0;
        bool wanted = (code & DLGC_WANTALLKEYS) ||
                      (vk == VK_TAB ? (code & DLGC_WANTTAB) : (code & DLGC_WANTARROWS));
        if (wanted) return FALSE;
        // Without a control to move to, the dialog gets the key itself.
        HWND next = NextTabStop(dialog, focusInside ? focus : nullptr, vk == VK_UP);
        if (!next) return FALSE;
        // The focus moves on key down only; the matching character and key up are swallowed
        // without a second move.
        if (m == WM_KEYDOWN) SetFocus(next);
        return TRUE;
    }
    return FALSE;
}

// Covers modal dialogs only, as the loop of a modeless dialog's creator calls IsDialogMessageW
// itself. The copy is there because that function takes a non-const message.
bool UiDialogFilter(const MSG *msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_CHAR) return false;
    HWND dialog = UiDialogOf(msg->hwnd);
    if (!dialog || !UiDialogIsModal(dialog)) return false;
    MSG copy = *msg;
    return IsDialogMessageW(dialog, &copy) != FALSE;
}

// Each edge is converted on its own, unlike in ToPixels: with a base height of 13, top 3 and
// bottom 6 become 4 and 9. The input is taken as dialog units even if the template used DS_PIXELS.
BOOL MapDialogRect(HWND dialog, RECT *rect) {
    if (!rect || !UiIsDialog(dialog)) return FALSE;
    int bx, by;
    BaseUnits(&bx, &by);
    rect->left = rect->left * bx / 4;
    rect->right = rect->right * bx / 4;
    rect->top = rect->top * by / 8;
    rect->bottom = rect->bottom * by / 8;
    return TRUE;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *) {
    PlatformUiInit();
    return TRUE;
}

void InitCommonControls() { PlatformUiInit(); }
