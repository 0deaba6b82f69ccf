// The track-log reader on any log file: the byte reader keeps its field inside its buffer and its
// line position in range, and reading the file as the viewed log over a calibrated map projects
// every point it takes onto the world and onto the map.
#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "mapview/track_lists.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

namespace {

// A map whose image is never drawn: the reader only asks whether one is loaded and calibrated.
void CalibrateMap() {
    static int image;
    mapModel.MapImage = reinterpret_cast<HBITMAP>(&image);
    mapModel.MapImageSize = SIZE{400, 300};
    const double points[2][4] = {{53.6, 9.9, 10, 20}, {53.5, 10.1, 390, 280}};
    for (int i = 0; i < 2; ++i) {
        MapPoint &p = calibration.ReferencePoints[i];
        p = MapPoint{};
        p.valid = 1;
        p.latitude = points[i][0];
        p.longitude = points[i][1];
        p.imageX = points[i][2];
        p.imageY = points[i][3];
    }
    if (ComputePairScales() != 1) __builtin_trap();
}

}  // namespace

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

    static const bool calibrated = (CalibrateMap(), true);
    (void)calibrated;
    FuzzSandboxFolder();
    FuzzWriteFile("root/viewed.log", data, size);
    std::wcscpy(viewedLogPath, L"\\viewed.log");
    if (ReadViewedLog(nullptr) != 1 || viewedLogWorld.count != points || viewedLogMap.count != points)
        __builtin_trap();
    Clear(&viewedLogWorld);
    Clear(&viewedLogMap);
    return 0;
}
