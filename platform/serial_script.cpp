// The script runner's side of "script" ports.
#include "platform/internal/serial_script.h"

#include <atomic>

#include "platform/internal/clock.h"
#include "platform/internal/serial_port.h"

namespace {
// Per COM index: the platform time until which a hung-up receiver stays away (0: present).
std::atomic<uint64_t> awayUntil[10];

// The arguments of one push, bundled because the per-port callback takes a single context pointer.
// It does not own the bytes.
struct Push {
    int comIndex;
    const void *bytes;
    size_t n;
};
}  // namespace

// A negative comIndex reaches every open script port. Each port copies the bytes into its own
// queue under its own limit.
void PlatformScriptPortPush(int comIndex, const void *bytes, size_t n) {
    if (bytes == nullptr || n == 0) return;
    Push push{comIndex, bytes, n};
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        const Push &p = *static_cast<const Push *>(context);
        if (core.Origin().script && (p.comIndex < 0 || core.Origin().comIndex == p.comIndex))
            core.Deliver(p.bytes, p.n);
    }, &push);
}

// One port with unread bytes is enough to give false; with no script port open the answer is true.
bool PlatformScriptPortsDrained() {
    bool drained = true;
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        if (core.Origin().script && core.Queued() != 0) *static_cast<bool *>(context) = false;
    }, &drained);
    return drained;
}

// A negative comIndex means all ports. The away time is stored before the open ports are marked,
// so a reader that wakes and reopens at once already finds the receiver away. At time 5000 an
// awayMs of 3000 keeps it away until 8000; an awayMs of 0 lets it be reopened immediately.
void PlatformScriptPortHangUp(int comIndex, uint64_t awayMs) {
    const uint64_t until = awayMs == 0 ? 0 : PlatformNowMs() + awayMs;
    for (int i = 0; i < 10; ++i)
        if (comIndex < 0 || comIndex == i) awayUntil[i] = until;
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        const int index = *static_cast<const int *>(context);
        if (core.Origin().script && (index < 0 || core.Origin().comIndex == index)) core.MarkVanished();
    }, &comIndex);
}

// Returns the lowest COM index among open script ports, or -1 if there are none: with 7 and 3 open
// it gives 3.
int PlatformScriptPortOpenIndex() {
    int lowest = -1;
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        int &low = *static_cast<int *>(context);
        const int i = core.Origin().comIndex;
        if (core.Origin().script && (low < 0 || i < low)) low = i;
    }, &lowest);
    return lowest;
}

// 0 means the port may be opened, also for an index outside the table. A stored time of 0 is never
// in the future, so it reads as present.
unsigned long PlatformScriptPortAwayError(int comIndex, bool bluetooth) {
    if (comIndex < 0 || comIndex > 9 || PlatformNowMs() >= awayUntil[comIndex]) return 0;
    return bluetooth ? ERROR_DEVICE_NOT_CONNECTED : ERROR_FILE_NOT_FOUND;
}

// Adds up the ports that are not script ports. Input does not pump, so taking the totals moves no
// data.
PlatformPortInput PlatformDevicePortInput() {
    PlatformPortInput input;
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        if (core.Origin().script) return;
        PlatformPortInput &sum = *static_cast<PlatformPortInput *>(context);
        uint64_t received = 0;
        size_t queued = 0;
        bool vanished = false;
        core.Input(&received, &queued, &vanished);
        sum.ports++;
        sum.received += received;
        sum.queued += queued;
        if (vanished) sum.vanished++;
    }, &input);
    return input;
}
