// The receive queue, event mask, timeouts and line settings shared by every kind of port.
#include "platform/internal/serial_port.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/internal/clock.h"
#include "platform/kernel.h"

// Keeps one open port's state behind a single mutex and turns a device's bytes into Win32-style
// reads, events and errors. Bytes enter the queue either pushed through Deliver or pulled by
// PumpLocked, and leave through Read or a purge. Waiting calls sleep on settle_, so code that
// changes what they wait for wakes it after the change. Closing and vanishing are separate states:
// a closed port refuses its callers, while a vanished one still hands out the bytes already
// queued. The default line settings below are a starting point that the device may overwrite.
DCB PlatformDefaultDcb(DWORD baud) {
    DCB d{};
    d.DCBlength = sizeof(DCB);
    d.BaudRate = baud;
    d.fBinary = 1;
    d.fDtrControl = DTR_CONTROL_ENABLE;
    d.fRtsControl = RTS_CONTROL_ENABLE;
    d.fTXContinueOnXoff = 1;
    d.XonLim = 2048;
    d.XoffLim = 512;
    d.ByteSize = 8;
    d.Parity = NOPARITY;
    d.StopBits = ONESTOPBIT;
    d.XonChar = 0x11;
    d.XoffChar = 0x13;
    return d;
}

// The device gets the last word on the line settings: initial only fills in what ReadLine leaves
// alone.
PortCore::PortCore(std::unique_ptr<SerialDevice> device, PortOrigin origin, const DCB &initial)
    : device_(std::move(device)), origin_(origin), dcb_(initial) {
    device_->ReadLine(&dcb_);
}

// The device was given a pointer to this object in Start, so it must be stopped before the members
// go away. Close may have done that already.
PortCore::~PortCore() {
    if (!stopped_) device_->Stop();
}

bool PortCore::Start() { return device_->Start(this); }

// Sets closed_ and wakes the waiters first, so a blocked Read or WaitEvent returns
// ERROR_INVALID_HANDLE. A second call finds closed_ set and does nothing.
void PortCore::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
        closed_ = true;
        settle_.Wake();
    }
    // Not under the mutex: a poller thread may be waiting for it inside Deliver.
    device_->Stop();
    // Tells the destructor that the device needs no second Stop.
    stopped_ = true;
}

// Called with the mutex free, as it takes it itself. Bytes that arrive after Close are dropped.
void PortCore::Deliver(const void *bytes, size_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || n == 0) return;
    received_ += n;
    // The min keeps the subtraction from wrapping below zero. With 10 bytes of room and 25
    // arriving, the first 10 are queued, 15 are lost and the overrun is recorded, yet received_
    // still grows by 25.
    size_t room = kQueueLimit - std::min(kQueueLimit, queue_.size());
    if (n > room) {
        errors_ |= CE_RXOVER;
        errorEvent_ = true;
        n = room;
    }
    queue_.append(static_cast<const char *>(bytes), n);
    settle_.Wake();
}

// Leaves the queue alone, so Read can still drain what came in before the loss. The mutex must not
// be held by the caller.
void PortCore::MarkVanished() {
    std::lock_guard<std::mutex> lock(mutex_);
    vanished_ = true;
    settle_.Wake();
}

// Pumps first, so bytes that are due by now are counted even if nobody has read yet.
size_t PortCore::Queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    PumpLocked();
    return queue_.size();
}

// A plain snapshot: unlike Queued it does not pump, so looking at the counters changes nothing.
void PortCore::Input(uint64_t *received, size_t *queued, bool *vanished) {
    std::lock_guard<std::mutex> lock(mutex_);
    *received = received_;
    *queued = queue_.size();
    *vanished = vanished_;
}

// Needs the mutex held. Returns the platform time at which the device expects more data, or ~0 for
// no such time; waiters use it to cut their sleep short.
uint64_t PortCore::PumpLocked() {
    if (closed_ || vanished_) return ~0ull;
    const size_t before = queue_.size();
    uint64_t next = device_->Pump(queue_, PlatformNowMs());
    if (queue_.size() > kQueueLimit) {
        // The device appends straight to the queue, so the limit is applied afterwards by cutting
        // the newest bytes. The max makes sure that bytes queued before this pump are not cut.
        queue_.resize(std::max(before, kQueueLimit));
        errors_ |= CE_RXOVER;
        errorEvent_ = true;
    }
    return next;
}

