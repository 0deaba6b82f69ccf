/*
 * Holds one failure text per thread and hands it out once. Code that fails sets the text, code
 * that starts a new attempt clears it, and TakeFailureCause moves it out, prints it to stderr and
 * converts it from UTF-8 for the caller. The profile decides whether it is shown at all.
 */
#include "platform/failure_cause.h"
#include "platform/internal/failure_cause.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/strings.h"

namespace {
thread_local std::string cause;
}

void PlatformSetFailureCause(const std::string &text) { cause = text; }

void PlatformClearFailureCause() { cause.clear(); }

const std::string &PlatformFailureCause() { return cause; }

std::string PlatformErrnoText(int error) {
    char buffer[128];
    // The GNU strerror_r returns its text (not always in buffer).
    const char *text = strerror_r(error, buffer, sizeof buffer);
    return text != nullptr ? std::string(text) : "error " + std::to_string(error);
}

bool PlatformFailureCausesOn() {
    const int setting = PlatformProfile().failureCauses;
    // A negative setting leaves the choice to the backend: causes are on with a real clock and off
    // with a virtual one.
    if (setting >= 0) return setting != 0;
    const PlatformBackend *backend = PlatformCurrentBackend();
    return backend != nullptr && !backend->virtualClock;
}

DWORD TakeFailureCause(wchar_t *text, DWORD size) {
    std::string taken;
    // Swapping first forgets the cause even on the early returns below.
    taken.swap(cause);
    if (text == nullptr || size == 0) return 0;
    text[0] = L'\0';
    if (taken.empty() || !PlatformFailureCausesOn()) return 0;
    std::fprintf(stderr, "satrova: %s\n", taken.c_str());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, taken.c_str(), -1, nullptr, 0);
    if (needed <= 0) return 0;
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, taken.c_str(), -1, wide.data(), needed);
    // The converted length includes the terminator, so wcslen measures the text itself. With size
    // 8, at most 7 characters are copied.
    const size_t n = std::min(std::wcslen(wide.c_str()), static_cast<size_t>(size - 1));
    std::wmemcpy(text, wide.c_str(), n);
    text[n] = L'\0';
    return static_cast<DWORD>(n);
}
