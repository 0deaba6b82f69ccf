// The tap-and-hold recogniser, called from a WM_LBUTTONDOWN handler.
//
// The stylus held down within PLATFORM_GESTURE_SLOP pixels (scaled by dpi / 96) of the press for
// PLATFORM_GESTURE_HOLD_MS is the context-menu gesture. While it waits, the thread's other
// messages (timers, paints, sent messages) run as usual; the release or move that ends an
// unrecognised hold stays queued for the window, so it sees it after the down handler returned.
#pragma once
#include "platform/types.h"

#define PLATFORM_GESTURE_HOLD_MS 500
#define PLATFORM_GESTURE_SLOP 5

enum : DWORD {
    SHRG_RETURNCMD = 0x0001, SHRG_NOTIFYPARENT = 0x0002, SHRG_LONGDELAY = 0x0008,
    SHRG_NOANIMATION = 0x0010,
};
enum : DWORD { GN_CONTEXTMENU = 1000 };

struct SHRGINFO {
    DWORD cbSize;        // sizeof(SHRGINFO)
    HWND hwndClient;
    POINT ptDown;        // client coordinates of the press
    DWORD dwFlags;       // SHRG_RETURNCMD
};
// GN_CONTEXTMENU for a hold, 0 for a release or a move before it, or for a bad record (size,
// window). The result is returned whatever the flags say; nothing is sent.
DWORD SHRecognizeGesture(SHRGINFO *info);
