// World files: the six-line text file beside an image that places it on the earth.
//
//   0.000833333      A  degrees of longitude per pixel column
//   0                D  rotation
//   0                B  rotation
//   -0.000833333     E  degrees of latitude per pixel row (negative: rows run south)
//   8.000416667      C  longitude of the centre of the top-left pixel
//   47.999583333     F  latitude of the centre of the top-left pixel
//
// Only north-up files in degrees (WGS 84) are taken: D = B = 0, A > 0, E < 0, and the image's
// edges within +-180 / +-90. Anything else is left to the user's reference points.
#pragma once
#include <cstddef>

#include "shell/map_point.h"
#include "platform/types.h"

enum WorldFileVerdict : int {
    WORLD_FILE_OK = 0,
    WORLD_FILE_UNREADABLE = 1,   // not six numbers
    WORLD_FILE_ROTATED = 2,      // D or B not 0
    WORLD_FILE_FLIPPED = 3,      // A not positive or E not negative
    WORLD_FILE_NOT_DEGREES = 4,  // edges beyond +-180 / +-90: projected units such as metres
};

struct WorldFile {
    double a, d, b, e, c, f;
};

// The image's outer edges in degrees: west, north, east, south.
struct WorldFileEdges {
    double west, north, east, south;
};

// Parses up to `length` bytes: six numbers, one a line, blank lines and surrounding spaces
// allowed, nothing else.
WorldFileVerdict ParseWorldFile(const char *bytes, size_t length, WorldFile *out);

// The edges of a width x height image placed by `file` (the file gives pixel centres, so the
// edges lie half a pixel further out), and whether they make a placement we take.
WorldFileVerdict WorldFileImageEdges(const WorldFile &file, int width, int height, WorldFileEdges *out);

// Why a verdict refuses a file, for the one line on stderr.
const char *WorldFileVerdictText(WorldFileVerdict verdict);

// The names a world file of `imagePath` may have, in the order they are tried: the extension's
// first and last letter plus "w" (".pgw"), the extension plus "w" (".pngw"), ".wld". Returns
// how many were written (0 when the path leaves no room).
int WorldFileCandidates(const wchar_t *imagePath, wchar_t out[3][MAX_PATH]);

// Two enabled reference points at image (0, 0) and (width, height) with the edges' latitude
// and longitude; the other three disabled.
void WorldFileReferencePoints(const WorldFileEdges &edges, int width, int height, MapPoint points[5]);

// Looks beside the loaded map's image for its world file (names compared without regard to
// case). When one is found and taken: ReferencePoints and EnabledRefPointCount are set, its
// device path goes to `usedPath`, and 1 is returned. A file found but refused is named on stderr
// with the reason; 0 then, as when there is none.
int ReadWorldFile(const wchar_t *imagePath, int width, int height, wchar_t usedPath[MAX_PATH]);
