// The drop-down list: a box showing the selected entry, and the list that drops below it.
#include <algorithm>
#include <cwctype>
#include <map>
#include <vector>

#include "platform/ui/control_common.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

// Keeps one state record for each combo box in a map keyed by window handle, and runs two window
// procedures over it: ComboProc for the box, and ListProc for the popup, which finds its box by
// searching the map for its own handle. OpenList and CloseList create and destroy the popup. A
// choice made by pen or key closes the list first and then goes through Pick, the one place that
// reports a changed selection. While a list is open, UiComboFilter takes the keys before the box
// sees them. Notifying the parent runs its code, which may destroy the box, so state is looked up
// again by handle afterwards.
const wchar_t kListClass[] = L"PlatformComboList";
const UINT kVkF4 = 0x73;
// Upper limit on the rows of a dropped list, and also the page step of a closed box, which has no
// open list to measure.
const int kMaxRows = 10;

struct ComboItem {
    std::wstring text;
    LPARAM data = 0;
};

// sel, hot and top are indexes into items, not screen rows. sel is the entry the box shows, hot
// the highlighted one in the open list, and -1 means none for both; hot becomes sel only through
// Pick. tracking means a press began on the rows, dragThumb that it began on the scroll thumb, and
// dragOffset is how far below the thumb's top the pen took hold.
struct ComboState {
    std::vector<ComboItem> items;
    int sel = -1;
    HWND list = nullptr;  // the dropped list, while open
    int hot = -1;
    int top = 0;
    int rows = 0;         // rows the open list shows
    bool tracking = false;
    bool dragThumb = false;
    int dragOffset = 0;
};

// Adding or removing other boxes leaves a map element where it is, so a ComboState pointer stays
// valid until its own box is erased in OnNcDestroy.
std::map<HWND, ComboState> &Combos() {
    static std::map<HWND, ComboState> all;
    return all;
}
// Holds the handle of the combo box, not of its popup. OpenList closes the box named here before
// it opens another, which keeps a thread to one open list.
thread_local HWND gDropped = nullptr;  // the open list of this thread

ComboState *Find(HWND hwnd) {
    auto it = Combos().find(hwnd);
    return it == Combos().end() ? nullptr : &it->second;
}

// Gives null while the popup is still being created, because OpenList stores its handle only
// afterwards, and again once CloseList has cleared it. The list's handlers therefore have to cope
// with having no combo box.
HWND ComboOfList(HWND list) {
    for (auto &e : Combos()) {
        if (e.second.list == list) return e.first;
    }
    return nullptr;
}

int RowHeight(HWND combo) { return UiFontHeight(UiFontOf(combo)) + UiScale(5); }
int BoxHeight(HWND combo) { return UiFontHeight(UiFontOf(combo)) + UiScale(8); }
int BarWidth() { return UiScale(13); }

bool SameTextNoCase(const std::wstring &a, const std::wstring &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    }
    return true;
}

