#include "platform/headless/headless_backend.h"

#include <atomic>

#include "platform/internal/timefmt.h"
#include "platform/timefmt.h"

namespace {

// The hooks run on the UI thread, the records may be read from another (a test's helper thread).
std::atomic<int> cursor{PLATFORM_CURSOR_ARROW};
std::atomic<bool> screenSaverInhibited{false};
std::atomic<int> presents{0};
std::atomic<int> raises{0};

bool Init() {
    // Local time is the profile's zone, not the host's, so every run shows the same clock.
    PlatformApplyTimeZone();
    cursor = PLATFORM_CURSOR_ARROW;
    screenSaverInhibited = false;
    presents = 0;
    raises = 0;
    return true;
}

void Shutdown() {}

void Present(const uint32_t *, int, int, RECT) { ++presents; }

void SetCursorHook(PlatformCursor c) { cursor = c; }

void InhibitScreenSaver(bool inhibit) { screenSaverInhibited = inhibit; }

void RaiseWindow(bool) { ++raises; }

// Not const: the idle hook is filled in before the platform starts.
PlatformBackend headless = {
    "headless",
    true,  // virtual clock
    Init,
    Shutdown,
    Present,
    nullptr,  // waitEvents: the virtual clock never waits
    nullptr,  // wake
    nullptr,  // idle: PlatformHeadlessSetIdleHook
    SetCursorHook,
    InhibitScreenSaver,
    RaiseWindow,
};

}  // namespace

const PlatformBackend *PlatformHeadlessBackend() { return &headless; }

void PlatformHeadlessSetIdleHook(void (*idle)()) { headless.idle = idle; }

PlatformCursor PlatformHeadlessCursor() { return static_cast<PlatformCursor>(cursor.load()); }
bool PlatformHeadlessScreenSaverInhibited() { return screenSaverInhibited; }
int PlatformHeadlessPresentCount() { return presents; }
int PlatformHeadlessRaiseCount() { return raises; }
