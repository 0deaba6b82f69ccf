// Settle points and the virtual clock's stepping.
//
// Counting: `registered` background threads exist; `blocked` of them sit in a settle point whose
// condition was false when they last looked and that nobody has woken since. Both live under
// one global mutex (`Counts().mutex`). Lock order: a settle point's own mutex first, then that one.
#include "platform/internal/settle.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/clock.h"
#include "platform/internal/clock.h"

struct SettleWaiter {
    SettleWaiter *next = nullptr;  // in its point's list (caller's mutex)
    SettleWaiter *prev = nullptr;
    SettleWaiter *timedNext = nullptr;  // in the timed list (Counts().mutex)
    SettleWaiter *timedPrev = nullptr;
    std::condition_variable *cv = nullptr;
    uint64_t deadline = ~0ull;
    bool counts = false;   // a registered thread: counts towards `blocked`
    bool blocked = false;  // Counts().mutex
    bool expired = false;  // Counts().mutex
    bool timed = false;
};

struct SettleAccess {
    static void Link(SettlePoint &p, SettleWaiter *w) {
        w->next = p.waiters_;
        w->prev = nullptr;
        if (p.waiters_) p.waiters_->prev = w;
        p.waiters_ = w;
    }
    static void Unlink(SettlePoint &p, SettleWaiter *w) {
        if (w->prev) w->prev->next = w->next;
        else p.waiters_ = w->next;
        if (w->next) w->next->prev = w->prev;
        w->next = w->prev = nullptr;
    }
    static SettleWaiter *First(SettlePoint &p) { return p.waiters_; }
    static std::condition_variable &Cv(SettlePoint &p) { return p.cv_; }
};

namespace {

// Never destroyed: a detached thread unregisters after a waiter may have seen it end, and so
// possibly while the process runs its static destructors.
struct SettleCounts {
    std::mutex mutex;
    std::condition_variable changed;  // counts changed
};

SettleCounts &Counts() {
    static SettleCounts *counts = new SettleCounts;
    return *counts;
}

int gRegistered = 0;
int gBlocked = 0;
SettleWaiter *gTimed = nullptr;
std::atomic<uint64_t> gVirtualNow{0};
thread_local bool tRegistered = false;

// How long the UI side waits for background threads before it calls them stuck.
constexpr auto kSafetyNet = std::chrono::seconds(20);
// A timed waiter can miss the clock's notification by a hair; it looks again this often.
constexpr auto kBackstop = std::chrono::milliseconds(10);
constexpr auto kUiPoll = std::chrono::milliseconds(1);

void LinkTimed(SettleWaiter *w) {
    w->timedNext = gTimed;
    w->timedPrev = nullptr;
    if (gTimed) gTimed->timedPrev = w;
    gTimed = w;
}

void UnlinkTimed(SettleWaiter *w) {
    if (w->timedPrev) w->timedPrev->timedNext = w->timedNext;
    else if (gTimed == w) gTimed = w->timedNext;
    if (w->timedNext) w->timedNext->timedPrev = w->timedPrev;
    w->timedNext = w->timedPrev = nullptr;
}

void Block(SettleWaiter *w) {
    if (w->counts && !w->blocked) {
        w->blocked = true;
        ++gBlocked;
        Counts().changed.notify_all();
    }
}

void Unblock(SettleWaiter *w) {
    if (w->blocked) {
        w->blocked = false;
        --gBlocked;
        Counts().changed.notify_all();
    }
}

uint64_t Deadline(uint64_t timeoutMs) {
    if (timeoutMs == ~0ull) return ~0ull;
    uint64_t now = PlatformNowMs();
    return timeoutMs > ~0ull - now ? ~0ull - 1 : now + timeoutMs;
}

// Registered threads, and every thread on the real clock: sleep until woken or timed out.
bool WaitCounted(SettlePoint &point, std::unique_lock<std::mutex> &lock,
                 const std::function<bool()> &ready, uint64_t deadline) {
    bool virtualClock = PlatformClockIsVirtual();
    SettleWaiter w;
    w.cv = &SettleAccess::Cv(point);
    w.deadline = deadline;
    w.timed = deadline != ~0ull;
    w.counts = tRegistered;
    SettleAccess::Link(point, &w);
    {
        std::lock_guard<std::mutex> g(Counts().mutex);
        Block(&w);
        if (w.timed && virtualClock) LinkTimed(&w);
    }
    bool result = false;
    for (;;) {
        if (!virtualClock && w.timed) {
            auto realDeadline = std::chrono::steady_clock::now() +
                                std::chrono::milliseconds(deadline - std::min(deadline, PlatformNowMs()));
            w.cv->wait_until(lock, realDeadline);
        } else if (w.timed) {
            w.cv->wait_for(lock, kBackstop);
        } else {
            w.cv->wait(lock);
        }
        if (ready()) {
            result = true;
            break;
        }
        std::lock_guard<std::mutex> g(Counts().mutex);
        if (w.timed && (virtualClock ? w.expired : PlatformNowMs() >= deadline)) break;
        Block(&w);  // woken for a re-check that found nothing: blocked again
    }
    SettleAccess::Unlink(point, &w);
    std::lock_guard<std::mutex> g(Counts().mutex);
    Unblock(&w);
    if (w.timed && virtualClock) UnlinkTimed(&w);
    return result;
}

// An unregistered thread on the virtual clock: nobody else moves time for it, so once the
// background is settled it steps the clock towards the next deadline itself.
bool WaitStepping(SettlePoint &point, std::unique_lock<std::mutex> &lock,
                  const std::function<bool()> &ready, uint64_t deadline) {
    auto giveUp = std::chrono::steady_clock::now() + kSafetyNet;
    for (;;) {
        if (ready()) return true;
        if (deadline != ~0ull && PlatformNowMs() >= deadline) return false;
        SettleWaiter w;
        w.cv = &SettleAccess::Cv(point);
        SettleAccess::Link(point, &w);
        w.cv->wait_for(lock, kUiPoll);
        SettleAccess::Unlink(point, &w);
        if (ready()) return true;
        if (!SettleBackgroundSettled()) {
            // A thread stuck outside any settle point must not freeze time for good.
            if (std::chrono::steady_clock::now() < giveUp) continue;
            std::fprintf(stderr, "satrova: background threads did not settle; the clock moves on\n");
        }
        giveUp = std::chrono::steady_clock::now() + kSafetyNet;
        uint64_t next = std::min(SettleNextDeadline(), deadline);
        if (next == ~0ull) continue;  // nothing timed anywhere: only another thread can help
        lock.unlock();
        SettleSetClock(next);
        lock.lock();
    }
}

}  // namespace

