// Message boxes: the hook and its recorder, and the drawn modal box.
#include "platform/ui/msgbox.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "platform/ui/control_common.h"
#include "platform/ui/menu_track.h"
#include "platform/ui/menubar.h"
#include "platform/ui/menubar_internal.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_internal.h"

namespace {

// Answers MessageBoxW through an installed hook or, without one, with a drawn pop-up that runs its
// own modal loop until it is answered. ShowDrawnBox lays out the pop-up, keeps its state in a Box
// on its own stack and links that into the thread's gBox chain, where BoxProc, PaintBox and
// UiMessageBoxFilter look it up. Clicks and keys both end in Answer, whose done flag stops the
// loop. The recorder is one such hook: it takes answers from a queue and shows nothing. The window
// class has to be registered before a box can be created.
const wchar_t kBoxClass[] = L"PlatformMessageBox";

// Null selects the drawn box. Atomic, so one thread may swap the hook while another is in
// MessageBoxW, which loads it once and calls that copy.
std::atomic<PlatformMessageBoxHook> gHook{nullptr};

// The mutex covers both lists when a box is recorded, an answer is queued or the lists are
// cleared. Answers are used up oldest first.
struct Recorder {
    std::mutex mutex;
    std::vector<PlatformMessageBoxRecord> boxes;
    std::deque<int> answers;
};
Recorder &TheRecorder() {
    static Recorder r;
    return r;
}

// A queued id is returned as it is, whether or not the box has that button. With an empty queue
// MB_YESNOCANCEL gives IDYES, its first button.
int RecordBox(HWND owner, const wchar_t *text, const wchar_t *caption, UINT type) {
    Recorder &r = TheRecorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    int answer = PlatformMessageBoxFirstButton(type);
    if (!r.answers.empty()) {
        answer = r.answers.front();
        r.answers.pop_front();
    }
    // The record holds copies of the strings, so it outlasts the caller's buffers; the owner is
    // only a handle and may be gone when it is read.
    r.boxes.push_back({text ? text : L"", caption ? caption : L"", type, owner, answer});
    return answer;
}

// --- the drawn box ---------------------------------------------------------------------------

struct Box {
    HWND hwnd = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    std::vector<int> buttons;
    // Parallel to buttons: entry i is the window of buttons[i], which is how the key filter turns
    // the focused window into an answer.
    std::vector<HWND> buttonWindows;
    int answer = 0;
    bool done = false;
    // This and iconRect are in client coordinates of the box, so moving the window leaves them
    // valid.
    RECT textRect = {};
    RECT iconRect = {};
    Box *outer = nullptr;  // the box this one was shown over
};
// Points into the stack frame of a running ShowDrawnBox, which unlinks it before returning.
thread_local Box *gBox = nullptr;  // the open box of this thread

const wchar_t *ButtonText(int id) {
    switch (id) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Cancel";
    case IDYES: return L"Yes";
    case IDNO: return L"No";
    case IDABORT: return L"Abort";
    case IDRETRY: return L"Retry";
    case IDIGNORE: return L"Ignore";
    default: return L"";
    }
}

// Prefers IDCANCEL, then IDNO, then the only button: MB_YESNO gives IDNO, MB_OK gives IDOK.
// MB_ABORTRETRYIGNORE gives 0, which Answer ignores, so Escape leaves that box open.
int EscapeAnswer(const Box &b) {
    for (int id : b.buttons) {
        if (id == IDCANCEL) return IDCANCEL;
    }
    for (int id : b.buttons) {
        if (id == IDNO) return IDNO;
    }
    return b.buttons.size() == 1 ? b.buttons[0] : 0;
}

// The first answer stands; later clicks or keys that arrive before the loop ends change nothing.
void Answer(Box &b, int id) {
    if (b.done || id == 0) return;
    b.answer = id;
    b.done = true;
}

