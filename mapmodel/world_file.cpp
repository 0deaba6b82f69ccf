/*
 * Places an image on the earth from the small text file beside it. ReadWorldFile drives the rest:
 * it goes through the candidate names, reads the file found, has it parsed into six numbers, turns
 * those into the image's outer edges and the edges into two corner reference points. Each stage
 * hands on a verdict, and the shared calibration and mapModel are written only after the last
 * check has passed. A file that is found but refused ends the search, so a bad ".pgw" is not made
 * up for by a good ".wld".
 */
#include "mapmodel/world_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "shell/text_copy.h"
#include "platform/win.h"

namespace {

// A world file is a few dozen bytes; more than this is not one.
constexpr DWORD kWorldFileReadBytes = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The file name's extension (after its last full stop), or null.
const wchar_t *ExtensionOf(const wchar_t *path) {
    // The folder part is cut off first, so that a full stop in a folder name does not count:
    // "C:\a.b\map" has no extension.
    const wchar_t *name = std::wcsrchr(path, L'\\');
    name = name ? name + 1 : path;
    const wchar_t *dot = std::wcsrchr(name, L'.');
    return dot && dot[1] ? dot + 1 : nullptr;
}

void NarrowPath(const wchar_t *path, char *out, int size) {
    // An empty name on failure still leaves a valid string for the message on stderr.
    if (WideCharToMultiByte(CP_ACP, 0, path, -1, out, size, nullptr, nullptr) <= 0) out[0] = '\0';
}

}  // namespace

WorldFileVerdict ParseWorldFile(const char *bytes, size_t length, WorldFile *out) {
    double values[6];
    int count = 0;
    size_t i = 0;
    while (i < length) {
        while (i < length && IsSpace(bytes[i])) i++;
        if (i == length) break;
        // A seventh token is refused here, before it could be written past the end of values.
        if (count == 6) return WORLD_FILE_UNREADABLE;
        char token[64];
        size_t n = 0;
        while (i < length && !IsSpace(bytes[i])) {
            // One byte is kept for the NUL, so 63 characters is the longest token taken.
            if (n + 1 >= sizeof token || bytes[i] == '\0') return WORLD_FILE_UNREADABLE;
            token[n++] = bytes[i++];
        }
        token[n] = '\0';
        char *end = nullptr;
        const double v = std::strtod(token, &end);
        // The whole token must be a number, so "12abc" fails; strtod also accepts "inf" and "nan",
        // which isfinite turns away.
        if (end != token + n || !std::isfinite(v)) return WORLD_FILE_UNREADABLE;
        values[count++] = v;
    }
    if (count != 6) return WORLD_FILE_UNREADABLE;
    *out = WorldFile{values[0], values[1], values[2], values[3], values[4], values[5]};
    return WORLD_FILE_OK;
}

WorldFileVerdict WorldFileImageEdges(const WorldFile &file, int width, int height, WorldFileEdges *out) {
    if (file.d != 0.0 || file.b != 0.0) return WORLD_FILE_ROTATED;
    if (!(file.a > 0.0) || !(file.e < 0.0)) return WORLD_FILE_FLIPPED;
    WorldFileEdges edges;
    // Half a pixel leads from the centre to the edge. With A = 0.5, C = 10.25 and a width of 4,
    // west is 10.0 and east 12.0; with E = -0.5, F = 49.75 and a height of 4, north is 50.0 and
    // south 48.0.
    edges.west = file.c - file.a * 0.5;
    edges.north = file.f - file.e * 0.5;
    edges.east = edges.west + file.a * width;
    edges.south = edges.north + file.e * height;
    if (edges.west < -180.0 || edges.east > 180.0 || edges.south < -90.0 || edges.north > 90.0)
        return WORLD_FILE_NOT_DEGREES;
    *out = edges;
    return WORLD_FILE_OK;
}

const char *WorldFileVerdictText(WorldFileVerdict verdict) {
    switch (verdict) {
    case WORLD_FILE_OK: return "taken";
    case WORLD_FILE_UNREADABLE: return "it is not six numbers";
    case WORLD_FILE_ROTATED: return "the image is rotated";
    case WORLD_FILE_FLIPPED: return "its pixel size is not positive east and negative south";
    case WORLD_FILE_NOT_DEGREES: return "it is not in degrees of latitude and longitude";
    }
    return "unknown";
}

