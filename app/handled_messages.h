// The main window's WM_APP_HANDLE_FOR (shell/program_window.h): the program's handlers acting on
// a dialog of a lower folder.
#pragma once
#include "shell/program_window.h"

void OnHandledMessage(const HandledMessage &handled);
