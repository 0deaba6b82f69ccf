// The window manager's global tables: handles, windows, queues, z-order and rectangle helpers.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <unordered_map>

#include "platform/internal/backend.h"
#include "platform/thread.h"
#include "platform/internal/window_internal.h"

namespace {

// Never destroyed: threads may still touch it while the process exits.
struct WmState {
    // WmFind, WmFindShared, WmAdd, WmRemove, WmNextSerial and WmQueueOfThread read or change these
    // tables without locking, so holding this mutex is their caller's job.
    std::mutex mutex;
    // Keyed by serial, not by handle. These references keep windows alive, while `topLevel` and
    // `children` hold bare pointers, so a window has to leave its list before it leaves this map.
    std::unordered_map<uint64_t, std::shared_ptr<Window>> windows;
    // Bottom to top: ordinary windows first, then the WS_EX_TOPMOST ones, an order WmAdd relies on
    // when it inserts.
    std::vector<Window *> topLevel;
    // Weak, so that the table alone never keeps the queue of an ended thread alive.
    std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> queues;
    uint64_t nextSerial = 2;  // 1 is the desktop
};

WmState &State() {
    static WmState *s = new WmState;
    return *s;
}

// The four low bits of a handle are flags and the serial sits above them: serial 5 gives 0x50,
// with the restore bit 0x51, and remote index 0 gives 0x12.
constexpr uintptr_t kRestoreBit = 1;
constexpr uintptr_t kRemoteBit = 2;
constexpr int kHandleShift = 4;

// The destructor runs when the thread ends. If WmThreadEnded already ran, it has emptied `queue`
// and nothing happens a second time.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        // At process exit the program's globals may already be gone: no WM_DESTROY then.
        if (queue) WmThreadEnded(false);
    }
};
thread_local QueueHolder tQueue;

}  // namespace

std::mutex &WmMutex() { return State().mutex; }

HWND WmEncodeHandle(uint64_t serial) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(serial << kHandleShift));
}

HWND WmEncodeRemote(size_t index) {
    return reinterpret_cast<HWND>((static_cast<uintptr_t>(index + 1) << kHandleShift) | kRemoteBit);
}

// The restore bit is ignored. WmEncodeRemote stores index + 1, so a zero there means no valid
// index; `*index` is written only on success.
bool WmIsRemote(HWND hwnd, size_t *index) {
    uintptr_t v = reinterpret_cast<uintptr_t>(hwnd) & ~kRestoreBit;
    if (!(v & kRemoteBit) || (v >> kHandleShift) == 0) return false;
    *index = (v >> kHandleShift) - 1;
    return true;
}

HWND WmStripRestoreBit(HWND hwnd, bool *restore) {
    uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
    if (restore) *restore = (v & kRestoreBit) != 0;
    return reinterpret_cast<HWND>(v & ~kRestoreBit);
}

HWND WmDesktopHandle() { return WmEncodeHandle(1); }

Window *WmFind(HWND hwnd) {
    uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
    // Any flag bit makes the lookup fail, so 0x50 finds serial 5 but 0x51 finds nothing until
    // WmStripRestoreBit has cleared it.
    if (v == 0 || (v & ((uintptr_t(1) << kHandleShift) - 1)) != 0) return nullptr;
    auto &m = State().windows;
    auto it = m.find(static_cast<uint64_t>(v >> kHandleShift));
    return it == m.end() ? nullptr : it->second.get();
}

// Same lookup as WmFind, but the returned reference keeps the window alive after the lock is
// released.
std::shared_ptr<Window> WmFindShared(HWND hwnd) {
    uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
    if (v == 0 || (v & ((uintptr_t(1) << kHandleShift) - 1)) != 0) return nullptr;
    auto &m = State().windows;
    auto it = m.find(static_cast<uint64_t>(v >> kHandleShift));
    return it == m.end() ? nullptr : it->second;
}

std::vector<Window *> &WmTopLevel() { return State().topLevel; }

