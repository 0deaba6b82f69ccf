// Message queues: posting, sending across threads, retrieval order and dispatch.
#include <algorithm>

#include "platform/internal/backend.h"
#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/kernel.h"
#include "platform/thread.h"
#include "platform/internal/window_internal.h"

namespace {

enum : DWORD { ERROR_INVALID_WINDOW_HANDLE = 1400, ERROR_INVALID_THREAD_ID = 1444,
               ERROR_NOT_ENOUGH_QUOTA = 1816 };
// Limit that WmPostLocked enforces per queue; the WM_CHAR that TranslateMessage pushes does not
// count against it.
constexpr size_t kMaxPosted = 10000;

PlatformDispatchFilter gFilter = nullptr;

// Both bounds 0 mean no filter; otherwise the range is inclusive at both ends.
bool InRange(UINT m, UINT min, UINT max) { return (min == 0 && max == 0) || (m >= min && m <= max); }

// Climbs the parent links, so a filter window also accepts messages of its descendants, but not of
// windows it merely owns. Thread messages and messages for windows already gone resolve to null
// and match only when there is no filter.
bool MatchesWindow(HWND msgHwnd, HWND filter) {
    if (!filter) return true;
    for (Window *w = WmFind(msgHwnd); w; w = w->parent) {
        if (w->handle == filter) return true;
    }
    return false;
}

std::deque<MSG>::iterator FindPosted(ThreadQueue *q, HWND filter, UINT min, UINT max) {
    return std::find_if(q->posted.begin(), q->posted.end(), [&](const MSG &m) {
        return InRange(m.message, min, max) && MatchesWindow(m.hwnd, filter);
    });
}

// A quit request becomes WM_CLOSE only in the thread's own loop: a modal loop ends first.
bool CloseDeliverable(const ThreadQueue *q, HWND filter, UINT min, UINT max) {
    return q->closeRequest && q->modalDepth == 0 && !filter && InRange(WM_CLOSE, min, max);
}

// Must agree with what PeekLocked delivers: a condition missing here could leave GetMessageW
// asleep, and one that PeekLocked ignores would make it spin.
bool HasWorkLocked(ThreadQueue *q, HWND filter, UINT min, UINT max) {
    // These three ignore the filter, because PeekLocked handles sent messages and raises, and
    // returns WM_QUIT, whatever range was asked for.
    if (!q->incoming.empty() || !q->raises.empty() || q->quit) return true;
    if (CloseDeliverable(q, filter, min, max)) return true;
    if (FindPosted(q, filter, min, max) != q->posted.end()) return true;
    if (InRange(WM_PAINT, min, max) && WmFindPaintLocked(q, filter)) return true;
    return InRange(WM_TIMER, min, max) && WmDueTimerLocked(q, filter, PlatformNowMs()) != nullptr;
}

// Tries the sources in a fixed order: sent messages and raises, posted messages, quit, close
// request, paint, timers. The lock is held on entry and on return but dropped in between, so
// nothing looked up in the queue may be kept across those gaps.
bool PeekLocked(WmLock &lock, ThreadQueue *q, MSG *out, HWND filter, UINT min, UINT max,
                UINT flags) {
    WmHandleIncoming(lock, q);
    bool remove = (flags & PM_REMOVE) != 0;
    auto it = FindPosted(q, filter, min, max);
    if (it != q->posted.end()) {
        *out = *it;
        if (remove) q->posted.erase(it);
        return true;
    }
    // Looked at after the posted messages, so those matching the filter are still delivered before
    // WM_QUIT, even if they were posted after PostQuitMessage.
    if (q->quit) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, GetTickCount(), POINT{0, 0}};
        if (remove) q->quit = false;
        return true;
    }
    if (CloseDeliverable(q, filter, min, max)) {
        if (!q->closeCancelled) {
            // Set before the lock is dropped, so the repeated pass below, or a nested message
            // loop, does not run the canceller again.
            q->closeCancelled = true;
            lock.unlock();
            const bool posted = WmRunQuitCanceller();
            lock.lock();
            // The dialogs' Cancel comes before the close.
            if (posted) return PeekLocked(lock, q, out, filter, min, max, flags);
        }
        // Without PM_REMOVE the request stays and the next call reports it again. A thread that
        // has no top-level window left gets WM_QUIT instead of WM_CLOSE, which makes GetMessageW
        // return FALSE.
        if (remove) q->closeRequest = false;
        Window *first = WmFirstTopLevelLocked(q);
        *out = MSG{first ? first->handle : nullptr, first ? static_cast<UINT>(WM_CLOSE) : static_cast<UINT>(WM_QUIT),
                   0, 0, GetTickCount(), POINT{0, 0}};
        return true;
    }
    if (InRange(WM_PAINT, min, max)) {
        // WM_PAINT is made up from the window's update state and not taken from a queue, so
        // PM_REMOVE does not clear it. It keeps coming until painting, or DispatchMessageW, resets
        // hasUpdate.
        if (Window *w = WmFindPaintLocked(q, filter)) {
            *out = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
            return true;
        }
        // Everything of this thread is painted: show it.
        lock.unlock();
        PlatformPresentScreen();
        // Messages posted while the lock was dropped are not looked at again in this pass;
        // GetMessageW notices them through WaitForWork.
        lock.lock();
    }
    if (InRange(WM_TIMER, min, max)) {
        uint64_t now = PlatformNowMs();
        if (Timer *t = WmDueTimerLocked(q, filter, now)) {
            *out = MSG{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc),
                       static_cast<DWORD>(now), POINT{0, 0}};
            // Only a removing call moves the timer on; after a mere peek it is still due and is
            // reported again.
            if (remove) WmRescheduleLocked(t, now);
            return true;
        }
    }
    return false;
}

