// The Bluetooth calls of the handheld: Winsock start-up and the virtual COM port registrations of
// "btd.dll" here, the inquiry and the radio mode handed to the adapter in use
// (platform/internal/bluetooth_backend.h).
#include "platform/bluetooth.h"

#include <atomic>
#include <cstring>
#include <cwctype>
#include <mutex>

#include "platform/internal/bluetooth.h"
#include "platform/internal/bluetooth_backend.h"
#include "platform/internal/clock.h"
#include "platform/internal/failure_cause.h"
#include "platform/internal/kernel_object.h"
#include "platform/internal/port_lookup.h"
#include "platform/internal/profile.h"
#include "platform/kernel.h"

namespace {

// The object behind a RegisterDevice handle: it ties a COM index to the address of the remote
// device until the handle is deregistered or closed.
struct Registration final : PlatformKernelObject {
    int index = -1;
    BT_ADDR address = 0;
    void Close() override;
};

// The mutex guards both the start-up count and the port table. A slot is null while its COM index
// has no registration.
struct Shared {
    std::mutex mutex;
    int startups = 0;
    Registration *ports[10] = {};
};

Shared &State() {
    static Shared *shared = new Shared;  // outlives statics that may still hold handles
    return *shared;
}

std::atomic<const PlatformBluetoothBackend *> chosen{nullptr};

const PlatformBluetoothBackend *Choose() {
    const PlatformBluetoothBackend *bluez = PlatformBluezBluetooth();
    const PlatformBluetoothBackend *simulated = PlatformSimulatedBluetooth();
    const DeviceProfile &p = PlatformProfile();
    // A backend named in the profile wins, even when the automatic choice below would differ.
    for (const PlatformBluetoothBackend *b : {bluez, simulated})
        if (p.bluetoothBackend == b->name) return b;
    // Automatic: only a bus that has BlueZ on it; the test backend never reaches the host's radio.
    if (p.bluetoothBackend.empty() && p.bluetoothDevices.empty() && !PlatformClockIsVirtual() &&
        bluez->available != nullptr && bluez->available())
        return bluez;
    // A name that matches neither backend also ends here, because the automatic test asks for an
    // empty name.
    return simulated;
}

// The adapter that began `lookup`; the simulated one when none did (it refuses the handle).
const PlatformBluetoothBackend *Owner(HANDLE lookup) {
    // Decided by the handle and not by the adapter in use, so the next and end calls reach the
    // adapter that issued it.
    const PlatformBluetoothBackend *bluez = PlatformBluezBluetooth();
    return bluez->ownsLookup(lookup) ? bluez : PlatformSimulatedBluetooth();
}

// The simulated adapter takes its radio from the profile at Winsock start-up or a registration,
// whichever adapter is in use.
void Prepare() {
    const PlatformBluetoothBackend *simulated = PlatformSimulatedBluetooth();
    if (simulated->prepare != nullptr) simulated->prepare();
}

bool SameText(const wchar_t *a, const wchar_t *b) {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b)) return false;
    // Both texts must end together: "com" matches "COM", but "COM1" does not.
    return *a == 0 && *b == 0;
}

const wchar_t *BaseName(const wchar_t *path) {
    // "\Windows\btd.dll" gives "btd.dll"; a path without separators is returned whole, and one
    // that ends in a separator gives an empty name.
    const wchar_t *base = path;
    for (const wchar_t *p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/') base = p + 1;
    return base;
}

void Registration::Close() {
    // CloseHandle on a registration frees its index as DeregisterDevice would.
    Shared &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The slot is cleared only while it still points at this object, so a later registration that
    // took over the same index keeps its place.
    if (index >= 0 && index < 10 && s.ports[index] == this) s.ports[index] = nullptr;
}

}  // namespace

const PlatformBluetoothBackend *PlatformCurrentBluetooth() {
    const PlatformBluetoothBackend *current = chosen.load();
    if (current != nullptr) return current;
    const PlatformBluetoothBackend *choice = Choose();
    // Another thread may have chosen meanwhile: the first choice stands.
    return chosen.compare_exchange_strong(current, choice) ? choice : current;
}

