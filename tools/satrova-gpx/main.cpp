// satrova-gpx: a track log as GPX 1.1 on standard output.
//
//   satrova-gpx TRACK.log [--zone ±HH:MM] > track.gpx
//
// The log's times are local: --zone gives their offset from UTC; without it the device
// profile's [clock] zone is taken, else the host's time zone (the one the program logs in).
// Exit 0 with a complete document (an empty track for an empty log), 1 with a message when the
// log cannot be read, holds no line a track log has (nothing is written then), the arguments are
// wrong or the output cannot be written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mapview/track_gpx.h"
#include "platform/internal/timefmt.h"
#include "platform/internal/profile.h"

namespace {

const char kUsage[] = "usage: satrova-gpx TRACK.log [--zone +HH:MM] > track.gpx\n";

int Usage() {
    std::fprintf(stderr, "%s", kUsage);
    return 1;
}

int Help() {
    std::printf("%s\n"
                "Writes the track log TRACK.log (as Satrova records it: longitude, latitude, ,\n"
                "YYYYMMDD hh:mm:ss a line) as a GPX 1.1 track to standard output. The log's times\n"
                "are local: --zone gives their offset from UTC, else the device profile's [clock]\n"
                "zone is taken, else the host's time zone.\n",
                kUsage);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

struct Output {
    std::string buffer;
    bool failed = false;
    const GpxTrack *track = nullptr;  // nothing goes out before the log shows a line of a track
};

bool TookALine(const GpxTrack &track) { return track.points > 0 || track.dropped > 0; }

void Flush(Output *out) {
    if (!out->buffer.empty() && std::fwrite(out->buffer.data(), 1, out->buffer.size(), stdout) != out->buffer.size())
        out->failed = true;
    out->buffer.clear();
}

void Collect(void *context, const char *bytes, size_t length) {
    Output *out = static_cast<Output *>(context);
    out->buffer.append(bytes, length);
    if (out->buffer.size() >= (1u << 16) && out->track != nullptr && TookALine(*out->track)) Flush(out);
}

// The file's name without folders and without a final ".log".
std::string TrackName(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0) name.resize(name.size() - 4);
    return name;
}

// The whole file, or false with errno set.
bool ReadWhole(const std::string &path, std::vector<unsigned char> *bytes) {
    std::FILE *in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    unsigned char chunk[1 << 16];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
    const bool failed = std::ferror(in) != 0;
    const int error = errno;
    std::fclose(in);
    errno = error;
    return !failed;
}

}  // namespace

int main(int argc, char **argv) {
    std::string path;
    const char *zone = nullptr;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Help();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--zone") == 0) {
            if (i + 1 >= argc || zone != nullptr) return Usage();
            zone = argv[++i];
        } else if (std::strncmp(argv[i], "--zone=", 7) == 0 && zone == nullptr) {
            zone = argv[i] + 7;
        } else if (path.empty() && (argv[i][0] != '-' || argv[i][1] == 0)) {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();

    int fixedOffset = 0, offsetMinutes = 0;
    if (zone != nullptr) {
        if (!ParseZoneOffset(zone, &offsetMinutes)) {
            std::fprintf(stderr, "satrova-gpx: --zone must be an offset like +01:00 or -05:30, not \"%s\"\n", zone);
            return 1;
        }
        fixedOffset = 1;
    } else {
        PlatformLoadProfile(nullptr);
        const DeviceProfile &profile = PlatformProfile();
        if (profile.clockZoneSet && !PlatformSetTimeZone(profile.clockZone.c_str())) {
            std::fprintf(stderr, "satrova-gpx: unknown time zone \"%s\" in %s; give --zone\n",
                         profile.clockZone.c_str(), profile.sourcePath.c_str());
            return 1;
        }
    }

    std::vector<unsigned char> log;
    if (!ReadWhole(path, &log)) {
        std::fprintf(stderr, "satrova-gpx: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }

    Output out;
    GpxTrack track;
    out.track = &track;
    StartGpxTrack(&track, TrackName(path).c_str(), fixedOffset, offsetMinutes, Collect, &out);
    FeedGpxTrack(&track, log.data(), log.size());
    EndGpxTrack(&track);
    if (!log.empty() && !TookALine(track)) {
        std::fprintf(stderr, "satrova-gpx: %s is not a track log: no line holds a longitude and latitude\n",
                     path.c_str());
        return 1;
    }
    Flush(&out);
    if (out.failed || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "satrova-gpx: cannot write the GPX: %s\n", std::strerror(errno));
        return 1;
    }
    if (track.dropped > 0)
        std::fprintf(stderr, "satrova-gpx: %ld point(s) left out: not a latitude and longitude\n", track.dropped);
    return 0;
}
