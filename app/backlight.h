// The backlight power requirement: while keepBacklightOn is set, the program asks the power
// manager to hold the backlight "BKL1:" at full power (D0), and gives the request back when the
// setting is cleared or the program exits.
//
// The two functions are looked up by name in "coredll.dll" at each use, so a device without
// them still runs the program: a library or function that is missing is skipped silently.
#pragma once
#include "platform/types.h"

// The requirement held, 0 when none.
extern HANDLE backlightRequirement;

// Takes the requirement and keeps its handle. One that is already held is given back first, so
// a repeated set never leaves an earlier requirement behind.
void SetBacklightRequirement();
// Gives back the held requirement (if any) and forgets its handle.
void ReleaseBacklightRequirement();
