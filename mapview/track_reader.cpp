#include "mapview/track_reader.h"

#include <cstring>

#include "mapview/track_lists.h"
#include "shell/format_message.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/number_text.h"
#include "mapmodel/projection.h"
#include "mapview/gpx_files.h"
#include "mapview/gpx_reader.h"
#include "mapview/point_caps.h"
#include "mapview/track_line.h"
#include "mapview/track_log.h"
#include "nmea/link_state.h"
#include "shell/settings.h"
#include "platform/win.h"
#include "resources/program_resources.h"

// All zero is the starting state: no bytes collected, field 0, no coordinate read. It must be set
// before the first FeedTrackByte.
void StartTrackLineReader(TrackLineReader *reader) { std::memset(reader, 0, sizeof *reader); }

namespace {

void ClearLine(TrackLineReader *reader) {
    reader->index = 0;
    reader->longitudeRead = 0;
    reader->latitudeRead = 0;
}

double FieldNumber(const TrackLineReader *reader) { return TextToNumber(reader->field); }

// One field has ended; 1 when it completed a point.
int EndField(TrackLineReader *reader, TrackReadPoint *point) {
    reader->field[reader->length] = 0;
    int done = 0;
    switch (reader->index) {
    // An empty coordinate is a missing one: its line gives no point.
    case 0:
        reader->longitude = FieldNumber(reader);
        reader->longitudeRead = reader->length > 0;
        break;
    case 1:
        reader->latitude = FieldNumber(reader);
        reader->latitudeRead = reader->length > 0;
        break;
    case 3:
        if (reader->longitudeRead && reader->latitudeRead) {
            point->longitude = reader->longitude;
            point->latitude = reader->latitude;
            point->time = ParseTrackTime(reader->field, reader->length);
            reader->longitudeRead = 0;
            reader->latitudeRead = 0;
            done = 1;
        }
        break;
    default: break;
    }
    reader->length = 0;
    reader->field[0] = 0;
    if (reader->index < 4) reader->index++;
    return done;
}

}  // namespace

int FeedTrackByte(TrackLineReader *reader, unsigned char byte, TrackReadPoint *point) {
    if (byte == '\n') {
        // A field cut by the line end belongs to no line: it must not run into the next one.
        reader->length = 0;
        reader->field[0] = 0;
        ClearLine(reader);
        return 0;
    }
    if (byte == ',' || byte == '\r') return EndField(reader, point);
    reader->field[reader->length++] = static_cast<char>(byte);
    // The index does not move: of a 300-byte field the first 259 bytes are dropped and the last 41
    // become its text.
    if (reader->length >= TRACK_FIELD_LIMIT) {
        reader->length = 0;
        reader->field[0] = 0;
    }
    return 0;
}

namespace {

enum { READ_CHUNK = 4096 };

// Share mode 0 makes the open fail while another handle to the file is open.
HANDLE OpenTrackFile(const wchar_t *path) {
    return CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads the open file through the line reader, handing each point to `store`, and closes it.
// Reading stops at the first point beyond TRACK_FILE_POINT_CAP; the result is the line of that
// point, 0 when the whole file was read.
template <typename Store>
int ReadTrackFile(HANDLE file, Store store) {
    TrackLineReader reader;
    StartTrackLineReader(&reader);
    unsigned char chunk[READ_CHUNK];
    DWORD got = 0;
    int points = 0;
    int line = 1;  // the line of the byte being read
    int cutAt = 0;
    while (cutAt == 0 && ReadFile(file, chunk, READ_CHUNK, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; i++) {
            TrackReadPoint point;
            if (FeedTrackByte(&reader, chunk[i], &point)) {
                if (points >= TRACK_FILE_POINT_CAP) {
                    cutAt = line;
                    break;
                }
                store(point);
                points++;
            }
            if (chunk[i] == '\n' && line < 0x7FFFFFFF) line++;
        }
    }
    CloseHandle(file);
    return cutAt;
}

bool CalibratedMapLoaded() { return MapImageLoaded() && Calibrated; }

TrackPoint ImagePoint(const TrackReadPoint &p) {
    MapPoint target = {};
    PointD image = GeoToImage(p.latitude, p.longitude, &target);
    return TrackPoint{TruncToPixel(image.x), TruncToPixel(image.y), p.time};
}

void SetCursorShape(LPCWSTR shape) { SetCursor(LoadCursorW(nullptr, shape)); }

}  // namespace

int ReadViewedLog(HWND window) {
    if (IsGpxName(viewedLogPath)) return ReadViewedGpx(window);
    EnterTrackLock();
    SetCursorShape(IDC_WAIT);
    // Opened before the lists are cleared: a file that cannot be read leaves them as they were.
    HANDLE file = OpenTrackFile(viewedLogPath);
    if (file == INVALID_HANDLE_VALUE) {
        SetCursorShape(IDC_ARROW);
        LeaveTrackLock();
        wchar_t text[600] = L"Open Track Log failed!";
        AppendFailureCause(text, 600);
        MessageBoxW(window, text, kProgramCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    Clear(&viewedLogWorld);
    Clear(&viewedLogMap);
    const bool onMap = CalibratedMapLoaded();
    const int cutAt = ReadTrackFile(file, [&](const TrackReadPoint &p) {
        Append(&viewedLogWorld, BaseWorldPoint(p.latitude, p.longitude, p.time));
        if (onMap) Append(&viewedLogMap, ImagePoint(p));
    });
    viewedLogSource = TRACK_SOURCE_LOG;
    viewedLogSkipped = 0;
    SetCursorShape(IDC_ARROW);
    LeaveTrackLock();
    if (cutAt != 0) NoteFileCut(viewedLogPath, cutAt, TRACK_FILE_POINT_CAP);
    return 1;
}

int RebuildRecordedTrackOnMap(HWND) {
    EnterTrackLock();
    SetCursorShape(IDC_WAIT);
    int ok = 0;
    int cutAt = 0;
    HANDLE file = OpenTrackFile(trackLogPath);
    if (file != INVALID_HANDLE_VALUE) {
        Clear(&recordedTrackMap);
        // Without a calibrated map no point would be kept: the file need not be read.
        if (CalibratedMapLoaded()) {
            cutAt = ReadTrackFile(file, [&](const TrackReadPoint &p) { Append(&recordedTrackMap, ImagePoint(p)); });
        } else {
            CloseHandle(file);
        }
        ok = 1;
    }
    SetCursorShape(IDC_ARROW);
    LeaveTrackLock();
    if (cutAt != 0) NoteFileCut(trackLogPath, cutAt, TRACK_FILE_POINT_CAP);
    return ok;
}

int RecalibrateMap(HWND window) {
    if (!Recalibrate(window)) return 0;
    ClearRecordedTrackMap();
    if (LinkRunning() && trackLoggerEnabled) RebuildRecordedTrackOnMap(window);
    if (viewedLogLoaded) ReadViewedLog(window);
    return 1;
}
