// termios2 on a tty: BOTHER with c_ispeed/c_ospeed sets any rate; the kernel reports standard
// rates back the same way.
#include "platform/internal/serial_tty_line.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

#include <cerrno>

// Declared by hand because asm/termbits.h, needed for termios2, clashes with the C library's
// termios.h. The signature has to match the C library's.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace {
// Success is 0 and failure is an errno value. EIO stands in if errno is 0, so a failure can never
// look like success.
int Result(int r) { return r == 0 ? 0 : (errno ? errno : EIO); }
}  // namespace

int TtyMakeRaw(int fd) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return Result(-1);
    // Any of these would alter the data: ICRNL turns CR into LF, ISTRIP drops the eighth bit, and
    // IXON swallows the XON and XOFF bytes.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // ICANON would hold input back until a line end, and ECHO would send the receiver its own
    // output.
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
    // CLOCAL ignores the carrier line, so a receiver that does not drive it still works.
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    // With both at 0, a read with nothing waiting returns at once instead of blocking.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return Result(ioctl(fd, TCSETS2, &t));
}

int TtyApplyLine(int fd, const TtyLine &line) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return Result(-1);
    // The input rate has its own field, IBSHIFT bits above the output one; both are cleared and
    // set so that the two directions run at the same rate.
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT) | CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = line.baud;
    t.c_ospeed = line.baud;
    static const tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
    // A bad size or parity returns before TCSETS2, so the tty keeps its old settings.
    if (line.byteSize < 5 || line.byteSize > 8) return EINVAL;
    t.c_cflag |= kSizes[line.byteSize - 5];
    switch (line.parity) {
    case 0: break;
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space).
    case 3: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: return EINVAL;
    }
    if (line.twoStopBits) t.c_cflag |= CSTOPB;
    return Result(ioctl(fd, TCSETS2, &t));
}

int TtyReadLine(int fd, TtyLine *line) {
    struct termios2 t;
    // On failure *line is left as it was.
    if (ioctl(fd, TCGETS2, &t) != 0) return Result(-1);
    line->baud = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
    case CS5: line->byteSize = 5; break;
    case CS6: line->byteSize = 6; break;
    case CS7: line->byteSize = 7; break;
    default: line->byteSize = 8; break;
    }
    // CMSPAR and PARODD count only while PARENB is set. The numbers are the ones TtyApplyLine
    // takes.
    if (!(t.c_cflag & PARENB)) line->parity = 0;
    else if (t.c_cflag & CMSPAR) line->parity = (t.c_cflag & PARODD) ? 3 : 4;
    else line->parity = (t.c_cflag & PARODD) ? 1 : 2;
    line->twoStopBits = (t.c_cflag & CSTOPB) != 0;
    return 0;
}

int TtyInputQueued(int fd) {
    int n = 0;
    // -1 keeps a failed query apart from 0, which means that nothing is waiting.
    if (ioctl(fd, FIONREAD, &n) != 0) return -1;
    return n;
}

int TtyFlush(int fd, bool input, bool output) {
    int which = input && output ? 2 /* TCIOFLUSH */ : input ? 0 /* TCIFLUSH */ : 1 /* TCOFLUSH */;
    // With neither direction asked for, the value chosen above is not used and nothing is flushed.
    if (!input && !output) return 0;
    return Result(ioctl(fd, TCFLSH, which));
}

int TtySetModemLine(int fd, bool dtr, bool on) {
    int bits = dtr ? 0x002 /* TIOCM_DTR */ : 0x004 /* TIOCM_RTS */;
    // TIOCMBIS and TIOCMBIC change only the bits passed in, so switching DTR leaves RTS alone and
    // the other way round.
    return Result(ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits));
}

// The break lasts until it is switched off by a second call.
int TtySetBreak(int fd, bool on) { return Result(ioctl(fd, on ? TIOCSBRK : TIOCCBRK)); }
