// termios2 lives in <asm/termbits.h>, which cannot share a file with <termios.h>.
#include "termios_probe.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

// Asks the kernel for a tty's settings with TCGETS2 and turns the flag bits into plain fields.
// Declaring ioctl by hand avoids a further system header.
extern "C" int ioctl(int fd, unsigned long request, ...);

bool ProbeLine(int fd, ProbedLine *out) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    out->outSpeed = t.c_ospeed;
    out->inSpeed = t.c_ispeed;
    switch (t.c_cflag & CSIZE) {
    case CS5: out->byteSize = 5; break;
    case CS6: out->byteSize = 6; break;
    case CS7: out->byteSize = 7; break;
    // CSIZE has four values, so just CS8 is left here.
    default: out->byteSize = 8; break;
    }
    out->parityOn = (t.c_cflag & PARENB) != 0;
    out->parityOdd = (t.c_cflag & PARODD) != 0;
    out->twoStopBits = (t.c_cflag & CSTOPB) != 0;
    out->raw = !(t.c_lflag & (ICANON | ECHO)) && !(t.c_oflag & OPOST) && !(t.c_iflag & (ICRNL | INLCR | IGNCR));
    return true;
}
