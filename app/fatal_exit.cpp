#include "app/fatal_exit.h"

#include "platform/win.h"

int fatalExitCode = 0;

void EndProgramAfterFailure(HWND owner, const wchar_t *text) {
    MessageBoxW(owner, text, L"Satrova", MB_OK | MB_ICONERROR);
    fatalExitCode = 1;
    PostQuitMessage(fatalExitCode);
}
