// The screen frame buffer, update regions, WM_PAINT and window DCs.
//
// An update region is kept as one bounding rectangle in window coordinates. A paint may draw
// anywhere in the window's visible client area inside that rectangle, so afterwards every window
// above it that overlaps what it painted is invalidated too and paints itself again.
#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/internal/backend.h"
#include "platform/internal/gdi_surface.h"
#include "platform/internal/profile.h"
#include "platform/internal/window_internal.h"

namespace {

// The frame buffer, stored row by row with no padding, and the bounding rectangle of what changed
// since the last present. The sizes are atomic so that they can be read without the window lock; 0
// means the buffer has not been created yet.
struct Screen {
    std::vector<uint32_t> pixels;
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    RECT dirty{0, 0, 0, 0};
};

Screen &TheScreen() {
    // Allocated once and not destroyed at exit, so threads still running then can go on using it.
    static Screen *s = new Screen;
    return *s;
}

// What GetDC notes for ReleaseDC: whose DC it is and the screen area it could draw on.
struct WindowDc {
    HWND hwnd;  // null: the screen
    RECT clip;
};

std::unordered_map<HDC, WindowDc> &WindowDcs() {
    static auto *m = new std::unordered_map<HDC, WindowDc>;
    return *m;
}

constexpr uint32_t kDesktop = 0x000000;
constexpr uint32_t kBorder = 0x000000;

void FillScreenLocked(RECT r, uint32_t colour) {
    Screen &s = TheScreen();
    // The row offsets below are computed without further checks, so the rectangle must lie within
    // the buffer first.
    r = WmIntersect(r, RECT{0, 0, s.width, s.height});
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill(&s.pixels[size_t(y) * size_t(s.width) + size_t(r.left)],
                  &s.pixels[size_t(y) * size_t(s.width) + size_t(r.right)], colour);
    }
    WmMarkScreenDirtyLocked(r);
}

void DrawBorderLocked(Window *w, RECT clip) {
    if (!WmBorder(w)) return;
    RECT r = WmWindowScreenRect(w);
    // Four strips one pixel thick; right and bottom are exclusive, so a window {10,10,50,40} has
    // its bottom edge at {10,39,50,40}. Each strip is cut to the clip, so parts of the border
    // outside it are not touched.
    RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                     {r.left, r.bottom - 1, r.right, r.bottom},
                     {r.left, r.top, r.left + 1, r.bottom},
                     {r.right - 1, r.top, r.right, r.bottom}};
    for (RECT e : edges) FillScreenLocked(WmIntersect(e, clip), kBorder);
}

// The window's update rectangle, clipped to its visible part, in screen coordinates.
RECT UpdateOnScreen(Window *w) {
    if (!w->hasUpdate) return RECT{0, 0, 0, 0};
    RECT origin = WmWindowScreenRect(w);
    return WmIntersect(WmOffset(w->update, origin.left, origin.top), WmVisibleWindowRect(w));
}

// Without a filter every window matches; otherwise the window itself or one of its ancestors must
// be the filter, so a filter also covers its descendants.
bool Matches(Window *w, HWND filter) {
    if (!filter) return true;
    for (Window *x = w; x; x = x->parent) {
        if (x->handle == filter) return true;
    }
    return false;
}

}  // namespace

void WmEnsureScreenLocked() {
    Screen &s = TheScreen();
    if (!s.pixels.empty()) return;
    // At least one pixel each way, because an empty buffer is what marks the screen as not yet
    // created.
    int w = std::max(1, PlatformProfile().width), h = std::max(1, PlatformProfile().height);
    s.pixels.assign(size_t(w) * size_t(h), kDesktop);
    s.width = w;
    s.height = h;
}

// The pointer holds until the next resize, which may move the pixels.
uint32_t *PlatformScreenPixels() {
    WmLock lock(WmMutex());
    WmEnsureScreenLocked();
    return TheScreen().pixels.data();
}

int PlatformScreenWidth() {
    // Before the buffer exists the profile's size answers, with the same minimum of 1 that the
    // buffer will be created with.
    int w = TheScreen().width;
    return w ? w : std::max(1, PlatformProfile().width);
}

int PlatformScreenHeight() {
    int h = TheScreen().height;
    return h ? h : std::max(1, PlatformProfile().height);
}

