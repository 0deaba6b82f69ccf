// Open pop-up menus: their windows, painting, the keys and the stylus while they are open, and
// TrackPopupMenu.
//
// A menu is modal: UiTrackMenu runs the thread's messages until a choice or a cancel. Input is
// taken in the message filter (UiMenuFilter) rather than in the loop, so it reaches the menu
// however the message is dispatched.
#include <algorithm>

#include "platform/kernel.h"
#include "platform/ui/menu_track.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

// Runs an open pop-up menu as a stack of levels, each with its own window, item copy and layout.
// UiTrackMenu puts a Tracker on its stack, points the thread's gTracker at it, opens the first
// level and loops until done is set. Meanwhile UiMenuFilter sends keys to OnKey and the stylus to
// OnStylus, which move the highlight, open or close levels, or record a choice and call Finish.
// Painting finds its level by window handle through the same gTracker. The caller acts on the
// result only after the windows are gone.
const wchar_t kPopupClass[] = L"PlatformMenuPopup";

// One open pop-up. items and layout.rows are taken together and share indexes, and selected is an
// index into them, or -1 for no highlight. rect is in screen coordinates, the layout rows are
// relative to it.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    RECT rect = {};
    UiMenuLayout layout;
    std::vector<UiMenuItem> items;
    int selected = -1;
};

// State of one menu session. levels[0] is the pop-up opened first, and each later level is the
// sub-menu of the selected row in the one before it.
struct Tracker {
    UiTrackRequest request;
    std::vector<Level> levels;
    UiMenuMetrics metrics;
    HFONT font = nullptr;
    bool done = false;
    bool downInside = false;  // the stylus went down while the menu was open
    UiTrackResult result;
};

// A menu belongs to the thread that opened it (the message filter runs on every thread).
thread_local Tracker *gTracker = nullptr;

// Pushes one row for each item, separators included, so that row numbers from hit tests and
// painting can index the items directly.
UiMenuLayout Measure(const std::vector<UiMenuItem> &items, const UiMenuMetrics &m, HFONT font) {
    std::vector<UiMenuRowMetrics> rows;
    for (const UiMenuItem &item : items) {
        UiMenuRowMetrics r = {};
        r.separator = (item.flags & MF_SEPARATOR) != 0;
        if (!r.separator) {
            r.labelWidth = UiTextWidth(UiMenuLabel(item.text), font);
            r.shortcutWidth = UiTextWidth(UiMenuShortcut(item.text), font);
            r.hasSub = (item.flags & MF_POPUP) != 0;
        }
        rows.push_back(r);
    }
    return UiLayoutMenu(rows, m);
}

RECT ScreenRow(const Level &level, int row) {
    RECT r = level.layout.rows[static_cast<size_t>(row)];
    OffsetRect(&r, level.rect.left, level.rect.top);
    return r;
}

// Re-reads every open level (a WM_INITMENUPOPUP handler may change any of them) and places it.
void Refresh(Tracker &t) {
    RECT area = UiMenuArea();
    // Runs from the root outward, because a sub-menu is placed against its parent's rectangle and
    // selected row, which must already be up to date.
    for (size_t i = 0; i < t.levels.size(); ++i) {
        Level &level = t.levels[i];
        level.items = UiMenuSnapshot(level.menu);
        level.layout = Measure(level.items, t.metrics, t.font);
        // The item list may have shrunk; a highlight past its end would index outside items and
        // rows.
        if (level.selected >= static_cast<int>(level.items.size())) level.selected = -1;
        SIZE size = {level.layout.width, level.layout.height};
        if (i == 0) {
            level.rect = t.request.atKey
                             ? UiPlaceAboveKey(size, t.request.key, t.request.rightKey, area)
                             : UiPlaceAtPoint(size, t.request.point, t.request.flags, area);
        } else {
            const Level &parent = t.levels[i - 1];
            RECT row = parent.selected >= 0 ? ScreenRow(parent, parent.selected) : parent.rect;
            level.rect = UiPlaceSubmenu(size, parent.rect, row, UiScale(3), t.metrics.border, area);
        }
        // The level being opened has no window yet; OpenLevel creates it from the rectangle worked
        // out here.
        if (level.window) {
            MoveWindow(level.window, level.rect.left, level.rect.top, size.cx, size.cy, TRUE);
            InvalidateRect(level.window, nullptr, FALSE);
        }
    }
}

