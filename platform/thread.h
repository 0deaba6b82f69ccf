// Threads, waits, critical sections, mutexes and events.
//
// With the virtual clock every wait is in virtual time: a background thread's wait (Sleep,
// WaitForSingleObject, EnterCriticalSection) is a settle point; on the UI thread (any thread not
// made by CreateThread) Sleep and a timed wait move the clock forward themselves, letting the
// background threads run to their settle points at every due event on the way. Waits never
// handle sent messages: a UI thread waiting on a thread that is blocked in SendMessageW to it is
// released only by the timeout.
#pragma once
#include "platform/types.h"

typedef DWORD (*LPTHREAD_START_ROUTINE)(void *param);

#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u

// Starts `start(param)` on a new thread at once (flags must be 0; stackSize is ignored). The
// handle is signalled when the thread ends; CloseHandle does not stop the thread. Null on failure.
HANDLE CreateThread(void *security, size_t stackSize, LPTHREAD_START_ROUTINE start, void *param,
                    DWORD flags, DWORD *threadId);
// Threads: the exit code, or STILL_ACTIVE while running.
BOOL GetExitCodeThread(HANDLE thread, DWORD *exitCode);
DWORD GetCurrentThreadId();
// Accepted and ignored: there is one priority.
enum : int { THREAD_PRIORITY_NORMAL = 0, THREAD_PRIORITY_ABOVE_NORMAL = 1, THREAD_PRIORITY_HIGHEST = 2,
             THREAD_PRIORITY_BELOW_NORMAL = -1, THREAD_PRIORITY_IDLE = -15 };
BOOL SetThreadPriority(HANDLE thread, int priority);

// WAIT_OBJECT_0 when the object is (or becomes) signalled within timeoutMs (INFINITE: no limit),
// else WAIT_TIMEOUT; WAIT_FAILED for a handle that cannot be waited on.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

// Recursive lock. Plain storage so it can be a global or a struct member; initialise before use.
struct CRITICAL_SECTION {
    alignas(16) unsigned char opaque[192];
};
typedef CRITICAL_SECTION *LPCRITICAL_SECTION;
void InitializeCriticalSection(CRITICAL_SECTION *cs);
void DeleteCriticalSection(CRITICAL_SECTION *cs);
void EnterCriticalSection(CRITICAL_SECTION *cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION *cs);
void LeaveCriticalSection(CRITICAL_SECTION *cs);

// Mutexes. A named mutex is shared by every process of the same device (the profile's runtime
// folder): opening a name that some process holds open sets GetLastError() to
// ERROR_ALREADY_EXISTS (else ERROR_SUCCESS) and still returns a handle. Ownership
// (initialOwner, WaitForSingleObject, ReleaseMutex) works between threads of one process.
HANDLE CreateMutexW(void *security, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Events of one process (a name is accepted and ignored). A manual-reset event stays signalled
// until ResetEvent; an auto-reset one releases one waiter.
HANDLE CreateEventW(void *security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

LONG InterlockedIncrement(volatile LONG *value);
LONG InterlockedDecrement(volatile LONG *value);
LONG InterlockedExchange(volatile LONG *target, LONG value);
LONG InterlockedCompareExchange(volatile LONG *target, LONG exchange, LONG comparand);
