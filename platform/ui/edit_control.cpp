// The single-line edit control.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/ui/control_common.h"
#include "platform/ui/edit_model.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

// Runs a single-line text field on top of the edit model. EditProc creates an EditState on
// WM_CREATE, keeps it in a map keyed by window until WM_NCDESTROY, and hands messages to the
// functions listed in kEditHandlers. Those change the text and selection through the model, and
// Changed turns the model's result into a repaint and notifications to the parent. Paint moves the
// scroll offset to follow the caret, and IndexAt uses that offset to turn a tap into a text
// position.
const UINT kVkEnd = 0x23, kVkHome = 0x24, kVkDelete = 0x2E;

struct EditState {
    UiEditModel model;
    int scroll = 0;  // pixels of text hidden at the left
};

std::map<HWND, EditState> &Edits() {
    static std::map<HWND, EditState> all;
    return all;
}

// Null before WM_CREATE and after WM_NCDESTROY. A map keeps its elements in place, so the pointer
// survives other edits being created or destroyed, but not the erasure of this one.
EditState *Find(HWND hwnd) {
    auto it = Edits().find(hwnd);
    return it == Edits().end() ? nullptr : &it->second;
}

// Extent of the text after each of its characters, starting with 0 before the first.
std::vector<int> Offsets(const std::wstring &text, HFONT font) {
    // One entry more than there are characters: widths 5, 7 and 6 give {0, 5, 12, 18}. The caret
    // can therefore index it at the very end of the text. If no device context can be had, the
    // offsets stay 0.
    std::vector<int> out(text.size() + 1, 0);
    if (text.empty()) return out;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return out;
    SelectObject(dc, font);
    std::vector<int> partial(text.size(), 0);
    SIZE size;
    // With a null fit pointer the maximum extent of 0 is ignored, and every character is measured.
    GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, partial.data(), &size);
    DeleteDC(dc);
    for (size_t i = 0; i < text.size(); ++i) out[i + 1] = partial[i];
    return out;
}

// Paint and IndexAt share this margin; if they differed, taps would land beside the character
// drawn there.
RECT TextArea(HWND hwnd) {
    RECT c;
    GetClientRect(hwnd, &c);
    InflateRect(&c, -UiScale(3), 0);
    return c;
}

// A full result also counts as a change, since the part that fitted may have gone in; EN_MAXTEXT
// then comes first. Refused and unchanged results notify nobody.
void Changed(HWND hwnd, UiEditResult r) {
    if (r == kUiEditFull) UiNotifyParent(hwnd, EN_MAXTEXT);
    if (r == kUiEditChanged || r == kUiEditFull) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UiNotifyParent(hwnd, EN_UPDATE);
        UiNotifyParent(hwnd, EN_CHANGE);
    }
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    EditState *s = Find(hwnd);
    RECT c;
    GetClientRect(hwnd, &c);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    UiFill(dc, c, enabled ? kUiWhite : kUiFaceColour);
    if (!(UiStyle(hwnd) & WS_BORDER)) UiFrame(dc, c, enabled ? kUiFrame : kUiGreyText);
    if (s) {
        HFONT font = UiFontOf(hwnd);
        const UiEditModel &m = s->model;
        std::vector<int> x = Offsets(m.text, font);
        RECT area = TextArea(hwnd);
        int width = area.right - area.left;
        int caretX = x[m.caret];
        // Scrolls just far enough to show the caret. With a width of 100, a caret at 150 and no
        // scroll, the offset becomes 51 and the caret lands on the last column, 99.
        if (caretX - s->scroll > width - 1) s->scroll = caretX - width + 1;
        if (caretX < s->scroll) s->scroll = caretX;
        // Takes back scroll that is no longer needed when the text has become shorter. With a
        // width of 100, text 120 wide and a scroll of 51, the offset drops to 21; text that fits
        // goes back to 0.
        if (x.back() - s->scroll < width - 1) s->scroll = std::max(0, x.back() - width + 1);
        // Set after the fill and the frame, so it confines only the scrolled text, selection and
        // caret to the margins.
        IntersectClipRect(dc, area.left, c.top, area.right, c.bottom);
        int left = area.left - s->scroll;
        bool focused = GetFocus() == hwnd;
        size_t a = UiEditSelStart(m), b = UiEditSelEnd(m);
        COLORREF colour = enabled ? kUiBlack : kUiGreyText;
        RECT text = {left, c.top, left + x.back() + UiScale(2), c.bottom};
        UiText(dc, m.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, colour, font);
        // The whole text is already drawn; the selected part is filled over and drawn again at the
        // same offsets in the highlight colour.
        if (focused && a != b) {
            RECT sel = {left + x[a], c.top + UiScale(2), left + x[b], c.bottom - UiScale(2)};
            UiFill(dc, sel, UiHighlight());
            RECT part = {left + x[a], c.top, left + x[b] + UiScale(2), c.bottom};
            UiText(dc, m.text.substr(a, b - a), part, DT_LEFT | DT_VCENTER | DT_SINGLELINE, UiHighlightText(), font);
        } else if (focused) {
            // The caret is an ordinary one-pixel bar painted here, so every caret or focus change
            // has to invalidate the window to show.
            int fh = UiFontHeight(font);
            int top = c.top + (c.bottom - c.top - fh) / 2;
            RECT caret = {left + caretX, top, left + caretX + 1, top + fh};
            UiFill(dc, caret, kUiBlack);
        }
    }
    EndPaint(hwnd, &ps);
}

