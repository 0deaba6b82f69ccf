// Fatal failures: a start-up step or a menu bar that cannot be made. The user is told, and the
// program ends with exit code 1 through its message loop, so everything is released on the
// way out as at a normal exit.
#pragma once
#include "platform/types.h"

// 0 until a fatal failure; then the exit code (1). Start-up returns it when the main window
// could not be created because of such a failure.
extern int fatalExitCode;

// Shows `text` (caption "Satrova", error icon) and posts the quit with exit code 1. The caller
// returns its failure; nothing after this should touch the window again.
void EndProgramAfterFailure(HWND owner, const wchar_t *text);
