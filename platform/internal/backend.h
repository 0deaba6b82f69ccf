// Platform-internal: what a backend (platform/sdl/, platform/headless/) provides to the platform
// core, and what the core offers backends, the script runner and tests. Not for program code.
//
// A backend is a table of hooks; every hook may be null. Without any backend the core runs as
// the headless test backend does: virtual clock, no window, frames kept only in memory.
//
// Start-up order: PlatformLoadProfile, PlatformSetBackend, PlatformStart (calls init), the
// program, PlatformStop (calls shutdown). Tests may skip all of it: the core starts itself on
// first use with the profile in force and no backend.
#pragma once
#include <cstdint>
#include "platform/types.h"
#include "platform/window.h"

enum PlatformCursor { PLATFORM_CURSOR_ARROW = 0, PLATFORM_CURSOR_WAIT = 1 };

struct PlatformBackend {
    const char *name;
    // True: time is the virtual clock (tests, script runner). False: the monotonic clock.
    bool virtualClock;
    // Called by PlatformStart after the screen exists. Returns false to refuse the start.
    bool (*init)();
    void (*shutdown)();
    // The screen changed inside `dirty` (screen pixels, never empty). pixels: width x height,
    // 0x00RRGGBB, top-down, stride = width. Called on the UI thread after paints.
    void (*present)(const uint32_t *pixels, int width, int height, RECT dirty);
    // Real clock only: block until an input event, a wake() or timeoutMs real milliseconds
    // (INFINITE: no limit) and turn the events into PlatformInject* calls. UI thread.
    void (*waitEvents)(DWORD timeoutMs);
    // Any thread: make a waitEvents in progress return soon (a message was posted or sent).
    void (*wake)();
    // Virtual clock only: the UI thread's GetMessageW found nothing to do and the program is
    // settled (see settle.h). The script runner plays its next command here: inject input,
    // PlatformAdvanceClock, take a shot, or post the quit. If it returns having done nothing,
    // GetMessageW calls it again. It is called from whichever GetMessageW is waiting, so it can be
    // re-entered from a modal loop that something it dispatched (PlatformSettle,
    // PlatformAdvanceClock) started.
    void (*idle)();
    void (*setCursor)(PlatformCursor cursor);
    // The backlight requirement: keep the screen from blanking while held.
    void (*inhibitScreenSaver)(bool inhibit);
    // Another process (or SetForegroundWindow) raised one of our top-level windows.
    void (*raiseWindow)(bool restore);
};

// The table must outlive the platform. Null selects "no backend".
void PlatformSetBackend(const PlatformBackend *backend);
const PlatformBackend *PlatformCurrentBackend();
bool PlatformStart();
// Destroys the remaining windows, withdraws this process from the device's window registry and
// calls the backend's shutdown.
void PlatformStop();

// --- screen -------------------------------------------------------------------------------
// The frame buffer: width x height of the profile (swapped by a rotation), 0x00RRGGBB top-down.
uint32_t *PlatformScreenPixels();
int PlatformScreenWidth();
int PlatformScreenHeight();
// Shows whatever was drawn since the last present (calls the backend's present).
void PlatformPresentScreen();

// --- input (UI thread; both backends call these) ------------------------------------------
// Key down / up with a virtual key, to the focus window (else the active window). Key down
// repeats are just further downs.
void PlatformInjectKey(UINT vk, bool down);
// A typed character, as WM_CHAR to the focus window.
void PlatformInjectChar(wchar_t ch);
// The stylus in screen pixels: WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP with client
// coordinates to the capture window, else the window under the point (down, and moves without a
// capture), the one that got the down for move and up otherwise. The window under a down is
// activated when it is top-level (or its top-level ancestor is).
void PlatformInjectStylusDown(int x, int y);
void PlatformInjectStylusMove(int x, int y);
void PlatformInjectStylusUp(int x, int y);
// The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the user) with the
// pointer at screen pixel x, y: WM_MOUSEWHEEL to the capture window, else the enabled window
// under the point; a child that does not take it passes it to its parent.
void PlatformInjectWheel(int x, int y, int delta);
// Screen rotation: width and height swap (or take the given size), every top-level window that
// covered the whole screen is resized to the new screen, and WM_SETTINGCHANGE with
// SETTINGCHANGE_RESET is sent to every top-level window. PlatformResizeScreen(w, h) does the same
// for any size.
void PlatformRotateScreen();
void PlatformResizeScreen(int width, int height);

// --- clock and settling (UI thread) --------------------------------------------------------
// Virtual clock: moves time forward by ms, stepping through every due event in time order
// (window and thread timers, virtual Sleeps and settle-point timeouts). At each step, and at the
// end, the program settles: this thread handles what is pending (sent and posted messages,
// paints, due timers) and every background thread reaches its settle point. Returns early
// (false) when a quit was posted. On the real clock it pumps messages until ms have passed.
// Call it from the UI thread outside a window procedure or from the idle hook.
bool PlatformAdvanceClock(uint64_t ms);
// Settles without moving the clock: pending messages, paints and due timers handled, the
// background threads at their settle points. Returns false when a quit is pending.
bool PlatformSettle();
// True when PostQuitMessage ran on this thread and GetMessageW has not returned WM_QUIT yet.
bool PlatformQuitPending();
// Virtual clock only: the time of the next event the clock would step to, or ~0ull for none.
uint64_t PlatformNextEventMs();

// --- records for tests ----------------------------------------------------------------------
// Times one of our windows was raised at another process's request, the last such window, and
// whether that request asked to restore it.
int PlatformRemoteRaiseCount();
HWND PlatformLastRemoteRaise(bool *restore);

// --- hooks for the dialog layer -----------------------------------------------------------
// Called by DispatchMessageW before the window procedure; returning true consumes the message
// (keyboard navigation of a dialog).
typedef bool (*PlatformDispatchFilter)(const MSG *msg);
void PlatformSetDispatchFilter(PlatformDispatchFilter filter);
