// Platform-internal: the little of BlueZ's D-Bus interface the Bluetooth adapter needs, over
// libdbus on a private connection (the system bus, or the profile's [bluetooth] bus address).
//
// Every call blocks for at most a few seconds of real time: the daemons answer at once, and a
// bus that does not is treated as gone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DBusConnection;

enum BluezFailure {
    BLUEZ_OK = 0,
    BLUEZ_NO_BUS,         // no system bus (or it went away)
    BLUEZ_DENIED,         // the bus refused us (policy)
    BLUEZ_NO_SERVICE,     // nobody owns org.bluez: bluetoothd is not running
    BLUEZ_NO_ADAPTER,     // BlueZ runs but has no adapter
    BLUEZ_RADIO_OFF,      // the adapter is not powered
    BLUEZ_BLOCKED,        // rfkill blocks the adapter
    BLUEZ_FAILED,         // any other error reply
};

// Short text for the log line of a failure.
const char *BluezFailureText(BluezFailure failure);

struct BluezDevice {
    std::string path;
    std::string address;  // "00:11:22:33:44:55"
    std::string name;     // Name, else Alias (BlueZ makes an alias of the address when unnamed)
    bool named = false;   // Name was given
    bool seen = false;    // has an RSSI: answered the current or a recent inquiry
};

struct BluezAdapter {
    std::string path;  // "" when there is none
    bool powered = false;
};

class BluezBus {
public:
    BluezBus() = default;
    ~BluezBus();
    BluezBus(const BluezBus &) = delete;
    BluezBus &operator=(const BluezBus &) = delete;

    // Connects to `address` ("" for the system bus) and checks that org.bluez is there.
    BluezFailure Open(const std::string &address);
    bool Connected() const;
    // The first adapter (by object path) and every device under it, in the bus's order.
    BluezFailure Objects(BluezAdapter *adapter, std::vector<BluezDevice> *devices);
    BluezFailure SetPowered(const std::string &adapterPath, bool on);
    BluezFailure StartDiscovery(const std::string &adapterPath);
    void StopDiscovery(const std::string &adapterPath);
    // Subscribes to devices appearing and changing, and to bluetoothd going away. Events name
    // the adapter that Objects found last.
    BluezFailure Watch();

    // Events read from the connection without blocking.
    struct Event {
        enum Kind { DEVICE, ADAPTER_POWER, SERVICE_GONE } kind;
        BluezDevice device;   // DEVICE: what the signal told (fields it left out stay empty)
        bool hasName = false, hasRssi = false, hasAddress = false;
        bool powered = false;  // ADAPTER_POWER
    };
    // Reads what has arrived; false once the connection is gone.
    bool Drain(std::vector<Event> *events);
    // The connection's descriptor for poll(), -1 when there is none.
    int Fd() const;

private:
    DBusConnection *connection_ = nullptr;
    std::string adapterPath_;
};
