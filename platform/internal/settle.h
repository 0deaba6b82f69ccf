// Platform-internal: quiescence tracking for the virtual clock and the script runner.
//
// A background thread that blocks on something only another thread, the clock or the script can
// satisfy (a serial port with no bytes, a Sleep, a sent message awaiting its reply, a wait on an
// object) does it through a SettlePoint. The script runner and the virtual clock consider the
// program settled when the UI thread has nothing pending and every registered background thread is
// blocked at a SettlePoint whose condition is false. Whoever makes a condition true calls Wake()
// while holding the same mutex, which marks the waiters runnable before they actually run, so no
// observer can see a false "settled" between the wake-up and the waiter resuming.
//
// Timeouts are in platform time. With the virtual clock a timed wait is an event the clock steps
// to: when the clock reaches its deadline the waiter is marked runnable (so the program is not
// settled until it has run on to its next settle point) and returns false.
//
// A thread that is not registered (the UI thread) never counts towards "settled". With the
// virtual clock its waits move the clock itself: when every background thread is settled and its
// condition is still false, nothing can change it but time, so the clock steps to the next
// deadline (its own or a background thread's).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

struct SettleWaiter;

class SettlePoint {
public:
    // Blocks until ready() is true. `lock` holds the mutex that guards the condition.
    // timeoutMs is platform time (virtual in the test backend); ~0ull waits forever.
    // Returns false on timeout.
    bool Wait(std::unique_lock<std::mutex> &lock, const std::function<bool()> &ready,
              uint64_t timeoutMs = ~0ull);
    // Call with the mutex held after making the condition true (or to re-check it).
    void Wake();

private:
    friend struct SettleAccess;
    std::condition_variable cv_;
    SettleWaiter *waiters_ = nullptr;  // guarded by the caller's mutex
};

// Background threads created through CreateThread are registered automatically; these exist for
// platform threads made another way (e.g. a replay port's pacing thread).
void SettleRegisterThread();
void SettleUnregisterThread();

// Blocks the caller (the UI thread / script runner) until the program is settled as described
// above. Bounded by real time as a safety net; returns false if it had to give up.
bool SettleWaitIdle();

// --- for the platform core ---------------------------------------------------------------
// CreateThread counts the new thread before it starts (so it is never missed), and the thread
// then adopts that registration.
void SettleAddThread();
void SettleAdoptThread();
// Undoes SettleAddThread when the thread could not be started.
void SettleDropThread();
// True on a registered background thread.
bool SettleThisThreadRegistered();
// True when every registered background thread is blocked at a settle point.
bool SettleBackgroundSettled();
// UI side: waits until ready() (checked under `lock`) or the background is settled, woken by
// `point`'s Wake. Returns ready(). Gives up after the real-time safety net (then returns ready()).
bool SettleWaitReadyOrSettled(std::unique_lock<std::mutex> &lock, SettlePoint &point,
                              const std::function<bool()> &ready);
// The earliest deadline of a timed wait that has not expired yet, or ~0ull.
uint64_t SettleNextDeadline();
// The virtual clock's reading (ms since the platform started).
uint64_t SettleClockNow();
// Virtual clock: moves the clock to `nowMs` (never backwards) and marks every timed waiter whose
// deadline has come as runnable.
void SettleSetClock(uint64_t nowMs);
