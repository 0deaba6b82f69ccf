/*
 * Loads and saves the five reference points of the map named by mapName, so that name has to be
 * set before either call. Reading clears calibration.ReferencePoints, takes the head of the file
 * and passes it through ParseReferencePoints and StoreToken; saving formats the same array and
 * replaces the file. Both keep mapModel.EnabledRefPointCount in step with the array in memory.
 * Neither recalibrates the map.
 */
#include "mapmodel/ref_point_file.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "shell/device_folders.h"
#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_state.h"
#include "mapmodel/number_text.h"
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

// Token 7 is field 2 of points[1], a longitude. The flag is stored as exactly 1 or 0, so text such
// as "2" leaves the point disabled and uncounted.
void StoreToken(MapPoint points[5], int token, const char *text, int *enabled) {
    if (token >= 25) return;
    MapPoint &p = points[token / 5];
    switch (token % 5) {
    case 0:
        p.valid = std::atoi(text) == 1 ? 1 : 0;
        if (p.valid) ++*enabled;
        break;
    case 1: p.latitude = TextToNumber(text); break;
    case 2: p.longitude = TextToNumber(text); break;
    case 3: p.imageX = TextToNumber(text); break;
    default: p.imageY = TextToNumber(text); break;
    }
}

// Reads the whole file at `path` (at most REF_POINT_READ_BYTES) into `bytes`. -1 when it cannot
// be opened.
int ReadHead(const wchar_t *path, char *bytes) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    DWORD read = 0;
    // A failed read counts as an empty file, not a missing one, so the caller does not turn to the
    // other storage.
    if (!ReadFile(file, bytes, REF_POINT_READ_BYTES, &read, nullptr)) read = 0;
    CloseHandle(file);
    return static_cast<int>(read);
}

void ClearPoints() {
    for (MapPoint &p : calibration.ReferencePoints) p = MapPoint{};
}

}  // namespace

int BuildReferenceFilePath(wchar_t buffer[MAX_PATH], int location) {
    const wchar_t *folder = location == 1 ? kCardRefPointFolder : refPointFolder;
    const int n = std::swprintf(buffer, MAX_PATH, L"%ls\\Ref Pt_%ls.rpt", folder, mapName);
    // swprintf reports a path that does not fit with a negative result; the buffer is then left as
    // an empty string.
    if (n < 0 || n >= MAX_PATH) {
        buffer[0] = L'\0';
        return 0;
    }
    return 1;
}

int ParseReferencePoints(const char *bytes, size_t length, MapPoint points[5]) {
    int enabled = 0, token = 0;
    size_t i = 0;
    // Each pass consumes a byte or stops at a NUL, so the loop ends. An empty token, as between
    // two commas, still takes its place in the count and stores 0, which keeps later fields
    // aligned.
    while (i < length && bytes[i] != '\0') {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            ++i;
            continue;
        }
        char text[REF_POINT_TOKEN_BYTES] = {};
        size_t n = 0;
        while (i < length && bytes[i] != ',' && bytes[i] != '\0') {
            text[n++] = bytes[i++];
            text[n] = '\0';
            if (n == REF_POINT_TOKEN_BYTES - 1) {
                n = 0;
                text[0] = '\0';
            }
        }
        StoreToken(points, token++, text, &enabled);
        if (i < length && bytes[i] == ',') ++i;
    }
    return enabled;
}

int FormatReferencePoints(const MapPoint points[5], char *out, size_t size) {
    size_t used = 0;
    for (int n = 0; n < 5; n++) {
        const MapPoint &p = points[n];
        // The comma before CR LF is required: the parser does not end a token at a line break, so
        // without it image y and the next line's flag would merge into one token.
        const int written = std::snprintf(out + used, size - used, "%d,%f,%f,%f,%f,\r\n", static_cast<int>(p.valid),
                                          p.latitude, p.longitude, p.imageX, p.imageY);
        // snprintf returns the length it needed without the terminator, so a result equal to the
        // space left already means truncation.
        if (written < 0 || static_cast<size_t>(written) >= size - used) return -1;
        used += static_cast<size_t>(written);
    }
    return static_cast<int>(used);
}

int ReadReferencePoints() {
    ClearPoints();
    mapModel.EnabledRefPointCount = 0;
    char bytes[REF_POINT_READ_BYTES + 1] = {};
    wchar_t path[MAX_PATH];
    int read = BuildReferenceFilePath(path, settings.storageLocation) ? ReadHead(path, bytes) : -1;
    // The other storage is tried only when the first file could not be opened; an empty file in
    // the chosen storage still wins.
    if (read < 0 && settings.storageCardPresent && BuildReferenceFilePath(path, settings.storageLocation == 1 ? 0 : 1))
        read = ReadHead(path, bytes);
    if (read < 0) return 0;
    mapModel.EnabledRefPointCount = ParseReferencePoints(bytes, static_cast<size_t>(read), calibration.ReferencePoints);
    return 1;
}

int SaveReferencePoints(HWND owner) {
    // Counted before the write, so the count follows the points in memory even when saving fails.
    mapModel.EnabledRefPointCount = 0;
    for (const MapPoint &p : calibration.ReferencePoints)
        if (p.valid) ++mapModel.EnabledRefPointCount;

    // Five lines of five numbers; a latitude of 1e300 still fits in "%f".
    char text[5 * 5 * 320];
    const int length = FormatReferencePoints(calibration.ReferencePoints, text, sizeof text);
    wchar_t path[MAX_PATH];
    // Beside the old file and then over it, through a link to its target, under a side name no
    // longer than its own.
    const bool written = length >= 0 && BuildReferenceFilePath(path, settings.storageLocation) &&
                         PlatformReplaceFileContent(path, text, static_cast<DWORD>(length));
    if (!written) MessageBoxW(owner, L"Save Referent Point Information failed!", kProgramCaption, MB_OK | MB_ICONERROR);
    return written ? 1 : 0;
}