// When one text is the start of the other, the shorter sorts first, so "Map" comes before "maps".
// Texts that differ only in case are not less than each other either way.
bool LessNoCase(const std::wstring &a, const std::wstring &b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        wint_t x = std::towlower(static_cast<wint_t>(a[i])), y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// Scrolls by the least that brings the hot entry into view. With 10 rows and top 0, hot 12 gives
// top 12 - 10 + 1 = 3; with top 5, hot 2 gives top 2. Nothing moves while no entry is hot or no
// list has been laid out.
void EnsureHotVisible(ComboState &s) {
    if (s.hot < 0 || s.rows <= 0) return;
    if (s.hot < s.top) s.top = s.hot;
    if (s.hot >= s.top + s.rows) s.top = s.hot - s.rows + 1;
    s.top = UiScrollClampTop(s.top, static_cast<int>(s.items.size()), s.rows);
}

// Inset by one pixel on the top, right and bottom so the bar stays inside the frame PaintList
// draws.
RECT ListBar(HWND list) {
    RECT c;
    GetClientRect(list, &c);
    return RECT{c.right - 1 - BarWidth(), c.top + 1, c.right - 1, c.bottom - 1};
}

bool HasBar(const ComboState &s) { return static_cast<int>(s.items.size()) > s.rows; }

// Painting, hit testing and thumb dragging all take the layout from here, so what is drawn and
// what the pen hits agree.
UiScrollParts ListParts(HWND list, const ComboState &s) {
    return UiScrollLayout(ListBar(list), static_cast<int>(s.items.size()), s.rows, s.top, UiScale(10));
}

// Does nothing when the list is already closed, so callers need not check. The parent is told
// last, and since its handler may destroy the box, a caller must not use a ComboState pointer it
// held from before this call.
void CloseList(HWND combo) {
    ComboState *s = Find(combo);
    if (!s || !s->list) return;
    HWND list = s->list;
    // Cleared before the window is destroyed, so messages sent to the popup during its destruction
    // find no combo box, and a nested CloseList returns at once.
    s->list = nullptr;
    s->tracking = s->dragThumb = false;
    if (gDropped == combo) gDropped = nullptr;
    DestroyWindow(list);  // ends its capture
    InvalidateRect(combo, nullptr, FALSE);
    UiNotifyParent(combo, CBN_CLOSEUP);
}

// The user picked an entry: the box shows it and the parent hears of the change.
void Pick(HWND combo, int index) {
    // An index out of range is ignored, which lets callers pass -1 when nothing is highlighted.
    ComboState *s = Find(combo);
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return;
    bool changed = s->sel != index;
    // Stored before the notification, so a parent that asks for the selection while handling it
    // gets the new entry. Picking the entry already selected sends nothing.
    s->sel = index;
    InvalidateRect(combo, nullptr, FALSE);
    if (changed) UiNotifyParent(combo, CBN_SELCHANGE);
}

void OpenList(HWND combo) {
    ComboState *s = Find(combo);
    if (!s || s->list || !IsWindowEnabled(combo)) return;
    if (gDropped) CloseList(gDropped);
    // The parent may fill the list in answer to this, or destroy the box. That is why the state is
    // looked up again and the entries are counted only afterwards.
    UiNotifyParent(combo, CBN_DROPDOWN);
    s = Find(combo);
    if (!s || !IsWindow(combo)) return;
    RECT box;
    GetWindowRect(combo, &box);
    RECT area = UiMenuArea();
    int rowH = RowHeight(combo);
    // The 2 is the popup's one-pixel frame at top and bottom, added back in height. Take rows of
    // 20, 12 entries, 98 pixels below and 278 above: fit is 278 / 20 = 13, the cap leaves 10 rows,
    // and height is 202. That does not fit below and there is more room above, so the list opens
    // upwards.
    int below = area.bottom - box.bottom - 2, above = box.top - area.top - 2;
    int count = static_cast<int>(s->items.size());
    int fit = std::max(below, above) / rowH;
    // At least one row, even for an empty list or where there is no room for one.
    int rows = std::max(1, std::min({count, kMaxRows, fit}));
    int height = rows * rowH + 2;
    bool down = height <= below || below >= above;
    int y = down ? box.bottom : box.top - height;
    s->rows = rows;
    // The list opens on the selected entry, scrolled into view: with 20 entries, 10 rows and entry
    // 14 selected, top becomes 5.
    s->hot = s->sel;
    s->top = 0;
    EnsureHotVisible(*s);
    // The popup has no parent or owner, so it does not vanish with the box; hiding, disabling or
    // destroying the box has to close it explicitly. It asks not to be activated because a box
    // that loses the focus closes its list.
    s->list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kListClass, L"", WS_POPUP | WS_VISIBLE,
                              box.left, y, box.right - box.left, height, nullptr, nullptr, nullptr, nullptr);
    if (!s->list) return;
    gDropped = combo;
    // With the capture, presses outside the popup come to it as well, which is how
    // OnListButtonDown notices a tap elsewhere.
    SetCapture(s->list);
    InvalidateRect(combo, nullptr, FALSE);
}

void PaintList(HWND list) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(list, &c);
    UiFill(dc, c, kUiWhite);
    UiFrame(dc, c, kUiFrame);
    HWND combo = ComboOfList(list);
    ComboState *s = combo ? Find(combo) : nullptr;
    if (s) {
        int rowH = RowHeight(combo);
        // The rows stop at the scroll bar when there is one, so the highlight does not run beneath
        // it.
        int right = HasBar(*s) ? ListBar(list).left : c.right - 1;
        HFONT font = UiFontOf(combo);
        for (int r = 0; r < s->rows; ++r) {
            int i = s->top + r;
            // The row count is fixed when the list opens, so entries deleted while it is open can
            // leave fewer than that; the remaining rows stay blank.
            if (i >= static_cast<int>(s->items.size())) break;
            RECT row = {c.left + 1, c.top + 1 + r * rowH, right, c.top + 1 + (r + 1) * rowH};
            bool hot = i == s->hot;
            if (hot) UiFill(dc, row, UiHighlight());
            RECT text = row;
            text.left += UiScale(4);
            UiText(dc, s->items[static_cast<size_t>(i)].text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                   hot ? UiHighlightText() : kUiBlack, font);
        }
        if (HasBar(*s)) UiDrawScrollBar(dc, ListParts(list, *s));
    }
    EndPaint(list, &ps);
}

