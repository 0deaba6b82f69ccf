// The real program's command line: --help, --version and --ports, nothing else (the handheld
// lives in the device profile, the program's own settings in its options file).
#pragma once
#include <cstdio>

// Returns -1 when the program should start (no arguments), else the exit code after printing the
// help, version or COM port mapping to `out`, or a complaint about an unknown argument to `err` (2).
int SatrovaCommandLine(int argc, char **argv, FILE *out, FILE *err);
