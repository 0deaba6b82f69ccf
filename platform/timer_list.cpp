/*
 * Copies the window, id and period of each timer on the current queue under the lock, so the
 * caller gets a snapshot; a missing queue gives an empty list.
 */
#include "platform/internal/timer_list.h"

#include "platform/internal/window_internal.h"

std::vector<PlatformTimerInfo> PlatformThreadTimers() {
    std::vector<PlatformTimerInfo> list;
    ThreadQueue *queue = WmCurrentQueue();
    WmLock lock(WmMutex());
    if (queue == nullptr) return list;
    for (const Timer &t : queue->timers) list.push_back({t.hwnd, t.id, t.period});
    return list;
}
