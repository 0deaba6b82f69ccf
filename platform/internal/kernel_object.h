// Platform-internal: the base of every object behind a HANDLE. Not for program code.
#pragma once
#include "platform/types.h"

struct PlatformKernelObject {
    virtual ~PlatformKernelObject() = default;
    // Byte streams (files, serial ports). The default refuses with ERROR_INVALID_HANDLE.
    virtual BOOL Read(void *buffer, DWORD size, DWORD *done);
    virtual BOOL Write(const void *buffer, DWORD size, DWORD *done);
    // Waitable objects (threads, mutexes, events): WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
    virtual DWORD Wait(DWORD timeoutMs);
    // Called by CloseHandle before the object is deleted.
    virtual void Close() {}
};

// True when the handle is neither null nor INVALID_HANDLE_VALUE.
bool IsUsableHandle(HANDLE handle);
