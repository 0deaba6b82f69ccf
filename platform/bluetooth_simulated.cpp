// The simulated Bluetooth adapter: the device inquiry over the profile's [bluetooth] devices, the
// radio mode, and the stream a registered virtual port opens.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/bluetooth.h"
#include "platform/internal/bluetooth.h"
#include "platform/internal/bluetooth_backend.h"
#include "platform/internal/bluetooth_lookup.h"
#include "platform/internal/clock.h"
#include "platform/internal/profile.h"
#include "platform/internal/serial_port.h"
#include "platform/internal/settle.h"
#include "platform/internal/strings_host.h"
#include "platform/kernel.h"

namespace {

// A simulated inquiry takes its length x 1.28 s, but no longer than this: every device in range
// has answered by then.
constexpr uint64_t kInquiryMaxMs = 4000;

// The mutex guards every field. `radioSeq` grows with each radio change and each Reset, so a
// waiting inquiry notices even an off-and-on that leaves `radioOn` as it was.
struct Adapter {
    std::mutex mutex;
    SettlePoint radioChanged;
    bool initialised = false;
    bool radioOn = true;
    uint64_t radioSeq = 0;
    PlatformBluetoothLookups lookups;
    int setModeCalls = 0;
    int lastSetMode = -1;
};

Adapter &State() {
    static Adapter *adapter = new Adapter;  // outlives statics that may still hold handles
    return *adapter;
}

// Mutex held.
void InitLocked(Adapter &a) {
    // The profile's radio setting is read on first use and again after Reset; in between, SetMode
    // alone decides `radioOn`.
    if (a.initialised) return;
    a.initialised = true;
    a.radioOn = PlatformProfile().radioOn;
}

// "00:11:22:33:44:55" (or with '-') -> 0x001122334455; false for anything else.
bool ParseAddress(const std::string &text, BT_ADDR *out) {
    BT_ADDR value = 0;
    int digits = 0, groups = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // One pass beyond the end supplies a closing ':', so the last group is checked like the
        // others. "00:11:22:33:44:55" thus counts six groups, while a trailing separator fails on
        // an empty group.
        const char c = i < text.size() ? text[i] : ':';
        if (c == ':' || c == '-') {
            if (digits != 2) return false;
            digits = 0;
            ++groups;
            continue;
        }
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return false;
        if (++digits > 2) return false;
        // Each digit shifts the value by four bits: after "00:11:2" it is 0x112, and twelve digits
        // fill the low 48 bits.
        value = (value << 4) | static_cast<BT_ADDR>(v);
    }
    if (groups != 6) return false;
    *out = value;
    return true;
}

std::vector<PlatformBluetoothFound> DevicesInRange(size_t limit) {
    std::vector<PlatformBluetoothFound> found;
    for (const ProfileBluetoothDevice &d : PlatformProfile().bluetoothDevices) {
        // The limit counts accepted devices, so an entry skipped for a malformed address uses up
        // no response.
        if (found.size() >= limit) break;
        BT_ADDR address;
        if (!ParseAddress(d.address, &address)) continue;
        found.push_back({PlatformUtf8ToWide(d.name), address});
    }
    return found;
}

void Prepare() {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    InitLocked(a);
}

int LookupBegin(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup) {
    Adapter &a = State();
    std::unique_lock<std::mutex> lock(a.mutex);
    InitLocked(a);
    int length, responses;
    if (!PlatformBluetoothInquiryQuery(query, flags, lookup, &length, &responses)) return SOCKET_ERROR;
    // The inquiry: the radio listens for its length on the platform clock. With the radio off
    // (from the start, or switched off meanwhile) the lookup begins all the same and its first
    // WSALookupServiceNextW answers "network down".
    auto *l = new PlatformBluetoothLookup;
    if (a.radioOn) {
        // The default length 10 would be 12800 ms and is cut to 4000; length 2 stays at 2560 ms.
        const uint64_t duration = std::min<uint64_t>(static_cast<uint64_t>(length) * 1280, kInquiryMaxMs);
        const uint64_t seq = a.radioSeq;
        const uint64_t end = PlatformNowMs() + duration;
        // Compares the sequence, not `radioOn`, so any switch ends the inquiry early. The loop
        // tests clock and sequence again after each wake-up.
        while (PlatformNowMs() < end && a.radioSeq == seq)
            a.radioChanged.Wait(lock, [&] { return a.radioSeq != seq; }, end - PlatformNowMs());
    }
    // Read after the wait, so a switch-off during the inquiry counts. The flag stays with the
    // lookup: switching the radio back on does not revive it.
    l->radioOff = !a.radioOn;
    // The list is fixed here, and later calls to LookupNext only step through this copy.
    if (!l->radioOff) l->devices = DevicesInRange(static_cast<size_t>(responses));
    a.lookups.open.push_back(l);
    *lookup = l;
    SetLastError(0);
    return 0;
}

