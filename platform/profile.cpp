// The device profile: an INI file of sections and "key = value" lines, ';' starting a comment.
//
//   [screen]      width, height, dpi
//   [folders]     root, documents, appdata, storage_card, program, runtime   ("~" is $HOME,
//                 relative paths are taken from the profile file's folder)
//   [ports]       COM0 .. COM9 = a tty path | replay:FILE | script | gpsd:HOST:PORT
//   [bluetooth]   radio = on|off; device = name, address, stream (repeated);
//                 backend = bluez|simulated; bus = a D-Bus address
//   [link]        reconnect = 0|1 (1: a dropped receiver is opened again; default 0)
//   [nmea]        talkers = GP,GN,GL,GA,GB,GQ (at most 8; default GP)
//   [maps]        tile_zoom = the tileset level Load Map uses (0..30; empty: the deepest)
//   [clock]       start = YYYY-MM-DD hh:mm:ss; zone = an IANA zone name
//   [lookup]      dev = the device folder, gpsd = HOST:PORT (""): where receivers are looked
//                 for when [ports] names none
//   [messages]    causes = on|off: the host's reason as a failure message's last line
#include "platform/internal/profile.h"
#include "platform/internal/runtime_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The first call fills in the defaults, so the profile can be read before PlatformLoadProfile has
// run. A load assigns to this same object.
DeviceProfile &Current() {
    // Never destroyed: background threads read it while the process may be exiting.
    static DeviceProfile *profile = new DeviceProfile(PlatformDefaultProfile());
    return *profile;
}

