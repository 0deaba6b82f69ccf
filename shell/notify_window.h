// The window that receives the reader thread's WM_APP_FIX_UPDATE and the parser's
// WM_APP_RMC_TIME: the Satellite Statistics dialog while it is open, else the main window;
// null before the main window exists, and then nothing is sent.
//
// Set on the user-interface thread, read by the reader thread, hence atomic; it converts to and
// from HWND like a plain variable.
#pragma once
#include <atomic>

#include "platform/types.h"

extern std::atomic<HWND> notificationWindow;
