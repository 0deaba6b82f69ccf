// Platform-internal: the window manager's state, shared by window*.cpp, message*.cpp, timer*.cpp.
//
// One global mutex (WmLock) guards every window, class and queue. It is never held while a window
// procedure, a timer procedure or a backend hook runs. An HWND is an encoded serial number (never
// reused), so a stale handle simply fails to resolve; the lowest bit is left free for the
// "restore" flag of SetForegroundWindow, bit 1 marks a window of another process.
#pragma once
#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/internal/settle.h"
#include "platform/window.h"

struct ThreadQueue;

struct WindowClass {
    std::wstring name;
    WNDCLASSW wc{};
};

struct Window {
    uint64_t serial = 0;
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window *parent = nullptr;  // WS_CHILD windows only
    Window *owner = nullptr;   // top-level windows created with a parent
    std::vector<Window *> children;  // bottom to top
    RECT rect{};  // window rectangle, relative to the parent's client area (screen: top-level)
    std::wstring text;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    HFONT font = nullptr;
    std::vector<unsigned char> extra;
    std::shared_ptr<ThreadQueue> queue;
    // Update region as a bounding rectangle in window coordinates.
    bool hasUpdate = false;
    bool erase = false;
    bool painted = false;  // BeginPaint ran during the current WM_PAINT dispatch
    RECT update{};
    RECT paintArea{};  // screen rectangle the current BeginPaint may draw in
    bool destroying = false;
};

struct SentMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
    ThreadQueue *sender = nullptr;
};

struct Timer {
    HWND hwnd;  // null: a thread timer
    UINT_PTR id;
    UINT period;
    TIMERPROC proc;
    uint64_t due;
    uint64_t order;  // creation order, to break ties between equal due times
};

struct RaiseRequest {
    uint64_t serial;
    bool restore;
};

struct ThreadQueue {
    DWORD threadId = 0;
    bool alive = true;
    std::deque<MSG> posted;
    std::deque<SentMessage *> incoming;
    std::deque<RaiseRequest> raises;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    int handlingSent = 0;  // nesting depth of incoming sent messages being handled
    int modalDepth = 0;    // UI kit modal loops running on this thread
    bool closeRequest = false;    // a quit request waits to become WM_CLOSE
    bool closeCancelled = false;  // the open dialogs were told to cancel first
    HWND focus = nullptr;
    SettlePoint point;  // the owner thread waits here; posters Wake it
};

// --- global state (under WmLock) --------------------------------------------------------
std::mutex &WmMutex();
typedef std::unique_lock<std::mutex> WmLock;

Window *WmFind(HWND hwnd);  // null for stale, null or remote handles
std::shared_ptr<Window> WmFindShared(HWND hwnd);
std::vector<Window *> &WmTopLevel();  // bottom to top
void WmAdd(const std::shared_ptr<Window> &w);
void WmRemove(Window *w);
uint64_t WmNextSerial();
HWND WmEncodeHandle(uint64_t serial);
HWND WmEncodeRemote(size_t index);
bool WmIsRemote(HWND hwnd, size_t *index);
HWND WmStripRestoreBit(HWND hwnd, bool *restore);
HWND WmDesktopHandle();

// The calling thread's queue, made on first use.
ThreadQueue *WmCurrentQueue();
std::shared_ptr<ThreadQueue> WmCurrentQueueShared();
ThreadQueue *WmQueueOfThread(DWORD threadId);
// Closes the thread's queue when the thread ends (sends to it return 0 from then on), after
// destroying its windows when asked (CreateThread's threads; not at process exit).
void WmThreadEnded(bool destroyWindows);

// Z-order: every window, bottom to top, each before its children.
void WmZOrder(std::vector<Window *> *out);
// Calls `visit` on each window after `w` in that order (its subtree, then what lies above it),
// without making the list, until `visit` returns true; returns that window, or null. Nothing
// when `w` is not in the tree. `visit` must not add, remove or restack windows.
template <typename Visit>
Window *WmFindAbove(const Window *w, Visit visit);
// Window and client rectangles in screen coordinates; the visible part (inside every ancestor's
// client area and the screen; empty when it or an ancestor is hidden).
RECT WmWindowScreenRect(const Window *w);
RECT WmClientScreenRect(const Window *w);
RECT WmVisibleWindowRect(const Window *w);
RECT WmVisibleClientRect(const Window *w);
int WmBorder(const Window *w);
bool WmIsVisible(const Window *w);
bool WmIsEnabledForInput(const Window *w);
Window *WmTopLevelOf(Window *w);

// Wakes the queue's owner (its settle point and, for the UI, the backend).
void WmWakeQueue(ThreadQueue *q);

// --- painting (window_paint.cpp) -------------------------------------------------------------
void WmInvalidateWindowLocked(Window *w, const RECT *windowRect, bool erase);
// Every window intersecting `screen` except `skip`'s subtree gets that area invalidated; the
// desktop beneath shows black.
void WmInvalidateScreenLocked(RECT screen, const Window *skip);
// After `painted` drew into the screen rectangle `area`, the windows above it that overlap it
// are invalidated.
void WmInvalidateAboveLocked(const Window *painted, RECT area);
// The first window of `q` (in z-order) that needs WM_PAINT, matching the filter.
Window *WmFindPaintLocked(ThreadQueue *q, HWND filter);
void WmMarkScreenDirtyLocked(RECT area);
void WmEnsureScreenLocked();
// Rotation: a new frame buffer size; every window becomes invalid.
void WmResizeScreenLocked(int width, int height);