bool SettlePoint::Wait(std::unique_lock<std::mutex> &lock, const std::function<bool()> &ready,
                       uint64_t timeoutMs) {
    if (ready()) return true;
    if (timeoutMs == 0) return false;
    uint64_t deadline = Deadline(timeoutMs);
    if (PlatformClockIsVirtual() && !tRegistered) return WaitStepping(*this, lock, ready, deadline);
    return WaitCounted(*this, lock, ready, deadline);
}

void SettlePoint::Wake() {
    {
        std::lock_guard<std::mutex> g(Counts().mutex);
        for (SettleWaiter *w = waiters_; w; w = w->next) Unblock(w);
    }
    cv_.notify_all();
}

void SettleRegisterThread() {
    SettleAddThread();
    SettleAdoptThread();
}

void SettleUnregisterThread() {
    if (!tRegistered) return;
    tRegistered = false;
    std::lock_guard<std::mutex> g(Counts().mutex);
    --gRegistered;
    Counts().changed.notify_all();
}

void SettleAddThread() {
    std::lock_guard<std::mutex> g(Counts().mutex);
    ++gRegistered;
    Counts().changed.notify_all();
}

void SettleAdoptThread() { tRegistered = true; }

void SettleDropThread() {
    std::lock_guard<std::mutex> g(Counts().mutex);
    --gRegistered;
    Counts().changed.notify_all();
}

bool SettleThisThreadRegistered() { return tRegistered; }

bool SettleBackgroundSettled() {
    std::lock_guard<std::mutex> g(Counts().mutex);
    return gBlocked >= gRegistered;
}

bool SettleWaitIdle() {
    std::unique_lock<std::mutex> g(Counts().mutex);
    bool settled = Counts().changed.wait_for(g, kSafetyNet, [] { return gBlocked >= gRegistered; });
    if (!settled) {
        std::fprintf(stderr, "satrova: %d background thread(s) did not settle\n",
                     gRegistered - gBlocked);
    }
    return settled;
}

bool SettleWaitReadyOrSettled(std::unique_lock<std::mutex> &lock, SettlePoint &point,
                              const std::function<bool()> &ready) {
    auto giveUp = std::chrono::steady_clock::now() + kSafetyNet;
    for (;;) {
        if (ready()) return true;
        if (SettleBackgroundSettled()) return false;
        if (std::chrono::steady_clock::now() >= giveUp) {
            std::fprintf(stderr, "satrova: background threads did not settle\n");
            return ready();
        }
        SettleWaiter w;
        w.cv = &SettleAccess::Cv(point);
        SettleAccess::Link(point, &w);
        w.cv->wait_for(lock, kUiPoll);
        SettleAccess::Unlink(point, &w);
    }
}

uint64_t SettleNextDeadline() {
    std::lock_guard<std::mutex> g(Counts().mutex);
    uint64_t next = ~0ull;
    for (SettleWaiter *w = gTimed; w; w = w->timedNext) {
        if (!w->expired && w->deadline < next) next = w->deadline;
    }
    return next;
}

uint64_t SettleClockNow() { return gVirtualNow.load(std::memory_order_acquire); }

void SettleSetClock(uint64_t nowMs) {
    std::lock_guard<std::mutex> g(Counts().mutex);
    if (nowMs > gVirtualNow.load(std::memory_order_relaxed)) {
        gVirtualNow.store(nowMs, std::memory_order_release);
    }
    uint64_t now = gVirtualNow.load(std::memory_order_relaxed);
    for (SettleWaiter *w = gTimed; w; w = w->timedNext) {
        if (!w->expired && w->deadline <= now) {
            w->expired = true;
            Unblock(w);
            w->cv->notify_all();
        }
    }
}
