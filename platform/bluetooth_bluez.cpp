// The Bluetooth adapter on the host's BlueZ stack, chosen when the device profile names it
// ([bluetooth] backend = bluez), or when it says nothing and lists no simulated devices, the clock
// is real and the system bus has BlueZ (platform/internal/bluetooth_backend.h).
//
// The inquiry is the adapter's discovery for the blob's length x 1.28 s: the devices that answer,
// in the order they answer. With the adapter off the lookup begins and its first Next fails with
// WSAENETDOWN; no BlueZ, no adapter, a refusing bus or the bus lost meanwhile fail to begin with
// WSASYSNOTREADY (the cause goes to stderr). The radio mode is the adapter's Powered property;
// switching on lifts an rfkill soft block first. A registered virtual port opens as
// "rfcomm:ADDRESS", an RFCOMM socket (platform/serial_rfcomm.h).
#include <string>

#include <fcntl.h>
#include <linux/rfkill.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/bluetooth.h"
#include "platform/internal/failure_cause.h"
#include "platform/internal/bluetooth_address.h"
#include "platform/internal/bluetooth_backend.h"
#include "platform/internal/bluetooth_lookup.h"
#include "platform/internal/bluez_bus.h"
#include "platform/internal/clock.h"
#include "platform/kernel.h"
#include "platform/internal/profile.h"
#include "platform/internal/serial_port.h"
#include "platform/internal/settle.h"
#include "platform/internal/strings_host.h"

namespace {

struct State {
    std::mutex mutex;
    PlatformBluetoothLookups lookups;
    BluezFailure lastLogged = BLUEZ_OK;
};

State &Shared() {
    static State *state = new State;  // outlives statics that may still hold handles
    return *state;
}

// One line on stderr when the cause changes: the program shows its own message, this says why.
void Log(BluezFailure failure, const char *doing) {
    State &s = Shared();
    {
        // The lock covers the comparison and the update, not the printing. Success is recorded
        // too, so a failure that returns after a working call is printed again, while the same
        // failure twice in a row prints once.
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.lastLogged == failure) return;
        s.lastLogged = failure;
    }
    if (failure != BLUEZ_OK) std::fprintf(stderr, "satrova: Bluetooth %s: %s\n", doing, BluezFailureText(failure));
}

// The search's cause line for a failure.
const char *SearchCause(BluezFailure failure) {
    switch (failure) {
    case BLUEZ_NO_SERVICE: return "bluetoothd is not running";
    case BLUEZ_NO_ADAPTER: return "no Bluetooth adapter";
    default: return BluezFailureText(failure);
    }
}

// Opens the bus and finds the adapter.
BluezFailure Reach(BluezBus &bus, BluezAdapter *adapter, std::vector<BluezDevice> *devices) {
    BluezFailure f = bus.Open(PlatformProfile().bluetoothBus);
    if (f == BLUEZ_OK) f = bus.Objects(adapter, devices);
    return f;
}

// Waits on the platform clock for the inquiry's end while a watcher thread tells when the bus
// has something to read (the bus is read on this thread only).
class BusWait {
public:
    // Without an eventfd or a valid bus descriptor no thread is started, and Until then returns
    // false at once instead of waiting for the deadline.
    explicit BusWait(int fd) : fd_(fd) {
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ >= 0 && fd_ >= 0) watcher_ = std::thread([this] { Watch(); });
    }
    // The watcher can be asleep in either of two places: on `rearm_`, which the flag and the
    // notify end, or in poll, which the write to `wake_` ends. Both are needed before the join,
    // and the eventfd may be closed only after it.
    ~BusWait() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            rearm_.notify_all();
        }
        if (wake_ >= 0) {
            uint64_t one = 1;
            ssize_t ignored = write(wake_, &one, sizeof one);
            (void)ignored;
        }
        if (watcher_.joinable()) watcher_.join();
        if (wake_ >= 0) close(wake_);
    }
    // True when the bus has data before `deadline` (platform time); false at the deadline.
    bool Until(uint64_t deadline) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!watcher_.joinable()) return false;
        // A wake-up need not mean data, so the flag is tested again and the remaining time is
        // worked out afresh on each turn.
        while (!ready_) {
            const uint64_t now = PlatformNowMs();
            if (now >= deadline) return false;
            point_.Wait(lock, [&] { return ready_; }, deadline - now);
        }
        return true;
    }
    // After reading: watch again.
    void Rearm() {
        // Call this after draining the bus. If the flag were cleared while data was still unread,
        // poll would report the same data again.
        std::lock_guard<std::mutex> lock(mutex_);
        ready_ = false;
        rearm_.notify_all();
    }

