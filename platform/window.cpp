// Window classes, creation and destruction, window data and the default procedure.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/internal/backend.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/internal/window_internal.h"

namespace {

// Keeps the class list, builds and tears down windows, reads and sets their data, and supplies the
// default message handling. Handles are resolved to Window records under WmMutex, and the lock is
// released before a window procedure or callback runs, since those may call back in here.
// CreateWindowExW enters the window in the tables first and then sends its creation messages;
// DestroyWindow sends the closing messages first and removes the records afterwards. Text calls
// travel as messages, so a procedure can answer them itself or pass them to DefWindowProcW, which
// works on the stored text.
enum : DWORD { ERROR_INVALID_WINDOW_HANDLE = 1400, ERROR_CLASS_ALREADY_EXISTS = 1410,
               ERROR_CANNOT_FIND_WND_CLASS = 1407, ERROR_CLASS_DOES_NOT_EXIST = 1411 };

// Allocated once and never freed, so the list stays usable while static objects are destroyed at
// exit.
std::vector<std::shared_ptr<WindowClass>> &Classes() {
    static auto *classes = new std::vector<std::shared_ptr<WindowClass>>;
    return *classes;
}

// The caller holds WmMutex. The shared pointer returned keeps the class alive even if it is
// unregistered later.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name) {
    if (!name) return nullptr;
    std::wstring n(name);
    for (auto &c : Classes()) {
        if (WmSameClassName(c->name, n)) return c;
    }
    return nullptr;
}

// Parents come before their children: A with children B and C, where B holds D, gives A, B, D, C.
// DestroyWindow walks this list forwards for WM_DESTROY and backwards for WM_NCDESTROY and
// removal.
void CollectSubtree(Window *w, std::vector<Window *> *out) {
    out->push_back(w);
    for (Window *c : w->children) CollectSubtree(c, out);
}

