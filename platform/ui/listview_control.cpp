// The list view control in report view.
#include <algorithm>
#include <cwctype>
#include <map>

#include "platform/ui/control_common.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listview_internal.h"
#include "platform/ui/listview_model.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

const UINT kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24;

// What one list view window remembers between messages. ListProc looks it up by window and hands
// it to the handler; the rows, columns and first visible row sit in `model`, the rest is drawing
// resources and the state of a press in progress.
struct ListState {
    UiListModel model;
    // Owned by the list once set: OnDestroy destroys both image lists unless the window has
    // LVS_SHAREIMAGELISTS.
    HIMAGELIST small = nullptr;
    HIMAGELIST state = nullptr;
    // Kept for LVM_GETEXTENDEDLISTVIEWSTYLE; painting and input do not consult it.
    DWORD exStyle = 0;
    bool tracking = false;   // a press on the rows
    // The row under the press, or -1 when the press fell below the last row. OnLButtonUp compares
    // it with the row under the release.
    int pressedRow = -1;
    bool dragThumb = false;
    // Distance from the thumb's top edge to the press, so that the thumb does not jump to the
    // stylus when a drag starts.
    int dragOffset = 0;
};

// The map is built on first use. Inserting or erasing one window's entry leaves pointers to the
// others valid, so a ListState pointer dies only when its own window gets WM_NCDESTROY.
std::map<HWND, ListState> &Lists() {
    static std::map<HWND, ListState> all;
    return all;
}

// Null once the window's state is gone. Code that has sent a message to the parent calls this
// again before touching the state, because the parent may have destroyed the list meanwhile.
ListState *Find(HWND hwnd) {
    auto it = Lists().find(hwnd);
    return it == Lists().end() ? nullptr : &it->second;
}

// A state image list with a real height decides alone, even when the text is taller. Otherwise the
// font height + 2 is raised to the small icon's height: a font of 13 gives 15, and 16-pixel icons
// make it 16. Scrolling, hit testing and painting divide or multiply by this value, so they must
// all take it from here.
int RowHeight(HWND hwnd, const ListState &s) {
    int w = 0, h = 0;
    if (s.state && ImageList_GetIconSize(s.state, &w, &h) && h > 0) return h;
    int rh = UiFontHeight(UiFontOf(hwnd)) + 2;
    if (s.small && ImageList_GetIconSize(s.small, &w, &h)) rh = std::max(rh, h);
    return rh;
}

// Counts whole rows and gives at least 1, so that paging still moves in a very low window. A
// client height of 100 with rows of 18 gives 5; Paint still draws the cut sixth row in the
// remaining 10 pixels.
int PageRows(HWND hwnd, const ListState &s) {
    RECT c;
    GetClientRect(hwnd, &c);
    return std::max(1, static_cast<int>(c.bottom - c.top) / RowHeight(hwnd, s));
}

// A list that fits exactly has no bar: 5 rows on a page of 5 show none, 6 rows do.
bool HasBar(HWND hwnd, const ListState &s) { return UiLvCount(s.model) > PageRows(hwnd, s); }

// The strip at the right edge, computed whether or not the bar shows, so callers test HasBar
// first. The width of 13 is repeated in DrawnWidths, Paint and OnGetItemRect and has to be changed
// in all of them together.
RECT BarRect(HWND hwnd) {
    RECT c;
    GetClientRect(hwnd, &c);
    return RECT{c.right - UiScale(13), c.top, c.right, c.bottom};
}

UiScrollParts Parts(HWND hwnd, const ListState &s) {
    return UiScrollLayout(BarRect(hwnd), UiLvCount(s.model), PageRows(hwnd, s), s.model.top, UiScale(10));
}

// Column widths as drawn: column 0 gives up what the scroll bar takes.
std::vector<int> DrawnWidths(HWND hwnd, const ListState &s) {
    std::vector<int> w;
    for (const UiLvColumn &c : s.model.columns) w.push_back(std::max(0, c.width));
    // Without columns the list still shows the first cell of its rows, in one column as wide as
    // the client area.
    if (w.empty()) {
        RECT c;
        GetClientRect(hwnd, &c);
        w.push_back(c.right - c.left);
    }
    RECT c;
    GetClientRect(hwnd, &c);
    int avail = (c.right - c.left) - (HasBar(hwnd, s) ? UiScale(13) : 0);
    int total = 0;
    for (int x : w) total += x;
    // Column 0 absorbs the excess and stops at 0. Widths of 100 and 60 with 147 available are 13
    // too wide, so column 0 is drawn 87 wide. If the other columns alone are too wide, Paint cuts
    // them at the right edge of the rows.
    if (total > avail) w[0] = std::max(0, w[0] - (total - avail));
    return w;
}

NMHDR Header(HWND hwnd, UINT code) {
    NMHDR h;
    h.hwndFrom = hwnd;
    h.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    h.code = code;
    return h;
}

// Sends synchronously, so the header may live on the caller's stack. It must be the first member
// of the larger notification structs, since the parent casts the pointer back to them. The
// parent's handler can change or destroy the list before this returns.
LRESULT Notify(HWND hwnd, NMHDR *header) {
    HWND parent = GetParent(hwnd);
    if (!parent) return 0;
    return SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
}