// Resizes the frame buffer (rotation); the content is lost and every window repaints.
void WmResizeScreenLocked(int width, int height) {
    Screen &s = TheScreen();
    s.pixels.assign(size_t(width) * size_t(height), kDesktop);
    s.width = width;
    s.height = height;
    // The cleared buffer has to reach the display as a whole, including places that no window
    // paints.
    s.dirty = RECT{0, 0, width, height};
    std::vector<Window *> z;
    WmZOrder(&z);
    for (Window *w : z) WmInvalidateWindowLocked(w, nullptr, true);
}

void WmMarkScreenDirtyLocked(RECT area) {
    Screen &s = TheScreen();
    area = WmIntersect(area, RECT{0, 0, s.width, s.height});
    // One rectangle covers all changes: marking {0,0,10,10} and then {90,90,100,100} presents
    // {0,0,100,100}.
    s.dirty = WmUnion(s.dirty, area);
}

void PlatformPresentScreen() {
    const PlatformBackend *b = PlatformCurrentBackend();
    RECT dirty;
    const uint32_t *pixels;
    int width, height;
    {
        WmLock lock(WmMutex());
        Screen &s = TheScreen();
        if (WmEmpty(s.dirty) || s.pixels.empty()) return;
        dirty = s.dirty;
        // Taken and reset under one lock, so drawing marked from here on is kept for the next
        // present. The backend is called after the lock is released.
        s.dirty = RECT{0, 0, 0, 0};
        pixels = s.pixels.data();
        width = s.width;
        height = s.height;
    }
    if (b && b->present) b->present(pixels, width, height, dirty);
}

// The rectangle is in window coordinates, border included; null means the whole window. It is cut
// to the window, and if nothing remains the queue is not woken.
void WmInvalidateWindowLocked(Window *w, const RECT *windowRect, bool erase) {
    RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT r = windowRect ? WmIntersect(*windowRect, whole) : whole;
    if (WmEmpty(r)) return;
    w->update = w->hasUpdate ? WmUnion(w->update, r) : r;
    w->hasUpdate = true;
    // An erase request sticks until the update is painted or validated; a later call without erase
    // does not cancel it.
    w->erase = w->erase || erase;
    WmWakeQueue(w->queue.get());
}

void WmInvalidateScreenLocked(RECT screen, const Window *skip) {
    if (WmEmpty(screen)) return;
    // With a window to skip, its old pixels are wiped to the desktop colour first, and neither it
    // nor its descendants are asked to repaint. With null, every window showing in the area is
    // invalidated and nothing is filled.
    if (skip) FillScreenLocked(screen, kDesktop);
    std::vector<Window *> z;
    WmZOrder(&z);
    for (Window *w : z) {
        bool skipped = false;
        for (const Window *x = w; x && skip; x = x->parent) {
            if (x == skip) skipped = true;
        }
        if (skipped || w->destroying) continue;
        RECT part = WmIntersect(screen, WmVisibleWindowRect(w));
        if (WmEmpty(part)) continue;
        RECT origin = WmWindowScreenRect(w);
        RECT local = WmOffset(part, -origin.left, -origin.top);
        WmInvalidateWindowLocked(w, &local, true);
    }
}

void WmInvalidateAboveLocked(const Window *painted, RECT area) {
    if (WmEmpty(area)) return;
    // Windows above are mostly siblings: the painted area within their parent's visible client
    // area is worked out once per parent, in its client coordinates (where their rectangles are).
    const Window *parent = nullptr;
    RECT areaInParent{};
    WmFindAbove(painted, [&](Window *w) {
        if (w->destroying) return false;
        RECT local;
        if (!w->parent) {
            RECT part = WmIntersect(area, WmVisibleWindowRect(w));
            if (WmEmpty(part)) return false;
            // A top-level rectangle is already in screen coordinates, so its corner is the whole
            // offset.
            local = WmOffset(part, -w->rect.left, -w->rect.top);
        } else {
            if (w->parent != parent) {
                parent = w->parent;
                RECT client = WmClientScreenRect(parent);
                RECT part = WmIntersect(area, WmVisibleClientRect(parent));
                // With the parent's client area at (20,30), a painted {25,35,60,70} becomes
                // {5,5,40,40}. A child at {10,10,30,30} then overlaps fully and gets the local
                // rectangle {0,0,20,20}.
                areaInParent = WmEmpty(part) ? part : WmOffset(part, -client.left, -client.top);
            }
            // The parent's visible area says nothing about the child's own visibility, so that is
            // checked here.
            if (!(w->style & WS_VISIBLE)) return false;
            RECT part = WmIntersect(areaInParent, w->rect);
            if (WmEmpty(part)) return false;
            local = WmOffset(part, -w->rect.left, -w->rect.top);
        }
        WmInvalidateWindowLocked(w, &local, true);
        // Returning false keeps the search going, so that it visits every window above instead of
        // stopping at the first.
        return false;
    });
}

