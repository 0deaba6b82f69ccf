// The run-time library table: the system libraries the program looks functions up in. A module
// handle is the address of its table entry; nothing is ever loaded from the host.
#include "platform/module.h"

#include <atomic>
#include <cstring>
#include <cwctype>

#include "platform/bluetooth.h"
#include "platform/internal/module.h"
#include "platform/internal/power.h"
#include "platform/kernel.h"

namespace {

struct Export {
    const wchar_t *name;
    unsigned ordinal;  // 0: by name only
    FARPROC function;
};

// The entry's address is the module handle, so entries must not move while the program runs. The
// load count is atomic because it is changed without a lock.
struct Library {
    const wchar_t *name;
    const Export *exports;
    size_t exportCount;
    std::atomic<int> loads{0};
};

// Only the type is changed; a caller has to cast the pointer back to the function's real signature
// before calling it.
template <typename F>
FARPROC AsFarProc(F *f) {
    return reinterpret_cast<FARPROC>(f);
}

const Export kCoreDll[] = {
    {L"SetPowerRequirement", 0, AsFarProc(&PlatformSetPowerRequirement)},
    {L"ReleasePowerRequirement", 0, AsFarProc(&PlatformReleasePowerRequirement)},
};
const Export kBthUtil[] = {
    {L"BthSetMode", 1, AsFarProc(&BthSetMode)},
    {L"BthGetMode", 2, AsFarProc(&BthGetMode)},
};

Library gLibraries[] = {
    {L"coredll.dll", kCoreDll, sizeof kCoreDll / sizeof kCoreDll[0]},
    {L"bthutil.dll", kBthUtil, sizeof kBthUtil / sizeof kBthUtil[0]},
};

// Ignores case, and both strings must end together: "coredll" does not match "coredll.dll".
bool SameText(const wchar_t *a, const wchar_t *b) {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b)) return false;
    return *a == 0 && *b == 0;
}

// Compares addresses without dereferencing the handle, so an arbitrary value just yields null.
Library *FindLibrary(HMODULE module) {
    for (Library &lib : gLibraries)
        if (reinterpret_cast<HMODULE>(&lib) == module) return &lib;
    return nullptr;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR name) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // "\Windows\coredll.dll" names the same library.
    const wchar_t *base = name;
    for (const wchar_t *p = name; *p; ++p)
        if (*p == L'\\' || *p == L'/') base = p + 1;
    for (Library &lib : gLibraries) {
        if (SameText(base, lib.name)) {
            lib.loads.fetch_add(1);
            return reinterpret_cast<HMODULE>(&lib);
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCWSTR name) {
    Library *lib = FindLibrary(module);
    // A handle whose loads have all been freed still names a table entry but is refused here.
    if (lib == nullptr || lib->loads.load() <= 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (name == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // A value below 0x10000 is an ordinal, not a pointer, and must not be read as text. For
    // bthutil.dll the value 2 finds BthGetMode; entries with ordinal 0 can be found by name only.
    const uintptr_t value = reinterpret_cast<uintptr_t>(name);
    for (size_t i = 0; i < lib->exportCount; ++i) {
        const Export &e = lib->exports[i];
        if (value < 0x10000 ? (e.ordinal != 0 && e.ordinal == value) : SameText(name, e.name))
            return e.function;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    Library *lib = FindLibrary(module);
    if (lib == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int loads = lib->loads.load();
    // A failed exchange reloads the count and tests it again, so two threads freeing the last load
    // cannot take it below zero: one succeeds, the other gets the error.
    while (loads > 0 && !lib->loads.compare_exchange_weak(loads, loads - 1)) {
    }
    if (loads <= 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int PlatformModuleLoadsOutstanding() {
    int total = 0;
    // Each counter is read on its own, so the sum is exact only while no other thread loads or
    // frees.
    for (Library &lib : gLibraries) total += lib.loads.load();
    return total;
}
