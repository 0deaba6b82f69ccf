// Platform-internal: the program's own module handle (what GetModuleHandleW and the program's
// entry point receive). Resources (strings, bitmaps, dialogs) are looked up with it.
#pragma once
#include "platform/types.h"

HINSTANCE PlatformProgramInstance();
// True for the program's module handle (resource loaders accept only it).
bool PlatformIsProgramInstance(HINSTANCE instance);