// Picks the character boundary nearest the tap. With offsets {0, 5, 12, 18}, a tap at 9 gives
// index 2. A tie goes to the left boundary, and taps beyond either end give the first or last
// position.
size_t IndexAt(HWND hwnd, const EditState &s, int clientX) {
    std::vector<int> x = Offsets(s.model.text, UiFontOf(hwnd));
    int at = clientX - TextArea(hwnd).left + s.scroll;
    size_t best = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i] - at) < std::abs(x[best] - at)) best = i;
    }
    return best;
}

LRESULT OnCreate(HWND hwnd, LPARAM lParam) {
    EditState s;
    const CREATESTRUCTW *cs = reinterpret_cast<const CREATESTRUCTW *>(lParam);
    if (cs && cs->lpszName) UiEditSetText(s.model, std::wstring(cs->lpszName, UiBoundedLength(cs->lpszName, PLATFORM_UI_TEXT_MAX)));
    DWORD style = UiStyle(hwnd);
    // The model applies digitsOnly in UiEditType alone, so text that arrives by UiEditSetText or
    // UiEditReplace is not filtered by it.
    s.model.digitsOnly = (style & ES_NUMBER) != 0;
    s.model.readOnly = (style & ES_READONLY) != 0;
    Edits()[hwnd] = s;
    return 0;
}

