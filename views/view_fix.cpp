#include "views/view_fix.h"

#include "nmea/link_hooks.h"

// FIXME: read through the serial link's consistent copy once it exists.
GpsFix ViewFix() { return *LinkFix(); }

int ViewLinkRunning() { return LinkRunning(); }

int ViewLinkValidFix() { return LinkValidFix(); }
