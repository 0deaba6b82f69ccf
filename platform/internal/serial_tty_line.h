// Platform-internal: line settings of a tty through the kernel's termios2 interface, which takes
// any baud rate (14400 has no classic Bnnn constant). Kept apart because <asm/termbits.h>
// cannot share a file with <termios.h>.
#pragma once
#include <cstdint>

struct TtyLine {
    uint32_t baud = 0;
    int byteSize = 8;   // 5 to 8
    int parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    bool twoStopBits = false;
};

// Raw mode: no echo, no line editing, no character translation, no flow control, receiver on,
// modem lines ignored. Returns errno (0 on success).
int TtyMakeRaw(int fd);
int TtyApplyLine(int fd, const TtyLine &line);
int TtyReadLine(int fd, TtyLine *line);
// Bytes in the driver's input queue, or -1.
int TtyInputQueued(int fd);
// Drops the driver's queued input and/or output.
int TtyFlush(int fd, bool input, bool output);
// DTR and RTS, break.
int TtySetModemLine(int fd, bool dtr, bool on);
int TtySetBreak(int fd, bool on);
