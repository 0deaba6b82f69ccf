// The desktop's quit request: counting, delivery to the UI thread, and the modal loops' depth.
#include "platform/internal/quit_request.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/internal/window_internal.h"

namespace {

// Atomic because PlatformQuitRequested reads it without WmLock, though both writers hold the lock.
std::atomic<bool> gRequested{false};
PlatformQuitCount gCount;                // under WmLock
std::weak_ptr<ThreadQueue> gStartQueue;  // under WmLock: the thread that started the platform
std::atomic<PlatformQuitCanceller> gCanceller{nullptr};

// Where the request goes: the thread of the oldest top-level window, else the starting thread.
ThreadQueue *TargetQueueLocked() {
    if (Window *w = WmFirstTopLevelLocked(nullptr)) return w->queue.get();
    std::shared_ptr<ThreadQueue> q = gStartQueue.lock();
    return q && q->alive ? q.get() : nullptr;
}

}  // namespace

// The first request begins the quit and the second is ignored, however far apart they are. From
// the third on, one within PLATFORM_QUIT_FORCE_WINDOW_MS of the last ignored one forces the end; a
// later one is ignored and restarts the window. With a window of W, requests at 0, W, 3W and 4W
// give begin, ignore, ignore, force.
PlatformQuitAction PlatformCountQuitRequest(PlatformQuitCount *count, uint64_t nowMs) {
    ++count->requests;
    if (count->requests == 1) return PLATFORM_QUIT_BEGIN;
    // PlatformRequestQuit reads the clock before it takes the lock, so nowMs may be the earlier
    // time; the first test keeps the unsigned difference from wrapping.
    if (count->requests > 2 && nowMs >= count->lastIgnoredMs &&
        nowMs - count->lastIgnoredMs <= PLATFORM_QUIT_FORCE_WINDOW_MS)
        return PLATFORM_QUIT_FORCE;
    count->lastIgnoredMs = nowMs;
    return PLATFORM_QUIT_IGNORE;
}

void PlatformRequestQuit(int forcedExitCode) {
    const uint64_t now = PlatformNowMs();
    PlatformQuitAction action;
    {
        WmLock lock(WmMutex());
        action = PlatformCountQuitRequest(&gCount, now);
        if (action == PLATFORM_QUIT_BEGIN) {
            gRequested = true;
            if (ThreadQueue *q = TargetQueueLocked()) {
                q->closeRequest = true;
                // Wakes a modal loop too, which then ends as Cancel.
                WmPostLocked(q, nullptr, WM_NULL, 0, 0);
            }
        }
    }
    // Runs after the lock is released. _exit skips atexit handlers and static destructors, so
    // nothing stuck there can delay the end.
    if (action == PLATFORM_QUIT_FORCE) {
        static const char kText[] = "satrova: asked three times to quit; ending at once\n";
        ssize_t ignored = write(2, kText, sizeof kText - 1);
        (void)ignored;
        _exit(forcedExitCode);
    }
}

bool PlatformQuitRequested() { return gRequested.load(); }

void PlatformResetQuitRequest() {
    std::shared_ptr<ThreadQueue> q = WmCurrentQueueShared();
    WmLock lock(WmMutex());
    gRequested = false;
    gCount = PlatformQuitCount();
    // The calling thread becomes the fallback target; the weak pointer does not keep its queue
    // alive.
    gStartQueue = q;
    q->closeRequest = false;
    q->closeCancelled = false;
}

void PlatformEnterModalLoop() {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    ++q->modalDepth;
}

void PlatformLeaveModalLoop() {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    --q->modalDepth;
}

void PlatformSetQuitCanceller(PlatformQuitCanceller canceller) { gCanceller = canceller; }

bool WmRunQuitCanceller() {
    PlatformQuitCanceller canceller = gCanceller.load();
    return canceller && canceller();
}

// A null q accepts windows of every thread. List order does not matter: of serials 7, 3 and 5, 3
// wins. Null means no window qualified.
Window *WmFirstTopLevelLocked(ThreadQueue *q) {
    Window *first = nullptr;
    for (Window *w : WmTopLevel()) {
        if (w->owner || w->destroying || (q && w->queue.get() != q)) continue;
        if (!first || w->serial < first->serial) first = w;
    }
    return first;
}