// --- focus and activation (window_geometry.cpp) ---------------------------------------------
// Activates a top-level window (WM_ACTIVATE to old and new, raised to the top). Unlocks.
void WmActivate(HWND hwnd, WPARAM how);
// Called when the active window goes away: activates the topmost remaining one of the thread.
void WmActivateNext(ThreadQueue *q, const Window *except);
HWND WmForeground();
void WmSetForegroundLocked(HWND hwnd);
HWND WmCaptureLocked();
void WmSetCaptureLocked(HWND hwnd);
// Raises a window to the top of its siblings.
void WmRaiseLocked(Window *w);

// --- messages (message_queue.cpp) ------------------------------------------------------------
LRESULT WmCallProc(const std::shared_ptr<Window> &w, UINT msg, WPARAM wParam, LPARAM lParam);
bool WmPostLocked(ThreadQueue *q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Completes every pending sent message for `hwnd` with 0 (the window is going away).
void WmCancelSentLocked(HWND hwnd);
// Handles this thread's incoming sent messages and raise requests. Unlocks while procedures run.
void WmHandleIncoming(WmLock &lock, ThreadQueue *q);
// Something for GetMessageW without filters: sent, posted, quit, paint or a due timer.
bool WmHasWorkLocked(ThreadQueue *q);
bool WmHasInputLocked(ThreadQueue *q, HWND filter, UINT min, UINT max);
// Virtual clock, on a thread with a message queue: moves the clock to `nowMs`, then lets the
// background threads due by then settle, handling messages they send here, before it returns.
void WmStepClockLocked(WmLock &lock, ThreadQueue *q, uint64_t nowMs);

// --- the quit request (quit_request.cpp) ------------------------------------------------------
// The oldest top-level window without an owner (of `q`, or of any thread when null).
Window *WmFirstTopLevelLocked(ThreadQueue *q);
// The UI kit's canceller (see quit_request.h); call without the lock.
bool WmRunQuitCanceller();

// --- timers (timer.cpp) ----------------------------------------------------------------------
uint64_t WmNextTimerDueLocked(ThreadQueue *q);
// The earliest due timer matching the filter, or null.
Timer *WmDueTimerLocked(ThreadQueue *q, HWND filter, uint64_t now);
void WmRescheduleLocked(Timer *t, uint64_t now);
void WmKillWindowTimersLocked(HWND hwnd);

// --- other processes (window_remote.cpp) --------------------------------------------------
// Publishes this process's top-level windows to the device's window registry.
void WmPublishWindowsLocked();
HWND WmFindRemote(const std::wstring *cls, const std::wstring *title);
bool WmRaiseRemote(size_t index, bool restore);
bool WmRemoteAlive(size_t index);
void WmRemoteShutdown();
void WmNoteRemoteRaise(HWND hwnd, bool restore);

// Class names compare without case.
bool WmSameClassName(const std::wstring &a, const std::wstring &b);
// Rectangles (right/bottom exclusive); an empty result is {0, 0, 0, 0}. Inline: the paint path
// runs them for every window above each one painted.
inline bool WmEmpty(RECT r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT WmIntersect(RECT a, RECT b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (WmEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}
inline RECT WmUnion(RECT a, RECT b) {
    if (WmEmpty(a)) return b;
    if (WmEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}
inline RECT WmOffset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// --- the z-order walk ------------------------------------------------------------------------
template <typename Visit>
Window *WmFindInSubtree(Window *w, Visit &visit);

// A window and its subtree; leaves (most controls) without a call of their own.
template <typename Visit>
inline Window *WmFindAt(Window *w, Visit &visit) {
    if (w->children.empty()) return visit(w) ? w : nullptr;
    return WmFindInSubtree(w, visit);
}

template <typename Visit>
Window *WmFindInSubtree(Window *w, Visit &visit) {
    if (visit(w)) return w;
    for (Window *c : w->children) {
        if (Window *found = WmFindAt(c, visit)) return found;
    }
    return nullptr;
}

template <typename Visit>
Window *WmFindAbove(const Window *w, Visit visit) {
    for (const Window *x = w; x; x = x->parent) {
        const std::vector<Window *> &siblings = x->parent ? x->parent->children : WmTopLevel();
        if (std::find(siblings.begin(), siblings.end(), x) == siblings.end()) return nullptr;
    }
    for (Window *c : w->children) {
        if (Window *found = WmFindAt(c, visit)) return found;
    }
    for (const Window *x = w; x; x = x->parent) {
        const std::vector<Window *> &siblings = x->parent ? x->parent->children : WmTopLevel();
        for (auto it = std::find(siblings.begin(), siblings.end(), x) + 1; it != siblings.end(); ++it) {
            if (Window *found = WmFindAt(*it, visit)) return found;
        }
    }
    return nullptr;
}
