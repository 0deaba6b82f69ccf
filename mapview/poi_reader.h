// Reading a POI file: one point per line of longitude, latitude, name and comment, in the
// device's ANSI code page.
//
// ',', CR and '@' end a column. LF ends an open column and completes the point, even on an
// empty line (a point at 0, 0 with no texts). '"' is dropped wherever it stands. ';' starts a
// comment up to and including the next LF or NUL (or the end of the file); the column and the
// point being built are kept, so the LF of a comment completes nothing. Every other byte goes
// into the column; a column that reaches 99 bytes is thrown away and collecting starts again.
// Names and comments keep their first 19 bytes; columns after the fourth are ignored. At the
// end of the file a column still open becomes the comment when any line had a completed
// fourth column, else the name, and its point is appended.
#pragma once
#include "mapview/poi_records.h"
#include "platform/types.h"

enum : int { POI_COLUMN_BYTES = 100, POI_COLUMN_LIMIT = 99, POI_TEXT_BYTES = 19 };

struct PoiReader {
    char column[POI_COLUMN_BYTES];
    int length;           // bytes in `column`
    int columnIndex;      // 0 longitude, 1 latitude, 2 name, 3 comment; reset by each point
    int fourthCompleted;  // a fourth column was ended somewhere in the file
    int inComment;        // skipping after ';'
    PoiEntry point;       // the point being built
};

void StartPoiReader(PoiReader *reader);
// Takes one byte; 1 when it completed a point (written to *point), else 0.
int FeedPoiByte(PoiReader *reader, unsigned char byte, PoiEntry *point);
// The end of the file: 1 when a column was still open and made a last point (*point).
int FinishPoiReader(PoiReader *reader, PoiEntry *point);

// Reads the file at `path` into `file` (appending) with the wait cursor shown. 1 when the file
// was read; 0 after "Open POI File failed!" when it cannot be opened, `file` then unchanged.
// Reading stops at the point that would make `file` hold more than `room` points: the points
// before it are kept, and the line where the file was cut is noted (mapview/point_caps.h).
int ReadPoiFile(HWND window, const wchar_t *path, PoiFile *file, int room);
