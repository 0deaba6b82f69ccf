// The platform clock: virtual (tests, script runner) or the host's monotonic clock.
//
// The virtual clock reads 0 at start and moves only through SettleSetClock (PlatformAdvanceClock,
// Sleep and timed waits on the UI thread). Its wall-clock time is the profile's [clock] start,
// a local time in the profile's zone, plus the virtual milliseconds.
#include "platform/clock.h"

#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal/backend.h"
#include "platform/internal/clock.h"
#include "platform/internal/profile.h"
#include "platform/internal/settle.h"

namespace {

const std::chrono::steady_clock::time_point gRealStart = std::chrono::steady_clock::now();

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Offsets of one zone from its compiled TZif file (the 32-bit section covers 1901..2038).
struct ZoneTable {
    std::vector<int64_t> transitions;  // UTC seconds
    std::vector<int32_t> offsetAfter;  // offset in force from that transition on
    int32_t initialOffset = 0;

    int32_t OffsetAt(int64_t utc) const {
        auto it = std::upper_bound(transitions.begin(), transitions.end(), utc);
        if (it == transitions.begin()) return initialOffset;
        return offsetAfter[static_cast<size_t>(it - transitions.begin() - 1)];
    }
};

bool ZoneNameIsSafe(const std::string &name) {
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '/' || c == '_' || c == '-' || c == '+';
        if (!ok) return false;
    }
    return true;
}

uint32_t Be32(const unsigned char *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool LoadZone(const std::string &name, ZoneTable *zone) {
    if (name == "UTC" || name == "Etc/UTC") return true;
    if (!ZoneNameIsSafe(name)) return false;
    std::string path = "/usr/share/zoneinfo/" + name;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> data;
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && data.size() < (1u << 20)) {
        data.insert(data.end(), buf, buf + n);
    }
    std::fclose(f);
    if (data.size() < 44 || std::memcmp(data.data(), "TZif", 4) != 0) return false;
    uint32_t timecnt = Be32(&data[32]), typecnt = Be32(&data[36]);
    size_t need = 44 + size_t(timecnt) * 5 + size_t(typecnt) * 6;
    if (typecnt == 0 || data.size() < need) return false;
    const unsigned char *times = &data[44];
    const unsigned char *idx = times + timecnt * 4;
    const unsigned char *types = idx + timecnt;
    auto offsetOf = [&](unsigned t) {
        return static_cast<int32_t>(Be32(types + 6 * std::min<unsigned>(t, typecnt - 1)));
    };
    zone->initialOffset = offsetOf(0);
    for (uint32_t i = 0; i < timecnt; ++i) {
        zone->transitions.push_back(static_cast<int32_t>(Be32(times + 4 * i)));
        zone->offsetAfter.push_back(offsetOf(idx[i]));
    }
    return true;
}

// "2007-01-19 15:30:45" (seconds optional) as local seconds since 1970.
bool ParseLocal(const std::string &text, int64_t *localSeconds) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int got = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    if (got < 5 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 60) {
        return false;
    }
    *localSeconds = DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s;
    return true;
}

int64_t VirtualStartUnixMs() {
    // Recomputed when the profile's [clock] values change (tests set them before use).
    struct Cache {
        std::mutex m;
        std::string cachedStart, cachedZone;
    };
    static Cache *cache = new Cache;  // never destroyed: reader threads may ask while the process exits
    std::string &cachedStart = cache->cachedStart, &cachedZone = cache->cachedZone;
    static int64_t startMs = 0;
    static bool valid = false;
    const DeviceProfile &p = PlatformProfile();
    std::lock_guard<std::mutex> g(cache->m);
    if (valid && cachedStart == p.clockStart && cachedZone == p.clockZone) return startMs;
    cachedStart = p.clockStart;
    cachedZone = p.clockZone;
    valid = true;
    int64_t local = 0;
    if (!ParseLocal(p.clockStart, &local) && !ParseLocal("2007-01-19 15:30:45", &local)) return startMs = 0;
    ZoneTable zone;
    if (!LoadZone(p.clockZone, &zone)) {
        std::fprintf(stderr, "satrova: unknown clock zone \"%s\", using UTC\n", p.clockZone.c_str());
    }
    // The offset in force at the local time; twice to settle near a transition.
    int64_t utc = local - zone.OffsetAt(local);
    utc = local - zone.OffsetAt(utc);
    return startMs = utc * 1000;
}

}  // namespace

bool PlatformClockIsVirtual() {
    const PlatformBackend *b = PlatformCurrentBackend();
    return b == nullptr || b->virtualClock;
}

uint64_t PlatformNowMs() {
    if (PlatformClockIsVirtual()) return SettleClockNow();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - gRealStart)
                                     .count());
}

DWORD GetTickCount() { return static_cast<DWORD>(PlatformNowMs()); }

int64_t PlatformWallClockUnixMs() {
    if (PlatformClockIsVirtual()) return VirtualStartUnixMs() + static_cast<int64_t>(SettleClockNow());
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

void Sleep(DWORD ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    if (!PlatformClockIsVirtual()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // A settle point nobody wakes: only the clock ends it.
    std::mutex m;
    SettlePoint point;
    std::unique_lock<std::mutex> lock(m);
    point.Wait(lock, [] { return false; }, ms == INFINITE ? ~0ull : ms);
}
