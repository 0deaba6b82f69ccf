#include "platform/internal/instance.h"

#include "platform/window.h"

namespace {
// Only its address matters: the handle is never looked into.
char gProgramModule;
}  // namespace

HINSTANCE PlatformProgramInstance() { return reinterpret_cast<HINSTANCE>(&gProgramModule); }

bool PlatformIsProgramInstance(HINSTANCE instance) { return instance == PlatformProgramInstance(); }

HINSTANCE GetModuleHandleW(LPCWSTR) { return PlatformProgramInstance(); }
