// The reference-point reader on any .rpt file: all five points are set from what the file holds
// and no more are counted enabled than there are; then, as when a map is adopted, the points
// calibrate the map and a position goes both ways through it.
#include <cstddef>
#include <cstdint>

#include "shell/device_folders.h"
#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_state.h"
#include "mapmodel/ref_point_file.h"
#include "shell/text_copy.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSandboxFolder();
    CopyText(refPointFolder, MAX_PATH, L"");
    CopyText(mapName, MAP_NAME_CHARS, L"fuzz");
    settings.storageLocation = 0;
    settings.storageCardPresent = 0;
    FuzzWriteFile("root/Ref Pt_fuzz.rpt", data, size);
    if (ReadReferencePoints() != 1 || mapModel.EnabledRefPointCount < 0 || mapModel.EnabledRefPointCount > 5) __builtin_trap();
    int enabled = 0;
    for (const MapPoint &p : calibration.ReferencePoints) enabled += p.valid == 1;
    if (enabled > mapModel.EnabledRefPointCount) __builtin_trap();
    ClearPairScales();
    if (ComputePairScales()) {
        ComputeMapCorners();
        MapPoint target = {};
        GeoToImage(calibration.ReferencePoints[0].latitude, calibration.ReferencePoints[0].longitude, &target);
        ImageToGeo(&target);
    }
    return 0;
}