// Closes the deepest levels first until keep of them are left.
void CloseBelow(Tracker &t, size_t keep) {
    while (t.levels.size() > keep) {
        HWND w = t.levels.back().window;
        // The level leaves the stack before its window is destroyed, so a message handled during
        // DestroyWindow no longer finds it.
        t.levels.pop_back();
        if (w) DestroyWindow(w);
    }
}

// Ends the session but does not free the Tracker, which lives in UiTrackMenu, so callers deeper in
// the stack can still read done. Calling it again does nothing more.
void Finish(Tracker &t) {
    t.done = true;
    CloseBelow(t, 0);
}

bool OpenLevel(Tracker &t, HMENU menu, int positionInParent) {
    if (!(t.request.flags & TPM_NONOTIFY)) {
        // Sent, not posted, so the owner has finished changing the items before they are read and
        // measured.
        SendMessageW(t.request.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(positionInParent, 0));
    }
    // The owner's handler may have cancelled the menu, destroyed it or destroyed the owner window,
    // so all three are tested again before a level is added.
    if (t.done || !UiMenuIsValid(menu) || !IsWindow(t.request.owner)) return false;
    Level level;
    level.menu = menu;
    t.levels.push_back(level);
    Refresh(t);
    Level &added = t.levels.back();
    added.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, L"",
                                   WS_POPUP | WS_VISIBLE, added.rect.left, added.rect.top,
                                   added.rect.right - added.rect.left,
                                   added.rect.bottom - added.rect.top, nullptr, nullptr, nullptr,
                                   nullptr);
    // Only the first pop-up takes the capture. Stylus messages then reach it even for points
    // outside it, and the hit test on screen coordinates finds the level that was meant.
    if (t.levels.size() == 1 && added.window) SetCapture(added.window);
    return added.window != nullptr;
}

