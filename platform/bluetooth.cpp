// The simulated Bluetooth adapter: Winsock start-up, the device inquiry over the profile's
// devices, the radio mode, and the virtual COM port registrations of "btd.dll".
#include "platform/bluetooth.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/internal/bluetooth_bluez.h"
#include "platform/internal/bluetooth_result.h"
#include "platform/clock.h"
#include "platform/internal/bluetooth.h"
#include "platform/internal/clock.h"
#include "platform/kernel.h"
#include "platform/internal/kernel_object.h"
#include "platform/internal/profile.h"
#include "platform/internal/serial_port.h"
#include "platform/internal/settle.h"
#include "platform/internal/strings_host.h"

namespace {

// A simulated inquiry takes its length x 1.28 s, but no longer than this: every device in range
// has answered by then.
constexpr uint64_t kInquiryMaxMs = 4000;
// Used when the query has no blob or the blob's field is 0. Length 10 would be 12.8 s, which the
// cap cuts to 4 s.
constexpr int kDefaultInquiryLength = 10;
constexpr int kDefaultResponses = 16;

struct FoundDevice {
    std::wstring name;
    BT_ADDR address;
};

// One inquiry's results, fixed when the lookup begins. next is the device to hand out and moves on
// only after a successful write.
struct Lookup final : PlatformKernelObject {
    std::vector<FoundDevice> devices;
    size_t next = 0;
    bool radioOff = false;  // begun with the radio off, or it went off during the inquiry
};

struct Registration final : PlatformKernelObject {
    int index = -1;
    BT_ADDR address = 0;
    void Close() override;
};

// The simulated adapter's whole state, guarded by mutex. radioSeq goes up on each real change of
// the radio and on a reset, so a waiting inquiry notices even a radio that went off and came on
// again. ports holds the registration of each COM index, null when free.
struct Adapter {
    std::mutex mutex;
    SettlePoint radioChanged;
    bool initialised = false;
    bool radioOn = true;
    uint64_t radioSeq = 0;
    int startups = 0;
    std::vector<Lookup *> lookups;
    Registration *ports[10] = {};
    int setModeCalls = 0;
    int lastSetMode = -1;
};

Adapter &State() {
    static Adapter *adapter = new Adapter;  // outlives statics that may still hold handles
    return *adapter;
}

// Mutex held.
void InitLocked(Adapter &a) {
    // The profile's radio mode is read once, on first use. Reading it again would undo a later
    // BthSetMode.
    if (a.initialised) return;
    a.initialised = true;
    a.radioOn = PlatformProfile().radioOn;
}

// "00:11:22:33:44:55" (or with '-') -> 0x001122334455; false for anything else.
bool ParseAddress(const std::string &text, BT_ADDR *out) {
    BT_ADDR value = 0;
    int digits = 0, groups = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A separator is supplied past the end so that the last group is checked and counted like
        // the others.
        const char c = i < text.size() ? text[i] : ':';
        if (c == ':' || c == '-') {
            // Rejects empty and one-digit groups, as in "0:11:22:33:44:55"; a third digit is
            // refused below. With exactly six groups the value therefore fits in 48 bits.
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
        value = (value << 4) | static_cast<BT_ADDR>(v);
    }
    if (groups != 6) return false;
    *out = value;
    return true;
}

// Lists profile devices in their order, up to limit. An entry whose address does not parse is
// skipped and does not use up a place.
std::vector<FoundDevice> DevicesInRange(size_t limit) {
    std::vector<FoundDevice> found;
    for (const ProfileBluetoothDevice &d : PlatformProfile().bluetoothDevices) {
        if (found.size() >= limit) break;
        BT_ADDR address;
        if (!ParseAddress(d.address, &address)) continue;
        found.push_back({PlatformUtf8ToWide(d.name), address});
    }
    return found;
}

// Compares without regard to case, and both texts must end together: "com" matches "COM", "COM1"
// does not.
bool SameText(const wchar_t *a, const wchar_t *b) {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b)) return false;
    return *a == 0 && *b == 0;
}

