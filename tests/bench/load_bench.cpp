// Reading files that hold far more points than any real one: 10 MB of empty lines as a POI file
// (a point at 0, 0 per line, cut at a million), 20 MB of track-log lines without coordinates (no
// point at all), and a track log of two million and one points (cut at two million).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "mapview/poi_records.h"
#include "mapview/track_lists.h"
#include "mapview/poi_reader.h"
#include "mapview/point_caps.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "shell/text_copy.h"
#include "platform/internal/profile.h"
#include "platform/win.h"

namespace {

int Quiet(HWND, const wchar_t *, const wchar_t *, UINT) { return IDOK; }

// A device root in a fresh folder holding one file; removed with the object.
class BenchFile {
public:
    BenchFile(const char *name, const std::string &bytes) {
        char pattern[] = "/tmp/satrova-load-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        path_ = folder_ + "/" + name;
        std::ofstream(path_, std::ios::binary) << bytes;
        PlatformMutableProfile().root = folder_;
        PlatformSetMessageBoxHook(Quiet);
        swprintf(devicePath_, MAX_PATH, L"\\%s", name);
    }
    ~BenchFile() {
        if (!path_.empty()) unlink(path_.c_str());
        if (!folder_.empty()) rmdir(folder_.c_str());
    }
    bool ok() const { return !folder_.empty(); }
    const wchar_t *devicePath() const { return devicePath_; }

private:
    std::string folder_, path_;
    wchar_t devicePath_[MAX_PATH] = {};
};

void BM_PoiFileOfEmptyLines10MB(benchmark::State &state) {
    BenchFile file("Empty.csv", std::string(10 << 20, '\n'));
    if (!file.ok()) return state.SkipWithError("no temporary folder");
    for (auto _ : state) {
        PoiFile points;
        ReadPoiFile(nullptr, file.devicePath(), &points, POI_FILE_POINT_CAP);
        if (points.count != POI_FILE_POINT_CAP) return state.SkipWithError("the file was not cut at its cap");
    }
}

void ReadLog(benchmark::State &state, const std::string &bytes, int points) {
    BenchFile file("a.log", bytes);
    if (!file.ok()) return state.SkipWithError("no temporary folder");
    CopyText(viewedLogPath, file.devicePath());
    for (auto _ : state) {
        ReadViewedLog(nullptr);
        if (viewedLogWorld.count != points) return state.SkipWithError("not the points expected");
    }
    Clear(&viewedLogWorld);
    Clear(&viewedLogMap);
}

void BM_TrackLogWithoutCoordinates20MB(benchmark::State &state) {
    std::string log;
    for (int i = 0; i < (20 << 20) / 5; i++) log += ",,,\r\n";
    ReadLog(state, log, 0);
}

void BM_TrackLogPastItsCap(benchmark::State &state) {
    std::string log;
    for (int i = 0; i <= TRACK_FILE_POINT_CAP; i++) log += "0,0,,0\r\n";
    ReadLog(state, log, TRACK_FILE_POINT_CAP);
}

}  // namespace

BENCHMARK(BM_PoiFileOfEmptyLines10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackLogWithoutCoordinates20MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackLogPastItsCap)->Unit(benchmark::kMillisecond);
