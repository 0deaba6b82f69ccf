#include "views/view_fix.h"
#include "gps/serial_link.h"


// The record the link shows is written only on the user-interface thread, between paints, so a
// copy taken here is one whole batch's fix.
GpsFix ViewFix() { return *LinkFix(); }

// A link that is reconnecting shows as a stopped one, with its last fix.
int ViewLinkRunning() { return LinkRunning() && !LinkReconnecting(); }

int ViewLinkValidFix() { return LinkValidFix(); }