// Error is a red disc, warning a yellow triangle, anything else a blue disc; an icon value without
// a name here gets the "i".
void DrawIcon(HDC dc, const RECT &r, UINT type) {
    UINT icon = type & MB_ICONMASK;
    if (!icon) return;
    COLORREF fill = icon == MB_ICONERROR ? RGB(0xD0, 0x20, 0x20)
                  : icon == MB_ICONWARNING ? RGB(0xF0, 0xC0, 0x20) : RGB(0x20, 0x60, 0xC0);
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, icon == MB_ICONWARNING ? RGB(0x90, 0x70, 0x00) : fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    if (icon == MB_ICONWARNING) {
        POINT p[3] = {{(r.left + r.right) / 2, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        Polygon(dc, p, 3);
    } else {
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
    }
    // The old objects go back in first, because a pen or brush must not be deleted while a DC
    // still has it selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    const wchar_t *mark = icon == MB_ICONERROR ? L"\u00D7" : icon == MB_ICONWARNING ? L"!"
                        : icon == MB_ICONQUESTION ? L"?" : L"i";
    RECT t = r;
    // A triangle is narrow at the top, so the mark is centred in the lower four fifths: in a 26
    // pixel icon the top moves down by 5.
    if (icon == MB_ICONWARNING) t.top += (r.bottom - r.top) / 5;
    UiText(dc, mark, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
           icon == MB_ICONWARNING ? kUiBlack : kUiWhite, UiBoldFont());
}

void PaintBox(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    UiFill(dc, c, kUiWhite);
    UiFrame(dc, c, kUiFrame);
    // A box lower in the chain may need painting while another is open over it, so the whole chain
    // is searched. With no match, only the white frame is drawn.
    Box *b = gBox;
    while (b && b->hwnd != hwnd) b = b->outer;
    if (b) {
        RECT strip = {c.left + 1, c.top + 1, c.right - 1, c.top + PlatformMenuBarHeight()};
        UiFill(dc, strip, kUiBarColour);
        RECT title = strip;
        title.left += UiScale(6);
        UiText(dc, b->caption, title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, kUiWhite, UiBoldFont());
        DrawIcon(dc, b->iconRect, b->type);
        UiText(dc, b->text, b->textRect, DT_LEFT | DT_TOP | DT_WORDBREAK, kUiBlack, UiFont());
    }
    EndPaint(hwnd, &ps);
}

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        PaintBox(hwnd);
        return 0;
    // Reported as erased, since PaintBox fills the whole client area itself; erasing first would
    // only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
        // A button's control id is its answer, so LOWORD(wParam) can be used directly. The match
        // on hwnd makes the click answer the box that owns the button, not just the innermost one.
        for (Box *b = gBox; b; b = b->outer) {
            if (b->hwnd == hwnd && HIWORD(wParam) == BN_CLICKED) Answer(*b, LOWORD(wParam));
        }
        return 0;
    case WM_SETTINGCHANGE: {
        // Rotated: the box keeps its size and moves to the middle of the new screen.
        RECT r, area = UiMenuArea();
        GetWindowRect(hwnd, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        // A box larger than the area is held at its left or top edge instead of moving off it: 300
        // wide in an area of 240 gives x = area.left.
        int x = area.left + std::max(0, static_cast<int>(area.right - area.left) - w) / 2;
        int y = area.top + std::max(0, static_cast<int>(area.bottom - area.top) - h) / 2;
        MoveWindow(hwnd, x, y, w, h, TRUE);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Measures with the font and wrapping that PaintBox uses, so the reserved height fits the drawn
// text. The result is at least one line, also for empty text.
int TextHeight(const std::wstring &text, int width) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return UiFontHeight(UiFont());
    SelectObject(dc, UiFont());
    RECT r = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    DeleteDC(dc);
    return std::max<int>(r.bottom - r.top, UiFontHeight(UiFont()));
}

int ShowDrawnBox(HWND owner, const std::wstring &text, const std::wstring &caption, UINT type) {
    PlatformUiInit();
    UiCancelMenu();
    UiCloseDroppedCombo();
    // Climbs from a child control to the window that holds it, since that is the one to disable. A
    // handle that is no longer a window counts as no owner.
    HWND top = owner;
    while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    if (top && !IsWindow(top)) top = nullptr;

    Box box;
    box.text = text;
    box.caption = caption;
    box.type = type;
    box.buttons = PlatformMessageBoxButtons(type);
    RECT area = UiMenuArea();
    int margin = UiScale(10), pad = UiScale(8), icon = (type & MB_ICONMASK) ? UiScale(26) : 0;
    int width = std::max(UiScale(120), static_cast<int>(area.right - area.left) - 2 * margin);
    int strip = PlatformMenuBarHeight();
    // With sizes as at 96 dpi and an area 240 wide, the box is 220 wide; with an icon the text
    // starts at 8 + 26 + 8 = 42 and has 220 - 42 - 8 = 170 to wrap in.
    int textLeft = pad + (icon ? icon + pad : 0);
    int textWidth = width - textLeft - pad;
    int th = TextHeight(text, textWidth);
    int buttonH = UiScale(24);
    int body = std::max(icon, th);
    int maxBody = (area.bottom - area.top) - strip - buttonH - 3 * pad - 2 * margin;
    // Long text is cut off at the bottom rather than pushing the buttons off the screen. In an
    // area 268 high, maxBody is 268 - 26 - 24 - 24 - 20 = 174, and the box becomes 248 high, the
    // area less both margins.
    body = std::min(body, std::max(icon, maxBody));
    int height = strip + pad + body + pad + buttonH + pad;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + std::max(0, static_cast<int>(area.bottom - area.top - height) / 2);
    box.iconRect = RECT{pad, strip + pad, pad + icon, strip + pad + icon};
    box.textRect = RECT{textLeft, strip + pad, width - pad, strip + pad + body};

    box.hwnd = CreateWindowExW(WS_EX_TOPMOST, kBoxClass, caption.c_str(), WS_POPUP, x, y, width, height,
                               top, nullptr, nullptr, nullptr);
    // Nothing has been linked or disabled yet, so there is nothing to undo.
    if (!box.hwnd) return 0;
    box.outer = gBox;  // a box shown while another waits goes on top of it
    gBox = &box;
    int n = static_cast<int>(box.buttons.size());
    // Buttons shrink when a row of 64 would not fit: in a box 220 wide, three get (220 - 32) / 3 =
    // 62 and start at 9, while two keep 64 and start at 42.
    int bw = std::min(UiScale(64), (width - pad * (n + 1)) / std::max(n, 1));
    int bx = (width - (n * bw + (n - 1) * pad)) / 2;
    for (int i = 0; i < n; ++i) {
        int id = box.buttons[static_cast<size_t>(i)];
        // For a child window the menu argument is the control id, which comes back in WM_COMMAND.
        HWND b = CreateWindowExW(0, WC_BUTTONW, ButtonText(id), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                 bx + i * (bw + pad), height - pad - buttonH, bw, buttonH, box.hwnd,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        box.buttonWindows.push_back(b);
    }
    // Read before the owner is disabled and the box takes the focus, as either can change it.
    HWND previousFocus = GetFocus();
    // True only if this call does the disabling. An owner that was already disabled, say by an
    // outer box, stays so afterwards.
    bool disabled = top && IsWindowEnabled(top);
    if (disabled) {
        EnableWindow(top, FALSE);
        // The look of the soft keys depends on whether their parent is enabled, so the bars are
        // repainted here and again after the loop.
        UiInvalidateMenuBarsOf(top);
    }
    ShowWindow(box.hwnd, SW_SHOW);
    if (!box.buttonWindows.empty()) SetFocus(box.buttonWindows[0]);
    HWND hwnd = box.hwnd;
    // Also stops when the window is destroyed from elsewhere, for example along with its owner.
    UiModalLoop([&] { return box.done || !IsWindow(hwnd); },
                [&] {
                    // Sets the fields directly instead of calling Answer, which would ignore a 0
                    // and leave done false.
                    box.answer = EscapeAnswer(box);
                    box.done = true;
                });
    // The owner is enabled before the box is destroyed, so it can take the activation and the
    // focus. It may have been destroyed during the loop, hence the IsWindow test.
    if (disabled && IsWindow(top)) {
        EnableWindow(top, TRUE);
        UiInvalidateMenuBarsOf(top);
    }
    // Unlinked before DestroyWindow, so messages sent during destruction no longer find this Box.
    gBox = box.outer;
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    // The focus goes back where it was (a box shown over another gives it back to that one).
    if (previousFocus && IsWindow(previousFocus) && IsWindowEnabled(previousFocus)) SetFocus(previousFocus);
    else if (top && IsWindow(top)) SetForegroundWindow(top);
    return box.done ? box.answer : 0;
}

}  // namespace

void UiRegisterMessageBoxClass() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = BoxProc;
    wc.lpszClassName = kBoxClass;
    RegisterClassW(&wc);
}

// Returns true to swallow a message. Only keys aimed at the innermost box or its buttons are
// taken; the rest goes on to normal dispatch.
bool UiMessageBoxFilter(const MSG *msg) {
    Box *b = gBox;
    if (!b || b->done) return false;
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_CHAR) return false;
    if (msg->hwnd != b->hwnd && !IsChild(b->hwnd, msg->hwnd)) return false;
    // Releases and characters are swallowed too, so a button never sees half of a key press that
    // was handled here.
    if (msg->message != WM_KEYDOWN) return true;
    HWND focus = GetFocus();
    int at = -1;
    for (size_t i = 0; i < b->buttonWindows.size(); ++i) {
        if (b->buttonWindows[i] == focus) at = static_cast<int>(i);
    }
    int n = static_cast<int>(b->buttonWindows.size());
    switch (msg->wParam) {
    case VK_ESCAPE:
        Answer(*b, EscapeAnswer(*b));
        break;
    case VK_RETURN:
    case VK_SPACE:
        Answer(*b, at >= 0 ? b->buttons[static_cast<size_t>(at)] : (n ? b->buttons[0] : IDOK));
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_TAB:
        if (n > 0) {
            int step = msg->wParam == VK_LEFT ? -1 : 1;
            // Wraps at both ends. With three buttons, Left from 0 gives (-1 % 3 + 3) % 3 = 2, the
            // + n being needed because % keeps the sign in C++; Right from 2 gives 0. Without a
            // focused button the first one gets the focus.
            SetFocus(b->buttonWindows[static_cast<size_t>(((at < 0 ? 0 : at + step) % n + n) % n)]);
        }
        break;
    default:
        break;
    }
    return true;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    // Checked ahead of the hook, so a hook is held to the same limit as the drawn box, and both
    // get non-null strings.
    if (UiBoundedLength(text, PLATFORM_UI_TEXT_MAX) > PLATFORM_UI_TEXT_MAX ||
        UiBoundedLength(caption, PLATFORM_UI_TEXT_MAX) > PLATFORM_UI_TEXT_MAX) {
        return 0;
    }
    const wchar_t *shownText = text ? text : L"";
    const wchar_t *shownCaption = caption ? caption : L"Error";
    PlatformMessageBoxHook hook = gHook.load();
    if (hook) return hook(owner, shownText, shownCaption, type);
    return ShowDrawnBox(owner, shownText, shownCaption, type);
}

void PlatformSetMessageBoxHook(PlatformMessageBoxHook hook) { gHook.store(hook); }
PlatformMessageBoxHook PlatformGetMessageBoxHook() { return gHook.load(); }

const char *PlatformMessageBoxIconName(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return "error";
    case MB_ICONWARNING: return "warning";
    case MB_ICONINFORMATION: return "information";
    case MB_ICONQUESTION: return "question";
    default: return "none";
    }
}

