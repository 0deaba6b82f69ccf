// satrova-gpx's conversion: a track log of 100,000 points to GPX text, by a fixed offset and by
// the local time zone (summer time looked up per point).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "mapview/track_gpx.h"
#include "mapview/track_line.h"
#include "platform/internal/timefmt.h"
#include "tests/bench/track_samples.h"

namespace {

// Ten-second samples along a line from Hamburg, as the logger writes them.
std::string HundredThousandPointLog() {
    std::string log;
    log.reserve(100000 * 40);
    for (int i = 0; i < 100000; ++i) {
        char line[TRACK_LINE_BYTES];
        const int n = BenchTrackLine(BenchTrackSample(i), line);
        log.append(line, static_cast<size_t>(n));
        log += "\r\n";
    }
    return log;
}

// The output callback: context is the string given to StartGpxTrack, and the length is passed on,
// so the bytes need no terminator.
void Append(void *context, const char *bytes, size_t length) {
    static_cast<std::string *>(context)->append(bytes, length);
}

void Convert(benchmark::State &state, int fixedOffset) {
    const std::string log = HundredThousandPointLog();
    PlatformSetTimeZone("Europe/Berlin");
    std::string gpx;
    gpx.reserve(100000 * 100);
    for (auto _ : state) {
        // clear() keeps the capacity, so later rounds reuse the buffer and the time is the
        // conversion's, not the allocator's.
        gpx.clear();
        GpxTrack track;
        StartGpxTrack(&track, "20070119000000", fixedOffset, 60, Append, &gpx);
        FeedGpxTrack(&track, reinterpret_cast<const unsigned char *>(log.data()), log.size());
        EndGpxTrack(&track);
        // A conversion that dropped points would look faster than it is, so the run is marked as
        // failed.
        if (track.points != 100000) state.SkipWithError("not every point converted");
        benchmark::DoNotOptimize(gpx.data());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}

// A fixedOffset of 1 applies the 60 passed to StartGpxTrack; 0 uses the zone set by
// PlatformSetTimeZone.
void BM_GpxFixedOffset100k(benchmark::State &state) { Convert(state, 1); }
void BM_GpxLocalZone100k(benchmark::State &state) { Convert(state, 0); }

}  // namespace

BENCHMARK(BM_GpxFixedOffset100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpxLocalZone100k)->Unit(benchmark::kMillisecond);
