// Platform-internal: the test backend. The screen stays in memory (PlatformScreenPixels), time is
// the virtual clock, nothing ever waits in real time. What the program asked of the "hardware"
// (cursor, screen-saver inhibit, raises) is recorded for the script runner and tests.
#pragma once
#include "platform/internal/backend.h"

// The backend table (virtual clock, idle hook below).
const PlatformBackend *PlatformHeadlessBackend();
// The hook the core calls when the UI thread is idle and the program settled (the script runner
// plays its next command there). Null: no hook (the core's own behaviour when idle). Set it
// before PlatformStart.
void PlatformHeadlessSetIdleHook(void (*idle)());

// Records.
PlatformCursor PlatformHeadlessCursor();
bool PlatformHeadlessScreenSaverInhibited();
int PlatformHeadlessPresentCount();
int PlatformHeadlessRaiseCount();
