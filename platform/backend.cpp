// The backend table, start and stop, and the clock stepping that tests and the script runner use.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/internal/backend.h"
#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/internal/port_lookup.h"
#include "platform/internal/quit_request.h"
#include "platform/internal/window_internal.h"

namespace {

// Null means no backend is set: start then succeeds without an init and stop skips the shutdown.
// The release store and acquire load pair up, so a thread that sees the pointer also sees the
// table filled in before it.
std::atomic<const PlatformBackend *> gBackend{nullptr};
// These three are written and read only with WmMutex held.
int gRemoteRaises = 0;
HWND gLastRemoteRaise = nullptr;
bool gLastRemoteRestore = false;

}  // namespace

void PlatformSetBackend(const PlatformBackend *backend) { gBackend.store(backend, std::memory_order_release); }

const PlatformBackend *PlatformCurrentBackend() { return gBackend.load(std::memory_order_acquire); }

bool PlatformStart() {
    PlatformResetQuitRequest();
    {
        WmLock lock(WmMutex());
        WmEnsureScreenLocked();
    }
    // The look-up of attached receivers runs beside the window's creation.
    PlatformStartPortLookup();
    const PlatformBackend *b = PlatformCurrentBackend();
    return !b || !b->init || b->init();
}

void PlatformStop() {
    ThreadQueue *q = WmCurrentQueue();
    // Each round picks one window of this thread's queue under the lock and destroys it after the
    // lock is released. The list is scanned afresh every time, since a destroyed window may have
    // changed it. A refused DestroyWindow ends the loop, which would otherwise pick the same
    // window forever.
    for (;;) {
        HWND victim = nullptr;
        {
            WmLock lock(WmMutex());
            for (Window *w : WmTopLevel()) {
                if (w->queue.get() == q && !w->destroying) victim = w->handle;
            }
        }
        if (!victim || !DestroyWindow(victim)) break;
    }
    WmRemoteShutdown();
    const PlatformBackend *b = PlatformCurrentBackend();
    if (b && b->shutdown) b->shutdown();
}

bool PlatformSettle() {
    ThreadQueue *q = WmCurrentQueue();
    for (;;) {
        MSG m;
        if (PlatformQuitPending()) return false;
        if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // The peek removed the quit message, so it is posted again with its exit code for
                // the caller's own message loop.
                PostQuitMessage(static_cast<int>(m.wParam));
                return false;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
            continue;
        }
        // On the real clock an empty queue is enough. On the virtual clock the thread waits, and
        // goes round again if work arrives for its queue first.
        if (!PlatformClockIsVirtual()) return true;
        WmLock lock(WmMutex());
        if (!SettleWaitReadyOrSettled(lock, q->point, [q] { return WmHasWorkLocked(q); })) return true;
    }
}

uint64_t PlatformNextEventMs() {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    return std::min(SettleNextDeadline(), WmNextTimerDueLocked(q));
}

bool PlatformAdvanceClock(uint64_t ms) {
    uint64_t target = PlatformNowMs() + ms;
    if (!PlatformClockIsVirtual()) {
        for (;;) {
            if (!PlatformSettle()) return false;
            uint64_t now = PlatformNowMs();
            if (now >= target) return true;
            // Naps of at most 5 ms keep messages served meanwhile: 12 ms left is slept as about 5,
            // 5 and 2.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint64_t>(target - now, 5)));
        }
    }
    for (;;) {
        if (!PlatformSettle()) return false;
        uint64_t now = PlatformNowMs();
        if (now >= target) return true;
        // PlatformNextEventMs takes WmMutex itself, so it runs before the lock below.
        uint64_t next = std::min(PlatformNextEventMs(), target);
        ThreadQueue *q = WmCurrentQueue();
        WmLock lock(WmMutex());
        // At least 1 ms forward, so an overdue event cannot stall the loop. With now 100 and
        // target 150, an event at 120 steps to 120 and one at 90 steps to 101; the target is never
        // passed.
        WmStepClockLocked(lock, q, std::max(next, now + 1));
    }
}

void WmNoteRemoteRaise(HWND hwnd, bool restore) {
    WmLock lock(WmMutex());
    ++gRemoteRaises;
    gLastRemoteRaise = hwnd;
    gLastRemoteRestore = restore;
}

int PlatformRemoteRaiseCount() {
    WmLock lock(WmMutex());
    return gRemoteRaises;
}

HWND PlatformLastRemoteRaise(bool *restore) {
    WmLock lock(WmMutex());
    if (restore) *restore = gLastRemoteRestore;
    return gLastRemoteRaise;
}
