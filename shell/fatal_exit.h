// Fatal failures: a start-up step or a menu bar that cannot be made, and memory that runs out.
// The user is told, and the program ends with exit code 1: after a start-up failure through its
// message loop, so everything is released on the way out as at a normal exit; after a memory
// failure at once, with the settings saved first.
#pragma once
#include "platform/types.h"

// 0 until a fatal failure; then the exit code (1). Start-up returns it when the main window
// could not be created because of such a failure.
extern int fatalExitCode;

// Shows `text` (caption "Satrova", error icon) and posts the quit with exit code 1. The caller
// returns its failure; nothing after this should touch the window again.
void EndProgramAfterFailure(HWND owner, const wchar_t *text);

// Start-up: sets memory aside for the memory failure below and makes every failed operator new
// of the process (the program's and the platform's alike) end there instead of throwing.
void PrepareForMemoryFailure();
// Set once the options were loaded: from then on a memory failure saves the settings. Before,
// a save would overwrite the user's file with the initial values.
extern int saveSettingsOnMemoryFailure;
// No memory: gives back the reserve so the rest can run, saves the settings (see above), shows
// "Critical Error: 0x08200c01\nThe program will now exit." (caption "Satrova", error icon, no
// owner) and ends the process with exit code 1. A second failure on the way ends the process at
// once, with exit code 1 and a line on stderr.
[[noreturn]] void EndProgramOutOfMemory();
