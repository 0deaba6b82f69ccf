/*
 * Asks the power manager to hold the backlight at D0 and later withdraws that request. The two
 * calls are linked by the handle in backlightRequirement, which the first stores and the second
 * uses and clears.
 */
#include "app/backlight.h"

#include "platform/module.h"
#include "platform/power.h"

HANDLE backlightRequirement = nullptr;

namespace {

// Loads "coredll.dll", looks `name` up and, when found, hands it to `use`; unloads again.
template <typename Fn, typename Use>
void WithPowerFunction(const wchar_t *name, Use use) {
    HMODULE library = LoadLibraryW(L"coredll.dll");
    if (!library) return;
    FARPROC proc = GetProcAddress(library, name);
    // The call has to happen before FreeLibrary, as the pointer is good only while the library is
    // loaded.
    if (proc) use(reinterpret_cast<Fn>(proc));
    FreeLibrary(library);
}

}  // namespace

void SetBacklightRequirement() {
    ReleaseBacklightRequirement();
    WithPowerFunction<PFN_SetPowerRequirement>(L"SetPowerRequirement", [](PFN_SetPowerRequirement set) {
        backlightRequirement = set(L"BKL1:", D0, POWER_NAME, nullptr, 0);
    });
}

void ReleaseBacklightRequirement() {
    if (!backlightRequirement) return;
    WithPowerFunction<PFN_ReleasePowerRequirement>(
        L"ReleasePowerRequirement",
        [](PFN_ReleasePowerRequirement release) { release(backlightRequirement); });
    backlightRequirement = nullptr;
}