// Reports the state changes the model has already made, one message per changed row. `changes`
// must not live in the ListState, because that may disappear during the loop.
void NotifyChanges(HWND hwnd, const std::vector<UiLvChange> &changes) {
    for (const UiLvChange &c : changes) {
        ListState *s = Find(hwnd);
        // Looked up again for each change: the handler of the previous message may have destroyed
        // the list or removed rows.
        if (!s || c.row >= UiLvCount(s->model)) return;
        NMLISTVIEW nm = {};
        nm.hdr = Header(hwnd, LVN_ITEMCHANGED);
        nm.iItem = c.row;
        nm.uNewState = c.newState;
        nm.uOldState = c.oldState;
        nm.uChanged = LVIF_STATE;
        nm.lParam = s->model.rows[static_cast<size_t>(c.row)].param;
        Notify(hwnd, &nm.hdr);
    }
}

// Sends NM_CLICK, NM_RETURN or LVN_ITEMACTIVATE for `row`. With row -1 the message still goes out,
// with lParam and state left at 0. Callers that send two in a row check Find in between.
void Activate(HWND hwnd, UINT code, int row, POINT at) {
    ListState *s = Find(hwnd);
    if (!s) return;
    NMITEMACTIVATE nm = {};
    nm.hdr = Header(hwnd, code);
    nm.iItem = row;
    nm.ptAction = at;
    if (row >= 0 && row < UiLvCount(s->model)) {
        nm.lParam = s->model.rows[static_cast<size_t>(row)].param;
        nm.uNewState = s->model.rows[static_cast<size_t>(row)].state;
    }
    Notify(hwnd, &nm.hdr);
    // The parent is asked for again only while the window still exists, as the handler may have
    // closed it.
    if (code == LVN_ITEMACTIVATE && IsWindow(hwnd)) UiPostWake(GetParent(hwnd));
}

// Selects and focuses `row` as the user does, keeping it in view.
void SelectRow(HWND hwnd, int row) {
    ListState *s = Find(hwnd);
    if (!s || row < 0 || row >= UiLvCount(s->model)) return;
    // Both bits are in the mask and in the value, so the row gains selection and focus in one
    // step. `changes` keeps the result for the notifications below.
    std::vector<UiLvChange> changes = UiLvSetState(s->model, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UiLvEnsureVisible(s->model, row, PageRows(hwnd, *s));
    InvalidateRect(hwnd, nullptr, FALSE);
    // Comes last because the parent's handlers may destroy the list; neither `s` nor the window is
    // used afterwards.
    NotifyChanges(hwnd, changes);
}

// Fills the whole client area white, then draws the visible rows from model.top down and the
// scroll bar last. Selection colours depend on whether the list has the focus.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    UiFill(dc, c, kUiWhite);
    ListState *s = Find(hwnd);
    if (s) {
        // OnSetFont and the insert and delete handlers do not adjust the first row themselves, so
        // it is brought back into range here before the rows and the bar are laid out from it.
        UiLvClampTop(s->model, PageRows(hwnd, *s));
        int rh = RowHeight(hwnd, *s);
        std::vector<int> widths = DrawnWidths(hwnd, *s);
        int rowRight = c.right - (HasBar(hwnd, *s) ? UiScale(13) : 0);
        HFONT font = UiFontOf(hwnd);
        bool focused = GetFocus() == hwnd;
        int stateWidth = 0, sh = 0, iw = 0, ih = 0;
        // Only the size of the state images matters: the height sets the row height and the width
        // indents column 0. The images themselves are not drawn.
        if (s->state) ImageList_GetIconSize(s->state, &stateWidth, &sh);
        bool icons = s->small && ImageList_GetIconSize(s->small, &iw, &ih);
        for (int i = s->model.top; i < UiLvCount(s->model); ++i) {
            // Rows are placed relative to the first visible one: with top 3 and rows of 18, row 5
            // starts 36 pixels down. The loop ends at the first row that begins below the client
            // area.
            int y = c.top + (i - s->model.top) * rh;
            if (y >= c.bottom) break;
            const UiLvRow &row = s->model.rows[static_cast<size_t>(i)];
            RECT full = {c.left, y, rowRight, y + rh};
            bool selected = (row.state & LVIS_SELECTED) != 0;
            // The selection stays visible without the focus, as a grey bar with black text,
            // whether or not LVS_SHOWSELALWAYS is set.
            if (selected) UiFill(dc, full, focused ? UiHighlight() : RGB(0xC8, 0xD0, 0xDC));
            COLORREF colour = selected && focused ? UiHighlightText() : kUiBlack;
            int x = c.left;
            for (size_t col = 0; col < widths.size(); ++col) {
                // The cell is cut at the right edge of the rows so that nothing is drawn under the
                // scroll bar. A column that begins past that edge ends up with right <= left and
                // is skipped.
                RECT cell = {x, y, std::min(x + widths[col], rowRight), y + rh};
                x += widths[col];
                if (cell.right <= cell.left) continue;
                int left = cell.left + UiScale(2);
                if (col == 0) {
                    left += stateWidth;
                    if (icons && row.image >= 0) {
                        // The clip keeps an icon inside a narrow column 0; restoring the DC lifts
                        // it again before the text and the next cells are drawn.
                        int saved = SaveDC(dc);
                        IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
                        ImageList_Draw(s->small, row.image, dc, left, y + (rh - ih) / 2, ILD_TRANSPARENT);
                        RestoreDC(dc, saved);
                        // The text moves right only when the row has an icon; a row with a
                        // negative image index starts its text where the icon would have been.
                        left += iw + UiScale(3);
                    }
                }
                // DrawnWidths supplies a width even when there are no columns, so the format must
                // not be read from the model in that case.
                int fmt = col < s->model.columns.size() ? s->model.columns[col].fmt : LVCFMT_LEFT;
                UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : (fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT);
                RECT text = {left, cell.top, cell.right - UiScale(3), cell.bottom};
                if (text.right > text.left) {
                    UiText(dc, UiLvText(s->model, i, static_cast<int>(col)), text,
                           align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, colour, font);
                }
            }
            // A selected row is already marked by its fill, so the focus rectangle is for a row
            // that is focused without being selected.
            if (focused && (row.state & LVIS_FOCUSED) && !selected) DrawFocusRect(dc, &full);
        }
        if (HasBar(hwnd, *s)) UiDrawScrollBar(dc, Parts(hwnd, *s));
    }
    EndPaint(hwnd, &ps);
}