const char *PlatformMessageBoxButtonsName(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return "okcancel";
    case MB_ABORTRETRYIGNORE: return "abortretryignore";
    case MB_YESNOCANCEL: return "yesnocancel";
    case MB_YESNO: return "yesno";
    case MB_RETRYCANCEL: return "retrycancel";
    default: return "ok";
    }
}

// An unknown type falls back to OK, so the list is never empty; PlatformMessageBoxFirstButton
// relies on that for front(). The order is also the left-to-right order on screen.
std::vector<int> PlatformMessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int PlatformMessageBoxFirstButton(UINT type) { return PlatformMessageBoxButtons(type).front(); }

// Clears the queue as well as the records, so answers have to be queued after this call.
void PlatformStartMessageBoxRecorder() {
    PlatformClearRecordedMessageBoxes();
    PlatformSetMessageBoxHook(RecordBox);
}

void PlatformStopMessageBoxRecorder() {
    // A hook installed since then is left in place. The records stay readable after stopping.
    if (gHook.load() == RecordBox) PlatformSetMessageBoxHook(nullptr);
}

void PlatformQueueMessageBoxAnswer(int id) {
    Recorder &r = TheRecorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.answers.push_back(id);
}

// The live list, not a copy: the next recorded box or a clear invalidates references to its
// elements.
const std::vector<PlatformMessageBoxRecord> &PlatformRecordedMessageBoxes() {
    return TheRecorder().boxes;
}

void PlatformClearRecordedMessageBoxes() {
    Recorder &r = TheRecorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.boxes.clear();
    r.answers.clear();
}