std::string Env(const char *name) {
    const char *value = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // Without HOME the password database names the folder, and "/" is left when that has no entry
    // either.
    if (const passwd *pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/";
}

std::string Trim(const std::string &text) {
    // Text of white space only gives "": `begin` reaches `end` and the second loop does not run.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Normal(const std::filesystem::path &path) {
    // Works on the text alone: ".." is folded without following links, and the path need not
    // exist. The loop below drops trailing slashes but keeps "/" itself.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// "~" -> $HOME; relative -> below `base`.
std::string ResolvePath(const std::string &value, const std::string &base) {
    // An empty value stays empty; joined to `base` it would name the profile's own folder.
    if (value.empty()) return value;
    if (value == "~") return Normal(HomeFolder());
    // Only "~/" means the home folder. "~name/x" falls through and is taken as a relative path.
    if (value.rfind("~/", 0) == 0) return Normal(std::filesystem::path(HomeFolder()) / value.substr(2));
    if (value[0] == '/') return Normal(value);
    // With base "/home/u/cfg" the value "../maps" becomes "/home/u/maps".
    return Normal(std::filesystem::path(base) / value);
}

// A port or Bluetooth stream: "replay:FILE" and plain paths are resolved like folders; "script" and
// other "scheme:..." values are kept as written.
std::string ResolveStream(const std::string &value, const std::string &base) {
    // The scheme is put back after its file is resolved, since Status and other readers tell the
    // kind of source by this prefix.
    if (value.rfind("replay:", 0) == 0) return "replay:" + ResolvePath(Trim(value.substr(7)), base);
    const size_t colon = value.find(':');
    const size_t slash = value.find('/');
    // A colon before the first slash marks a scheme: "gpsd:localhost:2947" is kept, while
    // "/dev/serial/by-path/pci-0:1" has its slash first and is a path.
    if (value == "script" || (colon != std::string::npos && (slash == std::string::npos || colon < slash)))
        return value;
    return ResolvePath(value, base);
}

bool ParseInt(const std::string &text, int low, int high, int *out) {
    if (text.empty()) return false;
    char *end = nullptr;
    // strtol reports a number out of range through errno and does not clear it on success, so an
    // old value would look like a failure.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // `end` must have reached the end of the text, so "96dpi" is refused. The range is checked as
    // a long, before the cast to int could cut it. On failure *out keeps its value, which lets
    // callers pass a profile field directly.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseSwitch(const std::string &text, bool *out) {
    // Case does not matter here, so "On" and "TRUE" are taken. Any other word leaves *out as it
    // was.
    const std::string v = Lower(text);
    if (v == "on" || v == "1" || v == "yes" || v == "true") {
        *out = true;
        return true;
    }
    if (v == "off" || v == "0" || v == "no" || v == "false") {
        *out = false;
        return true;
    }
    return false;
}

bool IsBluetoothAddress(const std::string &text) {
    // Six pairs of hex digits and five colons make 17 characters.
    if (text.size() != 17) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The colons stand at 2, 5, 8, 11 and 14, the indexes that leave 2 when divided by 3.
        if (i % 3 == 2) {
            if (text[i] != ':') return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

bool IsClockStart(const std::string &text) {
    int y, mo, d, h, mi, s;
    char tail;
    // The last %c catches anything after the seconds: "2024-05-01 10:00:00x" gives 7 fields
    // instead of 6 and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    return y >= 1601 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 &&
           s >= 0 && s < 60;
}

// A ';' at the start or after white space begins a comment ("COM0 = replay:a;b" keeps its ';').
std::string StripComment(const std::string &line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ';' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

// The XDG documents folder from user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Documents").
std::string XdgDocumentsFolder(const std::string &home) {
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
    if (config.empty() || config[0] != '/') config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    // A missing file gives no lines, so the loop is skipped and the default below is used.
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.rfind("XDG_DOCUMENTS_DIR=", 0) != 0) continue;
        std::string value = Trim(line.substr(18));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The file is not run through a shell, so a leading $HOME is replaced by hand:
        // "$HOME/Papers" with home "/home/u" becomes "/home/u/Papers".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The first absolute value wins; a relative one is passed over and the reading goes on.
        if (!value.empty() && value[0] == '/') return Normal(value);
    }
    return Normal(std::filesystem::path(home) / "Documents");
}

std::string ExecutableFolder() {
    std::error_code error;
    // On Linux this link names the running executable, whatever the current folder is. If it
    // cannot be read, the current folder stands in.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return Normal(std::filesystem::current_path(error));
    return Normal(exe.parent_path());
}

// The program folder: "resources" beside the executable in a build tree; for an installed program
// (bin/satrova) the data folder the install puts beside bin/ (share/satrova), so an installed copy
// moved as a whole, or staged below DESTDIR, still finds its files.
#ifndef SATROVA_DATA_FROM_BIN
#define SATROVA_DATA_FROM_BIN "../share/satrova"
#endif

std::string ProgramFolder(const std::string &executableFolder) {
    std::error_code error;
    const std::filesystem::path beside = std::filesystem::path(executableFolder) / "resources";
    // Given an error code, is_directory returns false for a missing folder instead of throwing.
    // "resources" is tried first, so a build tree uses its own files even where an installed copy
    // exists.
    if (std::filesystem::is_directory(beside, error)) return Normal(beside);
    const std::filesystem::path installed = std::filesystem::path(executableFolder) / SATROVA_DATA_FROM_BIN;
    if (std::filesystem::is_directory(installed, error)) return Normal(installed);
    // With neither folder there, the path beside the executable is still returned, so the caller
    // gets a name but not a promise that it exists.
    return Normal(beside);
}

// "GP, GN,gl" -> GP GN GL. False (and *out unchanged) for an empty list, a talker that is not two
// letters, or more than 8.
bool ParseTalkers(const std::string &value, std::vector<std::string> *out) {
    std::vector<std::string> talkers;
    std::stringstream list(value);
    std::string item;
    while (std::getline(list, item, ',')) {
        item = Trim(item);
        // An empty item fails here too, so "GP,,GN" is refused as a whole.
        if (item.size() != 2 || !std::isalpha(static_cast<unsigned char>(item[0])) ||
            !std::isalpha(static_cast<unsigned char>(item[1])))
            return false;
        for (char &c : item) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        bool listed = false;
        // A talker named twice is kept once, at its first place, and does not count twice toward
        // the 8: "GP,gp,GN" gives GP and GN.
        for (const std::string &t : talkers) listed |= t == item;
        if (!listed) talkers.push_back(item);
    }
    // getline yields no empty item after a last comma, so "GP," would pass as GP without the test
    // for it.
    if (talkers.empty() || talkers.size() > 8 || (!value.empty() && Trim(value).back() == ',')) return false;
    *out = talkers;
    return true;
}

void Warn(DeviceProfile *profile, int line, const std::string &text) {
    profile->warnings.push_back("line " + std::to_string(line) + ": " + text);
}

// `section` and `key` arrive in lower case and trimmed, `value` trimmed but in its own case.
// Problems become warnings and do not stop the load. A later line for the same key replaces the
// earlier one, except that `device` lines add up.
void ApplyKey(DeviceProfile *p, const std::string &section, const std::string &key, const std::string &value,
              const std::string &base, int line) {
    if (section == "screen") {
        // Picks the field to fill, null for an unknown key. ParseInt then writes through the
        // pointer only when the number is good, so a bad one leaves the field as it was.
        int *field = key == "width"         ? &p->width
                     : key == "height"      ? &p->height
                     : key == "dpi"         ? &p->dpi
                     : key == "accelerated" ? &p->accelerated
                                            : nullptr;
        // The limits are 0 to 1 for accelerated, 1 to 2400 for dpi and 1 to 16384 for width and
        // height.
        const int low = key == "accelerated" ? 0 : 1;
        const int high = key == "dpi" ? 2400 : key == "accelerated" ? 1 : 16384;
        if (field == nullptr) {
            Warn(p, line, "unknown key " + key);
        } else if (!ParseInt(value, low, high, field)) {
            Warn(p, line, "bad number for " + key + ": \"" + value + "\"");
        }
    } else if (section == "folders") {
        std::string *field = key == "root"           ? &p->root
                             : key == "documents"    ? &p->documents
                             : key == "appdata"      ? &p->appdata
                             : key == "storage_card" ? &p->storageCard
                             : key == "program"      ? &p->program
                             : key == "runtime"      ? &p->runtime
                                                     : nullptr;
        if (field == nullptr) {
            Warn(p, line, "unknown key " + key);
        } else if (!value.empty() || key == "storage_card") {
            *field = ResolvePath(value, base);  // empty keeps the default, except for the card
        }
    } else if (section == "ports") {
        int number = -1;
        // Exactly one digit may follow, so "com3" gives 3 and "com10", with five characters, is
        // reported as unknown.
        if (key.size() == 4 && key.rfind("com", 0) == 0 && std::isdigit(static_cast<unsigned char>(key[3])))
            number = key[3] - '0';
        if (number < 0) {
            Warn(p, line, "unknown port " + key);
        } else {
            p->ports[number] = value.empty() ? value : ResolveStream(value, base);
            // Set for an empty value as well: "COM3 =" unmaps the port and still counts as a
            // mapping, which stops the look-up of attached receivers.
            p->portsListed = true;
        }
    } else if (section == "lookup") {
        if (key == "dev") {
            // An empty value stays empty and means that no device folder is scanned.
            p->lookupDev = ResolvePath(value, base);
            // Marks the places as chosen by the profile, so Places uses them under the test
            // backend too.
            p->lookupSet = true;
        } else if (key == "gpsd") {
            p->lookupGpsd = value;
            p->lookupSet = true;
        } else {
            Warn(p, line, "unknown key " + key);
        }
    } else if (section == "messages") {
        bool on = false;
        if (key != "causes") {
            Warn(p, line, "unknown key " + key);
        } else if (!ParseSwitch(value, &on)) {
            Warn(p, line, "causes must be on or off: \"" + value + "\"");
        } else {
            p->failureCauses = on ? 1 : 0;
        }
    } else if (section == "bluetooth") {
        if (key == "radio") {
            if (!ParseSwitch(value, &p->radioOn)) Warn(p, line, "radio must be on or off: \"" + value + "\"");
        } else if (key == "backend") {
            // Compared in the case it was written, so "BlueZ" is refused and the earlier backend
            // stays.
            if (value == "bluez" || value == "simulated") p->bluetoothBackend = value;
            else Warn(p, line, "backend must be bluez or simulated: \"" + value + "\"");
        } else if (key == "bus") {
            p->bluetoothBus = value;
        } else if (key == "device") {
            // Only the first two commas split, so the stream may hold commas: "Rx,
            // 00:11:22:33:44:55, replay:a,b.txt" has the stream file "a,b.txt".
            const size_t c1 = value.find(',');
            const size_t c2 = c1 == std::string::npos ? c1 : value.find(',', c1 + 1);
            ProfileBluetoothDevice device;
            // Without a comma c1 is npos and the whole value becomes the name; the empty address
            // then fails the check below.
            device.name = Trim(value.substr(0, c1));
            if (c1 != std::string::npos)
                device.address = Trim(value.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1));
            // The stream may be left out; the device is then added with the stream its type starts
            // with.
            if (c2 != std::string::npos) device.stream = ResolveStream(Trim(value.substr(c2 + 1)), base);
            if (device.name.empty() || !IsBluetoothAddress(device.address)) {
                Warn(p, line, "device needs a name and an address like 00:11:22:33:44:55: \"" + value + "\"");
            } else {
                p->bluetoothDevices.push_back(device);
            }
        } else {
            Warn(p, line, "unknown key " + key);
        }
    } else if (section == "link") {
        if (key != "reconnect") {
            Warn(p, line, "unknown key " + key);
        } else if (!ParseInt(value, 0, 1, &p->linkReconnect)) {
            Warn(p, line, "reconnect must be 0 or 1: \"" + value + "\"");
        }
    } else if (section == "nmea") {
        if (key == "talkers") {
            if (!ParseTalkers(value, &p->nmeaTalkers))
                Warn(p, line, "talkers must be up to 8 two-letter talkers like GP,GN: \"" + value + "\"");
        } else {
            Warn(p, line, "unknown key " + key);
        }
    } else if (section == "maps") {
        if (key != "tile_zoom") {
            Warn(p, line, "unknown key " + key);
        } else if (value.empty()) {
            // -1 stands for no chosen level, the deepest one.
            p->tileZoom = -1;
        } else if (!ParseInt(value, 0, 30, &p->tileZoom)) {
            // Unlike the other numbers, a bad level does not keep an earlier good one but goes
            // back to the deepest.
            p->tileZoom = -1;
            Warn(p, line, "tile_zoom must be a level from 0 to 30: \"" + value + "\"");
        }
    } else if (section == "clock") {
        if (key == "start") {
            if (IsClockStart(value)) {
                p->clockStart = value;
            } else {
                Warn(p, line, "start must be YYYY-MM-DD hh:mm:ss: \"" + value + "\"");
            }
        } else if (key == "zone") {
            // An empty zone is passed over without a warning and leaves clockZoneSet as it was.
            if (!value.empty()) {
                p->clockZone = value;
                p->clockZoneSet = true;
            }
        } else {
            Warn(p, line, "unknown key " + key);
        }
    } else {
        // Reached by keys before the first section and by keys of an unknown one, so a misspelled
        // section gives a warning for its header and one for each key below it.
        Warn(p, line, "key outside a known section: " + key);
    }
}

void ParseProfileText(std::istream &in, const std::string &base, DeviceProfile *profile) {
    std::string section;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // The three bytes are the UTF-8 byte order mark some editors write; left in place, a
        // "[screen]" on the first line would not start with '['.
        if (line == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw = raw.substr(3);
        // The comment goes first, so the space before it is trimmed as well. Trimming also takes
        // the '\r' of Windows line ends.
        std::string text = Trim(StripComment(raw));
        if (text.empty() || text[0] == '#') continue;
        if (text[0] == '[') {
            const size_t close = text.find(']');
            if (close == std::string::npos) {
                Warn(profile, line, "section without ']'");
                // Forgetting the section keeps the keys below from landing in the one before.
                section.clear();
            } else {
                // For "[nmea]" `close` is 5, so 4 characters from index 1 are taken. Text after
                // the ']' is ignored.
                section = Lower(Trim(text.substr(1, close - 1)));
                if (section != "screen" && section != "folders" && section != "ports" && section != "bluetooth" &&
                    section != "nmea" && section != "maps" && section != "link" && section != "clock" &&
                    section != "lookup" && section != "messages")
                    Warn(profile, line, "unknown section " + section);
            }
            continue;
        }
        // Splits at the first '=', so a value may contain more of them.
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            Warn(profile, line, "not a key = value line");
            continue;
        }
        ApplyKey(profile, section, Lower(Trim(text.substr(0, equals))), Trim(text.substr(equals + 1)), base, line);
    }
}

}  // namespace