private:
    // Runs on the watcher thread. It touches the bus descriptor only through poll; reading is left
    // to the thread that calls Until.
    void Watch() {
        for (;;) {
            pollfd p[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
            // Polls without the lock, so Until, Rearm and the destructor can proceed meanwhile. A
            // hang-up on the bus descriptor also ends the poll; the reader then learns of the lost
            // connection from Drain.
            const int r = poll(p, 2, -1);
            if (r < 0 && errno == EINTR) continue;
            std::unique_lock<std::mutex> lock(mutex_);
            if (stop_ || (p[1].revents & POLLIN)) return;
            ready_ = true;
            point_.Wake();
            // Poll would return again immediately while data is unread, so the thread parks here
            // until Rearm clears the flag.
            rearm_.wait(lock, [&] { return stop_ || !ready_; });
            if (stop_) return;
        }
    }

    int fd_;
    int wake_ = -1;
    std::mutex mutex_;
    SettlePoint point_;
    std::condition_variable rearm_;
    bool ready_ = false, stop_ = false;
    std::thread watcher_;
};

// What an inquiry has gathered. Entries are added to `known` but not removed, so the indexes in
// `order` stay right even when the vector grows and moves its elements.
struct Inquiry {
    std::vector<BluezDevice> known;  // every device under the adapter, by path
    std::vector<size_t> order;       // indexes into `known` of those that answered, as they did
    bool radioOff = false;
    bool failed = false;

