// The real program: loads the device profile, opens the SDL window and runs the program (or,
// while the program entry is not linked in, the platform demo).
#include <cstdio>
#include <cstdlib>

#include "app/entry.h"
#include "platform/backend.h"
#include "platform/platform_demo.h"
#include "platform/profile.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window.h"

__attribute__((weak)) int SatrovaWinMain(HINSTANCE instance, HINSTANCE prev, LPWSTR cmdLine,
                                         int showCmd);

int main() {
    if (!PlatformLoadProfile(nullptr)) {
        const char *named = std::getenv("SATROVA_DEVICE");
        std::fprintf(stderr, "satrova: cannot read the device profile %s\n", named ? named : "");
        return 1;
    }
    PlatformSetBackend(PlatformSdlBackend());
    if (!PlatformStart()) return 1;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    wchar_t cmdLine[1] = {0};
    int code = SatrovaWinMain ? SatrovaWinMain(instance, nullptr, cmdLine, SW_SHOW)
                              : PlatformDemoMain(instance, SW_SHOW);
    PlatformStop();
    return code;
}
