// The program entry while the program is not linked in: the platform demo.
//
// The executables link the program library before the backend library, so the linker takes
// SatrovaWinMain from the program when it has one and only falls back to this file otherwise
// (an archive member is pulled in only for a symbol still undefined). Weak, so the program's
// definition also wins should both ever be pulled in.
#include "app/entry.h"
#include "platform/platform_demo.h"

__attribute__((weak)) int SatrovaWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCmd) {
    return PlatformDemoMain(instance, showCmd);
}