// Tries each row once, starting at from and wrapping at both ends, and returns -1 when there is
// nothing but separators or no item at all.
int FirstSelectable(const Level &level, int from, int step) {
    int n = static_cast<int>(level.items.size());
    for (int k = 0; k < n; ++k) {
        // The extra + n handles a negative remainder: with n 4, from -1 and step -1 the first
        // index tried is 3, the last row.
        int i = ((from + step * k) % n + n) % n;
        if (UiMenuSelectable(level.items[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

// Highlights row `row` of level `li`; with openSub a sub-menu item opens its menu.
void Select(Tracker &t, size_t li, int row, bool openSub, bool firstInSub) {
    if (li >= t.levels.size()) return;
    Level &level = t.levels[li];
    // A copy, because OpenLevel grows the levels vector and re-reads the items, which would leave
    // a reference dangling. For the same reason the level is indexed afresh below.
    const UiMenuItem item = level.items[static_cast<size_t>(row)];
    // When the row is already highlighted with its sub-menu open, that sub-menu stays open and the
    // owner gets no second WM_INITMENUPOPUP.
    bool keepChild = t.levels.size() > li + 1 && level.selected == row &&
                     t.levels[li + 1].menu == item.sub;
    if (!keepChild) CloseBelow(t, li + 1);
    if (t.levels[li].selected != row) {
        t.levels[li].selected = row;
        InvalidateRect(t.levels[li].window, nullptr, FALSE);
    }
    if (openSub && !keepChild && item.sub && UiMenuEnabled(item)) {
        if (!OpenLevel(t, item.sub, row)) return;
        // Set for the keyboard, which needs a starting row; the stylus leaves the new level
        // without a highlight.
        if (firstInSub) {
            Level &child = t.levels.back();
            child.selected = FirstSelectable(child, 0, 1);
            InvalidateRect(child.window, nullptr, FALSE);
        }
    }
}

void Choose(Tracker &t, const UiMenuItem &item) {
    // A greyed item, a separator or a sub-menu item is ignored and the menu stays open.
    if (!UiMenuEnabled(item) || (item.flags & MF_POPUP)) return;
    t.result.chosen = true;
    t.result.command = item.id;
    Finish(t);
}

bool HitTest(const Tracker &t, POINT p, size_t *li, int *row) {
    // Goes from the deepest level to the root, since a sub-menu overlaps its parent's edge and the
    // one on top must win. A point on a border hits the level but gives row -1.
    for (size_t k = t.levels.size(); k-- > 0;) {
        const Level &level = t.levels[k];
        if (!PtInRect(&level.rect, p)) continue;
        *li = k;
        *row = -1;
        for (size_t r = 0; r < level.layout.rows.size(); ++r) {
            RECT rr = ScreenRow(level, static_cast<int>(r));
            if (PtInRect(&rr, p)) *row = static_cast<int>(r);
        }
        return true;
    }
    return false;
}

void OnKey(Tracker &t, UINT vk) {
    if (t.levels.empty()) return;
    // Keys act on the deepest open level only.
    size_t li = t.levels.size() - 1;
    Level &level = t.levels[li];
    int sel = level.selected;
    switch (vk) {
    case VK_UP:
    case VK_DOWN: {
        int step = vk == VK_DOWN ? 1 : -1;
        // Without a highlight, Down starts at the first row and Up at -1, which wraps to the last.
        int from = sel < 0 ? (step > 0 ? 0 : -1) : sel + step;
        int row = FirstSelectable(level, from, step);
        if (row >= 0) Select(t, li, row, false, false);
        break;
    }
    case VK_RIGHT:
    case VK_RETURN:
        if (sel < 0) break;
        if (level.items[static_cast<size_t>(sel)].flags & MF_POPUP) {
            if (t.levels.size() == li + 1) {
                // Re-selecting opens the sub-menu with its first row highlighted.
                level.selected = -1;
                Select(t, li, sel, true, true);
            }
        } else if (vk == VK_RETURN) {
            Choose(t, level.items[static_cast<size_t>(sel)]);
        }
        break;
    case VK_LEFT:
        if (li > 0) CloseBelow(t, li);
        break;
    case VK_ESCAPE:
        // Escape on the root level ends the session with no choice recorded, whereas Left there
        // does nothing.
        if (li > 0) CloseBelow(t, li);
        else Finish(t);
        break;
    case VK_TSOFT1:
    case VK_TSOFT2: {
        int key = vk == VK_TSOFT1 ? 0 : 1;
        // The other soft key of the same bar closes this menu and asks the caller, through the
        // result, to go on with that key. The key that opened it just closes it.
        if (t.request.bar && key != t.request.barKey) t.result.switchToKey = key;
        Finish(t);
        break;
    }
    default:
        break;
    }
}

void OnStylus(Tracker &t, UINT msg, POINT p) {
    size_t li = 0;
    int row = -1;
    bool hit = HitTest(t, p, &li, &row);
    if (msg == WM_LBUTTONDOWN) {
        // Marks that a press was seen during this session; moves and releases before that belong
        // to the press that opened the menu.
        t.downInside = true;
        if (!hit) {
            // The point is kept in screen coordinates so the caller can tell where the closing tap
            // fell.
            t.result.cancelledByTap = true;
            t.result.tap = p;
            Finish(t);
            return;
        }
        if (row >= 0 && UiMenuSelectable(t.levels[li].items[static_cast<size_t>(row)])) {
            Select(t, li, row, true, false);
        }
    } else if (msg == WM_MOUSEMOVE) {
        if (!t.downInside || !hit || row < 0) return;
        // Skipping the row already highlighted avoids redoing the selection for each small
        // movement within it.
        if (UiMenuSelectable(t.levels[li].items[static_cast<size_t>(row)]) && t.levels[li].selected != row) {
            Select(t, li, row, true, false);
        }
    } else if (msg == WM_LBUTTONUP) {
        if (!t.downInside) return;  // the release of the press that opened the menu
        t.downInside = false;
        // The choice is made on release, at the row under the stylus then, so a press can slide to
        // another item first. Releasing outside or on a border chooses nothing and leaves the menu
        // open.
        if (hit && row >= 0) Choose(t, t.levels[li].items[static_cast<size_t>(row)]);
    }
}

void PaintLevel(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const Tracker *t = gTracker;
    const Level *level = nullptr;
    if (t) {
        for (const Level &l : t->levels) {
            // No level matches while a window is being created or torn down; the window is then
            // just filled white.
            if (l.window == hwnd) level = &l;
        }
    }
    RECT client;
    GetClientRect(hwnd, &client);
    UiFill(dc, client, kUiWhite);
    if (level) {
        const UiMenuMetrics &m = t->metrics;
        // Draws one frame per pixel of border, each inset by one from the last.
        for (int b = 0; b < m.border; ++b) {
            RECT f = {client.left + b, client.top + b, client.right - b, client.bottom - b};
            UiFrame(dc, f, kUiFrame);
        }
        for (size_t i = 0; i < level->items.size() && i < level->layout.rows.size(); ++i) {
            const UiMenuItem &item = level->items[i];
            RECT row = level->layout.rows[i];
            if (item.flags & MF_SEPARATOR) {
                int y = (row.top + row.bottom) / 2;
                RECT line = {row.left + UiScale(3), y, row.right - UiScale(3), y + UiScale(1)};
                UiFill(dc, line, RGB(0xA0, 0xA0, 0xA0));
                continue;
            }
            bool selected = static_cast<int>(i) == level->selected;
            bool enabled = UiMenuEnabled(item);
            if (selected) UiFill(dc, row, UiHighlight());
            // The colour is settled once per row and shared by the mark, label, shortcut and
            // arrow. A disabled row can still be highlighted, in its own paler colour.
            COLORREF colour = selected ? UiHighlightText() : kUiBlack;
            if (!enabled) colour = selected ? RGB(0xA8, 0xB8, 0xD0) : kUiGreyText;
            if (item.flags & MF_CHECKED) {
                // The mark is a square centred in the gutter: with a gutter of 17, a row of 18 and
                // a margin of 4 it is 13 wide, placed 2 from the left and 2 from the top.
                int size = std::min(m.checkGutter, row.bottom - row.top) - UiScale(4);
                RECT box = {row.left + (m.checkGutter - size) / 2, row.top + (row.bottom - row.top - size) / 2, 0, 0};
                box.right = box.left + size;
                box.bottom = box.top + size;
                if (item.flags & MF_RADIOCHECK) UiRadioDot(dc, box, colour);
                else UiCheckMark(dc, box, colour);
            }
            RECT text = {row.left + m.checkGutter, row.top, row.right - m.rightPad, row.bottom};
            UiText(dc, UiMenuLabel(item.text), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, colour, t->font);
            std::wstring shortcut = UiMenuShortcut(item.text);
            if (!shortcut.empty()) {
                RECT sc = {level->layout.shortcutLeft, row.top, row.right - m.rightPad, row.bottom};
                UiText(dc, shortcut, sc, DT_LEFT | DT_VCENTER | DT_SINGLELINE, colour, t->font);
            }
            if (item.flags & MF_POPUP) {
                RECT arrow = {row.right - m.subArrow, row.top, row.right - UiScale(2), row.bottom};
                UiArrow(dc, arrow, kUiArrowRight, UiScale(4), colour);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        PaintLevel(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, because painting fills the whole client area itself; a
        // separate erase would flicker.
        return 1;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void UiRegisterMenuClasses() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    RegisterClassW(&wc);
}

UiTrackResult UiTrackMenu(const UiTrackRequest &request) {
    PlatformUiInit();
    UiTrackResult none;
    // One menu at a time on a thread: a second request made while one is open, such as from an
    // owner's handler, returns the default result.
    if (gTracker || !UiMenuIsValid(request.menu) || !IsWindow(request.owner)) return none;
    UiCloseDroppedCombo();
    Tracker t;
    t.request = request;
    t.font = UiFont();
    t.metrics = UiMenuMetricsFor(UiDpi(), UiFontHeight(t.font));
    // Set before the first level opens, since the owner's WM_INITMENUPOPUP handler may already
    // call UiCancelMenu, and the new window needs it to paint.
    gTracker = &t;
    if (OpenLevel(t, request.menu, request.positionInParent)) {
        t.result.shown = true;
        if (request.byKey && !t.levels.empty()) {
            Level &first = t.levels.front();
            first.selected = FirstSelectable(first, 0, 1);
            InvalidateRect(first.window, nullptr, FALSE);
        }
        UiModalLoop(
            [&] {
                // An owner destroyed while the menu is open ends it, as nobody is left to receive
                // the command.
                if (!t.done && !IsWindow(t.request.owner)) Finish(t);
                return t.done;
            },
            [&] { Finish(t); });
    }
    Finish(t);  // destroying the pop-ups ends their capture
    // Cleared last, after the windows are gone and before t goes out of scope, or the pointer
    // would outlive the Tracker.
    gTracker = nullptr;
    return t.result;
}

void UiCancelMenu() {
    // Acts on the calling thread's menu only, as gTracker is kept per thread. UiTrackMenu itself
    // returns later, once its loop sees done.
    if (gTracker && !gTracker->done) Finish(*gTracker);
}

// Returns true for a message the menu has taken. Once done is set, input passes through again even
// if UiTrackMenu has not returned yet.
bool UiMenuFilter(const MSG *msg) {
    Tracker *t = gTracker;
    if (!t || t->done) return false;
    switch (msg->message) {
    case WM_KEYDOWN:
        OnKey(*t, static_cast<UINT>(msg->wParam));
        return true;
    // Swallowed although unused, so that the window with the focus does not act on keys typed into
    // the menu.
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return true;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        POINT p = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        // Positions arrive relative to the window that got the message, and with the capture they
        // may be negative; levels are compared in screen coordinates.
        ClientToScreen(msg->hwnd, &p);
        OnStylus(*t, msg->message, p);
        return true;
    }
    default:
        return false;
    }
}

bool UiMenuIsOpen() { return gTracker && !gTracker->done; }

std::vector<UiOpenMenuLevel> UiOpenMenuLevels() {
    std::vector<UiOpenMenuLevel> out;
    if (!UiMenuIsOpen()) return out;
    // Copies each level, so the caller holds nothing that changes when the menu closes.
    for (const Level &l : gTracker->levels) out.push_back({l.menu, l.rect, l.selected, l.items});
    return out;
}

HWND UiOpenMenuBar(int *key) {
    if (!UiMenuIsOpen()) return nullptr;
    if (key) *key = gTracker->request.barKey;
    return gTracker->request.bar;
}

// --- TrackPopupMenu --------------------------------------------------------------------------

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS *) {
    PlatformUiInit();
    if (!UiMenuIsValid(menu) || !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UiTrackRequest request;
    request.owner = owner;
    request.menu = menu;
    request.flags = flags;
    request.point = POINT{x, y};
    UiTrackResult result = UiTrackMenu(request);
    if (!result.shown) return FALSE;
    // With TPM_RETURNCMD the command goes back as the result and is not posted, even when one was
    // chosen.
    if (flags & TPM_RETURNCMD) return result.chosen ? static_cast<BOOL>(result.command) : 0;
    // The owner may have been destroyed while the menu was open, so the check made on entry no
    // longer holds.
    if (result.chosen && IsWindow(owner)) {
        UiPostCommand(owner, result.command, 0);
    }
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT *) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
