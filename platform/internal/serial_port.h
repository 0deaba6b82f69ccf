// Platform-internal: the inside of a serial port handle.
//
// Every kind of port ends in the same receive queue in memory (PortCore), so waiting, timeouts,
// purging and the event mask work alike for all of them, and every wait is a SettlePoint the
// script runner can see. A device fills the queue its own way:
//   tty, gpsd      a poller thread reads the descriptor and calls Deliver
//   replay         Pump adds the bursts that are due on the platform clock
//   script         the script runner's pushes call Deliver
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/serial.h"
#include "platform/internal/settle.h"

class PortCore;

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Starts feeding `core` (a poller thread, for instance). False: the port cannot be used.
    virtual bool Start(PortCore *core) { (void)core; return true; }
    // Ends the feeding; no Deliver call happens after it returns. Called once, at close.
    virtual void Stop() {}
    // Under the core's mutex: append what is due at platform time `nowMs` to `queue` and return
    // the platform time when more will be due (~0ull: only Deliver brings more).
    virtual uint64_t Pump(std::string &queue, uint64_t nowMs) { (void)queue; (void)nowMs; return ~0ull; }
    // Applies the line settings (baud, byte size, parity, stop bits). False with a Win32 error.
    virtual bool ApplyLine(const DCB &dcb, DWORD *error) { (void)dcb; (void)error; return true; }
    // Overwrites the line settings with what the device reports, if it has its own.
    virtual void ReadLine(DCB *dcb) { (void)dcb; }
    // A synchronous check that the device is still there.
    virtual bool Present() { return true; }
    // Drops what the device itself buffers (the tty driver's queues).
    virtual void Purge(bool input, bool output) { (void)input; (void)output; }
    virtual bool Write(const void *bytes, size_t n, size_t *done, DWORD *error) {
        (void)bytes; (void)error;
        *done = n;
        return true;
    }
    virtual bool Escape(DWORD function) { (void)function; return true; }
};

// What a port was opened as, for the script runner and the Bluetooth radio.
struct PortOrigin {
    int comIndex = -1;
    bool script = false;     // pushes for comIndex land here
    bool bluetooth = false;  // reached through a virtual port: the radio going off drops it
};

class PortCore {
public:
    PortCore(std::unique_ptr<SerialDevice> device, PortOrigin origin, const DCB &initial);
    ~PortCore();

    bool Start();
    // The handle was closed: wake every waiter (they fail with ERROR_INVALID_HANDLE) and stop
    // the device.
    void Close();

    // From the device's feeder: bytes received, or the device gone.
    void Deliver(const void *bytes, size_t n);
    void MarkVanished();

    BOOL Read(void *buffer, DWORD size, DWORD *done);
    BOOL Write(const void *buffer, DWORD size, DWORD *done);
    BOOL GetState(DCB *dcb);
    BOOL SetState(const DCB *dcb);
    BOOL GetTimeouts(COMMTIMEOUTS *t);
    BOOL SetTimeouts(const COMMTIMEOUTS *t);
    BOOL SetMask(DWORD mask);
    BOOL GetMask(DWORD *mask);
    BOOL WaitEvent(DWORD *events);
    BOOL ClearError(DWORD *errors, COMSTAT *status);
    BOOL Setup(DWORD inQueue, DWORD outQueue);
    BOOL Purge(DWORD flags);
    BOOL Escape(DWORD function);

    const PortOrigin &Origin() const { return origin_; }
    // Bytes waiting (for the script runner's drained check).
    size_t Queued();
    // For the script runner's `await input`: every byte the device has delivered so far, the
    // bytes still queued, and whether the device is gone.
    void Input(uint64_t *received, size_t *queued, bool *vanished);

    // The receive queue holds at most this much; more is dropped with CE_RXOVER.
    static constexpr size_t kQueueLimit = 64 * 1024;
    // After a vanished device has been reported once, a further WaitEvent waits this long (or
    // until the mask changes or the handle is closed) before it fails again, so a reader that
    // loops on its wait does not spin until it is stopped.
    static constexpr uint64_t kVanishedRetryMs = 1000;

private:
    // Mutex held. Pumps the device; returns when more will be due.
    uint64_t PumpLocked();
    // Mutex held. FALSE with the error for a closed or vanished port, else TRUE.
    bool UsableLocked(bool allowQueuedData);

    std::mutex mutex_;
    SettlePoint settle_;
    std::unique_ptr<SerialDevice> device_;
    PortOrigin origin_;
    std::string queue_;
    uint64_t received_ = 0;
    DCB dcb_;
    COMMTIMEOUTS timeouts_{};
    DWORD mask_ = 0;
    DWORD errors_ = 0;
    bool errorEvent_ = false;
    uint64_t maskSeq_ = 0;
    uint64_t abortSeq_ = 0;
    bool closed_ = false;
    bool vanished_ = false;
    bool vanishReported_ = false;  // a WaitEvent has returned the vanishing once
    bool stopped_ = false;
};

// The DCB a freshly opened port reports: 8N1 at `baud`, binary, DTR and RTS on, no flow control.
DCB PlatformDefaultDcb(DWORD baud);

// Opens what a port mapping names (a tty path, "replay:FILE", "script", "gpsd:HOST:PORT")
// as COM index `origin.comIndex`. Null with *error set on failure.
std::shared_ptr<PortCore> PlatformOpenPortSource(const std::string &source, PortOrigin origin, DWORD *error);

// The devices (serial_tty.cpp, serial_gpsd.cpp, serial_replay.cpp).
std::unique_ptr<SerialDevice> PlatformOpenTtyDevice(const std::string &path, DWORD *error);
std::unique_ptr<SerialDevice> PlatformOpenGpsdDevice(const std::string &hostPort, DWORD *error);
std::unique_ptr<SerialDevice> PlatformOpenReplayDevice(const std::string &file, DWORD *error);

// Every open port (for pushes, hang-ups and the radio): calls f for each under the registry lock.
void PlatformForEachOpenPort(void (*f)(PortCore &core, void *context), void *context);
// Drops every port reached through a Bluetooth virtual port (the radio went off).
void PlatformSerialDropBluetoothPorts();
