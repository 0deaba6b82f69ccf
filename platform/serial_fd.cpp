// The poller of descriptor-backed ports. It reads whatever arrives (the queue in PortCore is the
// buffer the reader sees) and marks the port vanished on a hang-up, an error or end of file: a
// pulled USB receiver, a closed pty master, a dropped rfcomm link or a lost TCP connection.
#include "platform/internal/serial_fd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

FdDevice::FdDevice(int fd) : fd_(fd) {}

bool FdDevice::WriteBounded(const void *bytes, size_t n, size_t *done, DWORD *error) {
    const char *p = static_cast<const char *>(bytes);
    *done = 0;
    int stalls = 0;
    while (*done < n) {
        const ssize_t w = IsSocket() ? send(fd_, p + *done, n - *done, MSG_NOSIGNAL) : write(fd_, p + *done, n - *done);
        if (w > 0) {
            *done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN && stalls < 10) {
            ++stalls;
            pollfd pf{fd_, POLLOUT, 0};
            poll(&pf, 1, 100);
            continue;
        }
        if (w < 0 && errno == EAGAIN) return true;  // timed out: report what went
        *error = ERROR_DEVICE_REMOVED;
        return false;
    }
    return true;
}

FdDevice::~FdDevice() {
    Stop();
    if (wakeFd_ >= 0) close(wakeFd_);
    if (fd_ >= 0) close(fd_);
}

bool FdDevice::Start(PortCore *core) {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return false;
    poller_ = std::thread([this, core] { Poll(core); });
    return true;
}

void FdDevice::Stop() {
    if (!poller_.joinable()) return;
    stopping_ = true;
    uint64_t one = 1;
    ssize_t ignored = write(wakeFd_, &one, sizeof one);
    (void)ignored;
    poller_.join();
}

bool FdDevice::Present() {
    pollfd p{fd_, static_cast<short>(POLLIN | (IsSocket() ? POLLRDHUP : 0)), 0};
    int r;
    do r = poll(&p, 1, 0);
    while (r < 0 && errno == EINTR);
    if (r < 0) return false;
    const short gone = POLLHUP | POLLERR | POLLNVAL | (IsSocket() ? POLLRDHUP : 0);
    return (p.revents & gone) == 0;
}

void FdDevice::OnBytes(PortCore *core, const char *bytes, size_t n) { core->Deliver(bytes, n); }

void FdDevice::Poll(PortCore *core) {
    char buffer[4096];
    while (!stopping_) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int r = poll(p, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            core->MarkVanished();
            return;
        }
        if (stopping_ || (p[1].revents & POLLIN)) return;
        if (p[0].revents & POLLIN) {
            ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                OnBytes(core, buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            core->MarkVanished();  // 0: end of file / hang-up; EIO: the device is gone
            return;
        }
        if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            core->MarkVanished();
            return;
        }
    }
}