void WmAdd(const std::shared_ptr<Window> &w) {
    State().windows[w->serial] = w;
    if (w->parent) {
        w->parent->children.push_back(w.get());
        return;
    }
    auto &top = State().topLevel;
    if (w->exStyle & WS_EX_TOPMOST) {
        top.push_back(w.get());
    } else {
        // With [A, B, T] and T topmost, a new ordinary C gives [A, B, C, T]. Without a topmost
        // window the search returns end() and C is appended.
        auto firstTopmost = std::find_if(top.begin(), top.end(),
                                         [](Window *x) { return (x->exStyle & WS_EX_TOPMOST) != 0; });
        top.insert(firstTopmost, w.get());
    }
}

void WmRemove(Window *w) {
    auto &list = w->parent ? w->parent->children : State().topLevel;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    for (Window *other : State().topLevel) {
        if (other->owner == w) other->owner = nullptr;
    }
    // Has to come last: this may drop the final reference and free `w`, which the steps above
    // still read.
    State().windows.erase(w->serial);
}

uint64_t WmNextSerial() { return State().nextSerial++; }

static DWORD HostThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

// The first call on a thread takes WmMutex, a plain std::mutex, so a thread that has no queue yet
// must not call this while holding it. Later calls need no lock because `tQueue` is per thread.
std::shared_ptr<ThreadQueue> WmCurrentQueueShared() {
    if (!tQueue.queue) {
        auto q = std::make_shared<ThreadQueue>();
        q->threadId = HostThreadId();
        WmLock lock(WmMutex());
        State().queues[q->threadId] = q;
        tQueue.queue = q;
    }
    return tQueue.queue;
}

ThreadQueue *WmCurrentQueue() {
    if (ThreadQueue *q = tQueue.queue.get()) return q;
    return WmCurrentQueueShared().get();
}

// The bare pointer is meant for use under WmMutex: WmThreadEnded clears `alive` and drops the
// thread's reference under that same lock.
ThreadQueue *WmQueueOfThread(DWORD threadId) {
    auto it = State().queues.find(threadId);
    if (it == State().queues.end()) return nullptr;
    auto q = it->second.lock();
    return q && q->alive ? q.get() : nullptr;
}

void WmThreadEnded(bool destroyWindows) {
    // This copy keeps the queue alive through the cleanup, even after `tQueue.queue` is reset at
    // the end.
    std::shared_ptr<ThreadQueue> q = tQueue.queue;
    if (!q) return;
    // Windows of a thread do not outlive it.
    while (destroyWindows) {
        HWND victim = nullptr;
        {
            // The lock covers only the search. DestroyWindow runs without it and can change the
            // map, so each pass starts a new search instead of keeping an iterator.
            WmLock lock(WmMutex());
            for (auto &entry : State().windows) {
                Window *w = entry.second.get();
                // Picks only the roots of this thread's windows: a child qualifies only when its
                // parent belongs to another queue. Windows already being destroyed are passed
                // over.
                if (w->queue == q && !w->destroying && (!w->parent || w->parent->queue != q)) {
                    victim = w->handle;
                    break;
                }
            }
        }
        // Stopping on failure matters, as the next search could pick the same window again without
        // end.
        if (!victim || !DestroyWindow(victim)) break;
    }
    WmLock lock(WmMutex());
    q->alive = false;
    // Senders still waiting on this thread get the result 0 and are woken; otherwise they would
    // wait for a reply that no one is left to give.
    while (!q->incoming.empty()) {
        SentMessage *m = q->incoming.front();
        q->incoming.pop_front();
        m->result = 0;
        m->done = true;
        if (m->sender) WmWakeQueue(m->sender);
    }
    q->posted.clear();
    q->timers.clear();
    State().queues.erase(q->threadId);
    tQueue.queue.reset();
}

void WmWakeQueue(ThreadQueue *q) {
    q->point.Wake();
    const PlatformBackend *b = PlatformCurrentBackend();
    if (b && b->wake) b->wake();
}

