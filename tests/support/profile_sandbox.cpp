/*
 * Builds a folder tree, points the environment and the platform's shared profile at it, and resets
 * the device state at both ends of a sandbox's life. Profile and environment belong to the whole
 * process, so a newer sandbox replaces the settings of an older one. A separate helper forks to
 * run a check as another user.
 */
#include "tests/support/profile_sandbox.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/internal/bluetooth.h"
#include "platform/internal/port_lookup.h"
#include "platform/internal/power.h"
#include "platform/internal/sound.h"
#include "platform/internal/profile.h"

namespace {

void ResetDevices() {
    PlatformBluetoothReset();
    PlatformPowerReset();
    PlatformSoundReset();
    PlatformResetPortLookup();
}

}  // namespace

ProfileSandbox::ProfileSandbox() : TempFolder("satrova-device") {
    // Open to everyone, so a check run as another user reaches the folders below.
    std::error_code ignored;
    std::filesystem::permissions(Path(), std::filesystem::perms(0755), ignored);
    for (const char *sub : {"home", "root", "docs", "data", "program/bitmaps", "program/sounds", "card"})
        std::filesystem::create_directories(File(sub), ignored);
    setenv("HOME", File("home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_STATE_HOME");
    unsetenv("SATROVA_DEVICE");
    DeviceProfile &profile = PlatformMutableProfile();
    // Assigning the defaults first drops whatever an earlier test changed.
    profile = DeviceProfile();
    profile.root = File("root");
    profile.documents = File("docs");
    profile.appdata = File("data");
    profile.program = File("program");
    profile.storageCard.clear();
    profile.runtime = File("run");
    ResetDevices();
}

ProfileSandbox::~ProfileSandbox() { ResetDevices(); }

void ProfileSandbox::InsertCard() { PlatformMutableProfile().storageCard = File("card"); }

int RunAsUnprivileged(const std::function<int()> &check) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The group must go first, since a process that has given up root may no longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit keeps the forked copy from running the parent's exit handlers.
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
