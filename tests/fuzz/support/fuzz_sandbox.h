// A throw-away device for the fuzz targets: a temporary folder as the device root, My Documents,
// application data and the program folder, with the profile pointing into it. Readers that take
// a file get the fuzz input written there first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Made on the first call and kept for the whole run; removed at exit.
const std::string &FuzzSandboxFolder();
// Writes `size` bytes to the host file `relative` below the sandbox and returns its host path.
std::string FuzzWriteFile(const std::string &relative, const uint8_t *data, size_t size);
