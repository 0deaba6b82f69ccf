// The main window as the rest of the program knows it: its handle, the program's module and the
// redraw every command and key ends with. The window itself (class, creation, messages) is
// app/main_window.h.
#pragma once
#include "platform/types.h"

extern const wchar_t kMainWindowClass[];  // also the name of the single-instance mutex

// The program's module (bitmaps, dialogs, strings), kept by the entry.
extern HINSTANCE programInstance;
// The main window, set when its creation starts.
extern HWND mainWindow;

// Invalidates and updates a window: the "redraw" of the commands and keys.
void Redraw(HWND window);

// A message a window of a lower folder (the Satellite Statistics and Set Ref. Point dialogs)
// hands to the main window, so that the program's own handlers, which live above those folders,
// act on `window` as they do on the main window: a fix update, an RMC time, a command, a menu
// pop-up, a key, the relayout after a rotation, the menus rebuilt. Sent with lParam pointing to
// the record; the answer is 0.
enum : UINT { WM_APP_HANDLE_FOR = WM_USER + 0x1C0 };
struct HandledMessage {
    HWND window;  // the window the handler acts on
    UINT msg;     // WM_APP_FIX_UPDATE, WM_APP_RMC_TIME, WM_COMMAND, WM_INITMENUPOPUP, WM_KEYDOWN,
                  // WM_SETTINGCHANGE (the relayout) or WM_INITDIALOG (the menus rebuilt)
    WPARAM wParam;
    LPARAM lParam;
};
// Sends it to mainWindow; nothing happens while there is no main window.
void HandToMainWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