// "\Windows\btd.dll" gives "btd.dll"; a path without separators is returned whole.
const wchar_t *BaseName(const wchar_t *path) {
    const wchar_t *base = path;
    for (const wchar_t *p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/') base = p + 1;
    return base;
}

void Registration::Close() {
    // CloseHandle on a registration frees its index as DeregisterDevice would.
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    // The slot is cleared only if it still holds this object; it may have been emptied already or
    // taken by another registration.
    if (index >= 0 && index < 10 && a.ports[index] == this) a.ports[index] = nullptr;
}

}  // namespace

// The major version is in the low byte, the minor in the high byte. 1.0 is refused and the other
// 1.x requests get 1.1; 2.0 and 2.1 are granted as asked, and anything higher gets 2.2. Only a
// successful call raises the start-up count.
int WSAStartup(WORD versionRequested, WSADATA *data) {
    const int major = versionRequested & 0xFF, minor = (versionRequested >> 8) & 0xFF;
    if (data == nullptr) return WSAEFAULT;
    if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
    std::memset(data, 0, sizeof *data);
    data->wVersion = major >= 2 ? MAKEWORD(2, major == 2 && minor < 2 ? minor : 2) : MAKEWORD(1, 1);
    data->wHighVersion = MAKEWORD(2, 2);
    std::strncpy(data->szDescription, "Satrova Bluetooth sockets", sizeof data->szDescription - 1);
    std::strncpy(data->szSystemStatus, "Running", sizeof data->szSystemStatus - 1);
    data->iMaxSockets = 32;
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    InitLocked(a);
    ++a.startups;
    return 0;
}

