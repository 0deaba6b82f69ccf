// Power requirements. The program finds these at run time in "coredll.dll" by name
// (LoadLibraryW + GetProcAddress, platform/module.h), so only their types are declared here.
//
// While a requirement for the backlight "BKL1:" at D0 (or D1, D2) is held, the screen does not
// blank: the backend's inhibitScreenSaver hook (platform/backend.h) is called with true when the
// first one is taken and with false when the last one is released.
#pragma once
#include "platform/module.h"
#include "platform/types.h"

enum CEDEVICE_POWER_STATE : int {
    PwrDeviceUnspecified = -1,
    D0 = 0,  // full on
    D1 = 1,
    D2 = 2,
    D3 = 3,
    D4 = 4,  // off
    PwrDeviceMaximum = 5,
};

enum : ULONG { POWER_NAME = 0x00000001, POWER_FORCE = 0x00001000 };

// "SetPowerRequirement": device name, required state, flags (POWER_NAME: the first argument is a
// device name), system power state name (null: any), reserved 0. Returns the requirement's handle,
// or null with ERROR_INVALID_PARAMETER for a bad state or a missing name.
typedef HANDLE (*PFN_SetPowerRequirement)(LPCWSTR device, CEDEVICE_POWER_STATE state, ULONG flags,
                                          void *systemState, ULONG reserved);
// "ReleasePowerRequirement": the handle returned above. ERROR_SUCCESS, or ERROR_INVALID_HANDLE
// for a handle that is not held.
typedef DWORD (*PFN_ReleasePowerRequirement)(HANDLE requirement);
