// Platform-internal: the power functions behind "coredll.dll" (platform/module.cpp's table) and
// the requirements held (tests, script runner, backends).
#pragma once
#include "platform/power.h"

HANDLE PlatformSetPowerRequirement(LPCWSTR device, CEDEVICE_POWER_STATE state, ULONG flags,
                                   void *systemState, ULONG reserved);
DWORD PlatformReleasePowerRequirement(HANDLE requirement);

// True while at least one requirement for "BKL1:" at D0 .. D2 is held (the backlight stays on).
bool PlatformBacklightHeld();
// Requirements currently held, for any device.
int PlatformPowerRequirementsHeld();
// Calls so far (successful or not).
int PlatformPowerSetCalls();
int PlatformPowerReleaseCalls();
// Releases everything and clears the counters.
void PlatformPowerReset();
