// What the fix handling reads of the serial link: its running and valid-fix flags and the fix
// record it owns.
//
// FIXME: the serial link is not written yet; link_hooks.cpp holds a stand-in (never running)
// that it replaces. SetStandInLink exists only for that stand-in.
#pragma once
#include "nmea/gps_fix.h"

// 1 between Start GPS and Stop GPS.
int LinkRunning();
// 1 when the last batch left rmcStatus 'A'.
int LinkValidFix();
// The one fix record.
GpsFix *LinkFix();

// FIXME: goes with the stand-in.
void SetStandInLink(int running, int validFix);
