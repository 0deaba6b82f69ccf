// A track log as GPX 1.1: one <trk> named after the log, one <trkseg>, a <trkpt> with its UTC
// <time> per point the track reader takes from the log.
//
//   <trkpt lat="53.545885" lon="9.937058"><time>2007-01-19T14:30:45Z</time></trkpt>
//
// The log's times are local. They become UTC by a fixed offset (--zone +01:00) or by the time
// zone in force (the platform's local time). A point whose time is no calendar time keeps its
// place without <time>; a point whose coordinates are no latitude and longitude is left out, as
// GPX has no room for it.
#pragma once
#include <cstddef>

#include "mapview/track_reader.h"

enum : int { GPX_POINT_BYTES = 128, GPX_NAME_BYTES = 1024 };

// Where the GPX text goes, piece by piece.
typedef void (*GpxSink)(void *context, const char *bytes, size_t length);

struct GpxTrack {
    TrackLineReader reader;
    int fixedOffset;    // 1: offsetMinutes, 0: the local time zone in force
    int offsetMinutes;  // local = UTC + offset
    GpxSink sink;
    void *context;
    long points;        // <trkpt> written
    long dropped;       // points left out for their coordinates
};

// "+01:00", "-05:30", "+0100", "Z" (UTC) -> minutes east of UTC; false for anything else.
bool ParseZoneOffset(const char *text, int *minutes);
// The local time of a log point as UTC; false when it is no calendar time.
bool TrackTimeToUtc(const SYSTEMTIME &local, int fixedOffset, int offsetMinutes, SYSTEMTIME *utc);
// One <trkpt> line; utc null leaves out <time>. Returns its length, 0 for coordinates outside
// the latitude and longitude ranges (or not numbers).
int GpxPointText(double latitude, double longitude, const SYSTEMTIME *utc, char out[GPX_POINT_BYTES]);
// `name` (UTF-8 bytes) escaped for XML text; invalid UTF-8 and control bytes become U+FFFD.
// Returns the length; the text is cut at a whole character to fit GPX_NAME_BYTES.
int GpxNameText(const char *name, char out[GPX_NAME_BYTES]);

// Writes the document's head with the track's name.
void StartGpxTrack(GpxTrack *track, const char *name, int fixedOffset, int offsetMinutes, GpxSink sink,
                   void *context);
// The log's bytes, in any pieces.
void FeedGpxTrack(GpxTrack *track, const unsigned char *bytes, size_t length);
// Writes the document's tail.
void EndGpxTrack(GpxTrack *track);
