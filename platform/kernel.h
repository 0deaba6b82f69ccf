// Kernel handles: files, ports, threads, mutexes and events are all HANDLEs closed by CloseHandle.
#pragma once
#include "platform/types.h"

DWORD GetLastError();
void SetLastError(DWORD code);
BOOL CloseHandle(HANDLE handle);