// Turns a due time into a wait. ~0 means no timer and is passed through; a time already past gives
// 0 where the unsigned subtraction would wrap. With now = 1200, due 1500 gives 300 and due 1000
// gives 0.
uint64_t Until(uint64_t due, uint64_t now) { return due == ~0ull ? ~0ull : (due > now ? due - now : 0); }

// Blocks until something may be there for GetMessageW / WaitMessage.
void WaitForWork(WmLock &lock, ThreadQueue *q, HWND filter, UINT min, UINT max) {
    // Re-evaluated under the lock by the settle point. Some paths below return without testing it
    // again, so callers must look at the queue themselves after the wait.
    auto hasWork = [&] { return HasWorkLocked(q, filter, min, max); };
    if (hasWork()) return;
    uint64_t now = PlatformNowMs();
    uint64_t due = WmNextTimerDueLocked(q);
    const PlatformBackend *b = PlatformCurrentBackend();
    if (!PlatformClockIsVirtual()) {
        if (b && b->waitEvents && !SettleThisThreadRegistered()) {
            uint64_t wait = Until(due, now);
            lock.unlock();
            // Clamped before the cast: a wait of 0x100000005 ms would otherwise be cut to 5. The
            // lock is dropped meanwhile, or no other thread could post.
            b->waitEvents(wait >= INFINITE ? INFINITE : static_cast<DWORD>(wait));
            lock.lock();
            return;
        }
        q->point.Wait(lock, hasWork, Until(due, now));
        return;
    }
    if (SettleThisThreadRegistered()) {
        // A background message loop: a settle point whose timeout is its next timer.
        q->point.Wait(lock, hasWork, Until(due, now));
        return;
    }
    // The UI thread on the virtual clock: let the background settle first.
    if (SettleWaitReadyOrSettled(lock, q->point, hasWork)) return;
    // On the virtual clock the backend's idle hook decides what happens next; the caller then
    // peeks again.
    if (b && b->idle) {
        lock.unlock();
        b->idle();
        lock.lock();
        return;
    }
    // No script to consult: time moves on to the next event.
    uint64_t next = std::min(SettleNextDeadline(), due);
    // Neither a background deadline nor a timer is pending, so there is no time to step to, and
    // only another thread can bring work.
    if (next == ~0ull) {
        q->point.Wait(lock, hasWork);
        return;
    }
    // Time jumps straight to the nearer event: with a background deadline at 400 and a timer due
    // at 250, the clock goes to 250.
    WmStepClockLocked(lock, q, next);
}

}  // namespace

void WmStepClockLocked(WmLock &lock, ThreadQueue *q, uint64_t nowMs) {
    lock.unlock();
    SettleSetClock(nowMs);
    lock.lock();
    // Threads whose wait ends now run before this thread's timers due now, whichever wakes
    // first; a thread that sends to this one meanwhile gets its answer.
    auto sent = [q] { return !q->incoming.empty() || !q->raises.empty(); };
    while (SettleWaitReadyOrSettled(lock, q->point, sent)) WmHandleIncoming(lock, q);
}