DeviceProfile PlatformDefaultProfile() {
    DeviceProfile profile;
    const std::string home = HomeFolder();
    // The device root "\" is the home folder, as a file dialog of the desktop starts there.
    profile.root = Normal(home);
    profile.documents = XdgDocumentsFolder(home);
    const std::string data = Env("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when absolute; otherwise it is .local/share below the home folder.
    profile.appdata = !data.empty() && data[0] == '/' ? Normal(data) : Normal(std::filesystem::path(home) / ".local/share");
    profile.storageCard.clear();
    profile.program = ProgramFolder(ExecutableFolder());
    // The list is never empty, since its last entry is added without a condition, so front() is
    // valid.
    profile.runtime = PlatformRuntimeFolderDefaults().front();
    return profile;
}

std::string PlatformUserProfilePath() {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = HomeFolder() + "/.config";
    return config + "/satrova/device.ini";
}

// The argument comes before SATROVA_DEVICE, and that before the user's own file. Returns false
// only when a file was named and cannot be opened; bad lines end up in `warnings` and still give
// true.
bool PlatformLoadProfile(const char *path) {
    std::string file;
    bool named = true;
    if (path != nullptr && path[0] != '\0') {
        file = path;
    } else if (std::string env = Env("SATROVA_DEVICE"); !env.empty()) {
        file = env;
    } else {
        named = false;
        file = PlatformUserProfilePath();
    }
    // Starts from fresh defaults, so nothing of a profile loaded earlier remains.
    DeviceProfile profile = PlatformDefaultProfile();
    std::error_code kind;
    std::ifstream in;
    // On Linux opening a folder for reading can succeed and then yield no lines, which would pass
    // for an empty profile.
    if (!std::filesystem::is_directory(file, kind)) in.open(file);
    if (!in.is_open()) {
        // The defaults take effect even when this returns false. sourcePath is not set here, which
        // PlatformPrintPorts reads as "no device profile".
        Current() = profile;
        return !named;
    }
    std::error_code error;
    // Made absolute so that relative values in the file do not change their meaning with the
    // current folder later.
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    const std::string base = Normal((error ? std::filesystem::path(file) : absolute).parent_path());
    ParseProfileText(in, base.empty() ? "." : base, &profile);
    profile.sourcePath = Normal(error ? std::filesystem::path(file) : absolute);
    // Put in place only after the whole file is read, so the current profile is not seen half
    // parsed by this thread.
    Current() = profile;
    return true;
}

// The reference stays valid for the whole run, but a later load changes what it shows; copy what
// must stay the same.
const DeviceProfile &PlatformProfile() { return Current(); }

// The same object as PlatformProfile returns, so a change made here shows in references handed out
// before.
DeviceProfile &PlatformMutableProfile() { return Current(); }
