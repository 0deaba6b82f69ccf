// Window rectangles, z-order, visibility, enabling, focus, activation and capture.
#include <algorithm>

#include "platform/internal/backend.h"
#include "platform/kernel.h"
#include "platform/internal/window_internal.h"

namespace {

// These two are shared by all threads and guarded by WmMutex, whereas focus is kept per
// ThreadQueue. They hold handles instead of pointers, so a destroyed window is noticed by a failed
// lookup.
HWND gForeground = nullptr;
HWND gCapture = nullptr;

// Right and bottom edges are exclusive: with left 0 and right 10, x = 9 is inside and x = 10 is
// not, so adjacent windows never both claim a pixel.
bool Contains(RECT r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool InSubtree(Window *root, HWND h) {
    for (Window *w = WmFind(h); w; w = w->parent) {
        if (w == root) return true;
    }
    return false;
}

// Called after the lock is released, because SendMessageW to a window of another thread blocks
// until that thread has handled it, and the handler may need the same lock.
void SendSizeMessages(HWND hwnd, bool moved, bool resized) {
    RECT wr, cr;
    {
        WmLock lock(WmMutex());
        Window *w = WmFind(hwnd);
        if (!w) return;
        wr = w->rect;
        int b = WmBorder(w);
        // Only the client origin matters here: the window's corner moved in by its border, which
        // is what WM_MOVE reports.
        cr = RECT{wr.left + b, wr.top + b, 0, 0};
    }
    RECT client;
    GetClientRect(hwnd, &client);
    if (moved) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(cr.left, cr.top));
    if (resized) SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
}

// Moves and sizes under the lock; returns what changed.
void PlaceLocked(Window *w, RECT r, bool *moved, bool *resized) {
    RECT old = w->rect;
    *moved = old.left != r.left || old.top != r.top;
    *resized = (old.right - old.left) != (r.right - r.left) || (old.bottom - old.top) != (r.bottom - r.top);
    // An unchanged rectangle costs no repaint, and the cleared flags keep SendSizeMessages silent.
    if (!*moved && !*resized) return;
    // The old visible area is taken before the rectangle is overwritten. Moving a 100-pixel-wide
    // window from x = 0 to x = 30 uncovers columns 0 to 29, so the old and new places both need
    // repainting.
    RECT before = WmVisibleWindowRect(w);
    w->rect = r;
    if (!WmEmpty(before)) WmInvalidateScreenLocked(before, w);
    if (WmIsVisible(w)) WmInvalidateScreenLocked(WmVisibleWindowRect(w), nullptr);
}

}  // namespace

// Clears a handle whose window is gone before returning it, so callers get a live window or null.
// Call with WmMutex held.
HWND WmForeground() {
    if (gForeground && !WmFind(gForeground)) gForeground = nullptr;
    return gForeground;
}

void WmSetForegroundLocked(HWND hwnd) { gForeground = hwnd; }

HWND WmCaptureLocked() {
    if (gCapture && !WmFind(gCapture)) gCapture = nullptr;
    return gCapture;
}

// Changes the state silently; SetCapture and ReleaseCapture are the calls that send
// WM_CAPTURECHANGED.
void WmSetCaptureLocked(HWND hwnd) { gCapture = hwnd; }

void WmRaiseLocked(Window *w) {
    auto &list = w->parent ? w->parent->children : WmTopLevel();
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end()) return;
    list.erase(it);
    if (!w->parent && !(w->exStyle & WS_EX_TOPMOST)) {
        // Lists run from bottom to top with topmost windows at the end, so an ordinary window goes
        // just below the first of those: raising A in [A, B, T] with T topmost gives [B, A, T].
        // The search has to follow the erase, which invalidates iterators.
        auto firstTopmost = std::find_if(list.begin(), list.end(),
                                         [](Window *x) { return (x->exStyle & WS_EX_TOPMOST) != 0; });
        list.insert(firstTopmost, w);
    } else {
        list.push_back(w);
    }
    // Whatever covered it is now beneath it.
    if (WmIsVisible(w)) WmInvalidateScreenLocked(WmVisibleWindowRect(w), nullptr);
}

