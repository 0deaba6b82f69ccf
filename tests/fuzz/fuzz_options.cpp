// LoadOptions on any options file: it must fill every setting and the receiver table without
// reading or writing outside them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/bluetooth_table.h"
#include "shell/options_file.h"
#include "shell/text_copy.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSandboxFolder();
    CopyText(optionsFilePath, L"\\Application Data\\Satrova\\options");
    FuzzWriteFile("data/Satrova/options", data, size);
    std::memset(btDeviceTable, 0, sizeof btDeviceTable);
    btDeviceCount = 0;
    LoadOptions();
    return 0;
}
