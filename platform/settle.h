// Platform-internal: quiescence tracking for the virtual clock and the script runner.
//
// A background thread that blocks on something only another thread, the clock or the script can
// satisfy (a serial port with no bytes, a Sleep, a sent message awaiting its reply, a wait on an
// object) does it through a SettlePoint. The script runner and the virtual clock consider the
// program settled when the UI thread has nothing pending and every registered background thread is
// blocked at a SettlePoint whose condition is false. Whoever makes a condition true calls Wake()
// while holding the same mutex, which marks the waiters runnable before they actually run, so no
// observer can see a false "settled" between the wake-up and the waiter resuming.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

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
    std::condition_variable cv_;
    int waiters_ = 0;
    int woken_ = 0;
};

// Background threads created through CreateThread are registered automatically; these exist for
// platform threads made another way (e.g. a replay port's pacing thread).
void SettleRegisterThread();
void SettleUnregisterThread();

// Blocks the caller (the UI thread / script runner) until the program is settled as described
// above. Bounded by real time as a safety net; returns false if it had to give up.
bool SettleWaitIdle();