Window *WmFindPaintLocked(ThreadQueue *q, HWND filter) {
    std::vector<Window *> z;
    WmZOrder(&z);
    // Goes from the bottom of the z-order up: a lower window's paint invalidates those above it,
    // so painting the upper ones first would be wasted work.
    for (Window *w : z) {
        if (!w->hasUpdate || w->queue.get() != q || w->destroying || !Matches(w, filter)) continue;
        if (WmEmpty(UpdateOnScreen(w))) {
            // A visible window with nothing on screen to paint drops its update; a hidden one
            // keeps it for when it is shown.
            if (WmIsVisible(w)) w->hasUpdate = w->erase = false;  // wholly off screen or clipped
            continue;
        }
        return w;
    }
    return nullptr;
}

BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase) {
    WmLock lock(WmMutex());
    if (!hwnd) {
        // A null window means the whole screen: every window showing there is invalidated, always
        // with erase.
        WmInvalidateScreenLocked(RECT{0, 0, PlatformScreenWidth(), PlatformScreenHeight()}, nullptr);
        return TRUE;
    }
    Window *w = WmFind(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        WmInvalidateWindowLocked(w, nullptr, erase != 0);
        return TRUE;
    }
    int b = WmBorder(w);
    // From client to window coordinates: with a border of 1, {0,0,10,10} becomes {1,1,11,11}. The
    // cut to the client area below keeps the border out, while a null rectangle above includes it.
    RECT r = WmOffset(*rect, b, b);
    RECT client{b, b, (w->rect.right - w->rect.left) - b, (w->rect.bottom - w->rect.top) - b};
    r = WmIntersect(r, client);
    WmInvalidateWindowLocked(w, &r, erase != 0);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT *rect) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        w->hasUpdate = w->erase = false;
        return TRUE;
    }
    // A bounding rectangle can only shrink when the validated part covers it.
    int b = WmBorder(w);
    RECT r = WmOffset(*rect, b, b);
    // With a border of 1 and a pending {1,1,21,21}, validating client {0,0,20,20} clears the
    // update, while {0,0,10,10} leaves it whole.
    if (w->hasUpdate && r.left <= w->update.left && r.top <= w->update.top && r.right >= w->update.right &&
        r.bottom >= w->update.bottom) {
        w->hasUpdate = w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT *rect, BOOL) {
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) return FALSE;
    RECT r{0, 0, 0, 0};
    if (w->hasUpdate) {
        int b = WmBorder(w);
        RECT client{0, 0, (w->rect.right - w->rect.left) - 2 * b, (w->rect.bottom - w->rect.top) - 2 * b};
        // Back to client coordinates. An update that touches only the border comes out empty here
        // and returns FALSE, and the pending update itself is not changed.
        r = WmIntersect(WmOffset(w->update, -b, -b), client);
    }
    if (rect) *rect = r;
    return WmEmpty(r) ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps) {
    if (!ps) return nullptr;
    *ps = PAINTSTRUCT{};
    RECT clip, origin;
    bool erase;
    uint32_t *pixels;
    int width, height;
    {
        WmLock lock(WmMutex());
        Window *w = WmFind(hwnd);
        if (!w) return nullptr;
        WmEnsureScreenLocked();
        // The area and the erase flag must be read before the update is cleared, as UpdateOnScreen
        // gives an empty rectangle without one.
        RECT update = UpdateOnScreen(w);
        erase = w->erase && w->hasUpdate;
        // Cleared before any drawing, so that an invalidation made while the window paints asks
        // for another paint instead of being lost.
        w->hasUpdate = w->erase = false;
        // Tells UpdateWindow that the handler really began a paint.
        w->painted = true;
        // Kept for EndPaint. Unlike the DC's clip it includes the border, which is drawn here and
        // not by the window's own code.
        w->paintArea = update;
        DrawBorderLocked(w, update);
        origin = WmClientScreenRect(w);
        clip = WmIntersect(update, WmVisibleClientRect(w));
        if (!WmEmpty(clip)) ps->rcPaint = WmOffset(clip, -origin.left, -origin.top);
        pixels = TheScreen().pixels.data();
        width = TheScreen().width;
        height = TheScreen().height;
    }
    HDC dc = PlatformCreateSurfaceDc(pixels, width, height, width, clip, POINT{origin.left, origin.top});
    ps->hdc = dc;
    if (erase && !WmEmpty(clip)) {
        // Sent without the lock held. A handler that returns 0 has not erased the background, and
        // fErase then leaves that to the painter.
        ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *ps) {
    if (ps && ps->hdc) PlatformDeleteSurfaceDc(ps->hdc);
    WmLock lock(WmMutex());
    Window *w = WmFind(hwnd);
    if (!w) return FALSE;
    // Only now is the drawing finished, so only now is it offered for presenting and are the
    // overlapping windows above told to repaint. The area is then emptied, so a second EndPaint
    // marks nothing.
    WmMarkScreenDirtyLocked(w->paintArea);
    WmInvalidateAboveLocked(w, w->paintArea);
    w->paintArea = RECT{0, 0, 0, 0};
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    RECT clip, origin;
    uint32_t *pixels;
    int width, height;
    {
        WmLock lock(WmMutex());
        WmEnsureScreenLocked();
        width = TheScreen().width;
        height = TheScreen().height;
        if (!hwnd || hwnd == WmDesktopHandle()) {
            // The desktop window and null share one form, a DC over the whole screen recorded
            // without a window.
            hwnd = nullptr;
            clip = origin = RECT{0, 0, width, height};
        } else {
            Window *w = WmFind(hwnd);
            if (!w) return nullptr;
            clip = WmVisibleClientRect(w);
            origin = WmClientScreenRect(w);
        }
        pixels = TheScreen().pixels.data();
    }
    HDC dc = PlatformCreateSurfaceDc(pixels, width, height, width, clip, POINT{origin.left, origin.top});
    if (!dc) return nullptr;
    WmLock lock(WmMutex());
    // The clip is fixed at this moment; ReleaseDC uses this record, not the window's position at
    // that later time.
    WindowDcs()[dc] = WindowDc{hwnd, clip};
    return dc;
}

int ReleaseDC(HWND, HDC hdc) {
    WindowDc info;
    {
        WmLock lock(WmMutex());
        auto it = WindowDcs().find(hdc);
        // The window argument is ignored; a DC that GetDC did not record, such as one from
        // BeginPaint, is refused with 0.
        if (it == WindowDcs().end()) return 0;
        info = it->second;
        WindowDcs().erase(it);
    }
    PlatformDeleteSurfaceDc(hdc);
    WmLock lock(WmMutex());
    // What was drawn is not tracked, so the whole clip counts as changed.
    WmMarkScreenDirtyLocked(info.clip);
    if (Window *w = WmFind(info.hwnd)) WmInvalidateAboveLocked(w, info.clip);
    return 1;
}

BOOL UpdateWindow(HWND hwnd) {
    ThreadQueue *q = WmCurrentQueue();
    WmLock lock(WmMutex());
    if (!WmFind(hwnd)) return FALSE;
    // The window, then whatever its paint made invalid above it.
    HWND next = hwnd;
    // The limit ends the loop if windows keep invalidating each other.
    for (int guard = 0; next && guard < 4096; ++guard) {
        Window *w = WmFind(next);
        if (w && w->queue.get() == q && !WmEmpty(UpdateOnScreen(w))) {
            // The shared pointer keeps the window object alive while the lock is released, since
            // its handler may destroy the window.
            std::shared_ptr<Window> target = WmFindShared(next);
            target->painted = false;
            WNDPROC proc = target->proc;  // as WmCallProc, under the lock already held
            lock.unlock();
            if (proc) proc(next, WM_PAINT, 0, 0);
            lock.lock();
            // A handler that did not call BeginPaint leaves the update pending; it is dropped
            // here, or the search below could pick the same window again and again.
            if (!target->painted) target->hasUpdate = target->erase = false;
        }
        // Looked up again, because the paint just run may have destroyed the window; the loop then
        // ends.
        Window *self = WmFind(hwnd);
        next = nullptr;
        if (!self) break;
        Window *above = WmFindAbove(self, [&](Window *x) {
            return x->hasUpdate && x->queue.get() == q && !WmEmpty(UpdateOnScreen(x));
        });
        if (above) next = above->handle;
    }
    lock.unlock();
    // Shows the result before returning instead of waiting for a later present, and does so after
    // the lock is released.
    PlatformPresentScreen();
    return TRUE;
}
