// The COM ports of a device profile without [ports]: what is attached when the program starts.
#include "platform/internal/port_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/internal/backend.h"
#include "platform/internal/failure_cause.h"
#include "platform/internal/profile.h"
#include "platform/serial.h"

namespace {

// Given to the gpsd probe of the look-up, of Status and of the printed list alike, so they judge a
// gpsd by the same wait.
constexpr int kGpsdAnswerMs = 200;

// Goes from NotStarted through Running to Done. Whoever makes the first step, under the mutex,
// must run the look-up; PlatformResetPortLookup goes back to NotStarted.
enum class Stage { NotStarted, Running, Done };

// The mutex guards `stage` and `ports`. RunLookup fills the ports and sets Done under one lock, so
// a thread that sees Done also sees the full table.
struct LookupState {
    std::mutex mutex;
    std::condition_variable done;
    Stage stage = Stage::NotStarted;
    // Indexed by COM number, empty where nothing was found. The look-up leaves index 0 empty.
    std::string ports[10];
};

LookupState &State() {
    // Never destroyed: the look-up thread may still run while the process exits.
    static LookupState *state = new LookupState;
    return *state;
}

bool ProfileMapsPorts(const DeviceProfile &p) {
    // A [ports] section that only says "COM3 =" sets this flag too, so it turns the look-up off
    // although no port has a source.
    if (p.portsListed) return true;
    return std::any_of(std::begin(p.ports), std::end(p.ports), [](const std::string &s) { return !s.empty(); });
}

// "ttyUSB10" after "ttyUSB9": names compare by their text, runs of digits by their value.
bool NaturalLess(const std::string &a, const std::string &b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // With "ttyUSB9" and "ttyUSB10" the text agrees up to index 6; there the runs "9" and "10"
        // are compared as numbers.
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
            // Leading zeros do not count. For a run of zeros only, find_first_not_of gives npos,
            // which min turns into the size, so "0" and "00" both become empty and equal.
            const std::string na = da.substr(std::min(da.find_first_not_of('0'), da.size()));
            const std::string nb = db.substr(std::min(db.find_first_not_of('0'), db.size()));
            // Without leading zeros the longer run is the larger number, and runs of one length
            // order as text. Nothing is converted, so a long serial number cannot overflow.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // At least one name is used up here, and the one with less left sorts first. Equal names give
    // false, as std::sort requires.
    return a.size() - i < b.size() - j;
}

bool IsCharDevice(const std::string &path) {
    // stat follows links, so a link in serial/by-id counts as the device it points to, and a
    // dangling one is left out.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The character devices in `folder` whose names start with `prefix` followed by what `rest`
// allows ("": any name; "digits": a number), sorted.
std::vector<std::string> Devices(const std::string &folder, const std::string &prefix, bool digitsOnly) {
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    // A missing folder is an empty list, not an error; PlatformLookUpPorts relies on this to fall
    // back from serial/by-id.
    if (dir == nullptr) return names;
    while (const dirent *e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        // all_of is true for an empty string, so a bare "ttyUSB" has to be refused by its own
        // test.
        if (digitsOnly && (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) {
                               return std::isdigit(static_cast<unsigned char>(c)) != 0;
                           })))
            continue;
        if (IsCharDevice(folder + "/" + name)) names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; without the sort the same devices could get other COM numbers on
    // the next run.
    std::sort(names.begin(), names.end(), NaturalLess);
    for (std::string &name : names) name = folder + "/" + name;
    return names;
}

void RunLookup(const std::string &dev, const std::string &gpsd) {
    std::string found[10];
    // Probing and scanning fill a local array without the lock, so GetFoundReceiverPort can
    // meanwhile see Running and return at once.
    PlatformLookUpPorts(dev, gpsd, found);
    LookupState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (int i = 0; i < 10; ++i) s.ports[i] = found[i];
    s.stage = Stage::Done;
    s.done.notify_all();
}

// Where to look: the host's own places for the real program, only the profile's [lookup] under
// the test backend.
void Places(bool hostDefaults, std::string *dev, std::string *gpsd) {
    const DeviceProfile &p = PlatformProfile();
    // With both places empty PlatformLookUpPorts probes and scans nothing, so a test does not
    // depend on what is plugged into the host.
    if (!hostDefaults && !p.lookupSet) {
        dev->clear();
        gpsd->clear();
        return;
    }
    *dev = p.lookupDev;
    *gpsd = p.lookupGpsd;
}

bool UnderTestBackend() {
    const PlatformBackend *b = PlatformCurrentBackend();
    return b == nullptr || b->virtualClock;
}

// Runs the look-up now unless it ran or runs; then waits for it.
void EnsureLookup(bool hostDefaults) {
    LookupState &s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    // The thread that finds NotStarted claims the run; others go straight to the wait below.
    if (s.stage == Stage::NotStarted) {
        s.stage = Stage::Running;
        // RunLookup locks the same mutex, which is not recursive: keeping it here would deadlock.
        lock.unlock();
        std::string dev, gpsd;
        Places(hostDefaults, &dev, &gpsd);
        RunLookup(dev, gpsd);
        lock.lock();
    }
    s.done.wait(lock, [&] { return s.stage == Stage::Done; });
}

std::string Status(const std::string &source) {
    if (source.empty()) return "not mapped";
    if (source == "script") return "bytes pushed by the script runner";
    if (source.rfind("replay:", 0) == 0) {
        const std::string file = source.substr(7);
        if (access(file.c_str(), R_OK) == 0) return "plays its NMEA log";
        return PlatformErrnoText(errno);
    }
    if (source.rfind("rfcomm:", 0) == 0) return "a Bluetooth serial link";
    if (source.rfind("gpsd:", 0) == 0) {
        std::string why;
        return PlatformProbeGpsd(source.substr(5), kGpsdAnswerMs, &why) ? "answers" : why;
    }
    // Opened as the link opens it, without touching its line settings.
    const int fd = open(source.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // What matched no scheme above is taken as a device path.
    if (fd < 0) return PlatformTtyOpenReason(source, errno);
    const bool tty = isatty(fd) != 0;
    close(fd);
    return tty ? "opens" : "not a serial device";
}

}  // namespace

void PlatformLookUpPorts(const std::string &dev, const std::string &gpsd, std::string ports[10]) {
    for (int i = 0; i < 10; ++i) ports[i].clear();
    // COM1 is filled only when gpsd answers; the reason for a failure is not needed here.
    if (!gpsd.empty() && PlatformProbeGpsd(gpsd, kGpsdAnswerMs, nullptr)) ports[1] = "gpsd:" + gpsd;
    if (dev.empty()) return;
    std::vector<std::string> serial = Devices(dev + "/serial/by-id", "", false);
    // The plain names are read only when by-id gave nothing, or one USB receiver could appear
    // under two ports.
    if (serial.empty()) {
        serial = Devices(dev, "ttyACM", true);
        const std::vector<std::string> usb = Devices(dev, "ttyUSB", true);
        serial.insert(serial.end(), usb.begin(), usb.end());
    }
    const std::vector<std::string> rfcomm = Devices(dev, "rfcomm", true);
    serial.insert(serial.end(), rfcomm.begin(), rfcomm.end());
    // COM2 to COM9 take eight devices: two ttyACM and one rfcomm become COM2, COM3 and COM4. A
    // ninth device is dropped.
    for (size_t i = 0; i < serial.size() && i < 8; ++i) ports[2 + i] = serial[i];
}

void PlatformStartPortLookup() {
    if (ProfileMapsPorts(PlatformProfile())) return;
    const bool test = UnderTestBackend();
    if (test) {
        // Runs in the calling thread, so the ports are known when this returns.
        EnsureLookup(false);
        return;
    }
    LookupState &s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.stage != Stage::NotStarted) return;
        s.stage = Stage::Running;
    }
    std::string dev, gpsd;
    // Read before the thread starts and captured by value, so the thread itself does not read the
    // profile for its places.
    Places(true, &dev, &gpsd);
    std::thread([dev, gpsd] { RunLookup(dev, gpsd); }).detach();
}

