// One sample of a track: the payload of the four track lists (recordedTrackWorld,
// recordedTrackMap, viewedLogWorld, viewedLogMap).
#pragma once
#include <cstdint>

#include "platform/types.h"

struct TrackPoint {
    int32_t x;        // base world pixels or loaded-map image pixels, by list; truncated
    int32_t y;
    SYSTEMTIME time;  // local time of the sample; day of week and milliseconds 0 when read back
};

static_assert(sizeof(TrackPoint) == 24, "a track point is 24 bytes");
