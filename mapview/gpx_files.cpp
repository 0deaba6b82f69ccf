/*
 * Turns the points of a GPX document into the viewed log's two lists or into the entries of a
 * PoiFile. ReadGpxFile calls a sink defined here for each usable point, and the sink gathers them
 * in a local structure that replaces or extends the caller's data only when the document was not
 * refused. A sink returns 0 to stop at the cap; that still counts as a successful read, and the
 * line of the first point left out is reported at the end. The track read holds the track lock
 * until the lists are exchanged and lets it go before a message box opens.
 */
#include "mapview/gpx_files.h"

#include <utility>

#include "mapview/track_lists.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "mapview/gpx_reader.h"
#include "mapview/point_caps.h"
#include "mapview/track_log.h"
#include "platform/timefmt.h"
#include "shell/format_message.h"
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

void SetCursorShape(LPCWSTR shape) { SetCursor(LoadCursorW(nullptr, shape)); }

void ShowRefusal(HWND window, const wchar_t *path, const GpxReadResult &result) {
    wchar_t text[MAX_PATH + 200];
    FormatGpxRefusal(text, MAX_PATH + 200, path, result);
    MessageBoxW(window, text, kProgramCaption, MB_OK | MB_ICONERROR);
}

// `from`'s nodes become `to`'s, which must be empty.
void MoveList(PointList<TrackPoint> *to, PointList<TrackPoint> *from) {
    to->head = from->head;
    to->tail = from->tail;
    to->count = from->count;
    to->previous = nullptr;
    to->cursor = nullptr;
    to->index = -1;
    // The nodes change owner without being copied, so the source has to let go of them or both
    // lists would hold the same nodes.
    from->head = from->tail = from->previous = from->cursor = nullptr;
    from->count = 0;
    from->index = -1;
    MarkRewritten(to);  // new nodes: points kept from the list before must be made again
    MarkRewritten(from);
}

// The local time of a GPX point as a log line would carry it: whole seconds in the clock's zone,
// day of week and milliseconds 0; all 0 without a time, as a log line with an empty time field.
SYSTEMTIME LocalTimeOf(const GpxPoint &p) {
    SYSTEMTIME local = {};
    FILETIME utc, here;
    // A conversion that fails gives the all-zero time, so the point is kept without a time and not
    // dropped.
    if (!p.hasTime || !SystemTimeToFileTime(&p.utc, &utc) || !FileTimeToLocalFileTime(&utc, &here) ||
        !FileTimeToSystemTime(&here, &local) || local.wYear > 9999)
        return SYSTEMTIME{};
    local.wDayOfWeek = 0;
    local.wMilliseconds = 0;
    return local;
}

struct TrackRead {
    bool onMap;
    PointList<TrackPoint> trackWorld, trackMap;  // the <trkpt>s
    PointList<TrackPoint> routeWorld, routeMap;  // the <rtept>s, kept while no <trk> has begun
    int trackCut, routeCut;                      // the line of the first point past the cap
};

// Adds the point to both lists in step, so that the same index means the same point in each.
// Without a calibrated map the map list stays empty.
void Keep(TrackRead *read, PointList<TrackPoint> *world, PointList<TrackPoint> *map, const GpxPoint &p) {
    const SYSTEMTIME time = LocalTimeOf(p);
    Append(world, BaseWorldPoint(p.latitude, p.longitude, time));
    if (read->onMap) {
        MapPoint target = {};
        const PointD image = GeoToImage(p.latitude, p.longitude, &target);
        Append(map, TrackPoint{TruncToPixel(image.x), TruncToPixel(image.y), time});
    }
}

// Tracks win over routes wherever they stand in the file: the first track point throws away the
// route points gathered so far, and later route points are passed over.
int TakeTrackPoint(void *context, const GpxPoint &p) {
    TrackRead *read = static_cast<TrackRead *>(context);
    if (p.kind == GPX_TRACK_POINT) {
        if (read->routeWorld.count > 0) {
            // The file has a track: its routes are not shown.
            Clear(&read->routeWorld);
            Clear(&read->routeMap);
        }
        if (read->trackWorld.count >= TRACK_FILE_POINT_CAP) {
            // Nothing further on could change what is shown, so the read may end here.
            read->trackCut = p.line;
            return 0;
        }
        Keep(read, &read->trackWorld, &read->trackMap, p);
        return 1;
    }
    if (read->trackWorld.count > 0) return 1;
    if (read->routeWorld.count >= TRACK_FILE_POINT_CAP) {
        // Read on: a track may still follow and take the routes' place.
        if (read->routeCut == 0) read->routeCut = p.line;
        return 1;
    }
    Keep(read, &read->routeWorld, &read->routeMap, p);
    return 1;
}

}  // namespace

