// The real program's process start: answers --help and --version, loads the device profile,
// opens the SDL window and runs the program.
#include <cstdio>
#include <cstdlib>

#include "app/entry.h"
#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/sdl/command_line.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window.h"

int main(int argc, char **argv) {
    if (int code = SatrovaCommandLine(argc, argv, stdout, stderr); code >= 0) return code;
    if (!PlatformLoadProfile(nullptr)) {
        const char *named = std::getenv("SATROVA_DEVICE");
        std::fprintf(stderr, "satrova: cannot read the device profile %s\n", named ? named : "");
        return 1;
    }
    PlatformSetBackend(PlatformSdlBackend());
    if (!PlatformStart()) return 1;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    wchar_t cmdLine[1] = {0};
    int code = SatrovaWinMain(instance, nullptr, cmdLine, SW_SHOW);
    PlatformStop();
    return code;
}