// Gives an entry index, or -1 when the point is on no entry. With rows of 20 and top 5, y = 47
// gives (47 - 1) / 20 = row 2, hence entry 7. The top frame pixel counts as the first row, since
// -1 / 20 rounds to 0, while the bottom one falls past the last row and gives -1.
int RowAt(HWND list, const ComboState &s, HWND combo, POINT p) {
    RECT c;
    GetClientRect(list, &c);
    if (!PtInRect(&c, p)) return -1;
    int r = (p.y - c.top - 1) / RowHeight(combo);
    int i = s.top + r;
    return (r >= 0 && r < s.rows && i < static_cast<int>(s.items.size())) ? i : -1;
}

// The drop-down list's handlers, one per message; `s` is null once the combo box is gone.
LRESULT OnListPaint(HWND list, HWND, ComboState *, LPARAM) {
    PaintList(list);
    return 0;
}

// Claims the background as erased, because PaintList fills the whole client area itself; erasing
// first would only flicker.
LRESULT OnListEraseBackground(HWND, HWND, ComboState *, LPARAM) {
    return 1;
}

// The pen moving or lifted over the list: drags the thumb, or follows the rows and picks the
// one it is lifted on.
LRESULT TrackPen(HWND list, HWND combo, ComboState *s, POINT p, bool up) {
    int count = static_cast<int>(s->items.size());
    if (s->dragThumb) {
        if (up) s->dragThumb = false;
        else s->top = UiScrollTopForThumb(ListParts(list, *s), count, s->rows, p.y - s->dragOffset);
        InvalidateRect(list, nullptr, FALSE);
        return 0;
    }
    // A press on the scroll bar does not set tracking, so lifting the pen after it picks nothing.
    if (!s->tracking) return 0;
    int row = RowAt(list, *s, combo, p);
    // Off the rows the last highlight stays.
    if (row >= 0 && row != s->hot) {
        s->hot = row;
        InvalidateRect(list, nullptr, FALSE);
    }
    if (up) {
        s->tracking = false;
        // Lifting the pen off the rows leaves the list open. On a row, the list closes before the
        // pick is reported, and `s` is not touched again because either notification may have
        // destroyed the box.
        if (row >= 0) {
            CloseList(combo);
            Pick(combo, row);
        }
    }
    return 0;
}

LRESULT OnListButtonDown(HWND list, HWND combo, ComboState *s, LPARAM lParam) {
    if (!s) return 0;
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT c;
    GetClientRect(list, &c);
    int count = static_cast<int>(s->items.size());
    if (!PtInRect(&c, p)) {
        CloseList(combo);  // a tap outside closes it, the box's own included
        return 0;
    }
    // Tested before the rows, because RowAt looks only at the height of a point inside the list
    // and would take a press on the bar for one on an entry.
    if (HasBar(*s) && p.x >= ListBar(list).left) {
        UiScrollParts parts = ListParts(list, *s);
        switch (UiScrollHitTest(parts, p)) {
        case kUiScrollLineUp: s->top = UiScrollClampTop(s->top - 1, count, s->rows); break;
        case kUiScrollLineDown: s->top = UiScrollClampTop(s->top + 1, count, s->rows); break;
        case kUiScrollPageUp: s->top = UiScrollClampTop(s->top - s->rows, count, s->rows); break;
        case kUiScrollPageDown: s->top = UiScrollClampTop(s->top + s->rows, count, s->rows); break;
        case kUiScrollThumb:
            s->dragThumb = true;
            s->dragOffset = p.y - parts.thumb.top;
            break;
        default: break;
        }
        InvalidateRect(list, nullptr, FALSE);
        return 0;
    }
    s->tracking = true;
    // Runs the press through the same path as a move, so the row under the pen lights up at once.
    return TrackPen(list, combo, s, p, false);
}

