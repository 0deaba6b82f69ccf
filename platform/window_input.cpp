// Input from the backends: keys to the focus window, the stylus to the window under it (or the
// capture), screen rotation, and the cursor shape.
#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/internal/window_internal.h"

namespace {

// Both stylus variables are read and written under WmMutex. A null target while gStylusDown is
// true means the tap hit nothing that accepts input, so without a capture the rest of the stroke
// is dropped too.
HWND gStylusTarget = nullptr;  // the window that got the last stylus down, until the up
bool gStylusDown = false;
constexpr WPARAM kMkLButton = 0x0001;

// The window under the point, unless it (or an ancestor) is disabled: a tap on a disabled
// control, or on the owner of an open modal dialog, goes nowhere.
HWND TargetUnderLocked(POINT p) {
    // The list is walked from its end, where the topmost window stands. The first hit ends the
    // search even if that window is disabled, so a tap never falls through to a window beneath.
    std::vector<Window *> z;
    WmZOrder(&z);
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        RECT r = WmVisibleWindowRect(*it);
        // Right and bottom are exclusive: a window spanning 0 to 240 takes x from 0 to 239.
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
            return WmIsEnabledForInput(*it) ? (*it)->handle : nullptr;
        }
    }
    return nullptr;
}

// Takes a handle and looks it up again because the callers have released the lock since choosing
// the target; a window destroyed meanwhile gets nothing. With the client area at 10,30, screen
// point 15,50 is posted as 5,20.
void PostStylus(HWND target, UINT msg, int x, int y, WPARAM keys) {
    WmLock lock(WmMutex());
    Window *w = WmFind(target);
    if (!w) return;
    RECT c = WmClientScreenRect(w);
    WmPostLocked(w->queue.get(), target, msg, keys, MAKELPARAM(x - c.left, y - c.top));
}

// Cursor handles are the resource numbers, as LoadCursorW(nullptr, ...) returns them.
HCURSOR const kArrowCursor = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(32512));
HCURSOR const kWaitCursor = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(32514));
HCURSOR gCursor = kArrowCursor;

}  // namespace

void PlatformInjectKey(UINT vk, bool down) {
    WmLock lock(WmMutex());
    Window *active = WmFind(WmForeground());
    if (!active) return;
    // Focus belongs to the foreground window's thread queue; without a live focus window the key
    // goes to the foreground window itself.
    HWND target = active->queue->focus;
    Window *w = WmFind(target);
    if (!w) w = active;
    // The low bits hold a repeat count of 1; a release also sets bits 30 and 31, the
    // previous-state and transition flags.
    LPARAM flags = down ? 1 : static_cast<LPARAM>(0xC0000001u);
    WmPostLocked(w->queue.get(), w->handle, down ? WM_KEYDOWN : WM_KEYUP, vk, flags);
}

void PlatformInjectChar(wchar_t ch) {
    WmLock lock(WmMutex());
    Window *active = WmFind(WmForeground());
    if (!active) return;
    Window *w = WmFind(active->queue->focus);
    if (!w) w = active;
    WmPostLocked(w->queue.get(), w->handle, WM_CHAR, static_cast<WPARAM>(ch), 1);
}

void PlatformInjectStylusDown(int x, int y) {
    HWND target, top = nullptr;
    {
        WmLock lock(WmMutex());
        target = WmCaptureLocked();
        if (!target) target = TargetUnderLocked(POINT{x, y});
        gStylusTarget = target;
        gStylusDown = true;
        if (Window *t = WmTopLevelOf(WmFind(target))) {
            if (t->handle != WmForeground() && !(t->exStyle & WS_EX_NOACTIVATE)) top = t->handle;
        }
    }
    // Runs after the lock is released, since activation sends messages, and before the down
    // message is queued.
    if (top) WmActivate(top, WA_CLICKACTIVE);
    if (target) PostStylus(target, WM_LBUTTONDOWN, x, y, kMkLButton);
}

void PlatformInjectStylusMove(int x, int y) {
    HWND target;
    {
        WmLock lock(WmMutex());
        target = WmCaptureLocked();
        // During a stroke, moves stay with the window that took the down even when the stylus
        // leaves it.
        if (!target) target = gStylusDown ? gStylusTarget : TargetUnderLocked(POINT{x, y});
    }
    if (target) PostStylus(target, WM_MOUSEMOVE, x, y, gStylusDown ? kMkLButton : 0);
}

void PlatformInjectStylusUp(int x, int y) {
    HWND target;
    {
        WmLock lock(WmMutex());
        target = WmCaptureLocked();
        if (!target) target = gStylusTarget;
        // Cleared even when a capture window takes the up, so the next move counts as hovering.
        gStylusTarget = nullptr;
        gStylusDown = false;
    }
    if (target) PostStylus(target, WM_LBUTTONUP, x, y, 0);
}

void PlatformInjectWheel(int x, int y, int delta) {
    HWND target;
    {
        WmLock lock(WmMutex());
        target = WmCaptureLocked();
        if (!target) target = TargetUnderLocked(POINT{x, y});
        if (!target) return;
        Window *w = WmFind(target);
        if (!w) return;
        // The cast through short keeps the sign in the high word: -120 becomes 0xFF88. The
        // position stays in screen coordinates, unlike the other stylus messages.
        WmPostLocked(w->queue.get(), target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                     MAKELPARAM(x, y));
    }
}

void PlatformResizeScreen(int width, int height) {
    if (width <= 0 || height <= 0) return;
    std::vector<HWND> fullScreen, topLevel;
    {
        WmLock lock(WmMutex());
        WmEnsureScreenLocked();
        int oldW = PlatformScreenWidth(), oldH = PlatformScreenHeight();
        // Must run before the profile changes, as full-screen windows are recognised by the old
        // size. Handles are kept because pointers may go stale once the lock is released.
        for (Window *w : WmTopLevel()) {
            topLevel.push_back(w->handle);
            if (w->rect.left == 0 && w->rect.top == 0 && w->rect.right == oldW && w->rect.bottom == oldH) {
                fullScreen.push_back(w->handle);
            }
        }
        PlatformMutableProfile().width = width;
        PlatformMutableProfile().height = height;
        WmResizeScreenLocked(width, height);
    }
    for (HWND h : fullScreen) MoveWindow(h, 0, 0, width, height, TRUE);
    for (HWND h : topLevel) {
        // A handler run by an earlier move or send may have destroyed this window.
        if (IsWindow(h)) SendMessageW(h, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    }
}

void PlatformRotateScreen() { PlatformResizeScreen(PlatformScreenHeight(), PlatformScreenWidth()); }

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    if (name == IDC_WAIT) return kWaitCursor;
    if (name == IDC_ARROW) return kArrowCursor;
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = gCursor;
    gCursor = cursor;
    const PlatformBackend *b = PlatformCurrentBackend();
    // The backend is told only of changes; every cursor except the wait cursor, null included,
    // shows as the arrow.
    if (b && b->setCursor && cursor != old) {
        b->setCursor(cursor == kWaitCursor ? PLATFORM_CURSOR_WAIT : PLATFORM_CURSOR_ARROW);
    }
    return old;
}
