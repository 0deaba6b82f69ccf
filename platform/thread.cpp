// Threads made by CreateThread: registered for settling from before they start until they end.
//
// The threads are detached, so one may still be running its last steps (unregistering, ending
// its queue) after a waiter has seen it end and the process has begun to exit. Every platform
// table such a thread reaches is therefore never destroyed (a leaked function-local static);
// the same rule holds for the remote-window listener and the sound output's callback thread.
#include "platform/thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/kernel.h"
#include "platform/internal/kernel_object.h"
#include "platform/internal/settle.h"
#include "platform/internal/window_internal.h"

namespace {

struct ThreadState {
    std::mutex m;
    SettlePoint ended;
    std::condition_variable started;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD threadId = 0;
};

struct ThreadObject : PlatformKernelObject {
    std::shared_ptr<ThreadState> state;
    DWORD Wait(DWORD timeoutMs) override {
        std::unique_lock<std::mutex> lock(state->m);
        bool ok = state->ended.Wait(lock, [this] { return state->done; },
                                    timeoutMs == INFINITE ? ~0ull : timeoutMs);
        return ok ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
};

void RunThread(std::shared_ptr<ThreadState> s, LPTHREAD_START_ROUTINE start, void *param) {
    SettleAdoptThread();
    {
        std::lock_guard<std::mutex> g(s->m);
        s->threadId = GetCurrentThreadId();
    }
    s->started.notify_all();
    DWORD code = start(param);
    WmThreadEnded(true);
    {
        // Marked ended while still counted as running, so nobody sees a settled program
        // before a waiter on this thread has been released.
        std::lock_guard<std::mutex> g(s->m);
        s->done = true;
        s->exitCode = code;
        s->ended.Wake();
    }
    SettleUnregisterThread();
}

}  // namespace

HANDLE CreateThread(void *, size_t, LPTHREAD_START_ROUTINE start, void *param, DWORD flags,
                    DWORD *threadId) {
    if (!start || flags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto s = std::make_shared<ThreadState>();
    SettleAddThread();
    try {
        std::thread(RunThread, s, start, param).detach();
    } catch (const std::system_error &) {
        SettleDropThread();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId) {
        std::unique_lock<std::mutex> lock(s->m);
        s->started.wait(lock, [&] { return s->threadId != 0; });
        *threadId = s->threadId;
    }
    auto *h = new ThreadObject;
    h->state = s;
    return h;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD *exitCode) {
    auto *t = dynamic_cast<ThreadObject *>(IsUsableHandle(thread) ? thread : nullptr);
    if (!t || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(t->state->m);
    *exitCode = t->state->exitCode;
    return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int) { return IsUsableHandle(thread) ? TRUE : FALSE; }

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    if (!IsUsableHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return handle->Wait(timeoutMs);
}

LONG InterlockedIncrement(volatile LONG *value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(volatile LONG *value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchange(volatile LONG *target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
LONG InterlockedCompareExchange(volatile LONG *target, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
