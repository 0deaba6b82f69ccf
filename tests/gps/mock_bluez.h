// BlueZ as python3-dbusmock's bluez5 template plays it, on a private bus of its own (a
// dbus-daemon with its own socket in a temp folder): never the machine's system bus.
#pragma once
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

class MockBluez {
public:
    // bluetoothd false: the private bus alone, with nobody owning org.bluez.
    explicit MockBluez(bool bluetoothd = true);
    ~MockBluez();
    // False (with the reason) when dbus-daemon or python3-dbusmock is missing or did not come up.
    bool Ready(std::string *why) const;
    const std::string &Address() const { return address_; }

    // The template's own calls (org.bluez.Mock) and plain property access, through dbus-send.
    bool AddAdapter(const std::string &name);
    bool AddDevice(const std::string &adapter, const std::string &address, const std::string &name);
    bool SetPowered(const std::string &adapter, bool on);
    // "true", "false", or "" when it cannot be read.
    std::string Powered(const std::string &adapter);
    // The adapter's StartDiscovery ends the bus itself, as if the daemon died mid-search.
    bool KillBusOnDiscovery(const std::string &adapter);
    // The bus is gone (its daemon ended).
    bool BusGone();

private:
    bool Send(const std::vector<std::string> &args, std::string *out = nullptr);
    TempFolder box_{"satrova-bluez"};
    std::string address_;
    Child daemon_, mock_;
    bool ready_ = false;
    std::string why_;
};