int WSAStartup(WORD versionRequested, WSADATA *data) {
    // The major version is the low byte and the minor the high byte, so 0x0101 asks for 1.1.
    const int major = versionRequested & 0xFF, minor = (versionRequested >> 8) & 0xFF;
    if (data == nullptr) return WSAEFAULT;
    if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
    std::memset(data, 0, sizeof *data);
    // Grants the highest version not above the request, out of 1.1 and 2.0 to 2.2: 2.0 stays 2.0,
    // while 2.5 and 3.0 both become 2.2.
    data->wVersion = major >= 2 ? MAKEWORD(2, major == 2 && minor < 2 ? minor : 2) : MAKEWORD(1, 1);
    data->wHighVersion = MAKEWORD(2, 2);
    // The memset above left zeros, so stopping one byte short keeps the text terminated.
    std::strncpy(data->szDescription, "Satrova Bluetooth sockets", sizeof data->szDescription - 1);
    std::strncpy(data->szSystemStatus, "Running", sizeof data->szSystemStatus - 1);
    data->iMaxSockets = 32;
    Prepare();
    Shared &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Start-ups are counted: after two of them, one WSACleanup still leaves
    // PlatformBluetoothStarted true.
    ++s.startups;
    return 0;
}

int WSACleanup() {
    Shared &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.startups == 0) {
        SetLastError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    --s.startups;
    return 0;
}

// Socket errors share the thread's last-error value, so any later SetLastError on the thread
// replaces them.
int WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

int WSALookupServiceBeginW(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup) {
    PlatformClearFailureCause();
    return PlatformCurrentBluetooth()->lookupBegin(query, flags, lookup);
}

int WSALookupServiceNextW(HANDLE lookup, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results) {
    return Owner(lookup)->lookupNext(lookup, flags, bufferLength, results);
}

int WSALookupServiceEnd(HANDLE lookup) { return Owner(lookup)->lookupEnd(lookup); }

HANDLE RegisterDevice(LPCWSTR prefix, DWORD index, LPCWSTR library, DWORD_PTR info) {
    // The prefix is compared without regard to case and the library by its file name alone. The
    // index is unsigned, so the upper bound is enough to keep it within the ten slots.
    if (prefix == nullptr || library == nullptr || info == 0 || index > 9 || !SameText(prefix, L"COM") ||
        !SameText(BaseName(library), L"btd.dll")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PORTEMUPortParams params;
    // info carries the address of the caller's parameter block. It is copied here, and the
    // registration keeps only the device address from it.
    std::memcpy(&params, reinterpret_cast<const void *>(info), sizeof params);
    if (params.flocal != 0) {  // server ports: nobody would connect to a simulated adapter
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Prepare();
    Shared &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An index can be taken by an earlier registration or by a port that already has a source. The
    // lock is held from this test to the store below, so two threads cannot both claim one index.
    if (s.ports[index] != nullptr || !PlatformPortSource(static_cast<int>(index)).empty()) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    auto *r = new Registration;
    r->index = static_cast<int>(index);
    r->address = params.device;
    s.ports[index] = r;
    // Clears an older error, so the last-error value after a success is 0.
    SetLastError(0);
    return r;
}

BOOL DeregisterDevice(HANDLE device) {
    Shared &s = State();
    Registration *r = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (Registration *&slot : s.ports) {
            // Only pointers are compared and the caller's handle is not dereferenced, so a handle
            // that is not in the table fails with ERROR_INVALID_HANDLE.
            if (slot != nullptr && static_cast<PlatformKernelObject *>(slot) == device) {
                r = slot;
                // Emptied under the lock, so of two threads passing the same handle only one gets
                // the object and deletes it below.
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

bool PlatformBluetoothPortStream(int comIndex, std::string *stream, DWORD *error) {
    return PlatformCurrentBluetooth()->portStream(comIndex, stream, error);
}

int BthGetMode(DWORD *mode) {
    if (mode == nullptr) return ERROR_INVALID_PARAMETER;
    return PlatformCurrentBluetooth()->getMode(mode);
}

int BthSetMode(DWORD mode) { return PlatformCurrentBluetooth()->setMode(mode); }

void PlatformBluetoothReset() {
    PlatformBluezBluetooth()->reset();
    // The next call chooses an adapter again, from the profile as it is then.
    chosen = nullptr;
    {
        Shared &s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (Registration *&r : s.ports) {
            // Handles still held for these registrations dangle from here on and must not be used
            // or closed.
            delete r;
            r = nullptr;
        }
        s.startups = 0;
    }
    PlatformSimulatedBluetooth()->reset();
}

bool PlatformBluetoothStarted() {
    Shared &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.startups > 0;
}

bool PlatformBluetoothRegisteredAddress(int comIndex, BT_ADDR *address) {
    if (comIndex < 0 || comIndex > 9) return false;
    Shared &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.ports[comIndex] == nullptr) return false;
    *address = s.ports[comIndex]->address;
    return true;
}
