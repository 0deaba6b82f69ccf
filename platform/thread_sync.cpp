// Critical sections and events. Their waits are settle points, so a background thread blocked on
// one counts as settled, and a UI thread blocked on one lets the virtual clock move.
#include <cassert>
#include <mutex>
#include <new>

#include "platform/kernel.h"
#include "platform/internal/kernel_object.h"
#include "platform/internal/settle.h"
#include "platform/thread.h"

namespace {

// State of a recursive lock: owner is 0 while the section is free, else the id of the thread
// inside, and count is how deep that thread has entered. The mutex m guards these two fields for
// the length of a call; it is not held while the section is.
struct CriticalSectionImpl {
    std::mutex m;
    SettlePoint free;
    DWORD owner = 0;
    int count = 0;
};
// The state is built inside the opaque bytes of CRITICAL_SECTION, so growing it past that room or
// its alignment must stop the build.
static_assert(sizeof(CriticalSectionImpl) <= sizeof(CRITICAL_SECTION::opaque), "CRITICAL_SECTION too small");
static_assert(alignof(CriticalSectionImpl) <= alignof(CRITICAL_SECTION), "CRITICAL_SECTION misaligned");

CriticalSectionImpl *Impl(CRITICAL_SECTION *cs) {
    // The object was made by placement new in raw storage, so std::launder is needed to get a
    // valid pointer to it.
    return std::launder(reinterpret_cast<CriticalSectionImpl *>(cs->opaque));
}

struct EventObject : PlatformKernelObject {
    std::mutex m;
    SettlePoint point;
    bool manualReset = false;
    bool signalled = false;
    DWORD Wait(DWORD timeoutMs) override {
        std::unique_lock<std::mutex> lock(m);
        // INFINITE is a 32-bit value; converted as it stands it would mean a wait of about 49.7
        // days.
        bool ok = point.Wait(lock, [this] { return signalled; }, timeoutMs == INFINITE ? ~0ull : timeoutMs);
        // An auto-reset event is used up by the waiter it releases, under the same lock as the
        // test, so one signal lets one waiter through. A manual-reset event stays set until
        // ResetEvent.
        if (ok && !manualReset) signalled = false;
        return ok ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
};

EventObject *AsEvent(HANDLE h) { return IsUsableHandle(h) ? dynamic_cast<EventObject *>(h) : nullptr; }

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION *cs) { new (cs->opaque) CriticalSectionImpl; }

void DeleteCriticalSection(CRITICAL_SECTION *cs) { Impl(cs)->~CriticalSectionImpl(); }

void EnterCriticalSection(CRITICAL_SECTION *cs) {
    CriticalSectionImpl *c = Impl(cs);
    DWORD me = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(c->m);
    // The owner passes too, so a nested enter does not block on itself: two enters make count 2
    // and need two leaves.
    c->free.Wait(lock, [&] { return c->owner == 0 || c->owner == me; });
    c->owner = me;
    ++c->count;
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION *cs) {
    CriticalSectionImpl *c = Impl(cs);
    DWORD me = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(c->m);
    if (c->owner != 0 && c->owner != me) return FALSE;
    c->owner = me;
    ++c->count;
    return TRUE;
}

void LeaveCriticalSection(CRITICAL_SECTION *cs) {
    CriticalSectionImpl *c = Impl(cs);
    std::lock_guard<std::mutex> lock(c->m);
    assert(c->owner == GetCurrentThreadId() && c->count > 0);
    // Where assert is compiled out, a leave by a thread that is not the owner changes nothing.
    if (c->owner != GetCurrentThreadId() || c->count <= 0) return;
    if (--c->count == 0) {
        c->owner = 0;
        c->free.Wake();
    }
}

HANDLE CreateEventW(void *, BOOL manualReset, BOOL initialState, LPCWSTR) {
    auto *e = new EventObject;
    e->manualReset = manualReset != 0;
    e->signalled = initialState != 0;
    SetLastError(ERROR_SUCCESS);
    return e;
}

BOOL SetEvent(HANDLE event) {
    EventObject *e = AsEvent(event);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(e->m);
    // Signals do not add up: two SetEvent calls before a wait leave one signal.
    e->signalled = true;
    e->point.Wake();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    EventObject *e = AsEvent(event);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(e->m);
    e->signalled = false;
    return TRUE;
}
