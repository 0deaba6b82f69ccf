// What the kernel holds as a tty's line settings, read independently of the port code.
#pragma once
#include <cstdint>

struct ProbedLine {
    uint32_t outSpeed = 0;
    uint32_t inSpeed = 0;
    int byteSize = 0;
    bool parityOn = false;
    bool parityOdd = false;
    bool twoStopBits = false;
    bool raw = false;  // no canonical mode, no echo, no output processing, no CR/LF mapping
};

// False when the descriptor is no tty.
bool ProbeLine(int fd, ProbedLine *out);
