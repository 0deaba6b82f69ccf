/*
 * Runs a D-Bus daemon on a socket in a temp folder and, unless told otherwise, a python3-dbusmock
 * process that plays BlueZ on it. The constructor waits until each answers and leaves the outcome
 * in ready_ and why_, which a test reads through Ready before anything else. The other calls go
 * through Send, which starts one dbus-send process per request against address_. The destructor
 * ends the mock first and the bus after it.
 */
#include "tests/gps/mock_bluez.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>

namespace {

const char kPython[] = "/usr/bin/python3";  // the distribution's, where python3-dbusmock lives

}  // namespace

MockBluez::MockBluez(bool bluetoothd) {
    if (!std::filesystem::exists("/usr/bin/dbus-daemon") || !std::filesystem::exists("/usr/bin/dbus-send")) {
        why_ = "dbus-daemon is not installed";
        return;
    }
    if (RunProcess({kPython, "-c", "import dbusmock"}).exitCode != 0) {
        why_ = "python3-dbusmock is not installed";
        return;
    }
    address_ = "unix:path=" + box_.File("bus");
    daemon_ = StartProcess({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_},
                           {}, box_.File("daemon.out"), box_.File("daemon.err"));
    // Polling for readiness: the daemon and then the mock answer when they are up.
    for (int i = 0; i < 200 && !Send({"--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.GetId"}); ++i)
        usleep(20 * 1000);
    if (!bluetoothd) {
        // The polling loop ends the same way on success and on running out of tries, so the bus is
        // asked once more.
        ready_ = Send({"--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.GetId"});
        if (!ready_) why_ = "the bus did not come up: " + box_.Read("daemon.err");
        return;
    }
    // The mock believes it joins the system bus; the environment variable turns that into the
    // private one.
    mock_ = StartProcess({kPython, "-m", "dbusmock", "--system", "--template", "bluez5"},
                         {{"DBUS_SYSTEM_BUS_ADDRESS", address_}}, box_.File("mock.out"), box_.File("mock.err"));
    // Up to 250 tries with pauses of 20 ms, so at least 5 s before giving up.
    for (int i = 0; i < 250 && !ready_; ++i) {
        ready_ = Send({"--dest=org.bluez", "/", "org.freedesktop.DBus.ObjectManager.GetManagedObjects"});
        if (!ready_) usleep(20 * 1000);
    }
    if (!ready_) why_ = "the mock did not come up: " + box_.Read("mock.err");
}

MockBluez::~MockBluez() {
    int status;
    // The pid checks cover a constructor that returned early. The running checks cover a child
    // that has already ended, such as a daemon killed through KillBusOnDiscovery.
    if (mock_.pid > 0 && ProcessRunning(mock_, &status)) StopProcess(mock_, SIGTERM, 10);
    if (daemon_.pid > 0 && ProcessRunning(daemon_, &status)) StopProcess(daemon_, SIGTERM, 10);
}

bool MockBluez::Ready(std::string *why) const {
    *why = why_;
    return ready_;
}

bool MockBluez::Send(const std::vector<std::string> &args, std::string *out) {
    // --print-reply makes dbus-send wait for the answer, so an error reply turns into a failing
    // exit code.
    std::vector<std::string> argv = {"/usr/bin/dbus-send", "--bus=" + address_, "--print-reply"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult r = RunProcess(argv, {}, 20);
    // Filled on failure as well, so callers look at the return value first.
    if (out) *out = r.out;
    return r.exitCode == 0;
}

bool MockBluez::AddAdapter(const std::string &name) {
    return Send({"--dest=org.bluez", "/", "org.bluez.Mock.AddAdapter", "string:" + name, "string:satrova-test"});
}

bool MockBluez::AddDevice(const std::string &adapter, const std::string &address, const std::string &name) {
    return Send({"--dest=org.bluez", "/", "org.bluez.Mock.AddDevice", "string:" + adapter, "string:" + address,
                 "string:" + name});
}

bool MockBluez::SetPowered(const std::string &adapter, bool on) {
    return Send({"--dest=org.bluez", "/org/bluez/" + adapter, "org.freedesktop.DBus.Properties.Set",
                 "string:org.bluez.Adapter1", "string:Powered", on ? "variant:boolean:true" : "variant:boolean:false"});
}

std::string MockBluez::Powered(const std::string &adapter) {
    std::string out;
    if (!Send({"--dest=org.bluez", "/org/bluez/" + adapter, "org.freedesktop.DBus.Properties.Get",
               "string:org.bluez.Adapter1", "string:Powered"},
              &out))
        return "";
    if (out.find("boolean true") != std::string::npos) return "true";
    if (out.find("boolean false") != std::string::npos) return "false";
    return "";
}

bool MockBluez::KillBusOnDiscovery(const std::string &adapter) {
    // The mock runs this text as Python when StartDiscovery is called: for daemon pid 4321 it is
    // os.kill(4321, 9). True therefore means only that the method was installed; the bus lives on
    // until a search starts.
    const std::string code = "import os; os.kill(" + std::to_string(daemon_.pid) + ", 9)";
    return Send({"--dest=org.bluez", "/org/bluez/" + adapter, "org.freedesktop.DBus.Mock.AddMethod",
                 "string:org.bluez.Adapter1", "string:StartDiscovery", "string:", "string:", "string:" + code});
}

bool MockBluez::BusGone() {
    int status;
    return !ProcessRunning(daemon_, &status);
}