// Call without the lock, since it takes the mutex itself and the procedure may call back into the
// window manager. The shared pointer keeps the Window's memory alive, but a window that no longer
// resolves gets no call and yields 0.
LRESULT WmCallProc(const std::shared_ptr<Window> &w, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc;
    HWND h;
    {
        WmLock lock(WmMutex());
        h = w->handle;
        if (!WmFind(h)) return 0;
        proc = w->proc;
    }
    return proc ? proc(h, msg, wParam, lParam) : 0;
}

bool WmPostLocked(ThreadQueue *q, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A closed queue fails without setting an error code, unlike a full one.
    if (!q->alive) return false;
    if (q->posted.size() >= kMaxPosted) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    q->posted.push_back(MSG{hwnd, msg, wParam, lParam, GetTickCount(), POINT{0, 0}});
    WmWakeQueue(q);
    return true;
}

void WmCancelSentLocked(HWND hwnd) {
    // The queue is reached through the window, so this has to run while the handle still resolves;
    // afterwards it does nothing and the senders would go on waiting.
    Window *w = WmFind(hwnd);
    if (!w) return;
    auto &in = w->queue->incoming;
    for (auto it = in.begin(); it != in.end();) {
        SentMessage *m = *it;
        if (m->hwnd != hwnd) {
            ++it;
            continue;
        }
        // The entry points into the sender's stack frame, so it must be out of the queue before
        // the sender is let go.
        it = in.erase(it);
        m->result = 0;
        m->done = true;
        if (m->sender) WmWakeQueue(m->sender);
    }
}

// Drains sent messages before each raise request and tests both queues again every round, because
// procedures run unlocked and more may arrive meanwhile.
void WmHandleIncoming(WmLock &lock, ThreadQueue *q) {
    while (!q->incoming.empty() || !q->raises.empty()) {
        if (!q->incoming.empty()) {
            SentMessage *m = q->incoming.front();
            // Taken off before the procedure runs; if that procedure sends or pumps messages
            // itself, the nested call must not handle this one twice.
            q->incoming.pop_front();
            std::shared_ptr<Window> w = WmFindShared(m->hwnd);
            LRESULT result = 0;
            // A window that has gone away still gets its sender a reply, with result 0.
            if (w) {
                ++q->handlingSent;
                lock.unlock();
                result = WmCallProc(w, m->msg, m->wParam, m->lParam);
                lock.lock();
                --q->handlingSent;
            }
            // The sender reads the reply under this lock, so it cannot leave before the wake.
            m->result = result;
            m->done = true;
            if (m->sender) WmWakeQueue(m->sender);
            continue;
        }
        RaiseRequest r = q->raises.front();
        q->raises.pop_front();
        HWND h = WmEncodeHandle(r.serial);
        // The window may have been destroyed since the request was queued; the request is then
        // dropped.
        if (!WmFind(h)) continue;
        lock.unlock();
        WmNoteRemoteRaise(h, r.restore);
        SetForegroundWindow(r.restore ? reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(h) | 1) : h);
        lock.lock();
    }
}

// Looks at posted messages only; sent messages, quit, paint and timers do not count.
bool WmHasInputLocked(ThreadQueue *q, HWND filter, UINT min, UINT max) {
    return FindPosted(q, filter, min, max) != q->posted.end();
}

