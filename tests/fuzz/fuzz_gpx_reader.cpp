// The GPX reader on any document: the first byte picks the kinds of points asked for and the size
// of the pieces the rest is fed in. Every point it hands on has coordinates in range and
// terminated texts, only of the kinds asked for; the same document fed whole gives the same
// outcome, and when it is read the same points (expat may name an error differently by the
// pieces it was given); and reading it as the viewed log keeps exactly its track points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

#include "mapview/track_lists.h"
#include "mapview/gpx_reader.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "platform/win.h"
#include "tests/fuzz/support/fuzz_sandbox.h"

namespace {

// A refused file's message is answered at once.
int Answer(HWND, const wchar_t *, const wchar_t *, UINT) { return IDOK; }

struct Taken {
    int kinds;
    std::vector<GpxPoint> points;
};

int Take(void *context, const GpxPoint &p) {
    Taken *taken = static_cast<Taken *>(context);
    if ((p.kind & taken->kinds) == 0 || !std::isfinite(p.latitude) || std::fabs(p.latitude) > 90.0 ||
        !std::isfinite(p.longitude) || std::fabs(p.longitude) > 180.0 || std::wcslen(p.name) >= POI_TEXT_CHARS ||
        std::wcslen(p.comment) >= POI_TEXT_CHARS || p.category < 0 || p.category > 30 || p.line < 1)
        __builtin_trap();
    taken->points.push_back(p);
    return 1;
}

GpxReadResult Read(const uint8_t *data, size_t size, size_t piece, Taken *taken) {
    GpxReader reader;
    StartGpxReader(&reader, taken->kinds, Take, taken);
    for (size_t at = 0; at < size; at += piece) FeedGpxReader(&reader, data + at, size - at < piece ? size - at : piece);
    return FinishGpxReader(&reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const int kinds = (data[0] & 7) != 0 ? data[0] & 7 : 7;
    const size_t piece = 1 + (data[0] >> 3);
    ++data;
    --size;
    Taken inPieces{kinds, {}}, whole{kinds, {}};
    const GpxReadResult a = Read(data, size, piece, &inPieces);
    const GpxReadResult b = Read(data, size, size + 1, &whole);
    if (a.status != b.status) __builtin_trap();
    if (a.status != GPX_READ_REFUSED && inPieces.points.size() != whole.points.size()) __builtin_trap();
    if (a.status == GPX_READ_REFUSED && (a.error[0] == 0 || a.errorLine < 1)) __builtin_trap();
    for (size_t i = 0; a.status != GPX_READ_REFUSED && i < whole.points.size(); ++i)
        if (std::memcmp(&inPieces.points[i], &whole.points[i], sizeof(GpxPoint)) != 0) __builtin_trap();

    // As the viewed log: its track points (else its route points), or nothing kept at all.
    Taken tracks{GPX_TRACK_POINT | GPX_ROUTE_POINT, {}};
    const GpxReadResult t = Read(data, size, size + 1, &tracks);
    long trackPoints = 0, routePoints = 0;
    for (const GpxPoint &p : tracks.points) (p.kind == GPX_TRACK_POINT ? trackPoints : routePoints)++;
    FuzzSandboxFolder();
    PlatformSetMessageBoxHook(Answer);
    FuzzWriteFile("root/viewed.gpx", data, size);
    std::wcscpy(viewedLogPath, L"\\viewed.gpx");
    Clear(&viewedLogWorld);
    const int read = ReadViewedLog(nullptr);
    const long expected = t.status == GPX_READ_REFUSED ? 0 : t.trackSeen ? trackPoints : routePoints;
    if (read != (t.status == GPX_READ_REFUSED ? 0 : 1) || viewedLogWorld.count != expected) __builtin_trap();
    Clear(&viewedLogWorld);
    Clear(&viewedLogMap);
    return 0;
}
