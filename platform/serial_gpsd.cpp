// A receiver owned by gpsd: a TCP connection to it, asking for the receiver's own NMEA.
//
// After the request
//   ?WATCH={"enable":true,"nmea":true}
// gpsd sends JSON reports ({"class":"VERSION",...}, DEVICES, WATCH) and then the sentences as the
// receiver sent them, one a line. Sentence lines ('$' or '!') are passed on with CR LF; every
// other line is dropped, and so is a line longer than any sentence could be.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

#include "platform/internal/serial_fd.h"

namespace {

constexpr size_t kLineLimit = 1024;
constexpr int kConnectTimeoutMs = 3000;

class GpsdDevice final : public FdDevice {
public:
    using FdDevice::FdDevice;

protected:
    // Connect and SendAll work on a socket, not a tty, so the base class is told which kind of
    // descriptor it holds.
    bool IsSocket() const override { return true; }

    // TCP can cut a line anywhere, so line_ and overlong_ carry an unfinished line from one call
    // to the next. The pieces "$GPR" and "MC,1\n" give one "$GPRMC,1" with CR LF. Sentences
    // finished in one call are gathered in out, so the port is given them in a single Deliver.
    void OnBytes(PortCore *core, const char *bytes, size_t n) override {
        std::string out;
        for (size_t i = 0; i < n; ++i) {
            const char c = bytes[i];
            if (c == '\n') {
                if (!overlong_ && !line_.empty() && (line_[0] == '$' || line_[0] == '!')) {
                    out += line_;
                    out += "\r\n";
                }
                line_.clear();
                overlong_ = false;
            } else if (c != '\r' && !overlong_) {
                line_ += c;
                // A line of exactly 1024 bytes is kept; the 1025th byte discards it. The flag then
                // skips the rest up to the line feed, as otherwise the tail would be gathered as a
                // line of its own.
                if (line_.size() > kLineLimit) {
                    overlong_ = true;
                    line_.clear();
                }
            }
        }
        if (!out.empty()) core->Deliver(out.data(), out.size());
    }

    // Claiming all n bytes makes PortCore::Write succeed. Returning false with no error code would
    // make it mark the port as vanished.
    bool Write(const void *, size_t n, size_t *done, DWORD *) override {
        *done = n;  // nothing goes back to a receiver through gpsd
        return true;
    }

private:
    std::string line_;
    bool overlong_ = false;
};

// "HOST:PORT", "[V6ADDR]:PORT", "HOST" (port 2947), "" (localhost).
bool SplitHostPort(const std::string &hostPort, std::string *host, std::string *port) {
    *host = "localhost";
    *port = "2947";
    if (hostPort.empty()) return true;
    if (hostPort[0] == '[') {
        size_t close = hostPort.find(']');
        if (close == std::string::npos) return false;
        *host = hostPort.substr(1, close - 1);
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':') return false;
            *port = hostPort.substr(close + 2);
        }
    } else {
        // The last colon splits host from port, so an IPv6 address needs its brackets:
        // "[::1]:2948" gives "::1" and "2948", while a bare "::1" would give host ":" and port
        // "1".
        size_t colon = hostPort.rfind(':');
        if (colon == std::string::npos) {
            *host = hostPort;
        } else {
            *host = hostPort.substr(0, colon);
            *port = hostPort.substr(colon + 1);
        }
    }
    // The defaults stand in only for a part that was left out. "host:" and ":2947" are refused,
    // and so is a service name in place of a number.
    if (host->empty() || port->empty()) return false;
    for (char c : *port)
        if (c < '0' || c > '9') return false;
    return true;
}

// A connected, non-blocking socket, or -1.
int Connect(const std::string &host, const std::string &port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0) return -1;
    int fd = -1;
    // The addresses are tried in the resolver's order until one connects. A failed attempt sets fd
    // back to -1, which keeps the loop going and is also the result when none answers. The timeout
    // applies to each address, so several silent ones add up.
    for (addrinfo *a = list; a != nullptr && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int r = connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t len = sizeof error;
            // POLLOUT is also raised when a connection attempt fails, so only SO_ERROR tells
            // whether it succeeded.
            if (poll(&p, 1, kConnectTimeoutMs) == 1 &&
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0)
                r = 0;
        }
        if (r != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(list);
    return fd;
}

bool SendAll(int fd, const char *text) {
    size_t n = std::strlen(text), done = 0;
    int stalls = 0;
    while (done < n) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
        // SIGPIPE that would end the process.
        ssize_t w = send(fd, text + done, n - done, MSG_NOSIGNAL);
        if (w > 0) {
            done += static_cast<size_t>(w);
        } else if (w < 0 && (errno == EAGAIN || errno == EINTR) && stalls++ < 20) {
            // The socket is non-blocking, so a full send buffer is waited out here. At most 20
            // stalls of up to 100 ms are allowed for the whole text, about 2 s.
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<SerialDevice> PlatformOpenGpsdDevice(const std::string &hostPort, DWORD *error) {
    std::string host, port;
    if (!SplitHostPort(hostPort, &host, &port)) {
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    int fd = Connect(host, port);
    if (fd < 0 || !SendAll(fd, "?WATCH={\"enable\":true,\"nmea\":true}\n")) {
        if (fd >= 0) close(fd);
        *error = ERROR_DEVICE_NOT_CONNECTED;
        return nullptr;
    }
    return std::make_unique<GpsdDevice>(fd);
}
