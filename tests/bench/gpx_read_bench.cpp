// Reading a track of 100,000 points as the viewed log: as GPX (the form other programs write,
// with <ele> and <time>) beside the same points as a track log.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "mapview/track_lists.h"
#include "mapview/track_line.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "shell/text_copy.h"
#include "platform/internal/profile.h"
#include "platform/win.h"
#include "tests/bench/track_samples.h"

namespace {

enum { POINTS = 100000 };

// Answers a message box at once, so that none can hold up the benchmark.
int Quiet(HWND, const wchar_t *, const wchar_t *, UINT) { return IDOK; }

// Ten-second samples along a line from Hamburg: the log's lines and the GPX of the same points.
void MakeTrack(std::string *log, std::string *gpx) {
    *gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n  <trk>\n    <trkseg>\n";
    for (int i = 0; i < POINTS; ++i) {
        const TrackSample sample = BenchTrackSample(i);
        const SYSTEMTIME &t = sample.time;
        const double lon = sample.longitude, lat = sample.latitude;
        char line[TRACK_LINE_BYTES];
        const int n = BenchTrackLine(sample, line);
        log->append(line, static_cast<size_t>(n));
        // A point takes about 127 characters here, well within the buffer. Longer text would be
        // cut and leave broken XML.
        char point[256];
        std::snprintf(point, sizeof point,
                      "      <trkpt lat=\"%.6f\" lon=\"%.6f\">\n        <ele>12.5</ele>\n"
                      "        <time>%04d-%02d-%02dT%02d:%02d:%02dZ</time>\n      </trkpt>\n",
                      lat, lon, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
        *gpx += point;
    }
    *gpx += "    </trkseg>\n  </trk>\n</gpx>\n";
}

void ReadAsViewedLog(benchmark::State &state, const char *name, bool gpx) {
    // Built once and shared, because the benchmark library may call this function several times to
    // settle the iteration count. Both texts are filled together, so checking one is enough.
    static std::string log, doc;
    if (log.empty()) MakeTrack(&log, &doc);
    // An array and not a pointer to a literal, as mkdtemp writes the folder's final name over the
    // X's.
    char pattern[] = "/tmp/satrova-gpx-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return state.SkipWithError("no temporary folder");
    const std::string folder = pattern, path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << (gpx ? doc : log);
    PlatformMutableProfile().root = folder;
    PlatformSetMessageBoxHook(Quiet);
    // With the root set to the temporary folder, the device path "\track.gpx" leads to the file
    // just written.
    swprintf(viewedLogPath, MAX_PATH, L"\\%s", name);
    for (auto _ : state) {
        ReadViewedLog(nullptr);
        // Checked on each pass, so that a read that stopped early is not timed as a fast one. The
        // break, unlike a return, still reaches the clean-up below.
        if (viewedLogWorld.count != POINTS) {
            state.SkipWithError("not the points expected");
            break;
        }
    }
    // The GPX text is larger than the log for the same points, so compare the two benchmarks by
    // time and not by bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>((gpx ? doc : log).size()));
    // The lists and the path are globals, so they are emptied for the benchmark that follows.
    Clear(&viewedLogWorld);
    Clear(&viewedLogMap);
    viewedLogPath[0] = 0;
    // The file goes first, because rmdir removes only an empty folder.
    unlink(path.c_str());
    rmdir(folder.c_str());
}

void BM_ViewGpxOf100000Points(benchmark::State &state) { ReadAsViewedLog(state, "track.gpx", true); }
void BM_ViewTrackLogOf100000Points(benchmark::State &state) { ReadAsViewedLog(state, "track.log", false); }

}  // namespace

BENCHMARK(BM_ViewGpxOf100000Points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewTrackLogOf100000Points)->Unit(benchmark::kMillisecond);