LRESULT OnListMouseMove(HWND list, HWND combo, ComboState *s, LPARAM lParam) {
    if (!s) return 0;
    return TrackPen(list, combo, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
}

LRESULT OnListButtonUp(HWND list, HWND combo, ComboState *s, LPARAM lParam) {
    if (!s) return 0;
    return TrackPen(list, combo, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, true);
}

// Three rows a notch; the row under the pen stays the picked one until it moves.
LRESULT OnListWheel(HWND list, HWND, ComboState *s, WPARAM wParam) {
    if (!s) return 0;
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // A full notch of 120 gives -360 / 120 = -3 rows, towards the top. A small turn such as 30
    // rounds to 0, so the next line makes it one row in its direction.
    int rows = -delta * 3 / WHEEL_DELTA;
    if (rows == 0 && delta != 0) rows = delta > 0 ? -1 : 1;
    s->top = UiScrollClampTop(s->top + rows, static_cast<int>(s->items.size()), s->rows);
    InvalidateRect(list, nullptr, FALSE);
    return 0;
}

// Page Up and Page Down step by the rows a dropped list shows, Home and End go to the ends;
// -1 for any other key.
int PagedIndex(UINT vk, int current, int count, int page) {
    if (count <= 0) return -1;
    if (page < 1) page = 1;
    const int from = current < 0 ? 0 : current;
    switch (vk) {
    case VK_PRIOR: return std::max(0, from - page);
    // With no current entry, Page Down goes to the last row of the first page: for a page of 10
    // and 25 entries that is index 9. From 3 it goes to 13, and from 20 it stops at 24.
    case VK_NEXT: return std::min(count - 1, current < 0 ? page - 1 : from + page);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    default: return -1;
    }
}

typedef LRESULT (*DropListHandler)(HWND list, HWND combo, ComboState *s, LPARAM lParam);
struct DropListHandlerEntry {
    UINT msg;
    DropListHandler on;
};
const DropListHandlerEntry kDropListHandlers[] = {
    {WM_PAINT, OnListPaint},
    {WM_ERASEBKGND, OnListEraseBackground},
    {WM_LBUTTONDOWN, OnListButtonDown},
    {WM_MOUSEMOVE, OnListMouseMove},
    {WM_LBUTTONUP, OnListButtonUp},
};

LRESULT ListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = ComboOfList(list);
    ComboState *s = combo ? Find(combo) : nullptr;
    // Kept out of the table because the wheel's turn is in wParam, which the table's handlers are
    // not given.
    if (msg == WM_MOUSEWHEEL) return OnListWheel(list, combo, s, wParam);
    for (const DropListHandlerEntry &entry : kDropListHandlers)
        if (entry.msg == msg) return entry.on(list, combo, s, lParam);
    return DefWindowProcW(list, msg, wParam, lParam);
}

void PaintBox(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    ComboState *s = Find(hwnd);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    UiFill(dc, c, enabled ? kUiWhite : kUiFaceColour);
    UiFrame(dc, c, enabled ? kUiFrame : kUiGreyText);
    int h = c.bottom - c.top;
    // The button is as wide as the inside of the box is high, with a scaled minimum, but takes no
    // more than half the width so that some room for text remains.
    int button = std::min(static_cast<int>(c.right - c.left) / 2, std::max(UiScale(14), h - 2));
    RECT arrow = {c.right - 1 - button, c.top + 1, c.right - 1, c.bottom - 1};
    UiFill(dc, arrow, s && s->list ? kUiBarPressed : kUiFaceColour);
    RECT edge = {arrow.left, arrow.top, arrow.left + 1, arrow.bottom};
    UiFill(dc, edge, RGB(0xB0, 0xB0, 0xB0));
    UiArrow(dc, arrow, kUiArrowDown, std::max(2, UiScale(4)), enabled ? kUiBlack : kUiGreyText);
    if (s && s->sel >= 0 && s->sel < static_cast<int>(s->items.size())) {
        RECT text = {c.left + 1, c.top + 1, arrow.left, c.bottom - 1};
        // While the list is open the highlight belongs to its hot row, so the box drops its own.
        bool focused = GetFocus() == hwnd && !s->list && enabled;
        if (focused) UiFill(dc, text, UiHighlight());
        text.left += UiScale(3);
        COLORREF colour = !enabled ? kUiGreyText : (focused ? UiHighlightText() : kUiBlack);
        UiText(dc, s->items[static_cast<size_t>(s->sel)].text, text,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, colour, UiFontOf(hwnd));
    }
    EndPaint(hwnd, &ps);
}