// Activates the top-level window that contains hwnd. Order and foreground change under the lock,
// and WM_ACTIVATE goes out after it is released, first to the window losing activation and then to
// the new one.
void WmActivate(HWND hwnd, WPARAM how) {
    HWND old;
    {
        WmLock lock(WmMutex());
        Window *w = WmTopLevelOf(WmFind(hwnd));
        if (!w) return;
        hwnd = w->handle;
        old = WmForeground();
        // Owned popups (an open dialog) stay above their owner.
        std::vector<Window *> owned;
        // The popups are copied to a separate list first because WmRaiseLocked reorders the very
        // vector being walked here.
        for (Window *t : WmTopLevel()) {
            if (t->owner == w) owned.push_back(t);
        }
        WmRaiseLocked(w);
        for (Window *t : owned) WmRaiseLocked(t);
        // Set before the messages, so a WM_ACTIVATE handler that calls SetFocus finds its window
        // already in the foreground and does not activate it again.
        gForeground = hwnd;
    }
    // A window that is already active is still raised, but gets no messages.
    if (old == hwnd) return;
    if (old) SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(hwnd, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(old));
}

// Searches from the top of the z-order for a visible, enabled window of the same queue. The except
// pointer is compared and never dereferenced, so it may refer to a window already removed.
void WmActivateNext(ThreadQueue *q, const Window *except) {
    HWND next = nullptr;
    {
        WmLock lock(WmMutex());
        auto &top = WmTopLevel();
        for (auto it = top.rbegin(); it != top.rend(); ++it) {
            Window *t = *it;
            if (t != except && !t->destroying && t->queue.get() == q && (t->style & WS_VISIBLE) &&
                !(t->style & WS_DISABLED)) {
                next = t->handle;
                break;
            }
        }
    }
    if (next) WmActivate(next, WA_ACTIVE);
}

BOOL GetClientRect(HWND hwnd, RECT *rect) {
    if (!rect) return FALSE;
    WmLock lock(WmMutex());
    if (hwnd == WmDesktopHandle()) {
        *rect = RECT{0, 0, PlatformScreenWidth(), PlatformScreenHeight()};
        return TRUE;
    }
    Window *w = WmFind(hwnd);
    // Callers such as CreateWindowExW use the rectangle without testing the result, so it is
    // zeroed on failure too.
    if (!w) {
        *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    RECT c = WmClientScreenRect(w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT *rect) {
    if (!rect) return FALSE;
    WmLock lock(WmMutex());
    if (hwnd == WmDesktopHandle()) {
        *rect = RECT{0, 0, PlatformScreenWidth(), PlatformScreenHeight()};
        return TRUE;
    }
    Window *w = WmFind(hwnd);
    if (!w) return FALSE;
    *rect = WmWindowScreenRect(w);
    return TRUE;
}

static bool ClientOrigin(HWND hwnd, POINT *origin) {
    // Null and the desktop both mean the screen, which lets MapWindowPoints convert to or from
    // screen coordinates. The caller holds the lock.
    if (!hwnd || hwnd == WmDesktopHandle()) {
        *origin = POINT{0, 0};
        return true;
    }
    Window *w = WmFind(hwnd);
    if (!w) return false;
    RECT c = WmClientScreenRect(w);
    *origin = POINT{c.left, c.top};
    return true;
}

BOOL ClientToScreen(HWND hwnd, POINT *point) {
    WmLock lock(WmMutex());
    POINT o;
    if (!point || !ClientOrigin(hwnd, &o)) return FALSE;
    // With the client origin at (20, 30), client point (5, 5) becomes screen point (25, 35).
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT *point) {
    WmLock lock(WmMutex());
    POINT o;
    if (!point || !ClientOrigin(hwnd, &o)) return FALSE;
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT *points, UINT count) {
    WmLock lock(WmMutex());
    POINT a, b;
    if (!ClientOrigin(from, &a) || !ClientOrigin(to, &b)) return 0;
    // One offset serves all points: from an origin at (100, 50) to one at (30, 20), add (70, 30).
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Packs dx in the low word and dy in the high word; a dx of -1 is stored as 0xFFFF. Zero means
    // either failure or coinciding origins.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    bool moved = false, resized = false;
    {
        WmLock lock(WmMutex());
        Window *w = WmFind(hwnd);
        if (!w) return FALSE;
        // Negative sizes are clamped to zero so that right and bottom never precede left and top.
        PlaceLocked(w, RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)}, &moved, &resized);
    }
    SendSizeMessages(hwnd, moved, resized);
    return TRUE;
}

