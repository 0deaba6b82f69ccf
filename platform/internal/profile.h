// Platform-internal: the device profile, everything that is "the handheld" rather than the program.
// Read from an INI file (SATROVA_DEVICE, else $XDG_CONFIG_HOME/satrova/device.ini); every key has a
// default so the program runs with no profile at all.
#pragma once
#include <string>
#include <vector>

struct ProfileBluetoothDevice {
    std::string name;     // "Demo GPS"
    std::string address;  // "00:11:22:33:44:55"
    std::string stream;   // what its serial port profile plays: "replay:FILE", "script", a tty path
};

struct DeviceProfile {
    // [screen]
    int width = 240;
    int height = 320;
    int dpi = 96;
    int accelerated = 0;  // 1: present through the GPU renderer instead of the software one
    // [folders] host paths (already expanded: "~" replaced, relative paths made absolute against
    // the profile file's folder).
    std::string root = "/";           // the device root "\" (default: the home folder)
    std::string documents;            // My Documents (default: XDG documents folder)
    std::string appdata;              // application data (default: XDG data folder)
    std::string storageCard;          // "\Storage Card"; empty: no card
    std::string program;              // the program's folder (bitmaps/, alarm.wav); default: the
                                      // resources folder beside the executable, else the
                                      // installed data folder (bin/../share/satrova)
    std::string runtime;              // named mutexes and window registry of this "device";
                                      // default $XDG_RUNTIME_DIR/satrova, else
                                      // ~/.local/state/satrova/run; checked before use, with
                                      // fall-backs (platform/internal/runtime_folder.h)
    // [ports] COM0..COM9: "" (no port), a tty path, "replay:FILE", "script", "gpsd:HOST:PORT"
    std::string ports[10];
    // Some COMn key was given in [ports] (even an empty one): the profile maps the ports, and the
    // look-up of what is attached (platform/internal/port_lookup.h) does not run.
    bool portsListed = false;
    // [lookup] where that look-up searches: the host's device folder and the gpsd it asks.
    // lookupSet: the profile named them (the test backend looks up nothing otherwise).
    std::string lookupDev = "/dev";
    std::string lookupGpsd = "127.0.0.1:2947";
    bool lookupSet = false;
    // [messages] causes: 1 a failure's message gains the host's reason as its last line, 0 not,
    // -1 (not given) on for the real program, off under the test backend.
    int failureCauses = -1;
    // [bluetooth]
    bool radioOn = true;
    std::vector<ProfileBluetoothDevice> bluetoothDevices;
    // "bluez" (the host's Bluetooth stack over D-Bus), "simulated", or "" to choose: BlueZ when
    // the system bus offers it and the clock is real, else the simulated adapter.
    std::string bluetoothBackend;
    // The D-Bus address BlueZ is reached at ("": the system bus).
    std::string bluetoothBus;
    // [link] 1: a receiver that drops out is opened again instead of stopping the GPS
    int linkReconnect = 0;
    // [nmea] the talkers whose RMC, GGA, GSA and GSV are taken, two upper-case letters each
    std::vector<std::string> nmeaTalkers = {"GP"};
    // [maps] the tileset level Load Map uses; -1: the deepest the tileset holds
    int tileZoom = -1;
    // [clock] (test backend only; zone also the default of satrova-gpx)
    std::string clockStart = "2007-01-19 15:30:45";  // local time at the virtual clock's start
    std::string clockZone = "UTC";                    // IANA zone name
    bool clockZoneSet = false;                        // the file named a zone
    // Where the profile came from ("" for built-in defaults).
    std::string sourcePath;
    // What was wrong in the file (bad numbers, unknown keys, lines without '='), one text each with
    // its line number; the values concerned keep their defaults.
    std::vector<std::string> warnings;
};

// Loads the profile from `path` (nullptr: SATROVA_DEVICE, then the XDG location, else defaults).
// Returns false (and keeps the defaults) when an explicitly named file cannot be read.
bool PlatformLoadProfile(const char *path);
// The profile in force (defaults until PlatformLoadProfile succeeds).
const DeviceProfile &PlatformProfile();
// Tests may adjust the profile in place before the platform starts.
DeviceProfile &PlatformMutableProfile();
// Where the profile is looked for when SATROVA_DEVICE is not set: $XDG_CONFIG_HOME/satrova/device.ini.
std::string PlatformUserProfilePath();
// The built-in defaults for this environment (HOME, XDG_* variables, the executable's folder).
DeviceProfile PlatformDefaultProfile();
