// CreateFileW(L"COMn:") lands here: the device profile's [ports] entry for n (or, without [ports],
// what the look-up found), else a Bluetooth virtual port registered on n, is opened as a port.
#include "platform/internal/serial_open.h"

#include <mutex>

#include "platform/internal/bluetooth.h"
#include "platform/kernel.h"
#include "platform/internal/failure_cause.h"
#include "platform/internal/port_lookup.h"
#include "platform/internal/profile.h"
#include "platform/internal/serial_port.h"
#include "platform/internal/serial_registry.h"
#include "platform/internal/serial_rfcomm.h"
#include "platform/internal/serial_script.h"

namespace {

// "COM0:" .. "COM9:" (any case, the colon optional); -1 for anything else.
int ComIndex(const wchar_t *name) {
    if (name == nullptr) return -1;
    if ((name[0] != L'C' && name[0] != L'c') || (name[1] != L'O' && name[1] != L'o') ||
        (name[2] != L'M' && name[2] != L'm'))
        return -1;
    if (name[3] < L'0' || name[3] > L'9') return -1;
    // Each character is read only after the one before it proved not to be the terminator, so a
    // short name is never overrun. "COM10:" fails here, as name[4] is '0'.
    if (name[4] != 0 && !(name[4] == L':' && name[5] == 0)) return -1;
    return name[3] - L'0';
}

bool StartsWith(const std::string &s, const char *prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// Picks the device by the source's prefix and passes on what follows it: "replay:/a.nmea" opens
// "/a.nmea", while a tty keeps its whole path. Returns a started port, or null with *error set.
std::shared_ptr<PortCore> PlatformOpenPortSource(const std::string &source, PortOrigin origin, DWORD *error) {
    std::unique_ptr<SerialDevice> device;
    // Only the initial line settings the port reports; a tty starts at 9600 instead.
    DWORD baud = CBR_4800;
    if (source == "script") {
        const DWORD away = PlatformScriptPortAwayError(origin.comIndex, origin.bluetooth);
        if (away != 0) {
            *error = away;
            return nullptr;
        }
        device = std::make_unique<SerialDevice>();
        origin.script = true;
    } else if (StartsWith(source, "replay:")) {
        device = PlatformOpenReplayDevice(source.substr(7), error);
    } else if (StartsWith(source, "rfcomm:")) {
        device = PlatformOpenRfcommDevice(source.substr(7), error);
    } else if (StartsWith(source, "gpsd:")) {
        device = PlatformOpenGpsdDevice(source.substr(5), error);
    } else if (!source.empty() && source[0] == '/') {
        device = PlatformOpenTtyDevice(source, error);
        baud = CBR_9600;
    } else {
        *error = ERROR_FILE_NOT_FOUND;
    }
    if (!device) return nullptr;
    auto core = std::make_shared<PortCore>(std::move(device), origin, PlatformDefaultDcb(baud));
    // The port is returned only once started; on failure it is closed here, since no handle exists
    // yet to close it.
    if (!core->Start()) {
        *error = ERROR_DEVICE_NOT_CONNECTED;
        core->Close();
        return nullptr;
    }
    return core;
}

namespace {

// The cause of a failed open when the source's opener gave none.
std::string ReasonFor(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_ACCESS_DENIED: return "in use";
    default: return "does not answer";
    }
}

}  // namespace

HANDLE PlatformOpenSerialPort(const wchar_t *name, DWORD) {
    // The check for an open COMn and the registration at the end lock the registry separately;
    // without this mutex two threads could both pass the check. It is held while the device opens,
    // so a slow gpsd connection delays other opens too.
    static std::mutex openMutex;  // one open at a time: COMn goes to one handle
    std::lock_guard<std::mutex> lock(openMutex);
    // Clears what an earlier open left, so that a cause found after a failure belongs to this
    // attempt.
    PlatformClearFailureCause();
    const int index = ComIndex(name);
    if (index < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    PortOrigin origin;
    origin.comIndex = index;
    // Looked up before the already-open check because the failure label names the source.
    std::string source = PlatformPortSource(index);
    if (PlatformComIndexOpen(index)) {
        PlatformSetFailureCause(PlatformPortLabel(index, source) + ": already open");
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    DWORD error = ERROR_FILE_NOT_FOUND;
    if (source.empty()) {
        // Reached only when neither the profile nor the look-up maps the port, so those win over a
        // Bluetooth registration on the same number.
        if (!PlatformBluetoothPortStream(index, &source, &error)) error = ERROR_FILE_NOT_FOUND;
        if (source.empty()) {
            PlatformSetFailureCause("COM" + std::to_string(index) + " is not mapped to a receiver (see satrova --ports)");
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        // Lets PlatformSerialDropBluetoothPorts find this port and mark it vanished.
        origin.bluetooth = true;
    }
    auto core = PlatformOpenPortSource(source, origin, &error);
    if (!core) {
        // The opener's own cause is preferred to the general one; it is copied before the next
        // call replaces it with the labelled text.
        const std::string reason = PlatformFailureCause().empty() ? ReasonFor(error) : PlatformFailureCause();
        PlatformSetFailureCause(PlatformPortLabel(index, source) + ": " + reason);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    // Registered last, so the comm calls find only ports that have started.
    return PlatformRegisterPortHandle(std::move(core));
}