LRESULT OnNcDestroy(HWND hwnd, EditState *, UINT msg, WPARAM wParam, LPARAM lParam) {
    // This frees the state behind the handler's EditState pointer, so nothing may use that pointer
    // afterwards. WM_NCDESTROY is the last message a window receives.
    Edits().erase(hwnd);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT OnPaint(HWND hwnd, EditState *, UINT, WPARAM, LPARAM) {
    Paint(hwnd);
    return 0;
}

LRESULT OnEraseBackground(HWND, EditState *, UINT, WPARAM, LPARAM) {
    // Paint fills the whole client area itself.
    return 1;
}

LRESULT OnSetText(HWND hwnd, EditState *s, UINT, WPARAM, LPARAM lParam) {
    UiEditModel &m = s->model;
    const wchar_t *text = reinterpret_cast<const wchar_t *>(lParam);
    if (!UiTextAcceptable(lParam)) return FALSE;
    UiEditSetText(m, text ? text : L"");
    // UiEditSetText puts the caret at the start, so the view goes back there too.
    s->scroll = 0;
    Changed(hwnd, kUiEditChanged);
    return TRUE;
}

LRESULT OnGetText(HWND, EditState *s, UINT, WPARAM wParam, LPARAM lParam) {
    UiEditModel &m = s->model;
    return UiCopyText(m.text, reinterpret_cast<wchar_t *>(lParam), static_cast<int>(wParam));
}

LRESULT OnGetTextLength(HWND, EditState *s, UINT, WPARAM, LPARAM) {
    UiEditModel &m = s->model;
    return static_cast<LRESULT>(m.text.size());
}

LRESULT OnSetFont(HWND hwnd, EditState *, UINT msg, WPARAM wParam, LPARAM lParam) {
    DefWindowProcW(hwnd, msg, wParam, lParam);
    // lParam is the sender's redraw flag. Offsets are measured afresh on each use, so a new font
    // leaves no stale widths behind.
    if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnEnable(HWND hwnd, EditState *, UINT, WPARAM, LPARAM) {
    // The fill, frame and text colours all depend on the enabled state.
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnSetFocus(HWND hwnd, EditState *s, UINT, WPARAM, LPARAM) {
    UiEditModel &m = s->model;
    // The first character typed after gaining focus replaces the old text. The caret goes to the
    // end, so a long text scrolls to its tail.
    UiEditSelectAll(m);
    InvalidateRect(hwnd, nullptr, FALSE);
    UiNotifyParent(hwnd, EN_SETFOCUS);
    return 0;
}

LRESULT OnKillFocus(HWND hwnd, EditState *, UINT, WPARAM, LPARAM) {
    // The selection stays in the model and is merely no longer drawn, so EM_GETSEL still reports
    // it.
    InvalidateRect(hwnd, nullptr, FALSE);
    UiNotifyParent(hwnd, EN_KILLFOCUS);
    return 0;
}

LRESULT OnGetDlgCode(HWND, EditState *, UINT, WPARAM, LPARAM) {
    // Asks the dialog manager for character input and tells it that EM_SETSEL is understood.
    return DLGC_WANTCHARS | DLGC_HASSETSEL;
}

LRESULT OnChar(HWND hwnd, EditState *s, UINT, WPARAM wParam, LPARAM) {
    UiEditModel &m = s->model;
    wchar_t ch = static_cast<wchar_t>(wParam);
    // All three lie below 0x20, so the model would refuse them too. Backspace is let through, as
    // UiEditType handles it.
    if (ch == VK_RETURN || ch == VK_ESCAPE || ch == VK_TAB) return 0;
    Changed(hwnd, UiEditType(m, ch));
    return 0;
}

LRESULT OnKeyDown(HWND hwnd, EditState *s, UINT, WPARAM wParam, LPARAM) {
    UiEditModel &m = s->model;
    switch (wParam) {
    // With a selection, an arrow key only drops it and leaves the caret in place: anchor 2 and
    // caret 5 become 5 and 5. The next press moves.
    case VK_LEFT: UiEditMoveCaret(m, m.anchor != m.caret ? 0 : -1); break;
    case VK_RIGHT: UiEditMoveCaret(m, m.anchor != m.caret ? 0 : 1); break;
    case kVkHome: UiEditHome(m); break;
    case kVkEnd: UiEditEnd(m); break;
    case kVkDelete: Changed(hwnd, UiEditDelete(m)); break;
    // Other keys leave the model alone; printable ones take effect through WM_CHAR.
    default: return 0;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnLButtonDown(HWND hwnd, EditState *s, UINT, WPARAM, LPARAM lParam) {
    UiEditModel &m = s->model;
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);  // selects the whole text
    } else {
        // Only a tap on an edit that already has the focus places the caret, because gaining focus
        // selects everything.
        m.caret = m.anchor = IndexAt(hwnd, *s, GET_X_LPARAM(lParam));
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return 0;
}

LRESULT OnUserFocus(HWND hwnd, EditState *s, UINT, WPARAM, LPARAM) {
    UiEditModel &m = s->model;
    // SetFocus sends no WM_SETFOCUS to a window that already has the focus, so the selection is
    // made here in that case.
    if (GetFocus() == hwnd) {
        UiEditSelectAll(m);
        InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        SetFocus(hwnd);
    }
    return 0;
}

LRESULT OnGetSel(HWND, EditState *s, UINT, WPARAM wParam, LPARAM lParam) {
    UiEditModel &m = s->model;
    DWORD a = static_cast<DWORD>(UiEditSelStart(m)), b = static_cast<DWORD>(UiEditSelEnd(m));
    if (wParam) *reinterpret_cast<DWORD *>(wParam) = a;
    if (lParam) *reinterpret_cast<DWORD *>(lParam) = b;
    // The optional pointers receive full 32-bit positions, while the packed result holds 16 bits
    // each: a position of 70000 is returned as 65535.
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(a, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(b, 0xFFFF))));
}

LRESULT OnSetSel(HWND hwnd, EditState *s, UINT, WPARAM wParam, LPARAM lParam) {
    UiEditModel &m = s->model;
    // A start of -1 arrives in the unsigned wParam and has to become negative again, since the
    // model tests the sign to drop the selection.
    UiEditSetSel(m, static_cast<long>(static_cast<intptr_t>(wParam)), static_cast<long>(lParam));
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT OnReplaceSel(HWND hwnd, EditState *s, UINT, WPARAM, LPARAM lParam) {
    UiEditModel &m = s->model;
    const wchar_t *text = reinterpret_cast<const wchar_t *>(lParam);
    if (!UiTextAcceptable(lParam)) return 0;
    bool wasReadOnly = m.readOnly;
    m.readOnly = false;  // the program may change a read-only edit
    Changed(hwnd, UiEditReplace(m, text ? text : L""));
    m.readOnly = wasReadOnly;
    return 0;
}

LRESULT OnLimitText(HWND, EditState *s, UINT, WPARAM wParam, LPARAM) {
    UiEditModel &m = s->model;
    UiEditSetLimit(m, wParam);
    return 0;
}

LRESULT OnGetLimitText(HWND, EditState *s, UINT, WPARAM, LPARAM) {
    UiEditModel &m = s->model;
    return static_cast<LRESULT>(m.limit);
}

LRESULT OnSetReadOnly(HWND hwnd, EditState *s, UINT, WPARAM wParam, LPARAM) {
    UiEditModel &m = s->model;
    m.readOnly = wParam != 0;
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

// Handlers may use `s` unchecked, because EditProc calls them only after finding the state.
typedef LRESULT (*EditHandler)(HWND hwnd, EditState *s, UINT msg, WPARAM wParam, LPARAM lParam);
struct EditHandlerEntry {
    UINT msg;
    EditHandler on;
};
// WM_CREATE is absent because no EditState exists at that point; EditProc handles it before the
// lookup. A message without an entry gets the default treatment.
const EditHandlerEntry kEditHandlers[] = {
    {WM_NCDESTROY, OnNcDestroy},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETTEXT, OnSetText},
    {WM_GETTEXT, OnGetText},
    {WM_GETTEXTLENGTH, OnGetTextLength},
    {WM_SETFONT, OnSetFont},
    {WM_ENABLE, OnEnable},
    {WM_SETFOCUS, OnSetFocus},
    {WM_KILLFOCUS, OnKillFocus},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_CHAR, OnChar},
    {WM_KEYDOWN, OnKeyDown},
    {WM_LBUTTONDOWN, OnLButtonDown},
    {kUiMsgUserFocus, OnUserFocus},
    {EM_GETSEL, OnGetSel},
    {EM_SETSEL, OnSetSel},
    {EM_REPLACESEL, OnReplaceSel},
    {EM_LIMITTEXT, OnLimitText},
    {EM_GETLIMITTEXT, OnGetLimitText},
    {EM_SETREADONLY, OnSetReadOnly},
};

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) return OnCreate(hwnd, lParam);
    EditState *s = Find(hwnd);
    // Catches messages that come before WM_CREATE, such as WM_NCCREATE, and those for an edit
    // whose state is already erased.
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    for (const EditHandlerEntry &entry : kEditHandlers)
        if (entry.msg == msg) return entry.on(hwnd, s, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

// The class does not ask for double-click messages, so a quick second tap arrives as another
// WM_LBUTTONDOWN and places the caret.
void UiRegisterEditClass() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = EditProc;
    wc.lpszClassName = WC_EDITW;
    RegisterClassW(&wc);
}