int WorldFileCandidates(const wchar_t *imagePath, wchar_t out[3][MAX_PATH]) {
    const wchar_t *ext = ExtensionOf(imagePath);
    // "map.png" and "map" both give 4 here, and both have a stem of base - 1 = 3 characters.
    const size_t base = ext ? static_cast<size_t>(ext - imagePath) : std::wcslen(imagePath) + 1;
    // base counts the full stop; without an extension the name gets one.
    if (base + 5 + std::wcslen(ext ? ext : L"") >= MAX_PATH) return 0;
    int count = 0;
    wchar_t stem[MAX_PATH];
    CopyText(stem, MAX_PATH, imagePath, ext ? base - 1 : base - 1);
    if (ext) {
        const size_t n = std::wcslen(ext);
        // "png" gives "pgw" and "jpeg" gives "jgw"; an extension of one letter uses it twice.
        std::swprintf(out[count++], MAX_PATH, L"%ls.%lc%lcw", stem, static_cast<wint_t>(ext[0]),
                      static_cast<wint_t>(ext[n - 1]));
        std::swprintf(out[count++], MAX_PATH, L"%ls.%lsw", stem, ext);
    }
    std::swprintf(out[count++], MAX_PATH, L"%ls.wld", stem);
    return count;
}

void WorldFileReferencePoints(const WorldFileEdges &edges, int width, int height, MapPoint points[5]) {
    // Clearing all five disables the last three and leaves point 0 at image (0, 0), which is not
    // set below.
    for (int i = 0; i < 5; i++) points[i] = MapPoint{};
    points[0].valid = 1;
    points[0].latitude = edges.north;
    points[0].longitude = edges.west;
    points[1].valid = 1;
    points[1].latitude = edges.south;
    points[1].longitude = edges.east;
    // The full width and height, not one less: the edges are the outer sides of the last pixels.
    points[1].imageX = width;
    points[1].imageY = height;
}

int ReadWorldFile(const wchar_t *imagePath, int width, int height, wchar_t usedPath[MAX_PATH]) {
    usedPath[0] = L'\0';
    wchar_t candidates[3][MAX_PATH];
    const int count = WorldFileCandidates(imagePath, candidates);
    const wchar_t *slash = std::wcsrchr(imagePath, L'\\');
    // The length of the folder part with its backslash, 0 for a bare file name.
    const size_t folder = slash ? static_cast<size_t>(slash - imagePath) + 1 : 0;
    for (int i = 0; i < count; i++) {
        // The folder is searched for the name so that ".PGW" is found for ".pgw".
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW(candidates[i], &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        FindClose(find);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        wchar_t path[MAX_PATH];
        // FindFirstFileW gives back the name alone, so the image's folder is put before it again.
        if (std::swprintf(path, MAX_PATH, L"%.*ls%ls", static_cast<int>(folder), imagePath, found.cFileName) < 0)
            continue;
        char narrow[MAX_PATH];
        NarrowPath(path, narrow, sizeof narrow);

        char bytes[kWorldFileReadBytes];
        DWORD read = 0;
        HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        WorldFile parsed = {};
        WorldFileVerdict verdict = WORLD_FILE_UNREADABLE;
        if (file != INVALID_HANDLE_VALUE) {
            if (!ReadFile(file, bytes, sizeof bytes, &read, nullptr)) read = 0;
            CloseHandle(file);
            // A read that fills the buffer may have been cut short, so a file of 4096 bytes or
            // more stays unreadable, as does one that cannot be opened.
            if (read < sizeof bytes) verdict = ParseWorldFile(bytes, read, &parsed);
        }
        WorldFileEdges edges = {};
        if (verdict == WORLD_FILE_OK) verdict = WorldFileImageEdges(parsed, width, height, &edges);
        if (verdict != WORLD_FILE_OK) {
            std::fprintf(stderr, "satrova: world file %s ignored: %s\n", narrow, WorldFileVerdictText(verdict));
            return 0;
        }
        WorldFileReferencePoints(edges, width, height, calibration.ReferencePoints);
        mapModel.EnabledRefPointCount = 2;
        CopyText(usedPath, MAX_PATH, path);
        return 1;
    }
    return 0;
}