// Applies z-order and then geometry under one lock, sends the move and size messages after
// releasing it, and shows or hides last, so a window appears at its final place.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    bool moved = false, resized = false;
    {
        WmLock lock(WmMutex());
        Window *w = WmFind(hwnd);
        if (!w) return FALSE;
        if (!(flags & SWP_NOZORDER)) {
            // The topmost bit has to change before WmRaiseLocked runs, since that function picks
            // the slot by it. Child windows ignore both requests.
            if (insertAfter == HWND_TOPMOST && !w->parent) w->exStyle |= WS_EX_TOPMOST;
            if (insertAfter == HWND_NOTOPMOST && !w->parent) w->exStyle &= ~WS_EX_TOPMOST;
            auto &list = w->parent ? w->parent->children : WmTopLevel();
            Window *after = WmFind(insertAfter);
            if (insertAfter == HWND_BOTTOM) {
                list.erase(std::find(list.begin(), list.end(), w));
                list.insert(list.begin(), w);
                if (WmIsVisible(w)) WmInvalidateScreenLocked(WmVisibleWindowRect(w), nullptr);
            } else if (after && after != w &&
                       std::find(list.begin(), list.end(), after) != list.end()) {
                list.erase(std::find(list.begin(), list.end(), w));
                // The position is looked up again because the erase shifted the list. Placing A
                // below C in [A, B, C] goes through [B, C] to [B, A, C].
                list.insert(std::find(list.begin(), list.end(), after), w);  // just below `after`
                if (WmIsVisible(w)) WmInvalidateScreenLocked(WmVisibleWindowRect(w), nullptr);
            } else {
                WmRaiseLocked(w);
            }
        }
        RECT r = w->rect;
        // Moving keeps the size, and the new size is then measured from the moved corner: 10..60
        // moved to x = 100 becomes 100..150, and with width 30 it ends as 100..130.
        if (!(flags & SWP_NOMOVE)) r = WmOffset(r, x - r.left, y - r.top);
        if (!(flags & SWP_NOSIZE)) {
            r.right = r.left + std::max(width, 0);
            r.bottom = r.top + std::max(height, 0);
        }
        PlaceLocked(w, r, &moved, &resized);
    }
    SendSizeMessages(hwnd, moved, resized);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) return FALSE;
    WmRaiseLocked(w);
    return TRUE;
}

// Walks the z-order from the top, so the first hit is the uppermost window. Disabled windows are
// not skipped.
HWND WindowFromPoint(POINT point) {
    WmLock lock(WmMutex());
    std::vector<Window *> z;
    WmZOrder(&z);
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        if (Contains(WmVisibleWindowRect(*it), point)) return (*it)->handle;
    }
    return nullptr;
}

