// The POI reader on any POI file: the byte reader keeps its column inside its buffer, the texts
// it makes stay terminated, and reading the file appends exactly the points the reader makes.
#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "mapview/poi_reader.h"
#include "mapview/point_caps.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

namespace {

void CheckPoint(const PoiEntry &p) {
    if (std::wcslen(p.name) >= POI_TEXT_CHARS || std::wcslen(p.comment) >= POI_TEXT_CHARS) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PoiReader reader;
    StartPoiReader(&reader);
    int points = 0;
    PoiEntry point;
    for (size_t i = 0; i < size; ++i) {
        if (FeedPoiByte(&reader, data[i], &point)) {
            CheckPoint(point);
            ++points;
        }
        if (reader.length < 0 || reader.length >= POI_COLUMN_LIMIT || reader.columnIndex < 0) __builtin_trap();
    }
    if (FinishPoiReader(&reader, &point)) {
        CheckPoint(point);
        ++points;
    }

    FuzzSandboxFolder();
    FuzzWriteFile("root/points.txt", data, size);
    PoiFile file;
    if (ReadPoiFile(nullptr, L"\\points.txt", &file, POI_FILE_POINT_CAP) != 1 || file.count != points) __builtin_trap();
    return 0;
}
