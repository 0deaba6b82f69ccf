// Power requirements: a small registry of held requirements. The backlight counts as held while
// any requirement names "BKL1:" at D0..D2; the backend's screen-saver hook follows that state.
#include "platform/power.h"

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <string>
#include <vector>

#include "platform/internal/backend.h"
#include "platform/internal/power.h"
#include "platform/kernel.h"
#include "platform/internal/kernel_object.h"

namespace {

// The object behind the handle that PlatformSetPowerRequirement returns.
struct PowerRequirement final : PlatformKernelObject {
    std::wstring device;
    CEDEVICE_POWER_STATE state = D0;
    void Close() override;
};

struct PowerState {
    // Guards all the fields below.
    std::mutex mutex;
    std::vector<PowerRequirement *> held;
    int setCalls = 0;
    int releaseCalls = 0;
    // The state last computed by UpdateBacklight, kept to detect a change.
    bool backlight = false;
};

PowerState &State() {
    static PowerState *state = new PowerState;  // lives to the end: requirements may outlive main
    return *state;
}

bool SameName(const std::wstring &a, const wchar_t *b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

// Called with the mutex held; returns the change to report, if any.
int UpdateBacklight(PowerState &s) {
    bool on = std::any_of(s.held.begin(), s.held.end(), [](const PowerRequirement *r) {
        return SameName(r->device, L"BKL1:") && r->state >= D0 && r->state <= D2;
    });
    // Only a change is reported: a second "BKL1:" requirement gives -1, and so does releasing one
    // of two.
    if (on == s.backlight) return -1;
    s.backlight = on;
    return on ? 1 : 0;
}

// Called after the mutex is released, so the backend's hook may call back into these functions
// without a deadlock.
void Report(int change) {
    if (change < 0) return;
    const PlatformBackend *backend = PlatformCurrentBackend();
    if (backend && backend->inhibitScreenSaver) backend->inhibitScreenSaver(change == 1);
}

// The caller holds the mutex. Takes r off the list without deleting it.
bool Remove(PowerState &s, PowerRequirement *r) {
    auto it = std::find(s.held.begin(), s.held.end(), r);
    if (it == s.held.end()) return false;
    s.held.erase(it);
    return true;
}

void PowerRequirement::Close() {
    // CloseHandle on a requirement releases it (it is deleted right after).
    PowerState &s = State();
    int change;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        Remove(s, this);
        change = UpdateBacklight(s);
    }
    Report(change);
}

}  // namespace

// Counts each call, even one refused for its arguments. The state must lie in D0..D4, so
// PwrDeviceUnspecified and PwrDeviceMaximum fail, and POWER_NAME must be among the flags. The
// device name is copied, so the caller's buffer may go away afterwards.
HANDLE PlatformSetPowerRequirement(LPCWSTR device, CEDEVICE_POWER_STATE state, ULONG flags,
                                   void *, ULONG) {
    PowerState &s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.setCalls;
    }
    if (device == nullptr || device[0] == 0 || (flags & POWER_NAME) == 0 || state < D0 || state > D4) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto *r = new PowerRequirement;
    r->device = device;
    r->state = state;
    int change;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.held.push_back(r);
        change = UpdateBacklight(s);
    }
    Report(change);
    SetLastError(ERROR_SUCCESS);
    return r;
}

DWORD PlatformReleasePowerRequirement(HANDLE requirement) {
    PowerState &s = State();
    PowerRequirement *r = nullptr;
    int change = -1;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.releaseCalls;
        // The handle is only compared with the held ones and not followed, so an unknown or
        // already released one just ends in ERROR_INVALID_HANDLE.
        for (PowerRequirement *h : s.held)
            if (static_cast<PlatformKernelObject *>(h) == requirement) r = h;
        if (r) {
            Remove(s, r);
            change = UpdateBacklight(s);
        }
    }
    if (r == nullptr) return ERROR_INVALID_HANDLE;
    Report(change);
    // It left the list under the mutex, so a second release of the same handle cannot find it and
    // delete it again.
    delete r;
    return ERROR_SUCCESS;
}

bool PlatformBacklightHeld() {
    PowerState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.backlight;
}

int PlatformPowerRequirementsHeld() {
    PowerState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<int>(s.held.size());
}

// Includes the refused calls, unlike PlatformPowerRequirementsHeld.
int PlatformPowerSetCalls() {
    PowerState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.setCalls;
}

int PlatformPowerReleaseCalls() {
    PowerState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.releaseCalls;
}

// Releases everything and zeroes the counters. Handles given out earlier are dead afterwards and
// must not go to CloseHandle.
void PlatformPowerReset() {
    PowerState &s = State();
    std::vector<PowerRequirement *> held;
    int change;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Emptying the list first makes UpdateBacklight see no requirement: it returns 0 if the
        // backlight was held, else -1. The objects are deleted later, outside the mutex.
        held.swap(s.held);
        s.setCalls = 0;
        s.releaseCalls = 0;
        change = UpdateBacklight(s);
    }
    Report(change);
    for (PowerRequirement *r : held) delete r;
}