int ReadViewedGpx(HWND window) {
    EnterTrackLock();
    SetCursorShape(IDC_WAIT);
    TrackRead read = {};
    // Settled once, before the read, so that a map list is either complete or empty.
    read.onMap = MapImageLoaded() && calibration.Calibrated;
    GpxReadResult result = {};
    const int opened =
        ReadGpxFile(viewedLogPath, GPX_TRACK_POINT | GPX_ROUTE_POINT, TakeTrackPoint, &read, &result);
    SetCursorShape(IDC_ARROW);
    if (!opened || result.status == GPX_READ_REFUSED) {
        LeaveTrackLock();
        if (!opened) {
            wchar_t text[600] = L"Open Track Log failed!";
            AppendFailureCause(text, 600);
            MessageBoxW(window, text, kProgramCaption, MB_OK | MB_ICONERROR);
        } else {
            ShowRefusal(window, viewedLogPath, result);
        }
        return 0;
    }
    // MoveList overwrites the list's pointers, so the old nodes must be cleared first.
    Clear(&viewedLogWorld);
    Clear(&viewedLogMap);
    // The <trk> element itself decides, not its points: a file whose track has no usable point
    // shows an empty log, not its routes.
    const bool track = result.trackSeen != 0;
    MoveList(&viewedLogWorld, track ? &read.trackWorld : &read.routeWorld);
    MoveList(&viewedLogMap, track ? &read.trackMap : &read.routeMap);
    const int cutAt = track ? read.trackCut : read.routeCut;
    viewedLogSource = TRACK_SOURCE_GPX;
    viewedLogSkipped = track ? result.skippedTrackPoints : result.skippedRoutePoints;
    LeaveTrackLock();
    if (cutAt != 0) NoteFileCut(viewedLogPath, cutAt, TRACK_FILE_POINT_CAP);
    return 1;
}

namespace {

struct PoiRead {
    PoiFile *file;
    int room;
    int cut;
};

int TakeWaypoint(void *context, const GpxPoint &p) {
    PoiRead *read = static_cast<PoiRead *>(context);
    // Counts the new points only; room was already reduced by what the file held. With room for
    // 100 and 40 present, 60 are taken.
    if (read->file->count >= read->room) {
        read->cut = p.line;
        return 0;
    }
    PoiEntry entry = {};
    entry.latitude = p.latitude;
    entry.longitude = p.longitude;
    for (int i = 0; i < POI_TEXT_CHARS; i++) {
        entry.name[i] = p.name[i];
        entry.comment[i] = p.comment[i];
    }
    AppendPoiEntryWithIcon(read->file, entry, p.category != 0 ? p.category : read->file->iconIndex);
    return 1;
}

}  // namespace

int ReadGpxPoiFile(HWND window, const wchar_t *path, PoiFile *file, int room) {
    SetCursorShape(IDC_WAIT);
    // A separate PoiFile, so that a refusal halfway through leaves the caller's as it was.
    PoiFile points;
    // TakeWaypoint falls back on this icon, and the move below replaces the caller's whole file,
    // its icon included.
    points.iconIndex = file->iconIndex;
    PoiRead read = {&points, room - file->count, 0};
    GpxReadResult result = {};
    const int opened = ReadGpxFile(path, GPX_WAYPOINT, TakeWaypoint, &read, &result);
    SetCursorShape(IDC_ARROW);
    if (!opened) {
        MessageBoxW(window, L"Open POI File failed!", kProgramCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    if (result.status == GPX_READ_REFUSED) {
        ShowRefusal(window, path, result);
        return 0;
    }
    // Add POI gives an empty file: the points move in whole.
    if (file->count == 0) *file = std::move(points);
    else
        for (int n = 0; n < points.count; n++) AppendPoiEntryWithIcon(file, PoiEntryAt(&points, n), PoiIconAt(&points, n));
    file->source = POI_SOURCE_GPX;
    file->skipped += result.skippedWaypoints;
    // The count is taken after appending, so the note gives the file's total.
    if (read.cut != 0) NoteFileCut(path, read.cut, file->count);
    return 1;
}
