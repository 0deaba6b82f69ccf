// Reading a track log back: the byte-by-byte line reader shared by the viewed log and the
// rebuild of the recorded track on a newly loaded map, and those two operations.
//
// LF ends a line; ',' and CR end a field; a field that reaches 259 bytes is thrown away and
// reading goes on. Field 0 is the longitude, 1 the latitude, 3 the time; the others are
// ignored. A point is complete when the time field ends on a line whose two coordinates were
// read; an empty coordinate field is no coordinate. End of file drops the field being collected.
// A file gives at most TRACK_FILE_POINT_CAP points: reading stops at the next one, and the line
// where the file was cut is noted for the command to show (mapview/point_caps.h).
#pragma once
#include "platform/types.h"

enum : int { TRACK_FIELD_BYTES = 260, TRACK_FIELD_LIMIT = 259 };

struct TrackReadPoint {
    double longitude;
    double latitude;
    SYSTEMTIME time;
};

struct TrackLineReader {
    char field[TRACK_FIELD_BYTES];
    int length;         // bytes in `field`
    int index;          // the field's position on its line
    int longitudeRead;  // per-line flags
    int latitudeRead;
    double longitude;
    double latitude;
};

void StartTrackLineReader(TrackLineReader *reader);
// Takes one byte; 1 when it completed a point (written to *point), else 0.
int FeedTrackByte(TrackLineReader *reader, unsigned char byte, TrackReadPoint *point);

// Reads viewedLogPath into viewedLogWorld and viewedLogMap (the map list only while a
// calibrated map is loaded). 1 on success; 0 after "Open Track Log failed!" when the file cannot
// be opened, the lists then unchanged.
int ReadViewedLog(HWND window);
// Re-reads trackLogPath into recordedTrackMap while a calibrated map is loaded. 1 on success,
// 0 (silently, the list unchanged) when the file cannot be opened.
int RebuildRecordedTrackOnMap(HWND window);

// Recalibrate (mapmodel/map_state.h), then the recorded track redone on the map while the logger
// runs and the viewed log read again. Returns Recalibrate's result; on 0 the tracks stay.
int RecalibrateMap(HWND window);
