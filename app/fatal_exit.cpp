/*
 * Reports a fatal failure, records the exit code and asks the message loop to quit.
 */
#include "app/fatal_exit.h"

#include "platform/win.h"
#include "resources/program_resources.h"

int fatalExitCode = 0;

void EndProgramAfterFailure(HWND owner, const wchar_t *text) {
    MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONERROR);
    fatalExitCode = 1;
    PostQuitMessage(fatalExitCode);
}