// For a window of the calling thread the procedure is called directly, ahead of anything queued.
// For another thread's window the message is queued there and this thread waits until
// WmHandleIncoming or WmCancelSentLocked marks it done.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ThreadQueue *me = WmCurrentQueue();
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->queue.get() == me) {
        // As WmCallProc, without taking the lock a second time. The procedure gets the handle
        // only, which stops resolving once the window is gone.
        WNDPROC proc = w->proc;
        lock.unlock();
        return proc ? proc(hwnd, msg, wParam, lParam) : 0;
    }
    std::shared_ptr<ThreadQueue> target = w->queue;
    if (!target->alive) return 0;
    // Lives on this stack while the target queue holds a bare pointer to it, so the function must
    // not return before done is set.
    SentMessage m{hwnd, msg, wParam, lParam};
    m.sender = me;
    target->incoming.push_back(&m);
    WmWakeQueue(target.get());
    // Messages sent to this thread meanwhile are handled while it waits for the reply.
    while (!m.done) {
        // Waking for incoming messages prevents a deadlock: when A sends to B and B's procedure
        // sends back to A, A has to answer before B can finish.
        me->point.Wait(lock, [&] { return m.done || !me->incoming.empty() || !me->raises.empty(); });
        if (!m.done) WmHandleIncoming(lock, me);
    }
    return m.result;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // No window means a message to the calling thread itself.
    if (!hwnd) {
        ThreadQueue *me = WmCurrentQueue();
        WmLock lock(WmMutex());
        return WmPostLocked(me, nullptr, msg, wParam, lParam) ? TRUE : FALSE;
    }
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return WmPostLocked(w->queue.get(), hwnd, msg, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Makes the caller's own queue if needed, so a thread can post to itself before its first
    // message call. Another thread must already have a queue.
    if (threadId == GetCurrentThreadId()) WmCurrentQueue();
    WmLock lock(WmMutex());
    ThreadQueue *q = WmQueueOfThread(threadId);
    if (!q) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return WmPostLocked(q, nullptr, msg, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    // A flag and not a queued message: repeated calls before it is fetched give a single WM_QUIT
    // with the last exit code.
    q->quit = true;
    q->quitCode = exitCode;
}

bool PlatformQuitPending() {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    return q->quit;
}

BOOL InSendMessage() {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    return q->handlingSent > 0 ? TRUE : FALSE;
}

BOOL GetMessageW(MSG *msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    // WaitForWork may return with nothing that matches, so only a successful peek ends the loop.
    for (;;) {
        if (PeekLocked(lock, q, msg, hwnd, filterMin, filterMax, PM_REMOVE)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        WaitForWork(lock, q, hwnd, filterMin, filterMax);
    }
}

BOOL PeekMessageW(MSG *msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    return PeekLocked(lock, q, msg, hwnd, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    // A handled sent message counts as news: the caller's loop may be done now.
    if (!q->incoming.empty() || !q->raises.empty()) {
        WmHandleIncoming(lock, q);
        return TRUE;
    }
    WaitForWork(lock, q, nullptr, 0, 0);
    // Nothing here calls PeekLocked, so sent messages that ended the wait are answered now; posted
    // ones stay for the caller to fetch.
    WmHandleIncoming(lock, q);
    return TRUE;
}

BOOL TranslateMessage(const MSG *msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    wchar_t ch = 0;
    // Shift state is not consulted, so letters come out in lower case: 0x41 gives 0x61, 'a'.
    // Number pad codes map to digits, 0x65 to '5'. Other keys produce no WM_CHAR.
    if (vk >= 0x30 && vk <= 0x39) ch = static_cast<wchar_t>(vk);
    else if (vk >= 0x41 && vk <= 0x5A) ch = static_cast<wchar_t>(vk + 0x20);
    else if (vk >= 0x60 && vk <= 0x69) ch = static_cast<wchar_t>('0' + (vk - 0x60));
    else if (vk == VK_SPACE || vk == VK_BACK || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB) ch = static_cast<wchar_t>(vk);
    else if (vk == VK_MULTIPLY) ch = L'*';
    if (!ch) return FALSE;
    WmLock lock(WmMutex());
    Window *w = WmFind(msg->hwnd);
    if (!w || !w->queue->alive) return FALSE;
    // The character comes next, before anything posted after the key.
    w->queue->posted.push_front(MSG{msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt});
    WmWakeQueue(w->queue.get());
    return TRUE;
}

LRESULT DispatchMessageW(const MSG *msg) {
    if (!msg) return 0;
    // The filter runs before everything else, without the lock; returning true swallows the
    // message.
    if (gFilter && gFilter(msg)) return 0;
    // PeekLocked put the timer procedure's address in lParam. It is called before the window
    // lookup because a thread timer has no window and would be dropped there.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    std::shared_ptr<Window> w;
    {
        WmLock lock(WmMutex());
        // The shared pointer keeps the Window valid for the check after the call, even if the
        // procedure destroys it.
        w = WmFindShared(msg->hwnd);
        if (!w) return 0;
        // Cleared before the call, so that afterwards it tells whether BeginPaint ran during this
        // dispatch.
        if (msg->message == WM_PAINT) w->painted = false;
    }
    LRESULT r = WmCallProc(w, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that ignores WM_PAINT must not get it forever.
        WmLock lock(WmMutex());
        if (!w->painted) w->hasUpdate = w->erase = false;
    }
    return r;
}

bool WmHasWorkLocked(ThreadQueue *q) { return HasWorkLocked(q, nullptr, 0, 0); }

void PlatformSetDispatchFilter(PlatformDispatchFilter filter) { gFilter = filter; }
