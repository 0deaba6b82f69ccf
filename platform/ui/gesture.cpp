// The tap-and-hold recogniser.
#include "platform/ui/gesture.h"

#include <cstdlib>
#include <vector>

#include "platform/ui/ui_internal.h"

namespace {

// Tells whether a press is held in place or broken off early. SHRecognizeGesture publishes a
// Gesture from its own stack through gGesture and runs a modal loop until the timer callback or
// UiGestureFilter sets done, or the window goes away. Stylus messages that broke off the hold are
// posted again afterwards.
struct Gesture {
    HWND hwnd = nullptr;
    POINT down = {};        // screen coordinates of the press
    int slop = 0;
    UINT_PTR timer = 0;
    bool done = false;
    DWORD result = 0;
    std::vector<MSG> deferred;  // the stylus messages that ended it, for the window afterwards
};
thread_local Gesture *gGesture = nullptr;

void HeldLongEnough(HWND, UINT, UINT_PTR id, DWORD) {
    Gesture *g = gGesture;
    if (!g || g->done || id != g->timer) return;
    g->done = true;
    g->result = GN_CONTEXTMENU;
}

void Stop(Gesture &g, const MSG *msg) {
    g.deferred.push_back(*msg);
    g.done = true;
    g.result = 0;
}

}  // namespace

bool UiGestureFilter(const MSG *msg) {
    Gesture *g = gGesture;
    if (!g || g->done) return false;
    switch (msg->message) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDOWN:
        Stop(*g, msg);
        return true;
    case WM_MOUSEMOVE: {
        POINT p = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        // The press point is kept in screen coordinates, so the move must be converted before
        // comparing.
        ClientToScreen(msg->hwnd, &p);
        if (std::abs(p.x - g->down.x) > g->slop || std::abs(p.y - g->down.y) > g->slop) Stop(*g, msg);
        return true;  // a wobble inside the slop is part of the hold
    }
    default:
        return false;
    }
}

DWORD SHRecognizeGesture(SHRGINFO *info) {
    // Returns 0 also when this thread is already recognising a gesture, since gGesture holds just
    // one.
    if (!info || info->cbSize < sizeof(SHRGINFO) || !IsWindow(info->hwndClient) || gGesture) return 0;
    PlatformUiInit();
    Gesture g;
    g.hwnd = info->hwndClient;
    g.down = info->ptDown;
    ClientToScreen(g.hwnd, &g.down);
    g.slop = UiScale(PLATFORM_GESTURE_SLOP);
    g.timer = SetTimer(nullptr, 0, PLATFORM_GESTURE_HOLD_MS, HeldLongEnough);
    if (!g.timer) return 0;
    gGesture = &g;
    UiModalLoop([&] { return g.done || !IsWindow(g.hwnd); });
    // g lives in this stack frame, so the pointer must be cleared before returning.
    gGesture = nullptr;
    KillTimer(nullptr, g.timer);
    for (const MSG &m : g.deferred) {
        if (IsWindow(m.hwnd)) PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
    }
    return g.done ? g.result : 0;
}
