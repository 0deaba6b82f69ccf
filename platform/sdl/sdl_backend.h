// Platform-internal: the real backend. One SDL2 window of the device's screen size, scaled by the
// largest whole factor at which both orientations fit the desktop's work area; resized by the
// user, it shows the screen at the largest whole factor that fits, centred on black; the mouse's left button and touch are the stylus;
// the keyboard is the keypad; the monotonic clock; waiting sleeps in SDL's event wait until an
// event, a wake-up or the next timer.
//
// Keys: 0-9 (also the keypad's) as VK 0x30-0x39, Enter, arrows, Escape, Backspace, Tab, Space;
// Page Up, Page Down, Home and End; F1 and F2 are the soft keys, F8 and '*' the F8 key; F5
// rotates the screen, keeping the window's factor and the window on the desktop. Other typed
// characters reach the focus window as WM_CHAR; the wheel is WM_MOUSEWHEEL at the pointer.
// Closing the window, or the window system destroying it, sends WM_CLOSE to the program's main
// window.
#pragma once
#include "platform/internal/backend.h"

const PlatformBackend *PlatformSdlBackend();

// The whole factor by which a screen of `width` x `height` is shown on a desktop area of
// `deskWidth` x `deskHeight`: the largest that fits, at least 1.
int PlatformSdlScaleFor(int width, int height, int deskWidth, int deskHeight);

// Where a screen of `width` x `height` is drawn in a window area: the whole factor that fits
// (at least 1) and the top-left corner that centres it.
struct PlatformSdlView {
    int x = 0, y = 0, scale = 1;
};
PlatformSdlView PlatformSdlViewFor(int areaWidth, int areaHeight, int width, int height);

// A window's position along one axis moved so that it and its frame lie inside the area (the
// start edge wins when it cannot fit).
int PlatformSdlKeepInside(int position, int size, int frameBefore, int frameAfter, int areaStart, int areaSize);

// The virtual key of an SDL key code (with its modifier state), 0 when it is no keypad key.
// Exposed for tests.
unsigned PlatformSdlKeyToVk(int sdlKey, unsigned modifiers);
