/*
 * Reads and sets the flags of the one global serialLink and hands out its record's address.
 */
#include "nmea/link_hooks.h"

#include "app/global_objects.h"

int LinkRunning() { return serialLink.running; }

int LinkValidFix() { return serialLink.validFix; }

GpsFix *LinkFix() { return &serialLink.fix; }

void SetStandInLink(int running, int validFix) {
    serialLink.running = running;
    serialLink.validFix = validFix;
}
