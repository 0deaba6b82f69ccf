// The program's entry point. The platform's process start (the SDL program or the script runner)
// loads the device profile, starts its backend and calls this; its result is the exit code.
#pragma once
#include "platform/types.h"

int SatrovaWinMain(HINSTANCE instance, HINSTANCE prev, LPWSTR cmdLine, int showCmd);