// Climbs from `h` through the parents, so `root` itself counts as contained. Owner links are not
// followed.
bool SubtreeContains(Window *root, HWND h) {
    if (!h) return false;
    for (Window *w = WmFind(h); w; w = w->parent) {
        if (w == root) return true;
    }
    return false;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW *wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WmLock lock(WmMutex());
    if (FindClassLocked(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    // The copied record still points at the caller's string, which may not outlive the call, so it
    // is redirected to the class's own copy of the name.
    c->wc.lpszClassName = c->name.c_str();
    c->wc.lpszMenuName = nullptr;
    Classes().push_back(c);
    // Nonzero on success, as 0 means failure; the first class registered gets 0xC001.
    return static_cast<ATOM>(0xC000 + Classes().size());
}

// Only takes the class off the list. Windows already made from it hold it through w->cls and keep
// their name and background brush; new ones can no longer be created from it.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    WmLock lock(WmMutex());
    auto c = FindClassLocked(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    auto &v = Classes();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    return TRUE;
}

// The name pointer in the copied record refers to the class's own string, so it is valid only as
// long as the class lives.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW *out) {
    WmLock lock(WmMutex());
    auto c = FindClassLocked(className);
    if (!c || !out) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = c->wc;
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w || !buffer || maxCount <= 0) return 0;
    // One place is kept for the NUL: a name of 9 characters with maxCount 5 copies 4 and returns
    // 4.
    int n = std::min<int>(static_cast<int>(w->cls->name.size()), maxCount - 1);
    std::wmemcpy(buffer, w->cls->name.c_str(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void *param) {
    // The window belongs to the calling thread's queue; DestroyWindow later checks its caller
    // against it.
    auto queue = WmCurrentQueueShared();
    auto w = std::make_shared<Window>();
    {
        WmLock lock(WmMutex());
        WmEnsureScreenLocked();
        auto cls = FindClassLocked(className);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Window *p = WmFind(parent);
        // A null parent is fine for a top-level window, but a handle that no longer resolves is an
        // error, not treated as null.
        if (parent && !p) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((style & WS_CHILD) && !p) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        bool child = (style & WS_CHILD) != 0;
        // A default x also replaces y, and a default width also replaces height, whatever was
        // passed for them. x is settled first because the width is what remains to its right: x 80
        // on a screen 480 wide gives 400. Children get an empty size instead.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = child ? 0 : PlatformScreenWidth() - x;
            height = child ? 0 : PlatformScreenHeight() - y;
        }
        if (width < 0) width = 0;
        if (height < 0) height = 0;
        w->serial = WmNextSerial();
        w->handle = WmEncodeHandle(w->serial);
        w->cls = cls;
        w->proc = cls->wc.lpfnWndProc;
        w->style = style;
        w->exStyle = exStyle;
        // A window has a parent or an owner, not both. The owner is raised to a top-level window,
        // so a pop-up created with a child control as its parent is owned by the window around
        // that control.
        w->parent = child ? p : nullptr;
        w->owner = child ? nullptr : (p ? WmTopLevelOf(p) : nullptr);
        w->rect = RECT{x, y, x + width, y + height};
        w->text = title ? title : L"";
        // For a child the menu argument carries the control id that GetDlgItem looks for.
        w->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
        w->instance = instance;
        w->extra.assign(static_cast<size_t>(cls->wc.cbWndExtra), 0);
        w->queue = queue;
        // Must come before the first message, so that the procedure can use its own handle while
        // handling WM_NCCREATE and WM_CREATE.
        WmAdd(w);
        if (!child) WmPublishWindowsLocked();
    }
    HWND h = w->handle;
    // Follows the field order of the record, with height before width and y before x. The position
    // and size are the settled ones, after defaults and clamping.
    CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                     title, className, exStyle};
    // A result of 0 refuses the window, so a procedure that does not handle WM_NCCREATE has to
    // pass it to DefWindowProcW, which answers TRUE.
    if (!WmCallProc(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(h);
        return nullptr;
    }
    // Only -1 refuses here; 0 and other results let creation go on.
    if (WmCallProc(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    // The procedure may have destroyed the window from inside a handler. `w` still keeps the
    // record's memory, so the handle has to be asked.
    if (!IsWindow(h)) return nullptr;
    RECT client;
    GetClientRect(h, &client);
    WmCallProc(w, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    if (!IsWindow(h)) return nullptr;
    {
        WmLock lock(WmMutex());
        // Read again because a handler may have moved the window since. WM_MOVE carries the client
        // area's corner: a window at 10, 20 with a border of 1 reports 11, 21.
        RECT r = w->rect;
        lock.unlock();
        WmCallProc(w, WM_MOVE, 0, MAKELPARAM(r.left + WmBorder(w.get()), r.top + WmBorder(w.get())));
    }
    if (style & WS_VISIBLE) {
        {
            WmLock lock(WmMutex());
            // The style was stored with this bit set; clearing it makes ShowWindow start from a
            // hidden window.
            w->style &= ~WS_VISIBLE;
        }
        ShowWindow(h, SW_SHOW);
    }
    return IsWindow(h) ? h : nullptr;
}

// Runs in stages: owned pop-ups go first, then the subtree is marked and cut off from input, then
// it gets its messages, and at last its records are removed. Another window may be activated after
// that.
BOOL DestroyWindow(HWND hwnd) {
    std::shared_ptr<Window> w;
    std::vector<HWND> ownedPopups;
    {
        WmLock lock(WmMutex());
        w = WmFindShared(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Only the thread whose queue the window uses may destroy it, unless that queue is no
        // longer alive.
        if (w->queue.get() != WmCurrentQueue() && w->queue->alive) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A handler that calls DestroyWindow again during the teardown ends here, which prevents a
        // second round of messages.
        if (w->destroying) return TRUE;
        // Only handles are collected under the lock, because destroying each pop-up runs window
        // procedures and changes the top-level list.
        for (Window *t : WmTopLevel()) {
            if (t->owner == w.get() && !t->destroying) ownedPopups.push_back(t->handle);
        }
    }
    for (HWND popup : ownedPopups) DestroyWindow(popup);

    std::vector<std::shared_ptr<Window>> subtree;
    bool wasActive = false;
    {
        WmLock lock(WmMutex());
        std::vector<Window *> raw;
        CollectSubtree(w.get(), &raw);
        for (Window *x : raw) {
            // The whole subtree is marked before any message goes out, so a nested call for a
            // child also returns early. The shared pointers keep the records alive until the
            // function ends.
            x->destroying = true;
            subtree.push_back(WmFindShared(x->handle));
        }
        // The area has to be taken while the window still counts as visible and has its place in
        // the tree.
        if (WmIsVisible(w.get())) WmInvalidateScreenLocked(WmVisibleWindowRect(w.get()), w.get());
        if (SubtreeContains(w.get(), WmCaptureLocked())) WmSetCaptureLocked(nullptr);
        if (SubtreeContains(w.get(), w->queue->focus)) w->queue->focus = nullptr;
        wasActive = WmForeground() == hwnd;
        if (wasActive) WmSetForegroundLocked(nullptr);
    }
    // WM_DESTROY reaches a parent while its children still exist; WM_NCDESTROY then runs from the
    // innermost windows outwards.
    for (auto &x : subtree) WmCallProc(x, WM_DESTROY, 0, 0);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) WmCallProc(*it, WM_NCDESTROY, 0, 0);
    {
        WmLock lock(WmMutex());
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
            Window *x = it->get();
            // Timers, sent messages and posted messages are dropped together with the handle, so
            // nothing is delivered to it later. This follows the handlers because they may have
            // queued more.
            WmKillWindowTimersLocked(x->handle);
            WmCancelSentLocked(x->handle);
            auto &posted = x->queue->posted;
            posted.erase(std::remove_if(posted.begin(), posted.end(),
                                        [x](const MSG &m) { return m.hwnd == x->handle; }),
                         posted.end());
            // Focus was cleared before the messages, but a handler may have set it again.
            if (x->queue->focus == x->handle) x->queue->focus = nullptr;
            for (Window *c : x->children) c->parent = nullptr;  // already removed, bottom-up
            x->children.clear();
            WmRemove(x);
        }
        if (!w->parent) WmPublishWindowsLocked();
    }
    // Done last, when the subtree has left the tables and the lock is free.
    if (wasActive) WmActivateNext(w->queue.get(), w.get());
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    size_t remote;
    // Remote handles are not looked up in the local table; their own check decides.
    if (WmIsRemote(hwnd, &remote)) return WmRemoteAlive(remote) ? TRUE : FALSE;
    WmLock lock(WmMutex());
    return WmFind(hwnd) != nullptr;
}

// True at any depth below `parent`, but not for the window itself, nor for a pop-up that is merely
// owned.
BOOL IsChild(HWND parent, HWND hwnd) {
    WmLock lock(WmMutex());
    Window *p = WmFind(parent);
    Window *w = WmFind(hwnd);
    if (!p || !w) return FALSE;
    for (Window *x = w->parent; x; x = x->parent) {
        if (x == p) return TRUE;
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent->handle;
    return w->owner ? w->owner->handle : nullptr;
}

HWND GetDesktopWindow() { return WmDesktopHandle(); }

HWND GetWindow(HWND hwnd, UINT cmd) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.back()->handle;
    if (cmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
    // Siblings are stored bottom to top, so the first in Z order is the back of the vector. With
    // A, B, C stored, GW_HWNDFIRST gives C, GW_HWNDNEXT of C gives B, and GW_HWNDPREV of C gives
    // null.
    const std::vector<Window *> &siblings = w->parent ? w->parent->children : WmTopLevel();
    auto it = std::find(siblings.begin(), siblings.end(), w);
    if (it == siblings.end()) return nullptr;
    switch (cmd) {
        case GW_HWNDFIRST: return siblings.back()->handle;
        case GW_HWNDLAST: return siblings.front()->handle;
        case GW_HWNDNEXT: return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
        case GW_HWNDPREV: return it + 1 == siblings.end() ? nullptr : (*(it + 1))->handle;
        default: return nullptr;
    }
}

// Searches direct children only; with duplicate ids the one earliest in the stored order wins.
HWND GetDlgItem(HWND dialog, int id) {
    WmLock lock(WmMutex());
    Window *w = WmFind(dialog);
    if (!w) return nullptr;
    for (Window *c : w->children) {
        if (c->id == id) return c->handle;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    return w ? static_cast<int>(w->id) : 0;
}

// Works on a copy of the handles, so the callback may create or destroy windows. Those destroyed
// meanwhile are skipped and new ones are not visited. The result is TRUE even when the callback
// stops the walk.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    std::vector<HWND> handles;
    {
        WmLock lock(WmMutex());
        Window *p = WmFind(parent);
        if (!p) return FALSE;
        std::vector<Window *> all;
        for (Window *c : p->children) CollectSubtree(c, &all);
        for (Window *c : all) handles.push_back(c->handle);
    }
    for (HWND h : handles) {
        if (IsWindow(h) && !proc(h, lParam)) break;
    }
    return TRUE;
}

// The caller holds WmMutex. Negative indexes name fixed fields, others are byte offsets into the
// class's extra bytes.
static bool ReadLong(Window *w, int index, LONG_PTR *value) {
    switch (index) {
        case GWL_WNDPROC: *value = reinterpret_cast<LONG_PTR>(w->proc); return true;
        case GWL_HINSTANCE: *value = reinterpret_cast<LONG_PTR>(w->instance); return true;
        case GWL_HWNDPARENT:
            *value = reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : (w->owner ? w->owner->handle : nullptr));
            return true;
        case GWL_ID: *value = w->id; return true;
        case GWL_STYLE: *value = static_cast<LONG>(w->style); return true;
        case GWL_EXSTYLE: *value = static_cast<LONG>(w->exStyle); return true;
        case GWL_USERDATA: *value = w->userData; return true;
        default: break;
    }
    // The whole value must fit: with 12 extra bytes and 8-byte pointers, 4 is the highest offset
    // accepted.
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) return false;
    std::memcpy(value, &w->extra[static_cast<size_t>(index)], sizeof(LONG_PTR));
    return true;
}

// `width` is the number of bytes the caller's value has, and limits how much of the extra bytes is
// read and replaced. A result of 0 can be an old value of 0 or a failure; only the last error
// tells them apart.
static LONG_PTR SetLongImpl(HWND hwnd, int index, LONG_PTR value, size_t width) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    switch (index) {
        case GWL_WNDPROC:
            // A value narrower than a pointer could hold only part of a procedure's address, so it
            // is refused, as is null.
            if (width < sizeof(LONG_PTR) || !value) break;
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_ID: old = w->id; w->id = value; return old;
        case GWL_USERDATA: old = w->userData; w->userData = value; return old;
        case GWL_EXSTYLE: old = static_cast<LONG>(w->exStyle); w->exStyle = static_cast<DWORD>(value); return old;
        case GWL_STYLE: {
            old = static_cast<LONG>(w->style);
            bool wasVisible = WmIsVisible(w);
            // Taken before the style changes, since hiding has to repaint the area the window used
            // to cover.
            RECT before = WmVisibleWindowRect(w);
            w->style = static_cast<DWORD>(value);
            bool nowVisible = WmIsVisible(w);
            if (wasVisible && !nowVisible) WmInvalidateScreenLocked(before, w);
            if (!wasVisible && nowVisible) WmInvalidateScreenLocked(WmVisibleWindowRect(w), nullptr);
            return old;
        }
        default:
            if (index >= 0 && static_cast<size_t>(index) + width <= w->extra.size()) {
                std::memcpy(&old, &w->extra[static_cast<size_t>(index)], width);
                std::memcpy(&w->extra[static_cast<size_t>(index)], &value, width);
                return old;
            }
            break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    LONG_PTR v = 0;
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Extra bytes are read here as a LONG, not through ReadLong, which needs room for a full
    // pointer-sized value.
    if (index >= 0) {
        if (static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        LONG l;
        std::memcpy(&l, &w->extra[static_cast<size_t>(index)], sizeof l);
        return l;
    }
    if (!ReadLong(w, index, &v)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return static_cast<LONG>(v);
}

// The 4-byte width makes SetLongImpl refuse GWL_WNDPROC where pointers are larger;
// SetWindowLongPtrW is the call for that.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetLongImpl(hwnd, index, value, index >= 0 ? sizeof(LONG) : 4));
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    LONG_PTR v = 0;
    if (!w || !ReadLong(w, index, &v)) {
        SetLastError(w ? static_cast<DWORD>(ERROR_INVALID_PARAMETER) : static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        return 0;
    }
    return v;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    return SetLongImpl(hwnd, index, value, sizeof(LONG_PTR));
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Answers the three text messages from the stored text. A null text in WM_SETTEXT empties it, and
// a top-level window is published again because its title changed.
static LRESULT DefaultText(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) return 0;
    if (msg == WM_SETTEXT) {
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        if (!w->parent) WmPublishWindowsLocked();
        return TRUE;
    }
    if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(w->text.size());
    // WM_GETTEXT: wParam is the buffer size in characters, NUL included.
    auto *buffer = reinterpret_cast<LPWSTR>(lParam);
    if (!buffer || wParam == 0) return 0;
    // A buffer of 5 characters takes at most 4 of the text, then the NUL; the result does not
    // count the NUL.
    size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
    std::wmemcpy(buffer, w->text.c_str(), n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE: return TRUE;
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: return DefaultText(hwnd, msg, wParam, lParam);
        case WM_ERASEBKGND: {
            HBRUSH brush = nullptr;
            {
                WmLock lock(WmMutex());
                Window *w = WmFind(hwnd);
                if (!w) return 0;
                brush = w->cls->wc.hbrBackground;
            }
            // Without a class brush nothing is drawn, and 0 tells the sender that the background
            // was not erased.
            if (!brush) return 0;
            // A small number is a system colour index plus one.
            uintptr_t v = reinterpret_cast<uintptr_t>(brush);
            // A stored value of 6 therefore selects system colour 5. Larger values are taken as
            // real brush handles.
            if (v <= 64) brush = GetSysColorBrush(static_cast<int>(v) - 1);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Nothing is drawn, but the begin and end pair marks the area as painted; otherwise
            // WM_PAINT would keep coming.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_MOUSEWHEEL: {
            HWND parent = nullptr;
            {
                WmLock lock(WmMutex());
                Window *w = WmFind(hwnd);
                if (w && (w->style & WS_CHILD) && w->parent) parent = w->parent->handle;
            }
            // Passes the wheel up one level; a parent that also leaves it to this procedure passes
            // it on until a top-level window is reached.
            return parent ? SendMessageW(parent, msg, wParam, lParam) : 0;
        }
        case WM_SETFONT: {
            WmLock lock(WmMutex());
            if (Window *w = WmFind(hwnd)) w->font = reinterpret_cast<HFONT>(wParam);
            // Released before InvalidateRect, which is needed only when the sender asked for a
            // redraw in the low word of lParam.
            lock.unlock();
            if (LOWORD(static_cast<uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_GETFONT: {
            WmLock lock(WmMutex());
            Window *w = WmFind(hwnd);
            return w ? reinterpret_cast<LRESULT>(w->font) : 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                HWND focus = GetFocus();
                // Focus already on the window or one of its descendants is kept, so activation
                // does not take it away from a control.
                if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) SetFocus(hwnd);
            }
            return 0;
        default: return 0;
    }
}

// Sent as a message so that a class with its own WM_SETTEXT handling sees the change.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd)) return FALSE;
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    // Leaves an empty string if the procedure does not fill the buffer.
    buffer[0] = 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }
