/*
 * Writes and reads the text of the track log: time text, file name, whole line, and the time field
 * turned back into a SYSTEMTIME. TrackTimeText supplies the text FormatTrackLine places last, and
 * ParseTrackTime relies on the same column positions.
 */
#include "mapview/track_line.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

void TrackTimeText(const SYSTEMTIME &local, char out[TRACK_TIME_CHARS]) {
    // The % 100 keeps each part at two digits, so it fits its four-byte buffer. The year is not
    // padded, and only a four-digit year lines up with the columns ParseTrackTime reads.
    char year[8], month[4], day[4], hour[4], minute[4], second[4];
    std::snprintf(year, sizeof year, "%d", local.wYear);
    std::snprintf(month, sizeof month, "%02d", local.wMonth % 100);
    std::snprintf(day, sizeof day, "%02d", local.wDay % 100);
    std::snprintf(hour, sizeof hour, "%02d", local.wHour % 100);
    std::snprintf(minute, sizeof minute, "%02d", local.wMinute % 100);
    std::snprintf(second, sizeof second, "%02d", local.wSecond % 100);
    std::snprintf(out, TRACK_TIME_CHARS, "%s%s%s %s:%s:%s", year, month, day, hour, minute, second);
}

void TrackLogFileName(const SYSTEMTIME &local, wchar_t out[TRACK_FILE_NAME_CHARS]) {
    std::swprintf(out, TRACK_FILE_NAME_CHARS, L"\\%d%02d%02d%02d%02d%02d.log", local.wYear, local.wMonth % 100,
                  local.wDay % 100, local.wHour % 100, local.wMinute % 100, local.wSecond % 100);
}

int FormatTrackLine(double longitude, double latitude, const char *timeText, char out[TRACK_LINE_BYTES]) {
    int n = std::snprintf(out, TRACK_LINE_BYTES, "%f,%f,,%s\r\n", longitude, latitude, timeText);
    // %f spells out a huge double in hundreds of digits, so a line can overrun; it is then emptied
    // instead of being stored cut.
    if (n <= 0 || n >= TRACK_LINE_BYTES) {
        out[0] = 0;
        return 0;
    }
    return n;
}

namespace {

// The integer in field[from, from + count), cut at the field's end.
int Part(const char *field, int length, int from, int count) {
    // The zeroed buffer ends the digits for atoi. Callers ask for at most four characters, and
    // count must stay below 8.
    char text[8] = {};
    for (int i = 0; i < count && from + i < length; i++) text[i] = field[from + i];
    return std::atoi(text);
}

}  // namespace

SYSTEMTIME ParseTrackTime(const char *field, int length) {
    // In "20070119 14:30:45" the hour starts at column 9, past the space. Separators are skipped
    // unchecked, and no range is tested here.
    SYSTEMTIME t = {};
    t.wYear = static_cast<WORD>(Part(field, length, 0, 4));
    t.wMonth = static_cast<WORD>(Part(field, length, 4, 2));
    t.wDay = static_cast<WORD>(Part(field, length, 6, 2));
    t.wHour = static_cast<WORD>(Part(field, length, 9, 2));
    t.wMinute = static_cast<WORD>(Part(field, length, 12, 2));
    t.wSecond = static_cast<WORD>(Part(field, length, 15, 2));
    return t;
}
