// Platform-internal: the real backend. One SDL2 window of the device's screen size, scaled by the
// largest whole factor that fits the desktop; the mouse's left button and touch are the stylus;
// the keyboard is the keypad; the monotonic clock; waiting sleeps in SDL's event wait until an
// event, a wake-up or the next timer.
//
// Keys: 0-9 (also the keypad's) as VK 0x30-0x39, Enter, arrows, Escape, Backspace, Tab, Space;
// F1 and F2 are the soft keys, F8 and '*' the F8 key; F5 rotates the screen. Other typed
// characters reach the focus window as WM_CHAR. Closing the window sends WM_CLOSE to the
// program's main window.
#pragma once
#include "platform/internal/backend.h"

const PlatformBackend *PlatformSdlBackend();

// The whole factor by which a screen of `width` x `height` is shown on a desktop area of
// `deskWidth` x `deskHeight`: the largest that fits, at least 1.
int PlatformSdlScaleFor(int width, int height, int deskWidth, int deskHeight);

// The virtual key of an SDL key code (with its modifier state), 0 when it is no keypad key.
// Exposed for tests.
unsigned PlatformSdlKeyToVk(int sdlKey, unsigned modifiers);
