// The track-log reader on any log file: the byte reader keeps its field inside its buffer and its
// line position in range, and reading the file as the viewed log projects every point it takes.
#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "app/global_objects.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TrackLineReader reader;
    StartTrackLineReader(&reader);
    long points = 0;
    for (size_t i = 0; i < size; ++i) {
        TrackReadPoint point;
        points += FeedTrackByte(&reader, data[i], &point);
        if (reader.length < 0 || reader.length >= TRACK_FIELD_LIMIT || reader.index < 0 || reader.index > 4)
            __builtin_trap();
    }

    FuzzSandboxFolder();
    FuzzWriteFile("root/viewed.log", data, size);
    std::wcscpy(viewedLogPath, L"\\viewed.log");
    if (ReadViewedLog(nullptr) != 1 || viewedLogWorld.count != points) __builtin_trap();
    Clear(&viewedLogWorld);
    Clear(&viewedLogMap);
    return 0;
}
