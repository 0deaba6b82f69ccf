// Soft-key menu bars: windows docked at the bottom of the screen, two soft keys each, made from a
// menu resource.
#include <algorithm>
#include <map>

#include "platform/kernel.h"
#include "platform/strings.h"
#include "platform/ui/menu_track.h"
#include "platform/ui/menubar_internal.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

// Runs the soft-key bars as windows whose state lives in one map keyed by window handle.
// SHCreateMenuBar builds the keys from a menu resource, creates the window hidden, stores its
// state and then shows it; BarProc finds that state for each message and passes it to a handler
// from a table. Stylus taps and hardware keys both end in Activate, which posts a command or runs
// a pop-up until it closes. Since a pop-up runs the thread's messages, a bar can vanish meanwhile,
// and state must be looked up again afterwards.
const wchar_t kBarClass[] = L"PlatformMenuBar";
// Private: wParam the key, lParam nonzero when a key (not a tap) pressed it.
const UINT kMsgPressKey = 0x07F0;

// One key of a bar. A key with a pop-up reports the menu handle where a plain key reports data, so
// data is neither shown nor changed while popup is set.
struct SoftKey {
    UINT command = 0;
    std::wstring label;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = TBSTYLE_BUTTON;
    HMENU popup = nullptr;
    int popupIndex = -1;
    UINT_PTR data = 0;
};

struct Bar {
    HWND parent = nullptr;
    HMENU menu = nullptr;  // holds the pop-ups; destroyed with the bar
    std::vector<SoftKey> keys;
    int pressed = -1;      // the key under a stylus press
    bool pressedInside = false;
    int open = -1;         // the key whose pop-up is open
};

std::map<HWND, Bar> &Bars() {
    static std::map<HWND, Bar> bars;
    return bars;
}

// The pointer stays good while other bars come and go, but dies when OnDestroy erases this entry.
// Look it up again after anything that may run messages.
Bar *FindBar(HWND hwnd) {
    auto it = Bars().find(hwnd);
    return it == Bars().end() ? nullptr : &it->second;
}

// Splits the client area in two. At a width of 241 the middle is 120, so key 0 covers 0 to 119 and
// key 1 covers 120 to 240; the odd pixel goes to the right key.
RECT KeyRect(HWND hwnd, int key) {
    RECT c;
    GetClientRect(hwnd, &c);
    int mid = (c.left + c.right) / 2;
    return key == 0 ? RECT{c.left, c.top, mid, c.bottom} : RECT{mid, c.top, c.right, c.bottom};
}

// Returns -1 where there is no key, for example on the right half of a bar with a single key.
int KeyAt(HWND hwnd, const Bar &bar, POINT client) {
    for (size_t k = 0; k < bar.keys.size() && k < 2; ++k) {
        RECT r = KeyRect(hwnd, static_cast<int>(k));
        if (PtInRect(&r, client)) return static_cast<int>(k);
    }
    return -1;
}

// Takes any index, including the -1 that KeyAt returns. The parent counts too: while it is
// disabled or hidden, none of its keys work, whatever their own state says.
bool KeyUsable(const Bar &bar, int key) {
    if (key < 0 || key >= static_cast<int>(bar.keys.size())) return false;
    BYTE s = bar.keys[static_cast<size_t>(key)].state;
    if (!(s & TBSTATE_ENABLED) || (s & (TBSTATE_INDETERMINATE | TBSTATE_HIDDEN))) return false;
    return IsWindowEnabled(bar.parent) && IsWindowVisible(bar.parent);
}

// The first match wins, so if two keys share a command, the second can be reached only by index.
// Returns -1 when no key has it.
int IndexOfCommand(const Bar &bar, WPARAM command) {
    for (size_t k = 0; k < bar.keys.size(); ++k) {
        if (bar.keys[k].command == static_cast<UINT>(command)) return static_cast<int>(k);
    }
    return -1;
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    UiFill(dc, c, kUiBarColour);
    Bar *bar = FindBar(hwnd);
    if (bar) {
        for (size_t k = 0; k < bar->keys.size() && k < 2; ++k) {
            const SoftKey &key = bar->keys[k];
            if (key.state & TBSTATE_HIDDEN) continue;
            RECT r = KeyRect(hwnd, static_cast<int>(k));
            // A key looks pressed while its pop-up is open, or while the stylus that pressed it is
            // still over it.
            bool down = bar->open == static_cast<int>(k) ||
                        (bar->pressed == static_cast<int>(k) && bar->pressedInside);
            if (down) UiFill(dc, r, kUiBarPressed);
            COLORREF colour = KeyUsable(*bar, static_cast<int>(k)) ? kUiWhite : kUiBarGreyText;
            UiText(dc, key.label, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                   colour, UiBoldFont());
        }
        if (bar->keys.size() == 2) {
            int mid = (c.left + c.right) / 2;
            RECT line = {mid, c.top + UiScale(5), mid + 1, c.bottom - UiScale(5)};
            UiFill(dc, line, RGB(0x5A, 0x6B, 0x82));
        }
    }
    EndPaint(hwnd, &ps);
}

