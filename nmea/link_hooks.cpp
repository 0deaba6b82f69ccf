#include "nmea/link_hooks.h"

// FIXME: stand-in state until the serial link exists.
namespace {
int standInRunning = 0;
int standInValidFix = 0;
GpsFix standInFix;
}  // namespace

int LinkRunning() { return standInRunning; }

int LinkValidFix() { return standInValidFix; }

GpsFix *LinkFix() { return &standInFix; }

void SetStandInLink(int running, int validFix) {
    standInRunning = running;
    standInValidFix = validFix;
}
