/*
 * Records the GPS track as samples, each going to the log file and to the lists of points.
 * StartTrackLog builds the path and takes the first sample; after that TrackTimerTick takes one
 * per tick while the link runs with a valid fix, and drops the recorded track once the link has
 * stopped. The file gets longitude and latitude, the lists truncated pixels. The path and the
 * lists change under trackLock, which CreateTrackLock must set up first, as entering it before
 * then does nothing.
 */
#include "mapview/track_log.h"

#include <cwchar>

#include "mapview/track_lists.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapview/track_timer.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "mapview/track_line.h"
#include "shell/text_copy.h"
#include "platform/win.h"
#include "shell/view_state.h"

wchar_t trackLogPath[MAX_PATH] = {};
int viewedLogLoaded = 0;
wchar_t viewedLogPath[MAX_PATH] = {};
wchar_t viewedLogTitle[MAX_PATH] = {};
int viewedLogSource = TRACK_SOURCE_LOG;
long viewedLogSkipped = 0;

namespace {

CRITICAL_SECTION trackLock;
bool trackLockReady = false;

// The track-log folder of the chosen storage, or false when the path is to be left as it is.
bool TrackFolder(wchar_t folder[MAX_PATH]) {
    if (ValidStorageLocation(storageLocation) == 0) {
        wchar_t documents[MAX_PATH] = {};
        if (!SHGetSpecialFolderPath(nullptr, documents, CSIDL_PERSONAL, FALSE)) return false;
        std::swprintf(folder, MAX_PATH, L"%ls\\My GPS\\Track Log", documents);
        return true;
    }
    if (!storageCardPresent) return false;
    CopyText(folder, MAX_PATH, L"\\Storage Card\\My Documents\\My GPS\\Track Log");
    return true;
}

// Opens (or creates) the log and, with a line, appends it at the end. A short write is cut off
// again, so that the lines before it stay whole and the next sample starts a line of its own.
void AppendLine(const char *line, int length) {
    // The file is open only for this one line and without sharing: while another handle to it is
    // open the call fails, and the line is lost.
    HANDLE file = CreateFileW(trackLogPath, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (length <= 0) {
        CloseHandle(file);
        return;
    }
    LONG high = 0;
    DWORD low = SetFilePointer(file, 0, &high, FILE_END);
    // 0xFFFFFFFF can also be the true low half of a large file's end, so only GetLastError tells
    // it from a failure.
    if (low != INVALID_SET_FILE_POINTER || GetLastError() == 0) {
        DWORD written = 0;
        BOOL ok = WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
        if (!ok || written != static_cast<DWORD>(length)) {
            // low and high still hold the old end: if 20 of 45 bytes reach a 900-byte file, it is
            // cut back to 900. The copy is needed because SetFilePointer writes the new high half
            // through its pointer.
            LONG backHigh = high;
            SetFilePointer(file, static_cast<LONG>(low), &backHigh, FILE_BEGIN);
            SetEndOfFile(file);
        }
    }
    CloseHandle(file);
}

}  // namespace

void CreateTrackLock() {
    if (trackLockReady) return;
    InitializeCriticalSection(&trackLock);
    trackLockReady = true;
}

void DeleteTrackLock() {
    if (!trackLockReady) return;
    DeleteCriticalSection(&trackLock);
    trackLockReady = false;
}

void EnterTrackLock() {
    if (trackLockReady) EnterCriticalSection(&trackLock);
}

void LeaveTrackLock() {
    if (trackLockReady) LeaveCriticalSection(&trackLock);
}

void ClearTrackLogPath() {
    EnterTrackLock();
    trackLogPath[0] = 0;
    LeaveTrackLock();
}

void ClearRecordedTrackMap() {
    EnterTrackLock();
    Clear(&recordedTrackMap);
    LeaveTrackLock();
}

void LocalSampleTime(SYSTEMTIME *local) {
    SYSTEMTIME utc = {};
    FILETIME utcFile = {}, localFile = {};
    GetSystemTime(&utc);
    // When a conversion fails the sample carries UTC instead of local time.
    if (!SystemTimeToFileTime(&utc, &utcFile) || !FileTimeToLocalFileTime(&utcFile, &localFile) ||
        !FileTimeToSystemTime(&localFile, local))
        *local = utc;
}

TrackPoint BaseWorldPoint(double latitude, double longitude, const SYSTEMTIME &time) {
    MapPoint origin = {1, 0.0, 0.0, ViewCentre.x, ViewCentre.y, 0.0, 0.0};
    PointD p = ProjectToWorld(origin, latitude, longitude, WorldBaseScale);
    return TrackPoint{TruncToPixel(p.x), TruncToPixel(p.y), time};
}

void StartTrackLog(HWND window) {
    SYSTEMTIME local;
    LocalSampleTime(&local);
    wchar_t folder[MAX_PATH];
    if (TrackFolder(folder)) {
        wchar_t name[TRACK_FILE_NAME_CHARS];
        TrackLogFileName(local, name);
        EnterTrackLock();
        std::swprintf(trackLogPath, MAX_PATH, L"%ls%ls", folder, name);
        LeaveTrackLock();
    }
    RecordTrackSample(window, FixOnMap, FixOnWorld);
}

void RecordTrackSample(HWND, const MapPoint &fixOnMap, const MapPoint &fixOnWorld) {
    // Held across the file write too, so that trackLogPath cannot change between its test and its
    // use. The time is read once, so the line and both points agree.
    EnterTrackLock();
    SYSTEMTIME local;
    LocalSampleTime(&local);
    char timeText[TRACK_TIME_CHARS];
    TrackTimeText(local, timeText);

    if (trackLoggerEnabled && trackLogPath[0] != 0) {
        char line[TRACK_LINE_BYTES];
        // Without a valid fix the length is 0 and AppendLine only makes sure the file exists, so
        // the first sample from StartTrackLog can leave an empty log.
        int length = LinkValidFix() ? FormatTrackLine(fixOnWorld.longitude, fixOnWorld.latitude, timeText, line) : 0;
        AppendLine(line, length);
    }
    if (Calibrated && MapImageLoaded() && fixOnMap.valid)
        Append(&recordedTrackMap, TrackPoint{TruncToPixel(fixOnMap.imageX), TruncToPixel(fixOnMap.imageY), local});
    if (fixOnWorld.valid) Append(&recordedTrackWorld, BaseWorldPoint(fixOnWorld.latitude, fixOnWorld.longitude, local));
    LeaveTrackLock();
}

void TrackTimerTick(HWND window) {
    if (!LinkRunning()) {
        // The tick ends its own timer here. Clearing the path and the flag along with the lists
        // keeps a later sample from reaching the finished log.
        EnterTrackLock();
        Clear(&recordedTrackWorld);
        Clear(&recordedTrackMap);
        KillTrackTimer();
        trackLogPath[0] = 0;
        trackLoggerEnabled = 0;
        LeaveTrackLock();
    } else if (LinkValidFix()) {
        RecordTrackSample(window, FixOnMap, FixOnWorld);
    }
    if (ViewId == VIEW_MAP && window) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
}