// Runs a soft key: a drop-down key opens its pop-up (and returns when it closes), a plain key
// posts its command.
void Activate(HWND hwnd, int key, bool byKey) {
    Bar *bar = FindBar(hwnd);
    if (!bar || !KeyUsable(*bar, key)) return;
    // A copy, because the pop-up's message loop can destroy the bar and its keys with it.
    SoftKey soft = bar->keys[static_cast<size_t>(key)];
    HWND parent = bar->parent;
    // A key whose pop-up handle is no longer valid acts as a plain key and posts its own command.
    if (!soft.popup || !UiMenuIsValid(soft.popup)) {
        UiPostCommand(parent, soft.command, reinterpret_cast<LPARAM>(hwnd));
        return;
    }
    // Set before the menu opens: Paint draws the key pressed from it, and OnDestroy uses it to
    // know that a menu must be cancelled.
    bar->open = key;
    InvalidateRect(hwnd, nullptr, FALSE);
    UiTrackRequest request;
    request.owner = parent;
    request.menu = soft.popup;
    request.positionInParent = soft.popupIndex;
    request.atKey = true;
    request.key = KeyRect(hwnd, key);
    // KeyRect gives client coordinates, while the request wants the key in screen coordinates.
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&request.key, origin.x, origin.y);
    request.rightKey = key == 1;
    request.byKey = byKey;
    request.bar = hwnd;
    request.barKey = key;
    UiTrackResult result = UiTrackMenu(request);
    // The menu ran the thread's messages: the bar may be gone by now.
    bar = FindBar(hwnd);
    if (!bar) return;
    bar->open = -1;
    InvalidateRect(hwnd, nullptr, FALSE);
    // The parent may have been destroyed while the menu was open, even if the bar is still found.
    if (result.chosen && IsWindow(parent)) {
        UiPostCommand(parent, result.command, 0);
    }
    int next = result.switchToKey;
    // A tap that closed the menu may have landed on the other key. With key 0 open, a tap on key 1
    // gives hit 1 and opens that key next; a tap on key 0 leaves next at -1, so the menu just
    // closes instead of opening again.
    if (next < 0 && result.cancelledByTap) {
        POINT p = result.tap;
        ScreenToClient(hwnd, &p);
        RECT c;
        GetClientRect(hwnd, &c);
        int hit = PtInRect(&c, p) ? KeyAt(hwnd, *bar, p) : -1;
        if (hit != key) next = hit;
    }
    // Posted rather than called, so this call returns before the next key runs, and Activate
    // checks again that the key is usable. lParam is 1 only for a switch reported by the menu
    // loop, which then counts as a key press.
    if (next >= 0) PostMessageW(hwnd, kMsgPressKey, static_cast<WPARAM>(next), result.switchToKey >= 0);
}

// The iString pointer refers to the bar's own label, so it holds only until the label changes or
// the bar is destroyed.
void FillButton(const Bar &bar, int index, TBBUTTON *out) {
    const SoftKey &k = bar.keys[static_cast<size_t>(index)];
    *out = TBBUTTON{};
    out->iBitmap = -1;
    out->idCommand = static_cast<int>(k.command);
    out->fsState = k.state;
    out->fsStyle = k.style;
    out->dwData = k.popup ? reinterpret_cast<UINT_PTR>(k.popup) : k.data;
    out->iString = reinterpret_cast<INT_PTR>(k.label.c_str());
}

