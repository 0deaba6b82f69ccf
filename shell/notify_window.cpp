/*
 * Constant initialisation makes it null before any thread can read it.
 */
#include "shell/notify_window.h"

std::atomic<HWND> notificationWindow{nullptr};