std::string PlatformPortSource(int index) {
    if (index < 0 || index > 9) return "";
    const DeviceProfile &p = PlatformProfile();
    if (ProfileMapsPorts(p)) return p.ports[index];
    // May block until a look-up in the background is done.
    EnsureLookup(!UnderTestBackend());
    LookupState &s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.ports[index];
}

bool PlatformPortsLookedUp() { return !ProfileMapsPorts(PlatformProfile()); }

void PlatformResetPortLookup() {
    LookupState &s = State();
    std::unique_lock<std::mutex> lock(s.mutex);
    // A look-up still running would otherwise write its ports and Done over the cleared state.
    s.done.wait(lock, [&] { return s.stage != Stage::Running; });
    s.stage = Stage::NotStarted;
    for (std::string &port : s.ports) port.clear();
}

std::string PlatformPortLabel(int index, const std::string &source) {
    std::string shown = source;
    if (source.rfind("gpsd:", 0) == 0) shown = "gpsd " + source.substr(5);
    return "COM" + std::to_string(index) + " = " + shown;
}

int GetFoundReceiverPort(BOOL wait) {
    // -1 means that the profile maps its own ports or that nothing was found, -2 that the look-up
    // still runs and the caller did not want to wait.
    if (!PlatformPortsLookedUp()) return -1;
    LookupState &s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.stage == Stage::Running && !wait) return -2;
    }
    for (int i = 1; i < 10; ++i)
        if (!PlatformPortSource(i).empty()) return i;
    return -1;
}

int PlatformPrintPorts(FILE *out) {
    const DeviceProfile &p = PlatformProfile();
    const bool lookedUp = !ProfileMapsPorts(p);
    if (lookedUp) {
        // Must come before the loop: with no backend set, PlatformPortSource would look only in
        // the [lookup] places, but now it finds the look-up done.
        EnsureLookup(true);
        const std::string why = p.sourcePath.empty() ? "no device profile" : p.sourcePath + " names no [ports]";
        std::fprintf(out, "COM ports found now (%s):\n", why.c_str());
    } else {
        std::fprintf(out, "COM ports of the device profile %s:\n", p.sourcePath.c_str());
    }
    for (int i = 0; i < 10; ++i) {
        const std::string source = PlatformPortSource(i);
        if (source.empty() && lookedUp && i == 0) {
            std::fprintf(out, "COM0  -  free for a Bluetooth virtual port\n");
        } else if (source.empty() && lookedUp && i == 1 && !p.lookupGpsd.empty()) {
            // The look-up kept no reason, so gpsd is probed again to get one for the line.
            std::string why;
            PlatformProbeGpsd(p.lookupGpsd, kGpsdAnswerMs, &why);
            std::fprintf(out, "COM1  -  no gpsd at %s: %s\n", p.lookupGpsd.c_str(), why.c_str());
        } else if (source.empty()) {
            std::fprintf(out, "COM%d  -  not mapped\n", i);
        } else {
            std::fprintf(out, "COM%d  %s  %s\n", i, source.c_str(), Status(source).c_str());
        }
    }
    return 0;
}
