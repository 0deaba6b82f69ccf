// The track log's text: the time text of a sample, the file name of a recording, one line of
// the file, and the time field cut back into its parts.
//
// A line is "%f,%f,,%s\r\n": longitude, latitude, an empty field and the local time as
// YYYYMMDD hh:mm:ss, in single-byte characters.
#pragma once
#include "platform/types.h"

enum : int {
    TRACK_LINE_BYTES = 260,       // room for a formatted line
    TRACK_TIME_CHARS = 32,        // room for the time text
    TRACK_FILE_NAME_CHARS = 32,   // room for "\YYYYMMDDhhmmss.log"
};

// "YYYYMMDD hh:mm:ss" of `local`: the year with "%d", the rest "%02d" each.
void TrackTimeText(const SYSTEMTIME &local, char out[TRACK_TIME_CHARS]);
// "\YYYYMMDDhhmmss.log" of `local`, to append to the track-log folder.
void TrackLogFileName(const SYSTEMTIME &local, wchar_t out[TRACK_FILE_NAME_CHARS]);
// One line of the file; returns its length in bytes (no terminator is part of the line), 0 when
// it does not fit the buffer.
int FormatTrackLine(double longitude, double latitude, const char *timeText, char out[TRACK_LINE_BYTES]);
// The time field cut at fixed positions: 0-3 year, 4-5 month, 6-7 day, 9-10 hour, 12-13 minute,
// 15-16 second, each read as an integer (a part beyond the field's end reads as 0). Day of week
// and milliseconds are 0.
SYSTEMTIME ParseTrackTime(const char *field, int length);