// Moves the view by `rows`, positive towards the end of the list. The caller may pass any
// distance, since the clamp brings the first row back into range. Selection and focus are
// untouched.
void Scroll(HWND hwnd, ListState &s, int rows) {
    s.model.top += rows;
    UiLvClampTop(s.model, PageRows(hwnd, s));
    InvalidateRect(hwnd, nullptr, FALSE);
}

// A text of exactly PLATFORM_UI_TEXT_MAX characters still fits. The callers test for null before
// they ask.
bool CellTextFits(const wchar_t *text) {
    return UiBoundedLength(text, PLATFORM_UI_TEXT_MAX) <= PLATFORM_UI_TEXT_MAX;
}

// Builds the complete row before the model sees it, so a refused text leaves the list unchanged. A
// row is inserted through its first column; other cells are filled later with LVM_SETITEMTEXTW or
// LVM_SETITEMW. A state given here sends no LVN_ITEMCHANGED.
LRESULT InsertItem(HWND hwnd, ListState &s, const LVITEMW *item) {
    if (!item || item->iSubItem != 0) return -1;
    UiLvRow row;
    // A row has at least the cell of column 0, even when no text is given.
    row.cells.emplace_back();
    if (item->mask & LVIF_TEXT) {
        if (item->pszText && !CellTextFits(item->pszText)) return -1;
        if (item->pszText) row.cells[0] = item->pszText;
    }
    if (item->mask & LVIF_IMAGE) row.image = item->iImage;
    if (item->mask & LVIF_PARAM) row.param = item->lParam;
    // State bits count only where stateMask has them too; a caller that leaves stateMask at 0
    // inserts a row without state.
    if (item->mask & LVIF_STATE) row.state = item->state & item->stateMask;
    int at = UiLvInsert(s.model, item->iItem, std::move(row));
    InvalidateRect(hwnd, nullptr, FALSE);
    return at;
}

