/*
 * Binds a loopback port, then serves it from one background thread that greets every accepted
 * client and keeps its descriptor in open_. The port is known before the thread starts, so callers
 * may use it right after construction.
 */
#include "tests/support/gpsd_standin.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Listen(int *port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The zeroed address asks for port 0, so the system picks a free port and getsockname reads it
    // back.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        if (fd >= 0) close(fd);
        *port = -1;
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

}  // namespace

GpsdStandIn::GpsdStandIn(std::string sentences) : sentences_(std::move(sentences)) {
    listener_ = Listen(&port_);
    if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
}

GpsdStandIn::~GpsdStandIn() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // open_ has no lock; the join above ends the thread that fills it.
    for (int fd : open_) close(fd);
    if (listener_ >= 0) close(listener_);
}

void GpsdStandIn::Serve() {
    static const char kVersion[] = "{\"class\":\"VERSION\",\"release\":\"3.22\",\"proto_major\":3}\n";
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // The 20 ms timeout bounds how long stop_ goes unnoticed.
        if (poll(&p, 1, 20) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++clients_;
        // The terminating NUL is not sent.
        ssize_t ignored = send(client, kVersion, sizeof kVersion - 1, MSG_NOSIGNAL);
        if (!sentences_.empty()) ignored = send(client, sentences_.data(), sentences_.size(), MSG_NOSIGNAL);
        (void)ignored;
        open_.push_back(client);
    }
}

int ClosedLoopbackPort() {
    int port = -1;
    const int fd = Listen(&port);
    if (fd >= 0) close(fd);
    return port;
}