static void ZVisit(Window *w, std::vector<Window *> *out) {
    out->push_back(w);
    for (Window *c : w->children) ZVisit(c, out);
}

// Fills `out` from bottom to top, each parent ahead of its children: A with child a1, then B,
// gives [A, a1, B].
void WmZOrder(std::vector<Window *> *out) {
    out->clear();
    for (Window *w : State().topLevel) ZVisit(w, out);
}

// WS_CAPTION contains both WS_BORDER and WS_DLGFRAME, so a captioned window counts as having no
// border here.
int WmBorder(const Window *w) {
    return (w->style & WS_BORDER) && !(w->style & WS_DLGFRAME) ? 1 : 0;
}

// A window's rectangle in its parent's client coordinates is offset by each ancestor's client
// origin: one walk up instead of a walk per ancestor.
RECT WmWindowScreenRect(const Window *w) {
    RECT r = w->rect;
    // A child with left 10 in a top-level parent with left 100 and a border of 1 ends up at 10 +
    // 100 + 1 = 111.
    for (const Window *p = w->parent; p; p = p->parent) {
        const int b = WmBorder(p);
        r = WmOffset(r, p->rect.left + b, p->rect.top + b);
    }
    return r;
}

namespace {

// The client area of `w` in its own window coordinates (empty, not inverted, when the border
// takes it all).
RECT ClientInWindow(const Window *w) {
    const int b = WmBorder(w);
    RECT r{b, b, (w->rect.right - w->rect.left) - b, (w->rect.bottom - w->rect.top) - b};
    // A window 1 pixel wide with a border of 1 has left 1 and right 0; right is raised to 1,
    // giving width 0.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

}  // namespace

RECT WmClientScreenRect(const Window *w) {
    RECT origin = WmWindowScreenRect(w);
    return WmOffset(ClientInWindow(w), origin.left, origin.top);
}
bool WmIsVisible(const Window *w) {
    for (; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) return false;
    }
    return true;
}

bool WmIsEnabledForInput(const Window *w) {
    for (; w; w = w->parent) {
        if (w->style & WS_DISABLED) return false;
    }
    return true;
}

Window *WmTopLevelOf(Window *w) {
    while (w && w->parent) w = w->parent;
    return w;
}

// `r` (in the parent's client coordinates of `w`) clipped to every ancestor's client area and
// the screen, in screen coordinates: clipping and moving commute, so one walk up does both.
static RECT VisibleInAncestors(const Window *w, RECT r) {
    for (const Window *p = w->parent; p; p = p->parent) {
        if (!(p->style & WS_VISIBLE)) return RECT{0, 0, 0, 0};
        const RECT client = ClientInWindow(p);
        // First from client to window coordinates of `p`, where the clip is done; the shift by
        // `p->rect` below then gives the client coordinates of the next parent, or the screen's
        // after the last one.
        r = WmIntersect(WmOffset(r, client.left, client.top), client);
        if (WmEmpty(r)) return RECT{0, 0, 0, 0};
        r = WmOffset(r, p->rect.left, p->rect.top);
    }
    return WmIntersect(r, RECT{0, 0, PlatformScreenWidth(), PlatformScreenHeight()});
}

RECT WmVisibleWindowRect(const Window *w) {
    if (!(w->style & WS_VISIBLE)) return RECT{0, 0, 0, 0};
    return VisibleInAncestors(w, w->rect);
}

RECT WmVisibleClientRect(const Window *w) {
    if (!(w->style & WS_VISIBLE)) return RECT{0, 0, 0, 0};
    // ClientInWindow counts from the window's own corner, so it is moved by `rect` into the
    // parent's client coordinates that VisibleInAncestors expects.
    return VisibleInAncestors(w, WmOffset(ClientInWindow(w), w->rect.left, w->rect.top));
}

// Ignores case one character at a time, with towlower and so by the current C locale.
bool WmSameClassName(const std::wstring &a, const std::wstring &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    }
    return true;
}

DWORD GetCurrentThreadId() { return HostThreadId(); }
