/*
 * Holds the main window's handle and forwards other windows' messages to it.
 */
#include "shell/program_window.h"

#include "platform/win.h"

const wchar_t kMainWindowClass[] = L"Corvanta_Satrova";

HINSTANCE programInstance = nullptr;
HWND mainWindow = nullptr;

void Redraw(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void HandToMainWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (mainWindow == nullptr) return;
    // The record can live on the stack because SendMessageW returns only after the message was
    // handled.
    HandledMessage handled = {window, msg, wParam, lParam};
    SendMessageW(mainWindow, WM_APP_HANDLE_FOR, 0, reinterpret_cast<LPARAM>(&handled));
}
