/*
 * Decides whether the program starts or ends at once with an exit code. A lone recognised option
 * writes its answer to the caller's output stream, and any other arguments end in one complaint on
 * the error stream. The port listing loads the device profile first, while the help text reads the
 * environment to show which profile is named.
 */
#include "platform/sdl/command_line.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal/port_lookup.h"
#include "platform/internal/profile.h"

#ifndef SATROVA_VERSION
#define SATROVA_VERSION "unknown"
#endif

namespace {

void Help(FILE *out) {
    // Null when the variable is unset: the three joined %s after "XDG folders." then print
    // nothing. Set to /tmp/a.ini, they add a line "SATROVA_DEVICE is now /tmp/a.ini."
    const char *named = std::getenv("SATROVA_DEVICE");
    const std::string demo = PlatformDefaultProfile().program + "/demo/device.ini";
    // The five %s take their arguments in order: user profile path, the three pieces of the
    // optional sentence, demo path. Moving text that holds one means moving its argument too.
    std::fprintf(out,
                 "usage: satrova [--help | --version]\n"
                 "       satrova --ports    what each COM port is now, and whether it answers\n"
                 "\n"
                 "Satrova shows the fix of a GPS receiver speaking NMEA 0183 over a serial port or a\n"
                 "Bluetooth serial link, in a window of a handheld's screen.\n"
                 "\n"
                 "The handheld (screen size, folders, what each COM port is, Bluetooth) is read from\n"
                 "the device profile named by SATROVA_DEVICE, else from\n"
                 "  %s\n"
                 "Without a profile the screen is 240 x 320 at 96 dpi, with your XDG folders.%s%s%s\n"
                 "\n"
                 "The demo: a receiver on COM0 and a Bluetooth receiver \"Demo GPS\" playing a drive:\n"
                 "  SATROVA_DEVICE=%s satrova\n"
                 "\n"
                 "Keys: F1, F2 soft keys; 0-7 the keypad; F8 or * GPS Setup; arrows and Enter the\n"
                 "direction pad; F5 rotates the screen. See satrova(1).\n"
                 "\n"
                 "Without [ports] in the profile, COM1 is a gpsd on this host and COM2..COM9 the\n"
                 "serial receivers attached at start; satrova --ports lists what each COM port is.\n",
                 PlatformUserProfilePath().c_str(), named != nullptr ? "\nSATROVA_DEVICE is now " : "",
                 named != nullptr ? named : "", named != nullptr ? "." : "", demo.c_str());
}

bool Is(const char *arg, const char *option) { return std::strcmp(arg, option) == 0; }

}  // namespace

int SatrovaCommandLine(int argc, char **argv, FILE *out, FILE *err) {
    if (argc <= 1) return -1;
    if (argc == 2 && Is(argv[1], "--help")) {
        Help(out);
        return 0;
    }
    if (argc == 2 && Is(argv[1], "--ports")) {
        // A profile that cannot be loaded ends with 1, which scripts can tell from the 2 of a
        // usage error.
        if (!PlatformLoadProfile(nullptr)) {
            const char *named = std::getenv("SATROVA_DEVICE");
            // A null pointer must not reach %s, so an unset variable prints as empty text.
            std::fprintf(err, "satrova: cannot read the device profile %s\n", named ? named : "");
            return 1;
        }
        return PlatformPrintPorts(out);
    }
    if (argc == 2 && Is(argv[1], "--version")) {
        std::fprintf(out, "satrova %s\n", SATROVA_VERSION);
        return 0;
    }
    // The first argument that is not one of the two, else the second of two options.
    const char *bad = argv[argc > 2 ? 2 : 1];
    // "--help foo" reports foo; "--help --version" has no unknown word, so the preset second
    // option, --version, is reported.
    for (int i = 1; i < argc; ++i) {
        if (!Is(argv[i], "--help") && !Is(argv[i], "--version") && !Is(argv[i], "--ports")) {
            bad = argv[i];
            break;
        }
    }
    std::fprintf(err,
                 "satrova: unknown argument \"%s\": the only options are --help, --version and --ports;\n"
                 "the device profile and the options file hold every setting (satrova --help)\n",
                 bad);
    return 2;
}