// Serves both reading and writing. A read returns the key's index, a write TRUE.
LRESULT ButtonInfo(HWND hwnd, Bar &bar, UINT msg, WPARAM wParam, TBBUTTONINFOW *info) {
    if (!info || info->cbSize < sizeof(TBBUTTONINFOW)) return -1;
    // With TBIF_BYINDEX wParam is a position, otherwise a command id.
    int index = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : IndexOfCommand(bar, wParam);
    if (index < 0 || index >= static_cast<int>(bar.keys.size())) return msg == TB_GETBUTTONINFOW ? -1 : FALSE;
    SoftKey &k = bar.keys[static_cast<size_t>(index)];
    if (msg == TB_GETBUTTONINFOW) {
        if (info->dwMask & TBIF_COMMAND) info->idCommand = static_cast<int>(k.command);
        if (info->dwMask & TBIF_STATE) info->fsState = k.state;
        if (info->dwMask & TBIF_STYLE) info->fsStyle = k.style;
        if (info->dwMask & TBIF_IMAGE) info->iImage = -1;
        if (info->dwMask & TBIF_LPARAM) info->lParam = k.popup ? reinterpret_cast<UINT_PTR>(k.popup) : k.data;
        if (info->dwMask & TBIF_SIZE) {
            RECT r = KeyRect(hwnd, index);
            info->cx = static_cast<WORD>(r.right - r.left);
        }
        if ((info->dwMask & TBIF_TEXT) && info->pszText) UiCopyText(k.label, info->pszText, info->cchText);
        return index;
    }
    // The text is checked before any field is written, so a refused text leaves the key wholly
    // unchanged.
    if ((info->dwMask & TBIF_TEXT) &&
        (!info->pszText || UiBoundedLength(info->pszText, PLATFORM_MENU_TEXT_MAX) > PLATFORM_MENU_TEXT_MAX)) {
        return FALSE;
    }
    if (info->dwMask & TBIF_TEXT) k.label = info->pszText;
    if (info->dwMask & TBIF_COMMAND) k.command = static_cast<UINT>(info->idCommand);
    if (info->dwMask & TBIF_STATE) k.state = info->fsState;
    if (info->dwMask & TBIF_STYLE) k.style = info->fsStyle;
    if ((info->dwMask & TBIF_LPARAM) && !k.popup) k.data = info->lParam;
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

// Changes one bit and keeps the others. Turning TBSTATE_INDETERMINATE (0x10) on for a key with
// state 0x04 gives 0x14, and turning it off gives 0x04 again.
LRESULT SetStateBit(HWND hwnd, Bar &bar, WPARAM command, BYTE bit, bool on) {
    int index = IndexOfCommand(bar, command);
    if (index < 0) return FALSE;
    BYTE &s = bar.keys[static_cast<size_t>(index)].state;
    s = static_cast<BYTE>(on ? (s | bit) : (s & ~bit));
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

// Spans the full screen width against the bottom edge: with a screen bottom of 320 and a height of
// 26, the top is at 294.
void Dock(HWND hwnd) {
    RECT s = UiScreenRect();
    int h = PlatformMenuBarHeight();
    MoveWindow(hwnd, s.left, s.bottom - h, s.right - s.left, h, TRUE);
}

LRESULT OnPaint(HWND hwnd, Bar *, UINT, WPARAM, LPARAM) {
    Paint(hwnd);
    return 0;
}

// Reports the background as erased, since Paint fills the whole client area itself; erasing first
// would only add flicker.
LRESULT OnEraseBackground(HWND, Bar *, UINT, WPARAM, LPARAM) {
    return 1;
}

LRESULT OnLButtonDown(HWND hwnd, Bar *bar, UINT, WPARAM, LPARAM lParam) {
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int key = KeyAt(hwnd, *bar, p);
    // Also covers a press outside both keys, where key is -1.
    if (!KeyUsable(*bar, key)) return 0;
    bar->pressed = key;
    bar->pressedInside = true;
    // With capture, the release arrives here even if the stylus has left the bar, so the pressed
    // state gets cleared.
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnMouseMove(HWND hwnd, Bar *bar, UINT, WPARAM, LPARAM lParam) {
    if (bar->pressed >= 0) {
        POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r = KeyRect(hwnd, bar->pressed);
        bool inside = PtInRect(&r, p) != FALSE;
        // Repaints only when the stylus crosses the key's edge, not on each move.
        if (inside != bar->pressedInside) {
            bar->pressedInside = inside;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
    }
    return 0;
}

LRESULT OnLButtonUp(HWND hwnd, Bar *bar, UINT, WPARAM, LPARAM lParam) {
    if (bar->pressed < 0) return 0;
    int key = bar->pressed;
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT r = KeyRect(hwnd, key);
    // The press is cleared and the capture released before Activate, which may stay in a pop-up's
    // loop for a long time and may lose the bar. Do not use bar after that call.
    bar->pressed = -1;
    bar->pressedInside = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    // Sliding off the key before lifting the stylus abandons the press.
    if (PtInRect(&r, p)) Activate(hwnd, key, false);
    return 0;
}

// The message was posted, so the key may have changed since; Activate checks it again.
LRESULT OnPressKey(HWND hwnd, Bar *, UINT, WPARAM wParam, LPARAM lParam) {
    Activate(hwnd, static_cast<int>(wParam), lParam != 0);
    return 0;
}

// Docks again because the screen rectangle may have changed.
LRESULT OnSettingChange(HWND hwnd, Bar *, UINT, WPARAM, LPARAM) {
    Dock(hwnd);
    return 0;
}

LRESULT OnButtonCount(HWND, Bar *bar, UINT, WPARAM, LPARAM) {
    return static_cast<LRESULT>(bar->keys.size());
}

LRESULT OnCommandToIndex(HWND, Bar *bar, UINT, WPARAM wParam, LPARAM) {
    return IndexOfCommand(*bar, wParam);
}

LRESULT OnGetButton(HWND, Bar *bar, UINT, WPARAM wParam, LPARAM lParam) {
    int index = static_cast<int>(wParam);
    TBBUTTON *out = reinterpret_cast<TBBUTTON *>(lParam);
    if (!out || index < 0 || index >= static_cast<int>(bar->keys.size())) return FALSE;
    FillButton(*bar, index, out);
    return TRUE;
}

LRESULT OnButtonInfo(HWND hwnd, Bar *bar, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ButtonInfo(hwnd, *bar, msg, wParam, reinterpret_cast<TBBUTTONINFOW *>(lParam));
}

// The on or off choice is in the low word of lParam; the high word is ignored.
LRESULT OnEnableButton(HWND hwnd, Bar *bar, UINT, WPARAM wParam, LPARAM lParam) {
    return SetStateBit(hwnd, *bar, wParam, TBSTATE_ENABLED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
}

LRESULT OnIndeterminate(HWND hwnd, Bar *bar, UINT, WPARAM wParam, LPARAM lParam) {
    return SetStateBit(hwnd, *bar, wParam, TBSTATE_INDETERMINATE, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
}

// Tests the enabled bit alone, so a key can count as enabled here and still fail KeyUsable, for
// instance when it is hidden or its parent is disabled.
LRESULT OnIsButtonEnabled(HWND, Bar *bar, UINT, WPARAM wParam, LPARAM) {
    int index = IndexOfCommand(*bar, wParam);
    return index >= 0 && (bar->keys[static_cast<size_t>(index)].state & TBSTATE_ENABLED);
}

// Replaces the whole state byte, so bits that the caller leaves out are cleared.
LRESULT OnSetState(HWND hwnd, Bar *bar, UINT, WPARAM wParam, LPARAM lParam) {
    int index = IndexOfCommand(*bar, wParam);
    if (index < 0) return FALSE;
    bar->keys[static_cast<size_t>(index)].state = static_cast<BYTE>(LOWORD(static_cast<uintptr_t>(lParam)));
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT OnGetState(HWND, Bar *bar, UINT, WPARAM wParam, LPARAM) {
    int index = IndexOfCommand(*bar, wParam);
    return index < 0 ? -1 : bar->keys[static_cast<size_t>(index)].state;
}

// This message carries the command in lParam, unlike its setter, which takes it in wParam. A
// pop-up that has been destroyed is reported as 0.
LRESULT OnGetSubMenu(HWND, Bar *bar, UINT, WPARAM, LPARAM lParam) {
    int index = IndexOfCommand(*bar, static_cast<WPARAM>(lParam));
    if (index < 0) return 0;
    HMENU popup = bar->keys[static_cast<size_t>(index)].popup;
    return UiMenuIsValid(popup) ? reinterpret_cast<LRESULT>(popup) : 0;
}

// Returns the previous pop-up without destroying it. A null menu turns the key back into a plain
// button, while an invalid handle or unknown command changes nothing and returns 0.
LRESULT OnSetSubMenu(HWND, Bar *bar, UINT, WPARAM wParam, LPARAM lParam) {
    int index = IndexOfCommand(*bar, wParam);
    HMENU menu = reinterpret_cast<HMENU>(lParam);
    if (index < 0 || (menu && !UiMenuIsValid(menu))) return 0;
    HMENU old = bar->keys[static_cast<size_t>(index)].popup;
    bar->keys[static_cast<size_t>(index)].popup = menu;
    bar->keys[static_cast<size_t>(index)].style = menu ? TBSTYLE_DROPDOWN : TBSTYLE_BUTTON;
    return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetMenu(HWND, Bar *bar, UINT, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(bar->menu);
}

// The order matters. The menu handle is saved first because erasing the entry frees bar, and an
// open pop-up is told to close before its menu goes. Activate, still waiting in that pop-up's
// loop, then finds no bar and stops. Only the bar's own menu is destroyed here, together with the
// pop-ups attached to it.
LRESULT OnDestroy(HWND hwnd, Bar *bar, UINT, WPARAM, LPARAM) {
    HMENU menu = bar->menu;
    if (bar->open >= 0) UiCancelMenu();
    Bars().erase(hwnd);
    if (menu) DestroyMenu(menu);
    return 0;
}

typedef LRESULT (*BarHandler)(HWND hwnd, Bar *bar, UINT msg, WPARAM wParam, LPARAM lParam);
struct BarHandlerEntry {
    UINT msg;
    BarHandler on;
};
// Searched from the top, first match wins. Handlers may use bar without a null check, because
// BarProc calls them only when the window has an entry. Messages not listed go to DefWindowProcW.
const BarHandlerEntry kBarHandlers[] = {
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_LBUTTONDOWN, OnLButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnLButtonUp},
    {kMsgPressKey, OnPressKey},
    {WM_SETTINGCHANGE, OnSettingChange},
    {TB_BUTTONCOUNT, OnButtonCount},
    {TB_COMMANDTOINDEX, OnCommandToIndex},
    {TB_GETBUTTON, OnGetButton},
    {TB_GETBUTTONINFOW, OnButtonInfo},
    {TB_SETBUTTONINFOW, OnButtonInfo},
    {TB_ENABLEBUTTON, OnEnableButton},
    {TB_INDETERMINATE, OnIndeterminate},
    {TB_ISBUTTONENABLED, OnIsButtonEnabled},
    {TB_SETSTATE, OnSetState},
    {TB_GETSTATE, OnGetState},
    {SHCMBM_GETSUBMENU, OnGetSubMenu},
    {SHCMBM_SETSUBMENU, OnSetSubMenu},
    {SHCMBM_GETMENU, OnGetMenu},
    {WM_DESTROY, OnDestroy},
};

// Messages sent during creation, before SHCreateMenuBar has stored the state, find no entry and
// get default handling.
LRESULT BarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Bar *bar = FindBar(hwnd);
    if (!bar) return DefWindowProcW(hwnd, msg, wParam, lParam);
    for (const BarHandlerEntry &entry : kBarHandlers)
        if (entry.msg == msg) return entry.on(hwnd, bar, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

void UiRegisterMenuBarClass() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = BarProc;
    wc.lpszClassName = kBarClass;
    RegisterClassW(&wc);
}

int PlatformMenuBarHeight() { return UiScale(26); }

BOOL SHCreateMenuBar(SHMENUBARINFO *info) {
    PlatformUiInit();
    if (!info || (info->cbSize != sizeof(SHMENUBARINFO) && info->cbSize != PLATFORM_SHMENUBARINFO_RECORD_SIZE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared early so that later failures leave a null handle for the caller.
    info->hwndMB = nullptr;
    if (!IsWindow(info->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Bar bar;
    bar.parent = info->hwndParent;
    // An empty bar has no menu and no keys, and its nToolBarId is not looked at.
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        std::vector<UiSoftKeyDef> keys;
        if (!UiBuildMenuResource(static_cast<int>(info->nToolBarId), &bar.menu, &keys)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return FALSE;
        }
        for (const UiSoftKeyDef &def : keys) {
            SoftKey k;
            k.command = def.command;
            k.label = def.label;
            k.state = def.state;
            k.popupIndex = def.popupIndex;
            if (def.popupIndex >= 0) {
                // The index works as a menu position because the builder adds one pop-up to the
                // root for each depth 0 row.
                k.popup = GetSubMenu(bar.menu, def.popupIndex);
                k.style = TBSTYLE_DROPDOWN;
            }
            bar.keys.push_back(k);
        }
    }
    RECT s = UiScreenRect();
    int h = PlatformMenuBarHeight();
    DWORD style = WS_POPUP;
    if (!(info->dwFlags & SHCMBF_HIDDEN)) style |= WS_VISIBLE;
    // The bar's state exists before creation, so its first paint finds it.
    HWND hwnd = CreateWindowExW(WS_EX_NOACTIVATE, kBarClass, L"", style & ~WS_VISIBLE, s.left,
                                s.bottom - h, s.right - s.left, h, info->hwndParent, nullptr,
                                info->hInstRes, nullptr);
    if (!hwnd) {
        // The menu is not yet in the map, so OnDestroy cannot free it; it must be destroyed here.
        if (bar.menu) DestroyMenu(bar.menu);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // Must come before ShowWindow: a paint that arrives without an entry would bypass Paint.
    Bars()[hwnd] = bar;
    // Shows the bar without activating it, so the parent keeps the activation.
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWNA);
    info->hwndMB = hwnd;
    return TRUE;
}

// If a parent has several bars, the last one in the map's handle order is returned, which need not
// be the newest.
HWND SHFindMenuBar(HWND parent) {
    HWND found = nullptr;
    for (auto &entry : Bars()) {
        if (entry.second.parent == parent && IsWindow(entry.first)) found = entry.first;
    }
    return found;
}

// --- internal ---------------------------------------------------------------------------------

bool UiIsMenuBar(HWND hwnd) { return FindBar(hwnd) != nullptr; }

HWND UiMenuBarParent(HWND bar) {
    Bar *b = FindBar(bar);
    return b ? b->parent : nullptr;
}

// Any bar's handle serves to reach the list of top-level windows. The first one found from the top
// that is visible and has a visible, enabled parent gets the hardware soft keys.
HWND UiActiveMenuBar() {
    if (Bars().empty()) return nullptr;
    // Top-level windows from the top of the z-order down.
    for (HWND w = GetWindow(Bars().begin()->first, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        Bar *b = FindBar(w);
        if (b && IsWindowVisible(w) && IsWindowVisible(b->parent) && IsWindowEnabled(b->parent)) return w;
    }
    return nullptr;
}

// Gives a snapshot with rectangles in screen coordinates; a pop-up that is no longer valid is
// listed as null. An unknown window gives an empty list.
std::vector<UiSoftKeyInfo> UiMenuBarKeys(HWND hwnd) {
    std::vector<UiSoftKeyInfo> out;
    Bar *bar = FindBar(hwnd);
    if (!bar) return out;
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    for (size_t k = 0; k < bar->keys.size(); ++k) {
        const SoftKey &key = bar->keys[k];
        RECT r = KeyRect(hwnd, static_cast<int>(k));
        OffsetRect(&r, origin.x, origin.y);
        out.push_back({key.command, key.label, key.state, key.style,
                       UiMenuIsValid(key.popup) ? key.popup : nullptr, key.popupIndex, r,
                       KeyUsable(*bar, static_cast<int>(k))});
    }
    return out;
}

// Returns as soon as the press is queued, so true does not mean that the command was sent or the
// pop-up opened.
bool UiPressSoftKey(HWND hwnd, int key, bool byKey) {
    Bar *bar = FindBar(hwnd);
    if (!bar || !KeyUsable(*bar, key)) return false;
    return PostMessageW(hwnd, kMsgPressKey, static_cast<WPARAM>(key), byKey ? 1 : 0) != FALSE;
}

// Key colours depend on whether the parent is enabled and visible, so a change there needs a
// repaint of its bars.
void UiInvalidateMenuBarsOf(HWND parent) {
    for (auto &entry : Bars()) {
        if (entry.second.parent == parent) InvalidateRect(entry.first, nullptr, FALSE);
    }
}

void UiShowMenuBarsOf(HWND parent, bool shown) {
    // Handles are collected first because ShowWindow sends messages, and a handler could add or
    // remove bars while the map is being walked.
    std::vector<HWND> bars;
    for (auto &entry : Bars()) {
        if (entry.second.parent == parent) bars.push_back(entry.first);
    }
    for (HWND bar : bars) ShowWindow(bar, shown ? SW_SHOWNA : SW_HIDE);
}

// Returns true when the message is used up. With an active bar both the press and the release are
// taken, even if the key is unusable, but only the press acts; without one the message goes on as
// usual.
bool UiSoftKeyFilter(const MSG *msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return false;
    if (msg->wParam != VK_TSOFT1 && msg->wParam != VK_TSOFT2) return false;
    HWND bar = UiActiveMenuBar();
    if (!bar) return false;
    if (msg->message == WM_KEYDOWN) UiPressSoftKey(bar, msg->wParam == VK_TSOFT1 ? 0 : 1, true);
    return true;
}
