// Window and thread timers. A timer lives in the queue of the thread that owns it (the window's
// thread, or the thread that set a thread timer) and becomes WM_TIMER when that thread looks for
// messages and finds nothing posted or to paint.
#include <algorithm>

#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/kernel.h"
#include "platform/internal/window_internal.h"

namespace {

// Thread timer ids start far above the small numbers programs pass as their request, so a
// request never hits some other part's timer by accident.
UINT_PTR gNextThreadTimerId = 0x10001;
uint64_t gTimerOrder = 0;
constexpr UINT kMinimumPeriod = 10;

bool Matches(const Timer &t, HWND filter) {
    if (!filter) return true;
    for (Window *w = WmFind(t.hwnd); w; w = w->parent) {
        if (w->handle == filter) return true;
    }
    return false;
}

}  // namespace

uint64_t WmNextTimerDueLocked(ThreadQueue *q) {
    uint64_t next = ~0ull;
    for (const Timer &t : q->timers) next = std::min(next, t.due);
    return next;
}

Timer *WmDueTimerLocked(ThreadQueue *q, HWND filter, uint64_t now) {
    Timer *best = nullptr;
    for (Timer &t : q->timers) {
        if (t.due > now || !Matches(t, filter)) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
    }
    return best;
}

void WmRescheduleLocked(Timer *t, uint64_t now) {
    t->due += t->period;
    // One that fell behind (the thread was busy) fires once and keeps its period from now.
    if (t->due <= now) t->due = now + t->period;
}

void WmKillWindowTimersLocked(HWND hwnd) {
    Window *w = WmFind(hwnd);
    if (!w) return;
    auto &v = w->queue->timers;
    v.erase(std::remove_if(v.begin(), v.end(), [hwnd](const Timer &t) { return t.hwnd == hwnd; }), v.end());
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    ThreadQueue *me = hwnd ? nullptr : WmCurrentQueue();
    WmLock lock(WmMutex());
    ThreadQueue *q = me;
    if (hwnd) {
        Window *w = WmFind(hwnd);
        if (!w) {
            SetLastError(1400);
            return 0;
        }
        q = w->queue.get();
    }
    if (!q->alive) return 0;
    UINT period = std::max(elapseMs, kMinimumPeriod);
    uint64_t due = PlatformNowMs() + period;
    for (Timer &t : q->timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.proc = proc;
            t.due = due;
            t.order = ++gTimerOrder;
            WmWakeQueue(q);
            return id;
        }
    }
    if (!hwnd) id = gNextThreadTimerId++;
    q->timers.push_back(Timer{hwnd, id, period, proc, due, ++gTimerOrder});
    WmWakeQueue(q);
    return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    ThreadQueue *me = hwnd ? nullptr : WmCurrentQueue();
    WmLock lock(WmMutex());
    ThreadQueue *q = me;
    if (hwnd) {
        Window *w = WmFind(hwnd);
        if (!w) return FALSE;
        q = w->queue.get();
    }
    auto &v = q->timers;
    auto it = std::find_if(v.begin(), v.end(), [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; });
    if (it == v.end()) return FALSE;
    v.erase(it);
    return TRUE;
}
