// The main window: class "Corvanta_Satrova", titled "Satrova", one per device. It shows the
// current view full screen above its soft-key menu bar and receives every command, key and
// stylus action, and the GPS side's two messages.
#pragma once
#include "platform/types.h"
#include "shell/program_window.h"

// Registers the class: horizontal and vertical redraw, white background, nothing else.
ATOM RegisterMainWindowClass(HINSTANCE instance);
// Creates, shows and updates the main window; null when creation failed.
HWND CreateMainWindow(HINSTANCE instance, int showCmd);

LRESULT MainWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// WM_CREATE: the menu bar, the screen metrics, the layout, the map model's start and the
// bitmaps. 0, or -1 after a fatal failure (the program then ends with exit code 1).
LRESULT OnMainWindowCreate(HWND window);
