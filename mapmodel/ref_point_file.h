// The reference-point file of a map: "\Ref Pt_" + its map name + ".rpt" in the "Referent
// Points" folder of the chosen storage, five 8-bit text lines, one per point 1..5:
//
//   1,47.500000,-8.250000,120.500000,64.000000,\r\n
//
// enabled (1, else 0), latitude, longitude, image x, image y ("%d,%f,%f,%f,%f,\r\n").
#pragma once
#include <cstddef>

#include "shell/map_point.h"
#include "platform/types.h"

enum { REF_POINT_READ_BYTES = 300, REF_POINT_TOKEN_BYTES = 20 };

// The file's full path for a storage location (0 device memory, 1 storage card) and the loaded
// map's name. 0 when it does not fit.
int BuildReferenceFilePath(wchar_t buffer[MAX_PATH], int location);

// Fills ReferencePoints and EnabledRefPointCount from the file of the chosen storage, or of the
// other one while a storage card is present. All five points are cleared first. 1 when a file
// was read, 0 when none could be opened.
int ReadReferencePoints();

// Recounts EnabledRefPointCount and writes the file whole, beside the old one and then in its
// place, so a failed write keeps the old file: "Save Referent Point Information failed!" then.
// A file that is a symbolic link is written through to its target and stays a link. 1 when
// written.
int SaveReferencePoints(HWND owner);

// ---- the format, pure -------------------------------------------------------------------------

// Parses up to `length` bytes: tokens end at a comma or NUL, CR and LF between tokens are
// skipped, a NUL ends the parse; token t is field t % 5 of point t / 5 (enabled by atoi == 1,
// the others by TextToNumber, so "nan" or "inf" reads 0). A token that reaches 19 characters
// starts over empty, so only what follows the last full 19 counts. Tokens past the 25th are ignored. Returns the number of
// enabled points read; the points it does not reach are left as they were.
int ParseReferencePoints(const char *bytes, size_t length, MapPoint points[5]);

// The file's text for five points, NUL-terminated; its length without the terminator, or -1
// when it does not fit in `size`.
int FormatReferencePoints(const MapPoint points[5], char *out, size_t size);
