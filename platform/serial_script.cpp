// The script runner's side of "script" ports.
#include "platform/internal/serial_script.h"

#include "platform/internal/serial_port.h"

namespace {
// The callbacks capture nothing, so their arguments travel through the context pointer. The bytes
// are borrowed from the caller for the length of the call.
struct Push {
    int comIndex;
    const void *bytes;
    size_t n;
};
}  // namespace

void PlatformScriptPortPush(int comIndex, const void *bytes, size_t n) {
    if (bytes == nullptr || n == 0) return;
    Push push{comIndex, bytes, n};
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        const Push &p = *static_cast<const Push *>(context);
        // A negative index addresses every open script port. Ports of other kinds are skipped even
        // if their number matches.
        if (core.Origin().script && (p.comIndex < 0 || core.Origin().comIndex == p.comIndex))
            core.Deliver(p.bytes, p.n);
    }, &push);
}

bool PlatformScriptPortsDrained() {
    bool drained = true;
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        // Queued pumps before it counts. With no script port open the answer stays true.
        if (core.Origin().script && core.Queued() != 0) *static_cast<bool *>(context) = false;
    }, &drained);
    return drained;
}

void PlatformScriptPortHangUp(int comIndex) {
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        const int index = *static_cast<const int *>(context);
        // Bytes already pushed can still be read; the port reports removal after them.
        if (core.Origin().script && (index < 0 || core.Origin().comIndex == index)) core.MarkVanished();
    }, &comIndex);
}

int PlatformScriptPortOpenIndex() {
    int lowest = -1;
    PlatformForEachOpenPort([](PortCore &core, void *context) {
        int &low = *static_cast<int *>(context);
        const int i = core.Origin().comIndex;
        // The first script port found replaces -1, then only smaller numbers do: ports 7 and 3
        // give 3.
        if (core.Origin().script && (low < 0 || i < low)) low = i;
    }, &lowest);
    return lowest;
}
