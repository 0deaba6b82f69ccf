// The GPX converter on any track log: the first byte picks the zone (even: a fixed offset from
// the second byte, odd: the local zone) and the track name runs to the first NUL; the rest is the
// log, fed in pieces cut at each further NUL. The document must be well formed as far as the
// converter writes it: every <trkpt> line closed, and the counts adding up.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "mapview/track_gpx.h"

namespace {

void Collect(void *context, const char *bytes, size_t length) {
    static_cast<std::string *>(context)->append(bytes, length);
}

size_t Count(const std::string &text, const char *what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const int fixedOffset = (data[0] & 1) == 0;
    const int offsetMinutes = (static_cast<int>(data[1]) - 128) * 15;
    size_t at = 2;
    std::string name;
    while (at < size && data[at] != 0 && name.size() < 2 * GPX_NAME_BYTES) name += static_cast<char>(data[at++]);
    if (at < size && data[at] == 0) ++at;

    static std::string gpx;
    gpx.clear();
    static GpxTrack track;
    StartGpxTrack(&track, name.c_str(), fixedOffset, offsetMinutes, Collect, &gpx);
    while (at < size) {
        const uint8_t *piece = data + at;
        const void *nul = std::memchr(piece, 0, size - at);
        const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t *>(nul) - piece) : size - at;
        FeedGpxTrack(&track, piece, n);
        at += n + (nul ? 1 : 0);
    }
    EndGpxTrack(&track);
    if (Count(gpx, "<trkpt ") != static_cast<size_t>(track.points) || Count(gpx, "</trkpt>") != Count(gpx, "<trkpt ") ||
        Count(gpx, "</gpx>") != 1)
        __builtin_trap();
    return 0;
}
