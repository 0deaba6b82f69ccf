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

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

#include "platform/internal/failure_cause.h"
#include "platform/internal/port_lookup.h"
#include "platform/internal/serial_fd.h"

namespace {

// Bounds line_ when the peer never sends a newline: 1024 characters are still kept, the 1025th
// drops the line.
constexpr size_t kLineLimit = 1024;
// Applies to each address in turn, not to the whole attempt: a host with two silent addresses
// takes about 6 s to fail.
constexpr int kConnectTimeoutMs = 3000;

// line_ and overlong_ are touched only in OnBytes, which the base class calls from its poller
// thread, so they need no lock.
class GpsdDevice final : public FdDevice {
public:
    using FdDevice::FdDevice;

protected:
    // Makes Present() also watch POLLRDHUP, so a connection the other end has closed counts as
    // gone.
    bool IsSocket() const override { return true; }

    // TCP may cut the stream anywhere, so an unfinished line waits in line_ for the next call:
    // "$GPG" followed by "GA,1\r\n" delivers one sentence, "$GPGGA,1\r\n".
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
                if (line_.size() > kLineLimit) {
                    // The flag stays set until the newline; otherwise the tail of a dropped line
                    // could begin with '$' and pass as a sentence.
                    overlong_ = true;
                    line_.clear();
                }
            }
        }
        // All sentences completed by this read go to the port in one piece; a read that completes
        // none delivers nothing.
        if (!out.empty()) core->Deliver(out.data(), out.size());
    }

    // Reports every byte as written, so a program that configures its receiver sees success, while
    // the connection carries nothing but the initial request.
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
        // "[::1]" keeps port 2947, "[::1]:3000" gives host "::1" and port "3000"; anything but a
        // colon after the bracket is refused.
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':') return false;
            *port = hostPort.substr(close + 2);
        }
    } else {
        // The last colon separates the port, so an IPv6 address has to be written in brackets.
        size_t colon = hostPort.rfind(':');
        if (colon == std::string::npos) {
            *host = hostPort;
        } else {
            *host = hostPort.substr(0, colon);
            *port = hostPort.substr(colon + 1);
        }
    }
    // The defaults stand in only for parts left out altogether: "host:" and ":2947" are refused.
    if (host->empty() || port->empty()) return false;
    for (char c : *port)
        if (c < '0' || c > '9') return false;
    return true;
}

// Real time rather than the platform clock, because poll() also counts its timeout in real
// milliseconds.
uint64_t RealMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The reason a connection failed, as the cause line words it ("connection refused").
std::string ConnectReason(int error) {
    if (error == ECONNREFUSED) return "connection refused";
    if (error == ETIMEDOUT) return "no answer";
    std::string text = PlatformErrnoText(error);
    // The cast matters: std::tolower is undefined for a negative char.
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// A connected, non-blocking socket, or -1 with the reason in *why.
int Connect(const std::string &host, const std::string &port, int timeoutMs, std::string *why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0) {
        *why = "unknown host " + host;
        return -1;
    }
    int fd = -1;
    int failure = ECONNREFUSED;
    // Tries the addresses in the resolver's order until one connects; each failed socket is closed
    // and fd set back to -1, which keeps the loop going.
    for (addrinfo *a = list; a != nullptr && fd < 0; a = a->ai_next) {
        // Non-blocking from the start, so connect() returns at once with EINPROGRESS and the poll
        // below can limit the wait.
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            failure = errno;
            continue;
        }
        int r = connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0) failure = errno;
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t len = sizeof error;
            const int ready = poll(&p, 1, timeoutMs);
            // A writable socket only means the attempt has ended; SO_ERROR tells whether it
            // succeeded. r becomes 0 only in the last branch, so the other outcomes close the
            // socket below.
            if (ready == 0) failure = ETIMEDOUT;
            else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) failure = errno;
            else if (error != 0) failure = error;
            else r = 0;
        }
        if (r != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(list);
    if (fd < 0) *why = ConnectReason(failure);
    return fd;
}

// Waits for buffer space at most 20 times, up to 100 ms each, so a peer that stops reading holds
// the caller for about 2 s in all.
bool SendAll(int fd, const char *text) {
    size_t n = std::strlen(text), done = 0;
    int stalls = 0;
    while (done < n) {
        ssize_t w = send(fd, text + done, n - done, MSG_NOSIGNAL);
        if (w > 0) {
            done += static_cast<size_t>(w);
        } else if (w < 0 && (errno == EAGAIN || errno == EINTR) && stalls++ < 20) {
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
        PlatformSetFailureCause("not HOST:PORT");
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    std::string why;
    int fd = Connect(host, port, kConnectTimeoutMs, &why);
    // The device takes over fd and closes it in its destructor; when the request cannot be sent,
    // fd is still ours and is closed below. If Connect failed, its reason in why is left as it is.
    if (fd >= 0 && !SendAll(fd, "?WATCH={\"enable\":true,\"nmea\":true}\n")) why = ConnectReason(errno);
    else if (fd >= 0) return std::make_unique<GpsdDevice>(fd);
    if (fd >= 0) close(fd);
    PlatformSetFailureCause(why);
    *error = ERROR_DEVICE_NOT_CONNECTED;
    return nullptr;
}

// Sends nothing and judges by the greeting alone. The clock starts before Connect, so the greeting
// gets what is left: with timeoutMs 200 and 50 ms spent connecting, 150 ms.
bool PlatformProbeGpsd(const std::string &hostPort, int timeoutMs, std::string *why) {
    std::string host, port, reason;
    if (!SplitHostPort(hostPort, &host, &port)) {
        if (why) *why = "not HOST:PORT";
        return false;
    }
    const uint64_t start = RealMs();
    int fd = Connect(host, port, timeoutMs, &reason);
    // gpsd greets every client with its VERSION report at once.
    std::string greeting;
    // The greeting may arrive in pieces; reading stops at the first newline or once 256 bytes are
    // in, so a talkative stranger cannot keep the loop running.
    while (fd >= 0 && greeting.find('\n') == std::string::npos && greeting.size() < 256) {
        const uint64_t spent = RealMs() - start;
        pollfd p{fd, POLLIN, 0};
        // The elapsed time is tested first because a negative timeout would make poll() wait
        // forever.
        if (spent >= static_cast<uint64_t>(timeoutMs) ||
            poll(&p, 1, timeoutMs - static_cast<int>(spent)) <= 0) {
            reason = "no answer";
            break;
        }
        char buffer[256];
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            reason = n == 0 ? "closed the connection" : ConnectReason(errno);
            break;
        }
        greeting.append(buffer, static_cast<size_t>(n));
    }
    if (fd >= 0) close(fd);
    // Only the start has to match, so a greeting cut short by a timeout can still count; that is
    // why a reason already set is discarded on success.
    const bool answers = greeting.rfind("{\"class\":\"VERSION\"", 0) == 0;
    if (!answers && reason.empty()) reason = "not a gpsd";
    if (why) *why = answers ? "" : reason;
    return answers;
}