// The pointer must not be null; OnAddOrInsertString checks that first.
bool FitsEntry(LPARAM text) {
    return UiBoundedLength(reinterpret_cast<const wchar_t *>(text), PLATFORM_UI_LIST_TEXT_MAX) <=
           PLATFORM_UI_LIST_TEXT_MAX;
}

// Keeps a closed box one row high when it was made as high as its dropped list.
void KeepBoxHeight(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    int box = BoxHeight(hwnd);
    // Heights up to twice the box are left alone: for a box of 24, 48 stays and 200 becomes 24.
    // The limit also ends the recursion, since the size message caused by MoveWindow finds the
    // height already reduced.
    if (r.bottom - r.top <= 2 * box) return;
    // GetWindowRect gives screen coordinates, but MoveWindow places a child relative to its
    // parent's client area, so the corner is converted to keep the box where it is.
    POINT p = {r.left, r.top};
    HWND parent = GetParent(hwnd);
    if (parent) ScreenToClient(parent, &p);
    MoveWindow(hwnd, p.x, p.y, r.right - r.left, box, TRUE);
}

LRESULT OnCreate(HWND hwnd, LPARAM) {
    Combos()[hwnd] = ComboState();
    return 0;
}

LRESULT OnDestroy(HWND hwnd, ComboState *, UINT, WPARAM, LPARAM) {
    CloseList(hwnd);
    return 0;
}