// Needs the mutex held, and sets the last error when it refuses. Read and ClearError pass true, so
// a vanished port stays usable for them until its queue is empty; calls that need the live device
// pass false.
bool PortCore::UsableLocked(bool allowQueuedData) {
    if (closed_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (vanished_ && !(allowQueuedData && !queue_.empty())) {
        SetLastError(ERROR_DEVICE_REMOVED);
        return false;
    }
    return true;
}

namespace {
// Turns an absolute time into a remaining one for settle_.Wait. ~0 stays "no limit", and a time
// already past gives 0 instead of wrapping round.
uint64_t Until(uint64_t deadline) {
    if (deadline == ~0ull) return ~0ull;
    uint64_t now = PlatformNowMs();
    return deadline > now ? deadline - now : 0;
}
}  // namespace

BOOL PortCore::Read(void *buffer, DWORD size, DWORD *done) {
    if (done) *done = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    PumpLocked();
    if (!UsableLocked(true)) return FALSE;
    if (size == 0) return TRUE;
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A copy, so SetTimeouts during the wait affects only later reads.
    const COMMTIMEOUTS t = timeouts_;
    const bool anyByte = t.ReadIntervalTimeout == MAXDWORD;
    const bool atOnce = anyByte && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
    // Widened to 64 bits before multiplying, so large values cannot overflow a DWORD. A multiplier
    // of 10, a size of 100 and a constant of 500 give 1500 ms.
    const uint64_t total = static_cast<uint64_t>(t.ReadTotalTimeoutMultiplier) * size + t.ReadTotalTimeoutConstant;
    // A total of 0 means no deadline: the read then waits for its bytes unless atOnce is set.
    const uint64_t deadline = total == 0 ? ~0ull : PlatformNowMs() + total;
    // With the interval at MAXDWORD one byte is enough to finish; otherwise the read holds out for
    // the full size or the deadline.
    const size_t want = anyByte ? 1 : size;
    // Purge raises abortSeq_ to end reads in progress. Comparing with the value at entry means an
    // earlier abort does not end this read.
    const uint64_t abortSeq = abortSeq_;

    for (;;) {
        const uint64_t nextDue = PumpLocked();
        if (closed_) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        const bool timedOut = deadline != ~0ull && PlatformNowMs() >= deadline;
        if (queue_.size() >= want || vanished_ || atOnce || abortSeq != abortSeq_ || timedOut) break;
        // Sleeps until the deadline or the device's next data, whichever is sooner, because pumped
        // data appears only when the loop comes round and pumps again.
        const uint64_t wait = std::min(Until(deadline), Until(nextDue));
        settle_.Wait(lock, [&] {
            return closed_ || vanished_ || abortSeq != abortSeq_ || queue_.size() >= want;
        }, wait);
    }
    // Loss is an error only once nothing is left to hand over. A timeout or an abort with an empty
    // queue still returns TRUE, with a count of 0.
    if (queue_.empty() && vanished_) {
        SetLastError(ERROR_DEVICE_REMOVED);
        return FALSE;
    }
    const size_t n = std::min<size_t>(size, queue_.size());
    std::memcpy(buffer, queue_.data(), n);
    queue_.erase(0, n);
    if (done) *done = static_cast<DWORD>(n);
    return TRUE;
}

BOOL PortCore::Write(const void *buffer, DWORD size, DWORD *done) {
    if (done) *done = 0;
    {
        // Held only for the check: the device write runs without the mutex, so a slow write does
        // not hold up Deliver or a reader.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!UsableLocked(false)) return FALSE;
    }
    if (size == 0) return TRUE;
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    size_t written = 0;
    DWORD error = 0;
    if (!device_->Write(buffer, size, &written, &error)) {
        SetLastError(error ? error : ERROR_DEVICE_REMOVED);
        // An error of 0 is treated as a removed device too. MarkVanished locks the mutex, which is
        // why it must be free here.
        if (error == ERROR_DEVICE_REMOVED || error == 0) MarkVanished();
        return FALSE;
    }
    if (done) *done = static_cast<DWORD>(written);
    return TRUE;
}

BOOL PortCore::GetState(DCB *dcb) {
    if (dcb == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!UsableLocked(false)) return FALSE;
    DCB d = dcb_;
    // Starts from the cached settings, so fields the device does not report keep their last known
    // values.
    device_->ReadLine(&d);
    *dcb = d;
    return TRUE;
}

BOOL PortCore::SetState(const DCB *dcb) {
    if (dcb == nullptr || dcb->BaudRate == 0 || dcb->ByteSize < 5 || dcb->ByteSize > 8 ||
        dcb->Parity > SPACEPARITY || dcb->StopBits > TWOSTOPBITS ||
        (dcb->StopBits == ONE5STOPBITS && dcb->ByteSize != 5)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!UsableLocked(false)) return FALSE;
    DWORD error = 0;
    // dcb_ is replaced only after the device accepts, so a refused request leaves the cached
    // settings as they were.
    if (!device_->ApplyLine(*dcb, &error)) {
        SetLastError(error ? error : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    dcb_ = *dcb;
    return TRUE;
}

BOOL PortCore::GetTimeouts(COMMTIMEOUTS *t) {
    if (t == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!UsableLocked(false)) return FALSE;
    *t = timeouts_;
    return TRUE;
}

BOOL PortCore::SetTimeouts(const COMMTIMEOUTS *t) {
    if (t == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!UsableLocked(false)) return FALSE;
    timeouts_ = *t;
    return TRUE;
}

BOOL PortCore::SetMask(DWORD mask) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Allowed on a vanished port too: it is how a reader stuck on it is let go.
    if (closed_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    mask_ = mask;
    // Counted even when the mask stays the same, so each call releases a waiting WaitEvent.
    ++maskSeq_;
    settle_.Wake();
    return TRUE;
}

BOOL PortCore::GetMask(DWORD *mask) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!UsableLocked(false)) return FALSE;
    }
    // Asked of the device each time, so a receiver that has gone is noticed at the first call.
    const bool present = device_->Present();
    // The mutex was free while the device was asked, so the port may have been closed meanwhile
    // and its state is checked again.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!present && !closed_) {
        vanished_ = true;
        settle_.Wake();
    }
    if (!UsableLocked(false)) return FALSE;
    if (mask == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *mask = mask_;
    return TRUE;
}