bool OwnsLookup(HANDLE lookup) {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.lookups.Owns(lookup);
}

int LookupNext(HANDLE lookup, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results) {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.lookups.Next(lookup, a.radioOn, flags, bufferLength, results);
}

int LookupEnd(HANDLE lookup) {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.lookups.End(lookup);
}

bool PortStream(int comIndex, std::string *stream, DWORD *error) {
    stream->clear();
    if (comIndex < 0 || comIndex > 9) return false;
    BT_ADDR address;
    {
        Adapter &a = State();
        std::lock_guard<std::mutex> lock(a.mutex);
        InitLocked(a);
        if (!PlatformBluetoothRegisteredAddress(comIndex, &address)) return false;
        // Tested after the registration, so an unregistered COM number still returns false while
        // the radio is off.
        if (!a.radioOn) {
            *error = ERROR_DEVICE_NOT_CONNECTED;
            return true;
        }
    }
    for (const ProfileBluetoothDevice &d : PlatformProfile().bluetoothDevices) {
        BT_ADDR a;
        // An entry without a stream is passed over, so a later entry with the same address can
        // still match. If none does, the port counts as registered but not connected.
        if (ParseAddress(d.address, &a) && a == address && !d.stream.empty()) {
            *stream = d.stream;
            return true;
        }
    }
    *error = ERROR_DEVICE_NOT_CONNECTED;
    return true;
}

int GetMode(DWORD *mode) {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    InitLocked(a);
    *mode = a.radioOn ? BTH_CONNECTABLE : BTH_POWER_OFF;
    return 0;
}

int SetMode(DWORD mode) {
    Adapter &a = State();
    bool droppedPorts = false;
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        InitLocked(a);
        // Counted and recorded before the range check, so rejected modes show up in both values
        // too.
        ++a.setModeCalls;
        a.lastSetMode = static_cast<int>(mode);
        if (mode > BTH_DISCOVERABLE) return ERROR_INVALID_PARAMETER;
        const bool on = mode != BTH_POWER_OFF;
        // Only a real change bumps the sequence and wakes waiters. Going from mode 1 to 2 keeps
        // the radio on and leaves a running inquiry undisturbed.
        if (on != a.radioOn) {
            a.radioOn = on;
            ++a.radioSeq;
            a.radioChanged.Wake();
            droppedPorts = !on;
        }
    }
    // Called once the mutex is released, because PortStream, which serves the serial layer, takes
    // the same mutex.
    if (droppedPorts) PlatformSerialDropBluetoothPorts();
    return 0;
}

void Reset() {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    a.lookups.Clear();
    a.setModeCalls = 0;
    a.lastSetMode = -1;
    a.initialised = false;
    // Incremented rather than zeroed: an inquiry that began at sequence 0 would not notice a
    // return to 0 and would wait out its full time.
    ++a.radioSeq;
    a.radioChanged.Wake();
}

const PlatformBluetoothBackend simulated = {
    "simulated",
    nullptr,  // available: always
    Prepare,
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

const PlatformBluetoothBackend *PlatformSimulatedBluetooth() { return &simulated; }

int PlatformBluetoothSetModeCalls() {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.setModeCalls;
}

// Gives -1 until SetMode has been called since start or the last Reset, otherwise the mode as
// passed, even one that was refused.
int PlatformBluetoothLastSetMode() {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.lastSetMode;
}
