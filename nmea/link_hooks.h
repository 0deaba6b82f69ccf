// What the fix handling reads of the serial link (gps/serial_link.h): its running and valid-fix
// flags and the fix record the program shows (the one DisplayFix returns).
#pragma once
#include "nmea/gps_fix.h"

// 1 between Start GPS and Stop GPS.
int LinkRunning();
// 1 when the last batch left rmcStatus 'A'.
int LinkValidFix();
// The one fix record.
GpsFix *LinkFix();

// For tests that need the flags of a running link without a port: sets them on the one link.
void SetStandInLink(int running, int validFix);
