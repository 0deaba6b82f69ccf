// Platform-internal: the power functions behind "coredll.dll" (platform/module.cpp's table).
#pragma once
#include "platform/power.h"

HANDLE PlatformSetPowerRequirement(LPCWSTR device, CEDEVICE_POWER_STATE state, ULONG flags,
                                   void *systemState, ULONG reserved);
DWORD PlatformReleasePowerRequirement(HANDLE requirement);
