// replay:FILE: burst k of the log (looping) is due k + 1 seconds of platform time after the
// port was opened. Under the virtual clock nothing arrives until the clock is moved; a reader
// waiting for the next burst waits at a settle point with that burst's time as its timeout.
#include "platform/internal/serial_replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/internal/failure_cause.h"
#include "platform/internal/serial_port.h"

namespace {

// A reader that fell far behind gets the latest bursts, not an hour's worth at once.
constexpr uint64_t kMaxCatchUp = 64;

std::string SentenceType(const std::string &line) {
    // "$GPRMC,..." -> "RMC"; proprietary and short lines give "".
    if (line.size() < 6 || line[0] != '$' || line[1] == 'P') return "";
    return line.substr(3, 3);
}

class ReplayDevice final : public SerialDevice {
public:
    explicit ReplayDevice(std::vector<std::string> bursts)
        : bursts_(std::move(bursts)), openMs_(PlatformNowMs()) {}

    uint64_t Pump(std::string &queue, uint64_t nowMs) override {
        if (bursts_.empty()) return ~0ull;
        const uint64_t due = nowMs > openMs_ ? (nowMs - openMs_) / 1000 : 0;
        if (due > delivered_ + kMaxCatchUp) delivered_ = due - kMaxCatchUp;
        for (; delivered_ < due; ++delivered_) queue += bursts_[delivered_ % bursts_.size()];
        return openMs_ + (delivered_ + 1) * 1000;
    }

private:
    std::vector<std::string> bursts_;
    uint64_t openMs_;
    uint64_t delivered_ = 0;
};

}  // namespace

std::vector<std::string> PlatformSplitNmeaBursts(const std::string &log) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < log.size()) {
        size_t end = log.find('\n', pos);
        if (end == std::string::npos) break;  // no line end: cut off
        std::string line = log.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || (line[0] != '$' && line[0] != '!')) continue;
        lines.push_back(line);
    }
    bool haveRmc = false, haveGga = false;
    for (const std::string &l : lines) {
        const std::string t = SentenceType(l);
        haveRmc |= t == "RMC";
        haveGga |= t == "GGA";
    }
    const char *starter = haveRmc ? "RMC" : haveGga ? "GGA" : nullptr;
    std::vector<std::string> bursts;
    std::string current;
    for (const std::string &l : lines) {
        const bool starts = starter == nullptr || SentenceType(l) == starter;
        if (starts && !current.empty()) {
            bursts.push_back(current);
            current.clear();
        }
        current += l;
        current += "\r\n";
    }
    if (!current.empty()) bursts.push_back(current);
    return bursts;
}

std::unique_ptr<SerialDevice> PlatformOpenReplayDevice(const std::string &file, DWORD *error) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        PlatformSetFailureCause(PlatformErrnoText(errno));
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kReplayFileLimit) {
        close(fd);
        PlatformSetFailureCause("not an NMEA log file");
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    std::string log(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < log.size()) {
        ssize_t n = read(fd, log.data() + done, log.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    log.resize(done);
    return std::make_unique<ReplayDevice>(PlatformSplitNmeaBursts(log));
}
