/*
 * Opens a pty master and records its slave's path, which stays empty if a step fails.
 */
#include "tests/support/receiver_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

ReceiverPty::ReceiverPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
}

ReceiverPty::~ReceiverPty() {
    if (master_ >= 0) close(master_);
}