    // Merges one event into the list. A device that is not known yet is dropped unless the event
    // carries its address, because a result cannot be built without one. A known device is updated
    // with just the properties the event brought, and enters `order` once however often it
    // answers.
    void Note(const BluezDevice &d, bool hasName, bool hasAddress, bool answered) {
        auto it = std::find_if(known.begin(), known.end(), [&](const BluezDevice &k) { return k.path == d.path; });
        if (it == known.end()) {
            if (!hasAddress) return;
            known.push_back(d);
            it = known.end() - 1;
        } else {
            // The bus code puts the alias into `name` when there is no Name property, so `hasName`
            // keeps an alias from replacing a real name learned earlier.
            if (hasName && !d.name.empty()) {
                it->name = d.name;
                it->named = true;
            }
            if (hasAddress) it->address = d.address;
        }
        const size_t index = static_cast<size_t>(it - known.begin());
        if (answered && std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
    }
};

// Runs one discovery from start to end on the calling thread. A radio that is off or blocked is
// flagged in `inquiry->radioOff` as well as returned, so the caller can tell it from other
// failures.
BluezFailure RunInquiry(uint64_t durationMs, Inquiry *inquiry) {
    BluezBus bus;
    BluezFailure f = bus.Open(PlatformProfile().bluetoothBus);
    // Signals are subscribed to before the snapshot is taken, so a device that appears between the
    // two steps is still reported. Objects must in turn come before the first Drain, which filters
    // by the adapter path that Objects stores.
    if (f == BLUEZ_OK) f = bus.Watch();
    BluezAdapter adapter;
    if (f == BLUEZ_OK) f = bus.Objects(&adapter, &inquiry->known);
    if (f == BLUEZ_OK && !adapter.powered) f = BLUEZ_RADIO_OFF;
    if (f == BLUEZ_OK) f = bus.StartDiscovery(adapter.path);
    if (f == BLUEZ_RADIO_OFF || f == BLUEZ_BLOCKED) {
        inquiry->radioOff = true;
        return f;
    }
    if (f != BLUEZ_OK) return f;
    // Devices with a signal strength answered this discovery or one just before it.
    for (size_t i = 0; i < inquiry->known.size(); ++i)
        if (inquiry->known[i].seen) inquiry->order.push_back(i);

    // Counted from here, so the time spent on the calls above does not shorten the search.
    const uint64_t deadline = PlatformNowMs() + durationMs;
    {
        // This scope ends the watcher thread before StopDiscovery uses the connection and before
        // `bus` closes the descriptor being polled.
        BusWait wait(bus.Fd());
        bool more = true;
        while (more) {
            // At the deadline `more` turns false, but the bus is drained once more so that events
            // which arrived last still count.
            more = wait.Until(deadline);
            std::vector<BluezBus::Event> events;
            const bool connected = bus.Drain(&events);
            for (const BluezBus::Event &e : events) {
                // A signal strength or an address counts as an answer. A change of name alone
                // updates the entry without listing the device.
                if (e.kind == BluezBus::Event::DEVICE)
                    inquiry->Note(e.device, e.hasName, e.hasAddress, e.hasRssi || e.hasAddress);
                else if (e.kind == BluezBus::Event::ADAPTER_POWER && !e.powered)
                    inquiry->radioOff = true;
                else if (e.kind == BluezBus::Event::SERVICE_GONE)
                    f = BLUEZ_NO_SERVICE;
            }
            // Checked after the events, so a lost connection takes precedence over a vanished
            // service.
            if (!connected) f = BLUEZ_NO_BUS;
            if (f != BLUEZ_OK || inquiry->radioOff) break;
            wait.Rearm();
        }
    }
    if (f == BLUEZ_OK && !inquiry->radioOff) bus.StopDiscovery(adapter.path);
    return f;
}

// Clears the software block on every Bluetooth radio of the machine, not just the adapter in use.
// A hardware switch is not affected. Returns false if the device cannot be opened or the write is
// refused.
bool RfkillSoftUnblock() {
    const int fd = open("/dev/rfkill", O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    rfkill_event event{};
    event.type = RFKILL_TYPE_BLUETOOTH;
    event.op = RFKILL_OP_CHANGE_ALL;
    event.soft = 0;
    // Writes the first-version size, which covers each field set above, even where the header's
    // struct is longer.
    const bool ok = write(fd, &event, RFKILL_EVENT_SIZE_V1) == RFKILL_EVENT_SIZE_V1;
    close(fd);
    return ok;
}

// Maps a failure to the code SetMode returns. Refusals and blocks become access denied; a missing
// bus, service or adapter becomes a device that is not connected.
DWORD Win32Error(BluezFailure f) {
    switch (f) {
    case BLUEZ_OK: return 0;
    case BLUEZ_DENIED: return ERROR_ACCESS_DENIED;
    case BLUEZ_BLOCKED: return ERROR_ACCESS_DENIED;
    default: return ERROR_DEVICE_NOT_CONNECTED;
    }
}

bool Available() {
    BluezBus bus;
    return bus.Open(PlatformProfile().bluetoothBus) == BLUEZ_OK;
}

void Reset() {
    State &s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lookups.Clear();
    s.lastLogged = BLUEZ_OK;
}

int LookupBegin(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup) {
    int length, responses;
    if (!PlatformBluetoothInquiryQuery(query, flags, lookup, &length, &responses)) return SOCKET_ERROR;
    Inquiry inquiry;
    const BluezFailure f = RunInquiry(static_cast<uint64_t>(length) * 1280, &inquiry);
    Log(f, "search");
    if (f != BLUEZ_OK) PlatformSetFailureCause(SearchCause(f));
    if (f != BLUEZ_OK && !inquiry.radioOff) {
        SetLastError(WSASYSNOTREADY);
        return SOCKET_ERROR;
    }
    auto *l = new PlatformBluetoothLookup;
    l->radioOff = inquiry.radioOff;
    for (size_t index : inquiry.order) {
        if (l->devices.size() >= static_cast<size_t>(responses)) break;
        const BluezDevice &d = inquiry.known[index];
        BT_ADDR address;
        if (!BluetoothParseAddress(d.address, &address)) continue;
        // An unnamed device still needs a name to be listed: its address.
        l->devices.push_back({PlatformUtf8ToWide(d.name.empty() ? d.address : d.name), address});
    }
    State &s = Shared();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.lookups.open.push_back(l);
    }
    *lookup = l;
    SetLastError(0);
    return 0;
}

bool OwnsLookup(HANDLE lookup) {
    State &s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lookups.Owns(lookup);
}

int LookupNext(HANDLE lookup, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results) {
    State &s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lookups.Next(lookup, true, flags, bufferLength, results);
}

int LookupEnd(HANDLE lookup) {
    State &s = Shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lookups.End(lookup);
}

int GetMode(DWORD *mode) {
    BluezBus bus;
    BluezAdapter adapter;
    std::vector<BluezDevice> devices;
    const BluezFailure f = Reach(bus, &adapter, &devices);
    Log(f, "radio");
    *mode = f == BLUEZ_OK && adapter.powered ? BTH_CONNECTABLE : BTH_POWER_OFF;
    return 0;
}

int SetMode(DWORD mode) {
    if (mode > BTH_DISCOVERABLE) return ERROR_INVALID_PARAMETER;
    const bool on = mode != BTH_POWER_OFF;
    BluezBus bus;
    BluezAdapter adapter;
    std::vector<BluezDevice> devices;
    BluezFailure f = Reach(bus, &adapter, &devices);
    if (f == BLUEZ_OK && adapter.powered != on) {
        f = bus.SetPowered(adapter.path, on);
        // A soft-blocked adapter refuses to power up until rfkill lets it.
        if (f == BLUEZ_BLOCKED && on && RfkillSoftUnblock()) {
            for (int attempt = 0; attempt < 10 && f == BLUEZ_BLOCKED; ++attempt) {
                usleep(100 * 1000);
                f = bus.SetPowered(adapter.path, on);
            }
        }
    }
    Log(f, on ? "switching on" : "switching off");
    if (f == BLUEZ_OK && !on) PlatformSerialDropBluetoothPorts();
    return static_cast<int>(Win32Error(f));
}

bool PortStream(int comIndex, std::string *stream, DWORD *error) {
    stream->clear();
    BT_ADDR address;
    if (!PlatformBluetoothRegisteredAddress(comIndex, &address)) return false;
    (void)error;
    *stream = "rfcomm:" + BluetoothAddressText(address);
    return true;
}

const PlatformBluetoothBackend bluez = {
    "bluez",
    Available,
    nullptr,  // prepare
    LookupBegin,
    OwnsLookup,
    LookupNext,
    LookupEnd,
    GetMode,
    SetMode,
    PortStream,
    Reset,
};

}  // namespace

const PlatformBluetoothBackend *PlatformBluezBluetooth() { return &bluez; }