int WSACleanup() {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    // A cleanup without a matching start-up fails here, so the count cannot go below zero.
    if (a.startups == 0) {
        SetLastError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    --a.startups;
    return 0;
}

int WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

int WSALookupServiceBeginW(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup) {
    if (PlatformBluezInUse()) return BluezLookupServiceBegin(query, flags, lookup);
    // Cleared first, so that a caller of a failed begin holds a null handle.
    if (lookup) *lookup = nullptr;
    Adapter &a = State();
    std::unique_lock<std::mutex> lock(a.mutex);
    InitLocked(a);
    if (a.startups == 0) {
        SetLastError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    if (query == nullptr || lookup == nullptr || query->dwNameSpace != NS_BTH ||
        (flags & LUP_CONTAINERS) == 0) {
        SetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    int length = kDefaultInquiryLength, responses = kDefaultResponses;
    // A blob smaller than the structure is ignored and the defaults stand. The bytes are copied
    // out because the pointer need not be aligned for the structure.
    if (query->lpBlob && query->lpBlob->pBlobData && query->lpBlob->cbSize >= sizeof(BTHNS_INQUIRYBLOB)) {
        BTHNS_INQUIRYBLOB blob;
        std::memcpy(&blob, query->lpBlob->pBlobData, sizeof blob);
        if (blob.length != 0) length = blob.length;
        if (blob.num_responses != 0) responses = blob.num_responses;
    }
    // The inquiry: the radio listens for its length on the platform clock. With the radio off
    // (from the start, or switched off meanwhile) the lookup begins all the same and its first
    // WSALookupServiceNextW answers "network down".
    auto *l = new Lookup;
    if (a.radioOn) {
        // Length 2 gives 2560 ms; from length 4 (5120 ms) upwards the cap of 4000 ms applies.
        const uint64_t duration = std::min<uint64_t>(static_cast<uint64_t>(length) * 1280, kInquiryMaxMs);
        const uint64_t seq = a.radioSeq;
        const uint64_t end = PlatformNowMs() + duration;
        // Waits again if woken before the end, and stops early once radioSeq has moved.
        while (PlatformNowMs() < end && a.radioSeq == seq)
            a.radioChanged.Wait(lock, [&] { return a.radioSeq != seq; }, end - PlatformNowMs());
    }
    // Read after the wait, so a radio switched off meanwhile counts as off, while one that is back
    // on by now still yields devices.
    l->radioOff = !a.radioOn;
    if (!l->radioOff) l->devices = DevicesInRange(static_cast<size_t>(responses));
    // The list is what makes a handle valid: the calls below search it and never follow a pointer
    // that is not in it.
    a.lookups.push_back(l);
    *lookup = l;
    SetLastError(0);
    return 0;
}

int WSALookupServiceNextW(HANDLE lookup, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results) {
    if (BluezOwnsLookup(lookup)) return BluezLookupServiceNext(lookup, flags, bufferLength, results);
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    auto it = std::find(a.lookups.begin(), a.lookups.end(), lookup);
    if (it == a.lookups.end()) {
        SetLastError(WSA_INVALID_HANDLE);
        return SOCKET_ERROR;
    }
    Lookup *l = *it;
    // A lookup marked radioOff keeps failing even after the radio is on again; the caller has to
    // begin a new one.
    if (l->radioOff || !a.radioOn) {
        SetLastError(WSAENETDOWN);
        return SOCKET_ERROR;
    }
    if (l->next >= l->devices.size()) {
        SetLastError(WSA_E_NO_MORE);
        return SOCKET_ERROR;
    }
    const FoundDevice &d = l->devices[l->next];
    // On failure next stays where it is, so the same device is offered again, for instance once
    // the caller brings a larger buffer.
    if (PlatformBluetoothWriteResult(d.name, d.address, flags, bufferLength, results) != 0) return SOCKET_ERROR;
    ++l->next;
    SetLastError(0);
    return 0;
}

int WSALookupServiceEnd(HANDLE lookup) {
    if (BluezOwnsLookup(lookup)) return BluezLookupServiceEnd(lookup);
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    auto it = std::find(a.lookups.begin(), a.lookups.end(), lookup);
    if (it == a.lookups.end()) {
        SetLastError(WSA_INVALID_HANDLE);
        return SOCKET_ERROR;
    }
    // Freed and taken off the list under one lock, so no other call can find the lookup half
    // removed.
    delete *it;
    a.lookups.erase(it);
    return 0;
}

HANDLE RegisterDevice(LPCWSTR prefix, DWORD index, LPCWSTR library, DWORD_PTR info) {
    // index is unsigned, so a negative number passed in becomes a large one and is refused as
    // well.
    if (prefix == nullptr || library == nullptr || info == 0 || index > 9 || !SameText(prefix, L"COM") ||
        !SameText(BaseName(library), L"btd.dll")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PORTEMUPortParams params;
    // The block is copied, so the caller's need not outlive the call.
    std::memcpy(&params, reinterpret_cast<const void *>(info), sizeof params);
    if (params.flocal != 0) {  // server ports: nobody would connect to a simulated adapter
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    InitLocked(a);
    // An index is also taken when the profile assigns a port to it, even if nothing was registered
    // here.
    if (a.ports[index] != nullptr || !PlatformProfile().ports[index].empty()) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    auto *r = new Registration;
    r->index = static_cast<int>(index);
    r->address = params.device;
    a.ports[index] = r;
    SetLastError(0);
    return r;
}

// Finds the registration by comparing the handle with the slots, without following it, so an
// unknown handle ends in ERROR_INVALID_HANDLE. The slot is emptied under the lock, and the object
// is deleted after the lock is released.
BOOL DeregisterDevice(HANDLE device) {
    Adapter &a = State();
    Registration *r = nullptr;
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        for (Registration *&slot : a.ports) {
            if (slot != nullptr && static_cast<PlatformKernelObject *>(slot) == device) {
                r = slot;
                slot = nullptr;
            }
        }
    }
    if (r == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete r;
    return TRUE;
}

// False means that COM index is no Bluetooth port. True means it is one, and then either stream is
// filled or, with stream left empty, *error says why it cannot be opened; *error is not written on
// success.
bool PlatformBluetoothPortStream(int comIndex, std::string *stream, DWORD *error) {
    if (PlatformBluezInUse()) return BluezPortStream(comIndex, stream, error);
    stream->clear();
    if (comIndex < 0 || comIndex > 9) return false;
    BT_ADDR address;
    {
        Adapter &a = State();
        std::lock_guard<std::mutex> lock(a.mutex);
        InitLocked(a);
        if (a.ports[comIndex] == nullptr) return false;
        if (!a.radioOn) {
            *error = ERROR_DEVICE_NOT_CONNECTED;
            return true;
        }
        // Copied out so that the profile can be searched without holding the mutex.
        address = a.ports[comIndex]->address;
    }
    for (const ProfileBluetoothDevice &d : PlatformProfile().bluetoothDevices) {
        BT_ADDR a;
        // A device with no stream is passed over, so its port fails to open just like that of an
        // address not in range.
        if (ParseAddress(d.address, &a) && a == address && !d.stream.empty()) {
            *stream = d.stream;
            return true;
        }
    }
    *error = ERROR_DEVICE_NOT_CONNECTED;
    return true;
}

int BthGetMode(DWORD *mode) {
    if (mode == nullptr) return ERROR_INVALID_PARAMETER;
    if (PlatformBluezInUse()) return BluezGetMode(mode);
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    InitLocked(a);
    *mode = a.radioOn ? BTH_CONNECTABLE : BTH_POWER_OFF;
    return 0;
}

int BthSetMode(DWORD mode) {
    if (PlatformBluezInUse()) return BluezSetMode(mode);
    Adapter &a = State();
    bool droppedPorts = false;
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        InitLocked(a);
        // Counted and recorded before the mode is checked, so a refused mode such as 5 also shows
        // up in the two query functions below.
        ++a.setModeCalls;
        a.lastSetMode = static_cast<int>(mode);
        if (mode > BTH_DISCOVERABLE) return ERROR_INVALID_PARAMETER;
        const bool on = mode != BTH_POWER_OFF;
        // Only a real change wakes a waiting inquiry; going from 1 to 2 leaves the radio on and
        // does nothing.
        if (on != a.radioOn) {
            a.radioOn = on;
            ++a.radioSeq;
            a.radioChanged.Wake();
            droppedPorts = !on;
        }
    }
    // Done after the mutex is released: it is not recursive, so a call back into this adapter from
    // there would otherwise deadlock.
    if (droppedPorts) PlatformSerialDropBluetoothPorts();
    return 0;
}

// Ends all lookups and registrations and clears the counters. With initialised false, the next use
// takes the radio mode from the profile again. Raising radioSeq and waking makes an inquiry still
// waiting stop early.
void PlatformBluetoothReset() {
    BluezReset();
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    for (Lookup *l : a.lookups) delete l;
    a.lookups.clear();
    for (Registration *&r : a.ports) {
        delete r;
        r = nullptr;
    }
    a.startups = 0;
    a.setModeCalls = 0;
    a.lastSetMode = -1;
    a.initialised = false;
    ++a.radioSeq;
    a.radioChanged.Wake();
}

// Counts calls to the simulated adapter only; with BlueZ in use BthSetMode returns before
// counting.
int PlatformBluetoothSetModeCalls() {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.setModeCalls;
}

int PlatformBluetoothLastSetMode() {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.lastSetMode;
}

bool PlatformBluetoothStarted() {
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    return a.startups > 0;
}

// *address is written only when the result is true. The address is the one given at registration,
// whether or not such a device is in range.
bool PlatformBluetoothRegisteredAddress(int comIndex, BT_ADDR *address) {
    if (comIndex < 0 || comIndex > 9) return false;
    Adapter &a = State();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (a.ports[comIndex] == nullptr) return false;
    *address = a.ports[comIndex]->address;
    return true;
}