// The state goes with the last message a window receives, so the handlers that run during
// destruction still find it.
LRESULT OnNcDestroy(HWND hwnd, ComboState *, UINT msg, WPARAM wParam, LPARAM lParam) {
    Combos().erase(hwnd);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT OnPaint(HWND hwnd, ComboState *, UINT, WPARAM, LPARAM) {
    PaintBox(hwnd);
    return 0;
}

LRESULT OnEraseBackground(HWND, ComboState *, UINT, WPARAM, LPARAM) {
    return 1;
}

LRESULT OnSize(HWND hwnd, ComboState *, UINT, WPARAM, LPARAM) {
    KeepBoxHeight(hwnd);
    return 0;
}

LRESULT OnSetFont(HWND hwnd, ComboState *, UINT msg, WPARAM wParam, LPARAM lParam) {
    DefWindowProcW(hwnd, msg, wParam, lParam);
    // lParam is the sender's redraw flag; when it is zero the new font shows at the next repaint.
    if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnEnable(HWND hwnd, ComboState *, UINT, WPARAM wParam, LPARAM) {
    if (!wParam) CloseList(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnShowWindow(HWND hwnd, ComboState *, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!wParam) CloseList(hwnd);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT OnSetFocus(HWND hwnd, ComboState *, UINT, WPARAM, LPARAM) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UiNotifyParent(hwnd, CBN_SETFOCUS);
    return 0;
}

LRESULT OnKillFocus(HWND hwnd, ComboState *, UINT, WPARAM, LPARAM) {
    CloseList(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    UiNotifyParent(hwnd, CBN_KILLFOCUS);
    return 0;
}

LRESULT OnGetDlgCode(HWND, ComboState *s, UINT, WPARAM, LPARAM) {
    // Inside a dialog, Enter, Escape and the arrows are claimed only while the list is open. With
    // the list closed they keep their dialog meaning.
    return s->list ? (DLGC_WANTARROWS | DLGC_WANTALLKEYS) : 0;
}

LRESULT OnGetText(HWND, ComboState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = static_cast<int>(s->items.size());
    return UiCopyText(s->sel >= 0 && s->sel < count ? s->items[static_cast<size_t>(s->sel)].text : L"",
                      reinterpret_cast<wchar_t *>(lParam), static_cast<int>(wParam));
}

LRESULT OnGetTextLength(HWND, ComboState *s, UINT, WPARAM, LPARAM) {
    int count = static_cast<int>(s->items.size());
    return s->sel >= 0 && s->sel < count ? static_cast<LRESULT>(s->items[static_cast<size_t>(s->sel)].text.size()) : 0;
}

LRESULT OnSetText(HWND, ComboState *, UINT, WPARAM, LPARAM) {
    return FALSE;  // a drop-down list shows its entries only
}

LRESULT OnLButtonDown(HWND hwnd, ComboState *, UINT, WPARAM, LPARAM) {
    SetFocus(hwnd);
    // Taking the focus notifies the parent, which may have destroyed the box, so it is looked up
    // again instead of trusting the pointer passed in.
    if (Find(hwnd)) OpenList(hwnd);
    return 0;
}

LRESULT OnKeyDown(HWND hwnd, ComboState *s, UINT, WPARAM wParam, LPARAM) {
    int count = static_cast<int>(s->items.size());
    int step = 0;
    if (wParam == VK_LEFT || wParam == VK_UP) step = -1;
    if (wParam == VK_RIGHT || wParam == VK_DOWN) step = 1;
    // Without a selection either direction picks the first entry; otherwise the step stops at the
    // ends and does not wrap.
    if (step && count > 0) Pick(hwnd, s->sel < 0 ? 0 : std::max(0, std::min(count - 1, s->sel + step)));
    const int paged = PagedIndex(static_cast<UINT>(wParam), s->sel, count, std::min(count, kMaxRows));
    if (paged >= 0) Pick(hwnd, paged);
    if (wParam == VK_RETURN || wParam == VK_SPACE || wParam == kVkF4) OpenList(hwnd);
    return 0;
}

// Returns the index the entry landed at, or CB_ERR for a null or overlong text or a position past
// the end. Only CB_ADDSTRING honours CBS_SORT; CB_INSERTSTRING puts the entry where it is told.
LRESULT OnAddOrInsertString(HWND hwnd, ComboState *s, UINT msg, WPARAM wParam, LPARAM lParam) {
    int count = static_cast<int>(s->items.size());
    if (!lParam || !FitsEntry(lParam)) return CB_ERR;
    ComboItem item;
    item.text = reinterpret_cast<const wchar_t *>(lParam);
    int at = count;
    if (msg == CB_INSERTSTRING) {
        // The cast brings back a -1 sent as an unsigned value. A negative position appends; with 3
        // entries, 3 appends too and 4 is refused.
        int want = static_cast<int>(static_cast<intptr_t>(wParam));
        if (want > count) return CB_ERR;
        if (want >= 0) at = want;
    } else if (UiStyle(hwnd) & CBS_SORT) {
        // Stops at the first entry that sorts after the new one, so an equal text goes behind
        // those already there.
        at = 0;
        while (at < count && !LessNoCase(item.text, s->items[static_cast<size_t>(at)].text)) ++at;
    }
    s->items.insert(s->items.begin() + at, item);
    // Keeps the same entry selected: with entry 2 selected, inserting at 1 moves it to 3.
    if (s->sel >= at) ++s->sel;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (s->list) InvalidateRect(s->list, nullptr, FALSE);
    return at;
}

LRESULT OnDeleteString(HWND hwnd, ComboState *s, UINT, WPARAM wParam, LPARAM) {
    int count = static_cast<int>(s->items.size());
    int at = static_cast<int>(static_cast<intptr_t>(wParam));
    if (at < 0 || at >= count) return CB_ERR;
    s->items.erase(s->items.begin() + at);
    // Deleting the selected entry leaves no selection, and the parent is not notified. One deleted
    // above the selection moves its index down by one.
    if (s->sel == at) s->sel = -1;
    else if (s->sel > at) --s->sel;
    if (s->hot >= static_cast<int>(s->items.size())) s->hot = -1;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (s->list) InvalidateRect(s->list, nullptr, FALSE);
    return static_cast<LRESULT>(s->items.size());
}

LRESULT OnResetContent(HWND hwnd, ComboState *s, UINT, WPARAM, LPARAM) {
    // An open list would have nothing left to show. Closing it notifies the parent, hence the
    // fresh lookup before the entries are cleared.
    CloseList(hwnd);
    s = Find(hwnd);
    if (!s) return CB_ERR;
    s->items.clear();
    s->sel = -1;
    InvalidateRect(hwnd, nullptr, FALSE);
    return CB_OKAY;
}

LRESULT OnGetCount(HWND, ComboState *s, UINT, WPARAM, LPARAM) {
    int count = static_cast<int>(s->items.size());
    return count;
}

LRESULT OnGetCurSel(HWND, ComboState *s, UINT, WPARAM, LPARAM) {
    return s->sel >= 0 ? static_cast<LRESULT>(s->sel) : static_cast<LRESULT>(CB_ERR);
}

// Changes the selection without telling the parent; CBN_SELCHANGE is for the user's choices, made
// through Pick. An index out of range, such as -1, clears the selection and returns CB_ERR even
// though the clearing took effect.
LRESULT OnSetCurSel(HWND hwnd, ComboState *s, UINT, WPARAM wParam, LPARAM) {
    int count = static_cast<int>(s->items.size());
    int at = static_cast<int>(static_cast<intptr_t>(wParam));
    InvalidateRect(hwnd, nullptr, FALSE);
    if (at < 0 || at >= count) {
        s->sel = -1;
        return CB_ERR;
    }
    s->sel = at;
    return at;
}

LRESULT OnGetItemText(HWND, ComboState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = static_cast<int>(s->items.size());
    int at = static_cast<int>(static_cast<intptr_t>(wParam));
    if (at < 0 || at >= count || !lParam) return CB_ERR;
    const std::wstring &text = s->items[static_cast<size_t>(at)].text;
    // The message carries no buffer size, so the whole text and its NUL are copied. The caller
    // must provide one character more than CB_GETLBTEXTLEN reports.
    return UiCopyText(text, reinterpret_cast<wchar_t *>(lParam), static_cast<int>(text.size()) + 1);
}

LRESULT OnGetItemTextLength(HWND, ComboState *s, UINT, WPARAM wParam, LPARAM) {
    int count = static_cast<int>(s->items.size());
    int at = static_cast<int>(static_cast<intptr_t>(wParam));
    if (at < 0 || at >= count) return CB_ERR;
    return static_cast<LRESULT>(s->items[static_cast<size_t>(at)].text.size());
}

// An entry whose stored value is -1 cannot be told from a CB_ERR result.
LRESULT OnGetItemData(HWND, ComboState *s, UINT, WPARAM wParam, LPARAM) {
    int count = static_cast<int>(s->items.size());
    int at = static_cast<int>(static_cast<intptr_t>(wParam));
    return (at < 0 || at >= count) ? CB_ERR : s->items[static_cast<size_t>(at)].data;
}

LRESULT OnSetItemData(HWND, ComboState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = static_cast<int>(s->items.size());
    int at = static_cast<int>(static_cast<intptr_t>(wParam));
    if (at < 0 || at >= count) return CB_ERR;
    s->items[static_cast<size_t>(at)].data = lParam;
    return TRUE;
}

LRESULT OnFindStringExact(HWND, ComboState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = static_cast<int>(s->items.size());
    if (!lParam || count == 0) return CB_ERR;
    std::wstring wanted = reinterpret_cast<const wchar_t *>(lParam);
    int start = static_cast<int>(static_cast<intptr_t>(wParam));
    if (start < -1 || start >= count) start = -1;
    for (int k = 1; k <= count; ++k) {
        // The search begins after `start` and wraps round, reaching `start` itself last: with 4
        // entries and start 2 the order is 3, 0, 1, 2. A start of -1, or one out of range, begins
        // at entry 0.
        int i = (start + k) % count;
        if (SameTextNoCase(s->items[static_cast<size_t>(i)].text, wanted)) return i;
    }
    return CB_ERR;
}

// Unlike CB_SETCURSEL this goes through Pick, so the parent is notified as if the user had chosen
// the entry.
LRESULT OnUserSelect(HWND hwnd, ComboState *, UINT, WPARAM wParam, LPARAM) {
    Pick(hwnd, static_cast<int>(wParam));
    return 0;
}

LRESULT OnShowDropDown(HWND hwnd, ComboState *, UINT, WPARAM wParam, LPARAM) {
    if (wParam) OpenList(hwnd);
    else CloseList(hwnd);
    return TRUE;
}

LRESULT OnGetDroppedState(HWND, ComboState *s, UINT, WPARAM, LPARAM) {
    return s->list != nullptr;
}

typedef LRESULT (*ComboHandler)(HWND hwnd, ComboState *s, UINT msg, WPARAM wParam, LPARAM lParam);
struct ComboHandlerEntry {
    UINT msg;
    ComboHandler on;
};
const ComboHandlerEntry kComboHandlers[] = {
    {WM_DESTROY, OnDestroy},
    {WM_NCDESTROY, OnNcDestroy},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SIZE, OnSize},
    {WM_SETFONT, OnSetFont},
    {WM_ENABLE, OnEnable},
    {WM_SHOWWINDOW, OnShowWindow},
    {WM_SETFOCUS, OnSetFocus},
    {WM_KILLFOCUS, OnKillFocus},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_GETTEXT, OnGetText},
    {WM_GETTEXTLENGTH, OnGetTextLength},
    {WM_SETTEXT, OnSetText},
    {WM_LBUTTONDOWN, OnLButtonDown},
    {WM_KEYDOWN, OnKeyDown},
    {CB_ADDSTRING, OnAddOrInsertString},
    {CB_INSERTSTRING, OnAddOrInsertString},
    {CB_DELETESTRING, OnDeleteString},
    {CB_RESETCONTENT, OnResetContent},
    {CB_GETCOUNT, OnGetCount},
    {CB_GETCURSEL, OnGetCurSel},
    {CB_SETCURSEL, OnSetCurSel},
    {CB_GETLBTEXT, OnGetItemText},
    {CB_GETLBTEXTLEN, OnGetItemTextLength},
    {CB_GETITEMDATA, OnGetItemData},
    {CB_SETITEMDATA, OnSetItemData},
    {CB_FINDSTRINGEXACT, OnFindStringExact},
    {kUiMsgUserSelect, OnUserSelect},
    {CB_SHOWDROPDOWN, OnShowDropDown},
    {CB_GETDROPPEDSTATE, OnGetDroppedState},
};

LRESULT ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup because this message creates the state. Any message without a
    // state, before this one or after WM_NCDESTROY, gets default handling, so the handlers in the
    // table can rely on `s` not being null on entry.
    if (msg == WM_CREATE) return OnCreate(hwnd, lParam);
    ComboState *s = Find(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    for (const ComboHandlerEntry &entry : kComboHandlers)
        if (entry.msg == msg) return entry.on(hwnd, s, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

// Must run before a combo box is created; the second class is the popup that OpenList creates by
// name.
void UiRegisterComboClass() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ComboProc;
    wc.lpszClassName = WC_COMBOBOXW;
    RegisterClassW(&wc);
    WNDCLASSW lc = {};
    lc.lpfnWndProc = ListProc;
    lc.lpszClassName = kListClass;
    RegisterClassW(&lc);
}

void UiCloseDroppedCombo() {
    if (gDropped) CloseList(gDropped);
}

// Returns true when the message has been used up and must not be dispatched. Arrow and paging keys
// move only the highlight, so the selection changes on Enter alone and any other way of closing
// keeps it. Messages other than keys pass through.
bool UiComboFilter(const MSG *msg) {
    HWND combo = gDropped;
    if (!combo) return false;
    ComboState *s = Find(combo);
    if (!s || !s->list) return false;
    // Releases and characters are swallowed while the list is open, so the focused window does not
    // get the rest of a key press whose start was taken here.
    if (msg->message == WM_KEYUP || msg->message == WM_CHAR) {
        return msg->wParam != VK_TSOFT1 && msg->wParam != VK_TSOFT2;
    }
    if (msg->message != WM_KEYDOWN) return false;
    int count = static_cast<int>(s->items.size());
    switch (msg->wParam) {
    case VK_UP:
    case VK_DOWN:
        if (count > 0) {
            int step = msg->wParam == VK_DOWN ? 1 : -1;
            s->hot = s->hot < 0 ? 0 : std::max(0, std::min(count - 1, s->hot + step));
            EnsureHotVisible(*s);
            InvalidateRect(s->list, nullptr, FALSE);
        }
        return true;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        if (count > 0) {
            // The count is above zero and only paging keys get here, so the result is a valid
            // index.
            s->hot = PagedIndex(static_cast<UINT>(msg->wParam), s->hot, count, s->rows);
            EnsureHotVisible(*s);
            InvalidateRect(s->list, nullptr, FALSE);
        }
        return true;
    case VK_RETURN: {
        // Copied first, because CloseList notifies the parent and `s` may not outlive that. With
        // nothing highlighted this is -1, and Pick ignores it.
        int pick = s->hot;
        CloseList(combo);
        Pick(combo, pick);
        return true;
    }
    case VK_TSOFT1:
    case VK_TSOFT2:
        CloseList(combo);
        return false;  // the soft key still acts
    default:
        CloseList(combo);  // Escape, and any other key, closes the list unchanged
        return true;
    }
}
