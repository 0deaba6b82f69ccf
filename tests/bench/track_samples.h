// The benchmarks' track: a sample every ten seconds from 19 January 2007 on, along a line from
// Hamburg, and each sample's line as the logger writes it.
#pragma once
#include "mapview/track_line.h"
#include "platform/win.h"

struct TrackSample {
    SYSTEMTIME time;
    double longitude, latitude;
};

inline TrackSample BenchTrackSample(int i) {
    const int seconds = i * 10;
    TrackSample s = {};
    s.time.wYear = 2007;
    s.time.wMonth = 1;
    s.time.wDay = static_cast<WORD>(19 + seconds / 86400);
    s.time.wHour = static_cast<WORD>(seconds / 3600 % 24);
    s.time.wMinute = static_cast<WORD>(seconds / 60 % 60);
    s.time.wSecond = static_cast<WORD>(seconds % 60);
    s.longitude = 9.937 + i * 1e-5;
    s.latitude = 53.545 - i * 1e-5;
    return s;
}

// The sample's track log line, without its line end; returns its length.
inline int BenchTrackLine(const TrackSample &s, char line[TRACK_LINE_BYTES]) {
    char time[TRACK_TIME_CHARS];
    TrackTimeText(s.time, time);
    return FormatTrackLine(s.longitude, s.latitude, time, line);
}
