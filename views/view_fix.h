// What the views read of the serial link: one consistent copy of the fix for each drawing, and
// the link's two flags.
#pragma once
#include "nmea/gps_fix.h"

// A copy of the fix that no parse in progress can tear.
GpsFix ViewFix();
// 1 between Start GPS and Stop GPS.
int ViewLinkRunning();
// 1 when the last batch left rmcStatus 'A'.
int ViewLinkValidFix();
