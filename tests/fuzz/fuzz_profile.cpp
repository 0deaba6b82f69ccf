// The device profile reader on any INI text.
#include <cstddef>
#include <cstdint>

#include "platform/internal/profile.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string path = FuzzWriteFile("device.ini", data, size);
    PlatformLoadProfile(path.c_str());
    return 0;
}
