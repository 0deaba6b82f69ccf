/*
 * Builds one temporary device folder per process, points the shared profile into it and writes
 * inputs below it; writing a file makes the sandbox first if needed.
 */
#include "tests/fuzz/support/fuzz_sandbox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/internal/profile.h"

namespace {

std::string MakeSandbox() {
    char pattern[] = "/tmp/satrova-fuzz-XXXXXX";
    const char *made = mkdtemp(pattern);
    if (made == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    const std::string top = made;
    for (const char *sub : {"root", "docs", "data/Satrova", "program/bitmaps", "run"})
        std::filesystem::create_directories(top + "/" + sub);
    DeviceProfile &profile = PlatformMutableProfile();
    profile = DeviceProfile();
    profile.root = top + "/root";
    profile.documents = top + "/docs";
    profile.appdata = top + "/data";
    profile.program = top + "/program";
    profile.runtime = top + "/run";
    // The handler cannot capture, since atexit takes a plain function pointer, so the path sits in
    // a static. That string is constructed before the registration and is therefore destroyed only
    // after the handler has run.
    static std::string removeAtExit;
    removeAtExit = top;
    std::atexit([] {
        // With an error_code, a filesystem error during removal is not thrown while the process
        // exits.
        std::error_code error;
        std::filesystem::remove_all(removeAtExit, error);
    });
    return top;
}

}  // namespace

const std::string &FuzzSandboxFolder() {
    static const std::string folder = MakeSandbox();
    return folder;
}

std::string FuzzWriteFile(const std::string &relative, const uint8_t *data, size_t size) {
    const std::string path = FuzzSandboxFolder() + "/" + relative;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}