// Decides everything under the lock and sends messages afterwards. The minimising commands hide
// the window just as SW_HIDE does.
BOOL ShowWindow(HWND hwnd, int cmd) {
    bool hide = cmd == SW_HIDE || cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED;
    bool activate = false;
    bool wasVisible;
    bool clearFocus = false;
    bool wasActive = false;
    ThreadQueue *q = nullptr;
    Window *self = nullptr;
    {
        WmLock lock(WmMutex());
        Window *w = WmFind(hwnd);
        if (!w) return FALSE;
        self = w;
        q = w->queue.get();
        // Tests the window's own bit, not its ancestors', so the result can be TRUE for a child
        // whose parent is hidden.
        wasVisible = (w->style & WS_VISIBLE) != 0;
        if (hide && wasVisible) {
            RECT before = WmVisibleWindowRect(w);
            w->style &= ~WS_VISIBLE;
            if (!WmEmpty(before)) WmInvalidateScreenLocked(before, w);
            clearFocus = InSubtree(w, q->focus);
            wasActive = !w->parent && WmForeground() == hwnd;
            // Clearing the foreground now means that the activation of the next window finds no
            // old one, so the hidden window gets no WM_ACTIVATE.
            if (wasActive) gForeground = nullptr;
        } else if (!hide) {
            if (!wasVisible) {
                w->style |= WS_VISIBLE;
                if (WmIsVisible(w)) WmInvalidateScreenLocked(WmVisibleWindowRect(w), nullptr);
            }
            // Decided separately from visibility: showing a window that is already visible but in
            // the background still activates it.
            activate = !w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                       !(w->exStyle & WS_EX_NOACTIVATE) && WmForeground() != hwnd;
        }
    }
    if (hide && wasVisible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (clearFocus) SetFocus(nullptr);
        if (wasActive) WmActivateNext(q, self);
    } else if (!hide && !wasVisible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
    }
    if (activate) WmActivate(hwnd, WA_ACTIVE);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    return w && WmIsVisible(w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled, clearFocus = false;
    {
        WmLock lock(WmMutex());
        Window *w = WmFind(hwnd);
        if (!w) return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Nothing to change: enabling an enabled window compares false with false and returns
        // FALSE without sending WM_ENABLE.
        if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
        if (enable) w->style &= ~WS_DISABLED;
        else w->style |= WS_DISABLED;
        if (!enable) {
            // A focused or capturing descendant is affected as well, because input should not stay
            // inside a disabled window.
            clearFocus = InSubtree(w, w->queue->focus);
            if (InSubtree(w, WmCaptureLocked())) gCapture = nullptr;
        }
    }
    if (clearFocus) SetFocus(nullptr);
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Moves the calling thread's focus, activating the target's top-level window first if it is not in
// the foreground. Windows of other threads are refused, and null just clears the focus.
HWND SetFocus(HWND hwnd) {
    ThreadQueue *q = WmCurrentQueue();
    HWND old;
    HWND top = nullptr;
    {
        WmLock lock(WmMutex());
        if (q->focus && !WmFind(q->focus)) q->focus = nullptr;
        old = q->focus;
        if (hwnd) {
            Window *w = WmFind(hwnd);
            if (!w || w->queue.get() != q) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            if (old == hwnd) return old;
            Window *t = WmTopLevelOf(w);
            if (t->handle != WmForeground()) top = t->handle;
        }
    }
    if (top) {
        WmActivate(top, WA_ACTIVE);
        WmLock lock(WmMutex());
        // Activation sends WM_ACTIVATE, whose default handling may set the focus itself, so the
        // old value is read again and the work may already be done.
        old = q->focus;
        if (old == hwnd) return old;
    }
    {
        WmLock lock(WmMutex());
        // Stored before the messages, so GetFocus called from a WM_KILLFOCUS handler returns the
        // new window.
        q->focus = hwnd;
    }
    if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have destroyed the new focus window, hence the second check.
    if (hwnd && IsWindow(hwnd)) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    if (q->focus && !WmFind(q->focus)) q->focus = nullptr;
    return q->focus;
}

BOOL SetForegroundWindow(HWND hwnd) {
    bool restore = false;
    HWND h = WmStripRestoreBit(hwnd, &restore);
    size_t remote;
    if (WmIsRemote(h, &remote)) return WmRaiseRemote(remote, restore) ? TRUE : FALSE;
    if (!IsWindow(h)) return FALSE;
    // If showing has already activated the window, the WmActivate below merely raises it again.
    if (restore) ShowWindow(h, SW_RESTORE);
    WmActivate(h, WA_ACTIVE);
    const PlatformBackend *b = PlatformCurrentBackend();
    // Both the backend and its raise hook are optional.
    if (b && b->raiseWindow) b->raiseWindow(restore);
    return TRUE;
}

HWND GetForegroundWindow() {
    WmLock lock(WmMutex());
    return WmForeground();
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = GetForegroundWindow();
    if (!IsWindow(hwnd)) return nullptr;
    WmActivate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() { return GetForegroundWindow(); }

HWND SetCapture(HWND hwnd) {
    HWND old;
    {
        WmLock lock(WmMutex());
        old = WmCaptureLocked();
        // An unknown handle leaves the current capture in place and returns its window.
        if (!WmFind(hwnd)) return old;
        gCapture = hwnd;
    }
    // Capturing again with the same window sends nothing.
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old;
    {
        WmLock lock(WmMutex());
        old = WmCaptureLocked();
        // Cleared before WM_CAPTURECHANGED goes out, so the handler sees no capture unless another
        // one has been set since.
        gCapture = nullptr;
    }
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    WmLock lock(WmMutex());
    return WmCaptureLocked();
}

int GetSystemMetrics(int index) {
    WmLock lock(WmMutex());
    if (index == SM_CXSCREEN) return PlatformScreenWidth();
    if (index == SM_CYSCREEN) return PlatformScreenHeight();
    return 0;
}
