/*
 * Keeps one last-error code per thread and supplies the fallback behaviour of kernel objects:
 * Read, Write and Wait fail with ERROR_INVALID_HANDLE unless an object type overrides them.
 */
#include "platform/kernel.h"
#include "platform/internal/kernel_object.h"

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD code) { lastError = code; }

BOOL PlatformKernelObject::Read(void *, DWORD, DWORD *done) {
    if (done) *done = 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL PlatformKernelObject::Write(const void *, DWORD, DWORD *done) {
    if (done) *done = 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

DWORD PlatformKernelObject::Wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

bool IsUsableHandle(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

BOOL CloseHandle(HANDLE handle) {
    if (!IsUsableHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The object is deleted right after Close, so the handle must not be used or closed again.
    handle->Close();
    delete handle;
    return TRUE;
}