// Shared by LVM_SETITEMW and LVM_SETITEMTEXTW. The column is checked against 0 to 255, not against
// the existing columns, so texts may be set before their column is inserted. A null text empties
// the cell.
bool SetCell(HWND hwnd, ListState &s, int row, int column, const wchar_t *text) {
    if (row < 0 || row >= UiLvCount(s.model) || column < 0 || column > 255) return false;
    if (text && !CellTextFits(text)) return false;
    UiLvSetText(s.model, row, column, text ? text : L"");
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

// Reads the selection and sort styles once; changing these style bits later does not reach the
// model. If both sort styles are set, ascending wins.
LRESULT OnCreate(HWND hwnd, LPARAM) {
    ListState s;
    DWORD style = UiStyle(hwnd);
    s.model.singleSel = (style & LVS_SINGLESEL) != 0;
    s.model.sortOrder = (style & LVS_SORTASCENDING) ? 1 : ((style & LVS_SORTDESCENDING) ? -1 : 0);
    Lists()[hwnd] = s;
    return 0;
}

// The state itself stays until WM_NCDESTROY, so messages that arrive in between still find it. The
// handles are cleared so that none of them uses a destroyed image list.
LRESULT OnDestroy(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM) {
    if (!(UiStyle(hwnd) & LVS_SHAREIMAGELISTS)) {
        if (s->small) ImageList_Destroy(s->small);
        if (s->state) ImageList_Destroy(s->state);
        s->small = s->state = nullptr;
    }
    return 0;
}

// Erasing the entry ends the life of the ListState that ListProc passed in, so it must not be used
// after this.
LRESULT OnNcDestroy(HWND hwnd, ListState *, UINT msg, WPARAM wParam, LPARAM lParam) {
    Lists().erase(hwnd);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT OnPaint(HWND hwnd, ListState *, UINT, WPARAM, LPARAM) {
    Paint(hwnd);
    return 0;
}

// Paint fills the background itself; reporting it as erased avoids a separate fill and the flicker
// it causes.
LRESULT OnEraseBackground(HWND, ListState *, UINT, WPARAM, LPARAM) {
    return 1;
}

LRESULT OnSize(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM) {
    UiLvClampTop(s->model, PageRows(hwnd, *s));
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// The default handling runs first, so the repaint already finds the new font. lParam is the
// sender's redraw flag.
LRESULT OnSetFont(HWND hwnd, ListState *, UINT msg, WPARAM wParam, LPARAM lParam) {
    DefWindowProcW(hwnd, msg, wParam, lParam);
    if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// The repaint is needed because the selection colour and the focus rectangle depend on the focus.
LRESULT OnFocusChange(HWND hwnd, ListState *, UINT msg, WPARAM, LPARAM) {
    InvalidateRect(hwnd, nullptr, FALSE);
    NMHDR h = Header(hwnd, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    Notify(hwnd, &h);
    return 0;
}

// Asks a dialog to leave the arrow keys and typed characters to the list, for OnKeyDown and
// OnChar. Enter and Tab are not claimed.
LRESULT OnGetDlgCode(HWND, ListState *, UINT, WPARAM, LPARAM) {
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// A press on the scroll bar scrolls or starts a thumb drag; a press elsewhere selects the row and
// is remembered for OnLButtonUp, which decides whether it was a click.
LRESULT OnLButtonDown(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM lParam) {
    int count = UiLvCount(s->model);
    SetFocus(hwnd);
    // SetFocus makes OnFocusChange notify the parent, which may destroy the list, so the pointer
    // passed in cannot be trusted beyond it.
    s = Find(hwnd);
    if (!s) return 0;
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (HasBar(hwnd, *s) && p.x >= BarRect(hwnd).left) {
        UiScrollParts parts = Parts(hwnd, *s);
        int page = PageRows(hwnd, *s);
        switch (UiScrollHitTest(parts, p)) {
        case kUiScrollLineUp: Scroll(hwnd, *s, -1); break;
        case kUiScrollLineDown: Scroll(hwnd, *s, 1); break;
        case kUiScrollPageUp: Scroll(hwnd, *s, -page); break;
        case kUiScrollPageDown: Scroll(hwnd, *s, page); break;
        case kUiScrollThumb:
            s->dragThumb = true;
            // A thumb whose top is at 40, pressed at 46, gives an offset of 6; moving the stylus
            // to 66 then asks for a thumb top of 60.
            s->dragOffset = p.y - parts.thumb.top;
            SetCapture(hwnd);
            break;
        default: break;
        }
        return 0;
    }
    RECT c;
    GetClientRect(hwnd, &c);
    int row = s->model.top + (p.y - c.top) / RowHeight(hwnd, *s);
    s->tracking = true;
    s->pressedRow = row < count ? row : -1;
    // With the capture the release arrives here even outside the window. It is taken before
    // SelectRow, whose notifications may destroy the list.
    SetCapture(hwnd);
    if (s->pressedRow >= 0) SelectRow(hwnd, s->pressedRow);
    return 0;
}

// Does something only during a thumb drag; moving over the rows with the stylus down changes
// neither selection nor view.
LRESULT OnMouseMove(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM lParam) {
    int count = UiLvCount(s->model);
    if (s->dragThumb) {
        POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        s->model.top = UiScrollTopForThumb(Parts(hwnd, *s), count, PageRows(hwnd, *s), p.y - s->dragOffset);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return 0;
}

// Ends a thumb drag, or turns a press on the rows into a click when the release lands on the same
// row.
LRESULT OnLButtonUp(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM lParam) {
    int count = UiLvCount(s->model);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (s->dragThumb) {
        s->dragThumb = false;
        return 0;
    }
    if (!s->tracking) return 0;
    s->tracking = false;
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT c;
    GetClientRect(hwnd, &c);
    // -2 marks a release outside the client area. As pressedRow is -1 or higher, it matches
    // nothing and the click is dropped.
    int row = PtInRect(&c, p) ? s->model.top + (p.y - c.top) / RowHeight(hwnd, *s) : -2;
    // Below the last row the value is -1, the same as for a press there, so a tap on the empty
    // area sends NM_CLICK with row -1 but no LVN_ITEMACTIVATE.
    if (row >= count) row = -1;
    if (row != s->pressedRow) return 0;
    Activate(hwnd, NM_CLICK, row, p);
    if (row >= 0 && Find(hwnd)) Activate(hwnd, LVN_ITEMACTIVATE, row, p);
    return 0;
}

// Reports the key to the parent first, then works on the list as the parent left it: state, count
// and focus are read after the notification.
LRESULT OnKeyDown(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM) {
    NMLVKEYDOWN nk = {};
    nk.hdr = Header(hwnd, LVN_KEYDOWN);
    nk.wVKey = static_cast<WORD>(wParam);
    Notify(hwnd, &nk.hdr);
    s = Find(hwnd);
    if (!s) return 0;
    int count = UiLvCount(s->model);
    int focus = UiLvNext(s->model, -1, LVNI_FOCUSED);
    int page = PageRows(hwnd, *s);
    int target = -1;
    switch (wParam) {
    // Without a focused row, Up and Down both go to row 0.
    case VK_UP: target = focus < 0 ? 0 : std::max(0, focus - 1); break;
    case VK_DOWN: target = focus < 0 ? 0 : std::min(count - 1, focus + 1); break;
    // Paging stops at the ends: with 20 rows, a page of 5 and the focus on row 2, Page Up goes to
    // 0 and Page Down to 7.
    case kVkPrior: target = std::max(0, (focus < 0 ? 0 : focus) - page); break;
    case kVkNext: target = std::min(count - 1, (focus < 0 ? 0 : focus) + page); break;
    case kVkHome: target = 0; break;
    case kVkEnd: target = count - 1; break;
    case VK_RETURN: {
        POINT none = {0, 0};
        // NM_RETURN goes out even without a focused row, with row -1; the activation needs one.
        Activate(hwnd, NM_RETURN, focus, none);
        if (focus >= 0 && Find(hwnd)) Activate(hwnd, LVN_ITEMACTIVATE, focus, none);
        return 0;
    }
    default:
        return 0;
    }
    // This test also covers the empty list, where the targets above come out as 0 or -1.
    if (target >= 0 && target < count) SelectRow(hwnd, target);
    return 0;
}

// Three rows a notch, as desktop lists scroll; the selection stays.
LRESULT OnMouseWheel(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // A positive delta scrolls up: 120 gives -3 rows. A smaller step that rounds to 0, such as 30,
    // still moves one row through the line below.
    int rows = -delta * 3 / WHEEL_DELTA;
    if (rows == 0 && delta != 0) rows = delta > 0 ? -1 : 1;
    Scroll(hwnd, *s, rows);
    return 0;
}

// Type-ahead: a typed character moves to the next row after the focused one (round to the top)
// whose first column starts with it, ignoring case.
LRESULT OnChar(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM) {
    const wchar_t typed = static_cast<wchar_t>(wParam);
    if (typed < 0x20 || typed == 0x7F) return 0;
    const int count = UiLvCount(s->model);
    const int focus = UiLvNext(s->model, -1, LVNI_FOCUSED);
    const wint_t wanted = std::towlower(static_cast<wint_t>(typed));
    // Starts after the focused row and reaches it last: with the focus on row 3 of 5 the order is
    // 4, 0, 1, 2, 3. Without a focus it begins at row 0. An empty list skips the loop, so the
    // remainder is not taken by zero.
    for (int k = 1; k <= count; ++k) {
        const int row = ((focus < 0 ? -1 : focus) + k) % count;
        const std::wstring &text = UiLvText(s->model, row, 0);
        if (!text.empty() && std::towlower(static_cast<wint_t>(text[0])) == wanted) {
            if (row != focus) SelectRow(hwnd, row);
            return 0;
        }
    }
    return 0;
}

LRESULT OnGetItemCount(HWND, ListState *s, UINT, WPARAM, LPARAM) {
    int count = UiLvCount(s->model);
    return count;
}

LRESULT OnInsertItem(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM lParam) {
    return InsertItem(hwnd, *s, reinterpret_cast<const LVITEMW *>(lParam));
}

// Tells the parent before the row goes, while its lParam and texts can still be read; this is the
// moment to release what lParam refers to.
LRESULT OnDeleteItem(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM) {
    int count = UiLvCount(s->model);
    int row = static_cast<int>(static_cast<intptr_t>(wParam));
    if (row < 0 || row >= count) return FALSE;
    NMLISTVIEW nm = {};
    nm.hdr = Header(hwnd, LVN_DELETEITEM);
    nm.iItem = row;
    nm.lParam = s->model.rows[static_cast<size_t>(row)].param;
    Notify(hwnd, &nm.hdr);
    s = Find(hwnd);
    if (!s || !UiLvDelete(s->model, row)) return FALSE;
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

// Sends no notification for the rows removed, so a parent that keeps data behind lParam has to
// release it separately.
LRESULT OnDeleteAllItems(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM) {
    UiLvClear(s->model);
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

// The text goes to the cell named by iSubItem; image, param and state belong to the row and are
// taken only with iSubItem 0. A refused text returns before anything has changed.
LRESULT OnSetItem(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM lParam) {
    int count = UiLvCount(s->model);
    const LVITEMW *item = reinterpret_cast<const LVITEMW *>(lParam);
    if (!item || item->iItem < 0 || item->iItem >= count) return FALSE;
    if ((item->mask & LVIF_TEXT) && !SetCell(hwnd, *s, item->iItem, item->iSubItem, item->pszText)) return FALSE;
    if (item->iSubItem == 0) {
        UiLvRow &row = s->model.rows[static_cast<size_t>(item->iItem)];
        if (item->mask & LVIF_IMAGE) row.image = item->iImage;
        if (item->mask & LVIF_PARAM) row.param = item->lParam;
        // Done after the other fields, so LVN_ITEMCHANGED carries the new lParam. The handler may
        // remove the row, so `row` and `s` are not used after it.
        if (item->mask & LVIF_STATE) NotifyChanges(hwnd, UiLvSetState(s->model, item->iItem, item->state, item->stateMask));
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT OnGetItem(HWND, ListState *s, UINT, WPARAM, LPARAM lParam) {
    int count = UiLvCount(s->model);
    LVITEMW *item = reinterpret_cast<LVITEMW *>(lParam);
    if (!item || item->iItem < 0 || item->iItem >= count) return FALSE;
    // Image, param and state come from the row whatever iSubItem says; iSubItem chooses only the
    // text.
    const UiLvRow &row = s->model.rows[static_cast<size_t>(item->iItem)];
    if ((item->mask & LVIF_TEXT) && item->pszText) {
        UiCopyText(UiLvText(s->model, item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    }
    if (item->mask & LVIF_IMAGE) item->iImage = row.image;
    if (item->mask & LVIF_PARAM) item->lParam = row.param;
    if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
    return TRUE;
}

LRESULT OnGetItemText(HWND, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = UiLvCount(s->model);
    LVITEMW *item = reinterpret_cast<LVITEMW *>(lParam);
    int row = static_cast<int>(static_cast<intptr_t>(wParam));
    if (!item || !item->pszText || item->cchTextMax <= 0) return 0;
    // Ends the buffer before the row is checked, so a bad row leaves the caller an empty string
    // instead of old contents.
    item->pszText[0] = 0;
    if (row < 0 || row >= count) return 0;
    return UiCopyText(UiLvText(s->model, row, item->iSubItem), item->pszText, item->cchTextMax);
}

LRESULT OnSetItemText(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    const LVITEMW *item = reinterpret_cast<const LVITEMW *>(lParam);
    if (!item) return FALSE;
    return SetCell(hwnd, *s, static_cast<int>(static_cast<intptr_t>(wParam)), item->iSubItem, item->pszText);
}

LRESULT OnSetItemState(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = UiLvCount(s->model);
    const LVITEMW *item = reinterpret_cast<const LVITEMW *>(lParam);
    // The cast through intptr_t keeps the sign, so a wParam of -1 arrives as -1 and selects every
    // row.
    int row = static_cast<int>(static_cast<intptr_t>(wParam));
    if (!item || row < -1 || row >= count) return FALSE;
    std::vector<UiLvChange> changes = UiLvSetState(s->model, row, item->state, item->stateMask);
    InvalidateRect(hwnd, nullptr, FALSE);
    // The notifications follow the model change and the repaint request because they may destroy
    // the list; `s` is not used after them.
    NotifyChanges(hwnd, changes);
    return TRUE;
}

LRESULT OnGetItemState(HWND, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = UiLvCount(s->model);
    int row = static_cast<int>(static_cast<intptr_t>(wParam));
    if (row < 0 || row >= count) return 0;
    return static_cast<LRESULT>(s->model.rows[static_cast<size_t>(row)].state & static_cast<UINT>(lParam));
}

LRESULT OnGetNextItem(HWND, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    return UiLvNext(s->model, static_cast<int>(static_cast<intptr_t>(wParam)), LOWORD(static_cast<uintptr_t>(lParam)));
}

LRESULT OnGetSelectedCount(HWND, ListState *s, UINT, WPARAM, LPARAM) {
    int n = 0;
    for (const UiLvRow &r : s->model.rows) n += (r.state & LVIS_SELECTED) ? 1 : 0;
    return n;
}

// A search by param takes precedence over a search by text. LVFI_PARTIAL alone also starts a text
// search; with none of these flags, or a null string, nothing is found and the result is -1.
LRESULT OnFindItem(HWND, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    const LVFINDINFOW *find = reinterpret_cast<const LVFINDINFOW *>(lParam);
    int start = static_cast<int>(static_cast<intptr_t>(wParam));
    if (!find) return -1;
    bool wrap = (find->flags & LVFI_WRAP) != 0;
    if (find->flags & LVFI_PARAM) return UiLvFindParam(s->model, start, find->lParam, wrap);
    if ((find->flags & (LVFI_STRING | LVFI_PARTIAL)) && find->psz) {
        return UiLvFindText(s->model, start, find->psz, (find->flags & LVFI_PARTIAL) != 0, wrap);
    }
    return -1;
}

// Serves both sort messages. The model compares rows by their index from before the sort, and the
// lambda hands the callback either the indexes or the params behind them. With params 7 and 3 in
// rows 0 and 1, LVM_SORTITEMS calls back with (7, 3), LVM_SORTITEMSEX with (0, 1).
LRESULT OnSortItems(HWND hwnd, ListState *s, UINT msg, WPARAM wParam, LPARAM lParam) {
    PFNLVCOMPARE compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
    if (!compare) return FALSE;
    LPARAM sortParam = static_cast<LPARAM>(wParam);
    bool byIndex = msg == LVM_SORTITEMSEX;
    // The callback may read the list, so the rows' params are taken before it runs.
    std::vector<LPARAM> params;
    for (const UiLvRow &r : s->model.rows) params.push_back(r.param);
    bool sorted = UiLvSort(s->model, [&](int a, int b) {
        return byIndex ? compare(a, b, sortParam)
                       : compare(params[static_cast<size_t>(a)], params[static_cast<size_t>(b)], sortParam);
    });
    InvalidateRect(hwnd, nullptr, FALSE);
    return sorted;
}

LRESULT OnEnsureVisible(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM) {
    int count = UiLvCount(s->model);
    int row = static_cast<int>(static_cast<intptr_t>(wParam));
    if (row < 0 || row >= count) return FALSE;
    UiLvEnsureVisible(s->model, row, PageRows(hwnd, *s));
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT OnScroll(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM lParam) {
    int dy = static_cast<int>(lParam);
    int rh = RowHeight(hwnd, *s);
    // The division drops part rows, and a smaller nonzero distance still counts as one: with rows
    // of 18, 40 pixels scroll 2 rows and -5 scroll 1 row up.
    int rows = dy / rh;
    if (rows == 0 && dy != 0) rows = dy > 0 ? 1 : -1;
    Scroll(hwnd, *s, rows);
    return TRUE;
}

LRESULT OnGetTopIndex(HWND, ListState *s, UINT, WPARAM, LPARAM) {
    return s->model.top;
}

LRESULT OnGetCountPerPage(HWND hwnd, ListState *s, UINT, WPARAM, LPARAM) {
    return PageRows(hwnd, *s);
}

// Rows outside the view succeed too, with coordinates beyond the client area: with top 3 and rows
// of 18, row 1 runs from -36 to -18 when the client area starts at 0. The right edge leaves out
// the scroll bar.
LRESULT OnGetItemRect(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = UiLvCount(s->model);
    RECT *r = reinterpret_cast<RECT *>(lParam);
    int row = static_cast<int>(static_cast<intptr_t>(wParam));
    if (!r || row < 0 || row >= count) return FALSE;
    RECT c;
    GetClientRect(hwnd, &c);
    int rh = RowHeight(hwnd, *s);
    *r = RECT{c.left, c.top + (row - s->model.top) * rh, c.right - (HasBar(hwnd, *s) ? UiScale(13) : 0),
              c.top + (row - s->model.top + 1) * rh};
    return TRUE;
}

// Cells belong to columns by position, and iSubItem of the record is not read. A column put before
// others therefore takes over the cells at its index; the rows' texts do not move with the old
// columns.
LRESULT OnInsertColumn(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    const LVCOLUMNW *col = reinterpret_cast<const LVCOLUMNW *>(lParam);
    if (!col) return -1;
    if ((col->mask & LVCF_TEXT) && col->pszText && !CellTextFits(col->pszText)) return -1;
    UiLvColumn c;
    if (col->mask & LVCF_FMT) c.fmt = col->fmt & 0x3;
    if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
    if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
    // A position out of range is moved to the nearest end: with 2 columns, 9 becomes 2 and -1
    // becomes 0.
    int at = std::max(0, std::min(static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<int>(s->model.columns.size())));
    s->model.columns.insert(s->model.columns.begin() + at, c);
    InvalidateRect(hwnd, nullptr, FALSE);
    return at;
}

LRESULT OnSetColumnWidth(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    int count = UiLvCount(s->model);
    int col = static_cast<int>(static_cast<intptr_t>(wParam));
    if (col < 0 || col >= static_cast<int>(s->model.columns.size())) return FALSE;
    // The low word is read as signed, so -1 and other negative values ask for a fitted width, and
    // a given width can be at most 32767.
    int width = static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam)));
    if (width < 0) {
        // Fit the widest text of the column.
        width = 0;
        for (int i = 0; i < count; ++i) width = std::max(width, UiTextWidth(UiLvText(s->model, i, col), UiFontOf(hwnd)));
        width += UiScale(8);
    }
    s->model.columns[static_cast<size_t>(col)].width = width;
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

// Returns the width as set. Column 0 may be drawn narrower, see DrawnWidths.
LRESULT OnGetColumnWidth(HWND, ListState *s, UINT, WPARAM wParam, LPARAM) {
    int col = static_cast<int>(static_cast<intptr_t>(wParam));
    if (col < 0 || col >= static_cast<int>(s->model.columns.size())) return 0;
    return s->model.columns[static_cast<size_t>(col)].width;
}

// The previous list goes back to the caller, who then owns it; it is not destroyed here. Kinds
// other than small and state are ignored and give 0.
LRESULT OnSetImageList(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lParam);
    HIMAGELIST old = nullptr;
    if (wParam == LVSIL_SMALL) {
        old = s->small;
        s->small = list;
    } else if (wParam == LVSIL_STATE) {
        old = s->state;
        s->state = list;
    } else {
        return 0;
    }
    // A new image list can change the row height and with it the rows per page, so the first row
    // may have to move.
    UiLvClampTop(s->model, PageRows(hwnd, *s));
    InvalidateRect(hwnd, nullptr, FALSE);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetImageList(HWND, ListState *s, UINT, WPARAM wParam, LPARAM) {
    if (wParam == LVSIL_SMALL) return reinterpret_cast<LRESULT>(s->small);
    if (wParam == LVSIL_STATE) return reinterpret_cast<LRESULT>(s->state);
    return 0;
}

LRESULT OnSetExtendedListViewStyle(HWND hwnd, ListState *s, UINT, WPARAM wParam, LPARAM lParam) {
    DWORD old = s->exStyle;
    DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
    // Bits outside the mask keep their old value: from 0x21, mask 0x20 with lParam 0 leaves 0x01.
    // A wParam of 0 replaces the whole style.
    s->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
    InvalidateRect(hwnd, nullptr, FALSE);
    return static_cast<LRESULT>(old);
}

LRESULT OnGetExtendedListViewStyle(HWND, ListState *s, UINT, WPARAM, LPARAM) {
    return static_cast<LRESULT>(s->exStyle);
}

LRESULT OnUserSelect(HWND hwnd, ListState *, UINT, WPARAM wParam, LPARAM) {
    SelectRow(hwnd, static_cast<int>(wParam));
    return 0;
}

LRESULT OnUserActivate(HWND hwnd, ListState *, UINT, WPARAM, LPARAM) {
    UiListViewActivateFocused(hwnd);
    return 0;
}

typedef LRESULT (*ListHandler)(HWND hwnd, ListState *s, UINT msg, WPARAM wParam, LPARAM lParam);
struct ListHandlerEntry {
    UINT msg;
    ListHandler on;
};
// A message belongs here once, since the search takes the first match. WM_CREATE is missing
// because it has no ListState yet; ListProc handles it before the lookup.
const ListHandlerEntry kListHandlers[] = {
    {WM_DESTROY, OnDestroy},
    {WM_NCDESTROY, OnNcDestroy},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SIZE, OnSize},
    {WM_SETFONT, OnSetFont},
    {WM_SETFOCUS, OnFocusChange},
    {WM_KILLFOCUS, OnFocusChange},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_LBUTTONDOWN, OnLButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnLButtonUp},
    {WM_KEYDOWN, OnKeyDown},
    {WM_MOUSEWHEEL, OnMouseWheel},
    {WM_CHAR, OnChar},
    {LVM_GETITEMCOUNT, OnGetItemCount},
    {LVM_INSERTITEMW, OnInsertItem},
    {LVM_DELETEITEM, OnDeleteItem},
    {LVM_DELETEALLITEMS, OnDeleteAllItems},
    {LVM_SETITEMW, OnSetItem},
    {LVM_GETITEMW, OnGetItem},
    {LVM_GETITEMTEXTW, OnGetItemText},
    {LVM_SETITEMTEXTW, OnSetItemText},
    {LVM_SETITEMSTATE, OnSetItemState},
    {LVM_GETITEMSTATE, OnGetItemState},
    {LVM_GETNEXTITEM, OnGetNextItem},
    {LVM_GETSELECTEDCOUNT, OnGetSelectedCount},
    {LVM_FINDITEMW, OnFindItem},
    {LVM_SORTITEMS, OnSortItems},
    {LVM_SORTITEMSEX, OnSortItems},
    {LVM_ENSUREVISIBLE, OnEnsureVisible},
    {LVM_SCROLL, OnScroll},
    {LVM_GETTOPINDEX, OnGetTopIndex},
    {LVM_GETCOUNTPERPAGE, OnGetCountPerPage},
    {LVM_GETITEMRECT, OnGetItemRect},
    {LVM_INSERTCOLUMNW, OnInsertColumn},
    {LVM_SETCOLUMNWIDTH, OnSetColumnWidth},
    {LVM_GETCOLUMNWIDTH, OnGetColumnWidth},
    {LVM_SETIMAGELIST, OnSetImageList},
    {LVM_GETIMAGELIST, OnGetImageList},
    {LVM_SETEXTENDEDLISTVIEWSTYLE, OnSetExtendedListViewStyle},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, OnGetExtendedListViewStyle},
    {kUiMsgUserSelect, OnUserSelect},
    {kUiMsgUserActivate, OnUserActivate},
};

// WM_CREATE makes the state, and from then until WM_NCDESTROY messages go through the table with
// it. Before and after that, and for messages not in the table, the default procedure answers. A
// handler can rely on `s` being non-null at entry, but not after it has sent something to the
// parent.
LRESULT ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) return OnCreate(hwnd, lParam);
    ListState *s = Find(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    for (const ListHandlerEntry &entry : kListHandlers)
        if (entry.msg == msg) return entry.on(hwnd, s, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

// Must run before the first list view is created. No background brush is given, as Paint fills the
// client area.
void UiRegisterListViewClass() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ListProc;
    wc.lpszClassName = WC_LISTVIEWW;
    RegisterClassW(&wc);
}

// Copies the cells, so the snapshot stays usable when the list changes or goes away. `selected` is
// the first selected row, and the old contents of out->rows are dropped.
bool UiListViewSnapshot(HWND hwnd, UiListViewInfo *out) {
    ListState *s = Find(hwnd);
    if (!s || !out) return false;
    out->rows.clear();
    for (int i = 0; i < UiLvCount(s->model); ++i) out->rows.push_back(s->model.rows[static_cast<size_t>(i)].cells);
    out->selected = UiLvNext(s->model, -1, LVNI_SELECTED);
    out->focused = UiLvNext(s->model, -1, LVNI_FOCUSED);
    out->top = s->model.top;
    out->page = PageRows(hwnd, *s);
    return true;
}

// Checks the row itself because SelectRow reports nothing back. The parent gets its notifications
// before this returns, so the list may already be gone when the result is true.
bool UiListViewSelectAsUser(HWND hwnd, int row) {
    ListState *s = Find(hwnd);
    if (!s || row < 0 || row >= UiLvCount(s->model)) return false;
    SelectRow(hwnd, row);
    return true;
}

// Sends the same pair as Enter in OnKeyDown, without the LVN_KEYDOWN before it, and nothing when
// no row is focused.
bool UiListViewActivateFocused(HWND hwnd) {
    ListState *s = Find(hwnd);
    if (!s) return false;
    int focus = UiLvNext(s->model, -1, LVNI_FOCUSED);
    if (focus < 0) return false;
    POINT none = {0, 0};
    Activate(hwnd, NM_RETURN, focus, none);
    // The NM_RETURN handler may have closed the window; the activation is then left out.
    if (Find(hwnd)) Activate(hwnd, LVN_ITEMACTIVATE, focus, none);
    return true;
}