BOOL PortCore::WaitEvent(DWORD *events) {
    if (events) *events = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    // The first call after a loss fails at once. Later ones are held here for up to
    // kVanishedRetryMs, or until a close or SetMask, so a caller that retries in a loop does not
    // spin.
    if (vanished_ && !closed_ && vanishReported_) {
        const uint64_t seq = maskSeq_;
        settle_.Wait(lock, [&] { return closed_ || maskSeq_ != seq; }, kVanishedRetryMs);
    }
    if (vanished_) vanishReported_ = true;
    if (!UsableLocked(false)) return FALSE;
    if (mask_ == 0 || events == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t seq = maskSeq_;
    // EV_RXCHAR reflects the queue and is reported again until the bytes are read. EV_ERR is
    // one-shot, cleared when it is returned; errors_ keeps its bits for ClearError.
    auto pending = [&]() -> DWORD {
        DWORD ev = 0;
        if ((mask_ & EV_RXCHAR) && !queue_.empty()) ev |= EV_RXCHAR;
        if ((mask_ & EV_ERR) && errorEvent_) ev |= EV_ERR;
        return ev;
    };
    for (;;) {
        const uint64_t nextDue = PumpLocked();
        if (vanished_) vanishReported_ = true;
        if (!UsableLocked(false)) return FALSE;
        const DWORD ev = pending();
        if (ev) {
            if (ev & EV_ERR) errorEvent_ = false;
            *events = ev;
            return TRUE;
        }
        if (maskSeq_ != seq) return TRUE;  // the mask changed: released with no event
        settle_.Wait(lock, [&] {
            return closed_ || vanished_ || maskSeq_ != seq || pending() != 0;
        }, Until(nextDue));
    }
}

// Hands over the error bits and resets them, even when errors is null. On a vanished port with an
// empty queue the outputs are filled in before it returns FALSE.
BOOL PortCore::ClearError(DWORD *errors, COMSTAT *status) {
    std::lock_guard<std::mutex> lock(mutex_);
    PumpLocked();
    if (closed_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (errors) *errors = errors_;
    errors_ = 0;
    if (status) {
        std::memset(status, 0, sizeof *status);
        status->cbInQue = static_cast<DWORD>(queue_.size());
    }
    if (!UsableLocked(true)) return FALSE;
    return TRUE;
}

// The requested buffer sizes are ignored; kQueueLimit bounds the receive queue.
BOOL PortCore::Setup(DWORD, DWORD) {
    std::lock_guard<std::mutex> lock(mutex_);
    return UsableLocked(false) ? TRUE : FALSE;
}

BOOL PortCore::Purge(DWORD flags) {
    if (flags & ~static_cast<DWORD>(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (flags & PURGE_RXCLEAR) {
        // Pulls in what is already due so it is discarded with the rest, instead of turning up
        // right after the purge.
        PumpLocked();
        queue_.clear();
    }
    if (flags & PURGE_RXABORT) {
        // Ends waiting reads, which return TRUE with whatever is queued.
        ++abortSeq_;
        settle_.Wake();
    }
    if (!vanished_ && (flags & (PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_TXABORT)))
        device_->Purge((flags & PURGE_RXCLEAR) != 0, (flags & (PURGE_TXCLEAR | PURGE_TXABORT)) != 0);
    return TRUE;
}

BOOL PortCore::Escape(DWORD function) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!UsableLocked(false)) return FALSE;
    // 7 lies inside the range but is refused as well.
    if (function < SETXOFF || function > CLRBREAK || function == 7) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!device_->Escape(function)) {
        SetLastError(ERROR_DEVICE_REMOVED);
        return FALSE;
    }
    return TRUE;
}
