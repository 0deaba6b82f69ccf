// Platform-internal: a port device read from a descriptor (a tty, a TCP connection). A poller
// thread waits for input or a hang-up, so the reader itself always waits on the port's queue.
#pragma once
#include <atomic>
#include <thread>

#include "platform/internal/serial_port.h"

class FdDevice : public SerialDevice {
public:
    // Takes ownership of fd (closed in the destructor, never earlier: other threads may still
    // ask Present of it).
    explicit FdDevice(int fd);
    ~FdDevice() override;
    bool Start(PortCore *core) override;
    void Stop() override;
    bool Present() override;

protected:
    // Bytes read from the descriptor, on the poller thread. The default delivers them as they are.
    virtual void OnBytes(PortCore *core, const char *bytes, size_t n);
    // POLLRDHUP counts as gone (a socket whose peer closed).
    virtual bool IsSocket() const { return false; }
    // Writes to the non-blocking descriptor, waiting for room a bounded time (a stalled receiver
    // must not hang the caller): what went is in *done; a write that timed out still succeeds.
    // Sockets are written without SIGPIPE.
    bool WriteBounded(const void *bytes, size_t n, size_t *done, DWORD *error);
    int fd_;

private:
    void Poll(PortCore *core);
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread poller_;
};
