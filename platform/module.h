// Run-time libraries: LoadLibraryW / GetProcAddress / FreeLibrary over the platform's own small
// table of system libraries (no host library is ever loaded):
//   "coredll.dll"   "SetPowerRequirement", "ReleasePowerRequirement" (platform/power.h)
//   "bthutil.dll"   ordinal 1 BthSetMode, ordinal 2 BthGetMode, also by those names
//                   (platform/bluetooth.h)
// Library names match without case; a path before the name is ignored.
#pragma once
#include "platform/types.h"

// The generic function pointer: casting it to the real type draws no warning.
typedef void (*FARPROC)();

// Returns the module, or null with ERROR_MOD_NOT_FOUND for a library that is not in the table.
// Each successful load needs one FreeLibrary.
HMODULE LoadLibraryW(LPCWSTR name);
// `name` is a function name, or an ordinal: a value below 0x10000 cast to LPCWSTR. Returns null
// with ERROR_PROC_NOT_FOUND when the library has no such function. Cast the result to the
// function's own type before calling it.
FARPROC GetProcAddress(HMODULE module, LPCWSTR name);
BOOL FreeLibrary(HMODULE module);

enum : DWORD { ERROR_MOD_NOT_FOUND = 126, ERROR_PROC_NOT_FOUND = 127 };
