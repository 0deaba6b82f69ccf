// Reading GPX 1.0 and 1.1 (and GPX without a namespace) as other programs write it, streaming
// through expat: a file is never held whole, and each point is handed on as its element ends.
//
//   <gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1">
//     <wpt lat="53.55" lon="9.99"><name>Fischhaus</name><type>Restaurant</type></wpt>
//     <rte><rtept lat="53.50" lon="10.00"/></rte>
//     <trk><trkseg><trkpt lat="53.545885" lon="9.937058"><time>2007-01-19T14:30:45Z</time></trkpt>
//   </trkseg></trk></gpx>
//
// Points: <wpt> under <gpx>, <rtept> under <rte>, <trkpt> under <trkseg> under <trk>. A point's
// lat and lon must both be decimal numbers (no exponent), finite and within the latitude and
// longitude ranges; a point without them is skipped and counted. Of a point's children only
// <time>, <name>, <cmt>, <desc>, <sym> and <type> are read. An element of any other namespace
// (extensions) is skipped with all it holds.
//
// Refused, with nothing kept: a file that is not well-formed XML, one whose root is not <gpx>, a
// document type declaration (so no entity can be declared, expanded or fetched), and elements
// nested deeper than GPX_MAX_DEPTH.
#pragma once
#include <cstddef>

#include "mapview/poi_records.h"
#include "platform/types.h"

enum : int {
    GPX_MAX_DEPTH = 64,      // far deeper than any GPX file nests
    GPX_TEXT_BYTES = 100,    // a name or comment is collected as a POI column is
    GPX_TEXT_LIMIT = 99,     // ... and thrown away, as there, when it reaches 99 bytes
    GPX_SHORT_BYTES = 64,    // <time>, <sym>, <type>: longer ones are no time and no category
    GPX_ERROR_CHARS = 64,
};

enum GpxPointKind : int { GPX_WAYPOINT = 1, GPX_ROUTE_POINT = 2, GPX_TRACK_POINT = 4 };

struct GpxPoint {
    int kind;                          // GpxPointKind
    int line;                          // the line of its start tag
    double latitude;
    double longitude;
    int hasTime;                       // <time> was a calendar time: utc holds it
    SYSTEMTIME utc;                    // day of week and milliseconds 0
    wchar_t name[POI_TEXT_CHARS];      // <name>, cut as a POI file's name column
    wchar_t comment[POI_TEXT_CHARS];   // <desc>, else <cmt>, cut the same way
    int category;                      // icon index of <type>, else of <sym>; 0 when neither is one
};

// Takes each point of the kinds asked for; 0 stops reading (the file is then read as far as
// that point, and no later error counts).
typedef int (*GpxPointSink)(void *context, const GpxPoint &point);

enum GpxReadStatus : int {
    GPX_READ_DONE = 1,     // the whole document was read
    GPX_READ_STOPPED = 2,  // the sink stopped it
    GPX_READ_REFUSED = 0,  // not read: error and errorLine say why and where
};

struct GpxReadResult {
    int status;                    // GpxReadStatus
    int errorLine;                 // 1-based
    char error[GPX_ERROR_CHARS];   // expat's text ("not well-formed (invalid token)") or ours
    int trackSeen;                 // the document has a <trk>
    // Points of the kinds asked for left out for want of a usable lat and lon, by kind.
    long skippedWaypoints;
    long skippedRoutePoints;
    long skippedTrackPoints;
};

struct GpxReaderState;  // the reader's own, behind the parser

// Reads a document given in pieces: Start, Feed as often as needed, Finish. `kinds` is an OR of
// GpxPointKind. After a refusal or a stop Feed does nothing more.
struct GpxReader {
    GpxReaderState *state;
};

// 0 when no memory for the parser (the result then says so).
int StartGpxReader(GpxReader *reader, int kinds, GpxPointSink sink, void *context);
void FeedGpxReader(GpxReader *reader, const unsigned char *bytes, size_t length);
// The end of the document; frees the reader. The result tells how it went.
GpxReadResult FinishGpxReader(GpxReader *reader);

// The whole file at device path `path`. 0 when it cannot be opened (nothing read), else 1 with
// *result.
int ReadGpxFile(const wchar_t *path, int kinds, GpxPointSink sink, void *context, GpxReadResult *result);

// "NAME cannot be read as GPX: WHY at line N.\n\nPress OK to continue..." for a refused file.
void FormatGpxRefusal(wchar_t *text, int size, const wchar_t *path, const GpxReadResult &result);

// 1 when `name` ends in ".gpx", without regard to case.
int IsGpxName(const wchar_t *name);

// The text of a GPX <time> (xsd:dateTime: YYYY-MM-DDThh:mm:ss, optional fraction, "Z" or
// +hh:mm or none, meaning UTC) as UTC, whole seconds; false when it is no calendar time.
bool ParseGpxTime(const char *text, SYSTEMTIME *utc);
// A lat or lon attribute: optional blanks, sign, digits with at most one point; false for
// anything else and for a value that is not finite or lies outside [-limit, limit].
bool ParseGpxDegrees(const char *text, double limit, double *degrees);
// The first 19 bytes of `text` (shortened to a whole UTF-8 character) as wide text.
void GpxTextToWide(const char *text, int length, wchar_t (&out)[POI_TEXT_CHARS]);
