// BlueZ over libdbus. libdbus rather than sd-bus: it is on every desktop distribution with or
// without systemd, its -dev package is small, and a private connection to any address (the tests'
// own bus) is one call; the connection is used by one thread at a time, so its locking is unused.
#include "platform/internal/bluez_bus.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char *kService = "org.bluez";
constexpr const char *kAdapterIface = "org.bluez.Adapter1";
constexpr const char *kDeviceIface = "org.bluez.Device1";
constexpr const char *kPropsIface = "org.freedesktop.DBus.Properties";
constexpr const char *kObjectManager = "org.freedesktop.DBus.ObjectManager";
// Longest wait for one reply, 5 seconds. A call that runs out of time gets the NoReply error,
// which FromError turns into BLUEZ_NO_BUS.
constexpr int kCallTimeoutMs = 5000;

bool Contains(const char *text, const char *part) { return text && std::strstr(text, part) != nullptr; }

// Sorts a D-Bus error into one of our causes, first by its exact name. The message text is
// searched only when no earlier name matched, so a general failure whose message mentions rfkill
// still becomes BLUEZ_BLOCKED.
BluezFailure FromError(const DBusError &e) {
    if (!dbus_error_is_set(&e)) return BLUEZ_FAILED;
    const char *n = e.name;
    if (std::strcmp(n, DBUS_ERROR_ACCESS_DENIED) == 0 || std::strcmp(n, "org.bluez.Error.NotAuthorized") == 0 ||
        std::strcmp(n, "org.bluez.Error.NotPermitted") == 0)
        return BLUEZ_DENIED;
    if (std::strcmp(n, DBUS_ERROR_SERVICE_UNKNOWN) == 0 || std::strcmp(n, DBUS_ERROR_NAME_HAS_NO_OWNER) == 0)
        return BLUEZ_NO_SERVICE;
    if (std::strcmp(n, DBUS_ERROR_NO_REPLY) == 0 || std::strcmp(n, DBUS_ERROR_DISCONNECTED) == 0 ||
        std::strcmp(n, DBUS_ERROR_NO_SERVER) == 0 || std::strcmp(n, DBUS_ERROR_FILE_NOT_FOUND) == 0 ||
        std::strcmp(n, DBUS_ERROR_BAD_ADDRESS) == 0)
        return BLUEZ_NO_BUS;
    if (std::strcmp(n, DBUS_ERROR_UNKNOWN_OBJECT) == 0) return BLUEZ_NO_ADAPTER;
    if (std::strcmp(n, "org.bluez.Error.NotReady") == 0) return BLUEZ_RADIO_OFF;
    if (std::strcmp(n, "org.bluez.Error.Blocked") == 0 || Contains(e.message, "rfkill") ||
        Contains(e.message, "Blocked"))
        return BLUEZ_BLOCKED;
    return BLUEZ_FAILED;
}

// The value inside a variant, if it has the wanted type.
bool VariantString(DBusMessageIter *variant, std::string *out) {
    // The iterator must stand on a variant, which ReadProps checks first. The text belongs to the
    // message, so it is copied into `out`.
    DBusMessageIter inner;
    dbus_message_iter_recurse(variant, &inner);
    const int t = dbus_message_iter_get_arg_type(&inner);
    if (t != DBUS_TYPE_STRING && t != DBUS_TYPE_OBJECT_PATH) return false;
    const char *s = nullptr;
    dbus_message_iter_get_basic(&inner, &s);
    *out = s ? s : "";
    return true;
}

bool VariantBool(DBusMessageIter *variant, bool *out) {
    DBusMessageIter inner;
    dbus_message_iter_recurse(variant, &inner);
    if (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_BOOLEAN) return false;
    // D-Bus booleans are read as a 4-byte dbus_bool_t; reading straight into a bool would write
    // past it.
    dbus_bool_t b = FALSE;
    dbus_message_iter_get_basic(&inner, &b);
    *out = b != FALSE;
    return true;
}

// Properties collected from one dictionary. The flags tell an absent property from an empty or
// false one, which matters because a change signal carries only some of the properties.
struct Props {
    BluezDevice device;
    bool hasName = false, hasRssi = false, hasAddress = false, hasPowered = false, powered = false;
    std::string alias;
};

// Reads an a{sv} of properties at `dict`.
void ReadProps(DBusMessageIter *dict, Props *p) {
    if (dbus_message_iter_get_arg_type(dict) != DBUS_TYPE_ARRAY) return;
    DBusMessageIter entries;
    dbus_message_iter_recurse(dict, &entries);
    for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&entries)) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        // An entry of an unexpected shape is skipped and the rest are still read.
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        const char *key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
        // A known key with a value of the wrong type counts as absent. For RSSI the presence is
        // enough, and the value is not read.
        if (std::strcmp(key, "Address") == 0) p->hasAddress = VariantString(&entry, &p->device.address);
        else if (std::strcmp(key, "Name") == 0) p->hasName = VariantString(&entry, &p->device.name);
        else if (std::strcmp(key, "Alias") == 0) VariantString(&entry, &p->alias);
        else if (std::strcmp(key, "RSSI") == 0) p->hasRssi = true;
        else if (std::strcmp(key, "Powered") == 0) p->hasPowered = VariantBool(&entry, &p->powered);
    }
}

// Completes a device once its properties are read. Without a Name the alias stands in, but `named`
// stays false: an alias of Pad gives the name Pad and `named` false.
void FinishDevice(Props &p, const std::string &path) {
    p.device.path = path;
    p.device.named = p.hasName && !p.device.name.empty();
    if (!p.device.named) p.device.name = p.alias;
    p.device.seen = p.hasRssi;
}

// Walks an a{sa{sv}} of interfaces; tells which of ours it held.
void ReadInterfaces(DBusMessageIter *ifaces, Props *adapter, bool *isAdapter, Props *device, bool *isDevice) {
    *isAdapter = *isDevice = false;
    if (dbus_message_iter_get_arg_type(ifaces) != DBUS_TYPE_ARRAY) return;
    DBusMessageIter entries;
    dbus_message_iter_recurse(ifaces, &entries);
    // Interfaces other than the two of interest are passed over. The caller supplies fresh Props,
    // since reading adds to them without clearing.
    for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&entries)) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        const char *name = nullptr;
        dbus_message_iter_get_basic(&entry, &name);
        dbus_message_iter_next(&entry);
        if (std::strcmp(name, kAdapterIface) == 0) {
            *isAdapter = true;
            ReadProps(&entry, adapter);
        } else if (std::strcmp(name, kDeviceIface) == 0) {
            *isDevice = true;
            ReadProps(&entry, device);
        }
    }
}

// True for paths strictly below `parent`. The slash test keeps /org/bluez/hci10/dev_1 from passing
// as a child of /org/bluez/hci1. An empty parent matches nothing, so no device events pass before
// Objects has found an adapter.
bool Under(const std::string &path, const std::string &parent) {
    return !parent.empty() && path.size() > parent.size() && path.compare(0, parent.size(), parent) == 0 &&
           path[parent.size()] == '/';
}

}  // namespace

// Gives the cause for the log line. BLUEZ_FAILED shares the final text with any value not listed.
const char *BluezFailureText(BluezFailure failure) {
    switch (failure) {
    case BLUEZ_OK: return "ok";
    case BLUEZ_NO_BUS: return "the system bus cannot be reached";
    case BLUEZ_DENIED: return "the system bus refused access to BlueZ";
    case BLUEZ_NO_SERVICE: return "BlueZ (bluetoothd) is not running";
    case BLUEZ_NO_ADAPTER: return "there is no Bluetooth adapter";
    case BLUEZ_RADIO_OFF: return "the Bluetooth adapter is switched off";
    case BLUEZ_BLOCKED: return "the Bluetooth adapter is blocked (rfkill)";
    case BLUEZ_FAILED: break;
    }
    return "BlueZ refused the request";
}

BluezBus::~BluezBus() {
    // A private connection has to be closed before its last reference is dropped. This also cleans
    // up after an Open that failed halfway, because `connection_` stays set then.
    if (connection_) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
}

// Connects, registers and checks that BlueZ is present. Call it once per object, as there is room
// for one connection. An OK result does not yet mean that there is an adapter.
BluezFailure BluezBus::Open(const std::string &address) {
    DBusError e;
    dbus_error_init(&e);
    std::string where = address;
    // An explicit address wins, then the environment variable, then the usual system socket. An
    // empty variable counts as unset.
    if (where.empty()) {
        const char *env = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
        where = env && *env ? env : "unix:path=/run/dbus/system_bus_socket";
    }
    connection_ = dbus_connection_open_private(where.c_str(), &e);
    if (connection_ == nullptr) {
        const BluezFailure f = std::strcmp(e.name, DBUS_ERROR_ACCESS_DENIED) == 0 ? BLUEZ_DENIED : BLUEZ_NO_BUS;
        dbus_error_free(&e);
        return f;
    }
    // Losing the bus must not end the process; Connected and Drain report it instead.
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    // Registration is the greeting the bus expects before it accepts other messages from a
    // connection.
    if (!dbus_bus_register(connection_, &e)) {
        const BluezFailure f = FromError(e) == BLUEZ_DENIED ? BLUEZ_DENIED : BLUEZ_NO_BUS;
        dbus_error_free(&e);
        return f;
    }
    // Asking for the owner does not start the service. The call also returns false on an error, so
    // the error is checked next and replaces the plain no-service result.
    const bool owned = dbus_bus_name_has_owner(connection_, kService, &e);
    BluezFailure f = owned ? BLUEZ_OK : BLUEZ_NO_SERVICE;
    if (dbus_error_is_set(&e)) f = FromError(e);
    dbus_error_free(&e);
    return f;
}

bool BluezBus::Connected() const { return connection_ && dbus_connection_get_is_connected(connection_); }

// Returns -1 without a usable connection. The descriptor still belongs to libdbus: callers may
// poll it but must not close it.
int BluezBus::Fd() const {
    int fd = -1;
    if (!connection_ || !dbus_connection_get_unix_fd(connection_, &fd)) return -1;
    return fd;
}

namespace {

// Sends `message` (consumed) and waits for its reply; *reply is the caller's to unref.
BluezFailure CallBlocking(DBusConnection *c, DBusMessage *message, DBusMessage **reply) {
    *reply = nullptr;
    // Accepting null here lets callers pass a newly created message without checking it for a
    // failed allocation.
    if (message == nullptr) return BLUEZ_FAILED;
    if (c == nullptr || !dbus_connection_get_is_connected(c)) {
        dbus_message_unref(message);
        return BLUEZ_NO_BUS;
    }
    DBusError e;
    dbus_error_init(&e);
    *reply = dbus_connection_send_with_reply_and_block(c, message, kCallTimeoutMs, &e);
    // Releases our reference whether or not a reply came, which is why callers must not touch the
    // message afterwards.
    dbus_message_unref(message);
    if (*reply) return BLUEZ_OK;
    BluezFailure f = FromError(e);
    // If the connection dropped during the call, that is the real cause, whatever name the error
    // carries.
    if (!dbus_connection_get_is_connected(c)) f = BLUEZ_NO_BUS;
    dbus_error_free(&e);
    return f;
}

// For methods whose reply holds nothing of interest; the reply is released and only the outcome is
// kept.
BluezFailure CallNoArgs(DBusConnection *c, const std::string &path, const char *iface, const char *method) {
    DBusMessage *reply = nullptr;
    BluezFailure f = CallBlocking(c, dbus_message_new_method_call(kService, path.c_str(), iface, method), &reply);
    if (reply) dbus_message_unref(reply);
    return f;
}

}  // namespace

// Takes a snapshot of BlueZ's object tree, picks one adapter and returns the devices below it. The
// outputs are cleared first, so after a failed call they are empty and not left over from an
// earlier one.
BluezFailure BluezBus::Objects(BluezAdapter *adapter, std::vector<BluezDevice> *devices) {
    adapter->path.clear();
    adapter->powered = false;
    devices->clear();
    DBusMessage *reply = nullptr;
    BluezFailure f = CallBlocking(connection_, dbus_message_new_method_call(kService, "/", kObjectManager, "GetManagedObjects"),
                                  &reply);
    if (f != BLUEZ_OK) return f;
    struct Object {
        std::string path;
        Props props;
    };
    // Devices may come before their adapter in the reply, so they are held here and filtered once
    // the adapter is known.
    std::vector<Object> found;
    DBusMessageIter top;
    if (dbus_message_iter_init(reply, &top) && dbus_message_iter_get_arg_type(&top) == DBUS_TYPE_ARRAY) {
        DBusMessageIter objects;
        dbus_message_iter_recurse(&top, &objects);
        for (; dbus_message_iter_get_arg_type(&objects) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&objects)) {
            DBusMessageIter entry;
            dbus_message_iter_recurse(&objects, &entry);
            const char *path = nullptr;
            dbus_message_iter_get_basic(&entry, &path);
            dbus_message_iter_next(&entry);
            Props a, d;
            bool isAdapter, isDevice;
            ReadInterfaces(&entry, &a, &isAdapter, &d, &isDevice);
            // Chooses the adapter whose path sorts first, so the choice does not depend on the
            // order of the reply: with hci1 and hci0 present, hci0 is taken. A missing Powered
            // property counts as off.
            if (isAdapter && (adapter->path.empty() || path < adapter->path)) {
                adapter->path = path;
                adapter->powered = a.hasPowered && a.powered;
            }
            // The path is copied into a string because the original is gone once the reply is
            // released.
            if (isDevice) found.push_back({path, d});
        }
    }
    dbus_message_unref(reply);
    // Kept for Drain, which uses it to ignore signals from other adapters. It is also stored when
    // empty, and then no device signal matches.
    adapterPath_ = adapter->path;
    if (adapter->path.empty()) return BLUEZ_NO_ADAPTER;
    for (Object &o : found) {
        if (!Under(o.path, adapter->path) || !o.props.hasAddress) continue;
        FinishDevice(o.props, o.path);
        devices->push_back(o.props.device);
    }
    return BLUEZ_OK;
}

// Sets the property through the standard Properties interface, whose arguments are interface name,
// property name and a variant with the value. A blocked adapter comes back as BLUEZ_BLOCKED, which
// the caller can act on.
BluezFailure BluezBus::SetPowered(const std::string &adapterPath, bool on) {
    DBusMessage *m = dbus_message_new_method_call(kService, adapterPath.c_str(), kPropsIface, "Set");
    if (m == nullptr) return BLUEZ_FAILED;
    const char *iface = kAdapterIface, *name = "Powered";
    dbus_bool_t value = on ? TRUE : FALSE;
    DBusMessageIter args, variant;
    dbus_message_iter_init_append(m, &args);
    // libdbus takes the address of the value, so a string is passed as a pointer to its char
    // pointer.
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iface);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &name);
    dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &value);
    dbus_message_iter_close_container(&args, &variant);
    DBusMessage *reply = nullptr;
    BluezFailure f = CallBlocking(connection_, m, &reply);
    if (reply) dbus_message_unref(reply);
    return f;
}

// Sets the filter first and then starts the search, because the filter is to apply to this
// discovery. Failing to set it does not stop the search unless the bus or the service is out of
// reach or access is denied.
BluezFailure BluezBus::StartDiscovery(const std::string &adapterPath) {
    // Serial port profile receivers are classic (BR/EDR) devices: no need to scan for LE ones.
    DBusMessage *m = dbus_message_new_method_call(kService, adapterPath.c_str(), kAdapterIface, "SetDiscoveryFilter");
    if (m != nullptr) {
        const char *key = "Transport", *value = "bredr";
        // Builds a dictionary with one entry, Transport, whose value is wrapped in a variant. Each
        // container must be closed before its parent is used again, so they close in the reverse
        // of the order they were opened.
        DBusMessageIter args, dict, entry, variant;
        dbus_message_iter_init_append(m, &args);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
        dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, DBUS_TYPE_STRING_AS_STRING, &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &value);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&dict, &entry);
        dbus_message_iter_close_container(&args, &dict);
        DBusMessage *reply = nullptr;
        const BluezFailure f = CallBlocking(connection_, m, &reply);
        if (reply) dbus_message_unref(reply);
        if (f == BLUEZ_NO_BUS || f == BLUEZ_DENIED || f == BLUEZ_NO_SERVICE) return f;  // else: an older BlueZ
    }
    return CallNoArgs(connection_, adapterPath, kAdapterIface, "StartDiscovery");
}

// The outcome is ignored, since the search is over for the caller either way.
void BluezBus::StopDiscovery(const std::string &adapterPath) {
    if (Connected()) CallNoArgs(connection_, adapterPath, kAdapterIface, "StopDiscovery");
}

// Subscribes to new objects, changed properties and a change of BlueZ's owner on the bus. The bus
// sends such broadcasts only to connections that asked for them, so this belongs before the
// snapshot in Objects. Signals that arrive during later blocking calls wait in the connection's
// queue for Drain.
BluezFailure BluezBus::Watch() {
    const std::string rules[] = {
        "type='signal',sender='org.bluez',interface='org.freedesktop.DBus.ObjectManager',member='InterfacesAdded'",
        "type='signal',sender='org.bluez',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
        "path_namespace='/org/bluez'",
        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',member='NameOwnerChanged',"
        "arg0='org.bluez'",
    };
    DBusError e;
    dbus_error_init(&e);
    for (const std::string &rule : rules) {
        // With an error argument this call waits for the bus to answer, so the rule is in force
        // when it returns.
        dbus_bus_add_match(connection_, rule.c_str(), &e);
        if (dbus_error_is_set(&e)) {
            BluezFailure f = FromError(e);
            if (!dbus_connection_get_is_connected(connection_)) f = BLUEZ_NO_BUS;
            dbus_error_free(&e);
            return f;
        }
    }
    return BLUEZ_OK;
}

// Turns the waiting signals into events without blocking, and returns false once the connection is
// lost. Events are appended, so the caller decides when to clear the vector.
bool BluezBus::Drain(std::vector<Event> *events) {
    if (!connection_) return false;
    dbus_connection_read_write(connection_, 0);
    // The queue must be emptied completely: messages already read into libdbus no longer make the
    // descriptor readable, so poll would not announce them.
    while (DBusMessage *m = dbus_connection_pop_message(connection_)) {
        if (dbus_message_is_signal(m, kObjectManager, "InterfacesAdded")) {
            DBusMessageIter args;
            const char *path = nullptr;
            if (dbus_message_iter_init(m, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_OBJECT_PATH) {
                dbus_message_iter_get_basic(&args, &path);
                dbus_message_iter_next(&args);
                // Fresh Props for each signal, so nothing carries over from one device to the
                // next.
                Props a, d;
                bool isAdapter, isDevice;
                ReadInterfaces(&args, &a, &isAdapter, &d, &isDevice);
                if (isDevice && Under(path, adapterPath_)) {
                    FinishDevice(d, path);
                    Event ev{Event::DEVICE, d.device, d.hasName, d.hasRssi, d.hasAddress, false};
                    events->push_back(ev);
                }
            }
        } else if (dbus_message_is_signal(m, kPropsIface, "PropertiesChanged")) {
            DBusMessageIter args;
            const char *iface = nullptr;
            const char *path = dbus_message_get_path(m);
            if (path && dbus_message_iter_init(m, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
                dbus_message_iter_get_basic(&args, &iface);
                dbus_message_iter_next(&args);
                Props p;
                // The signal holds just the properties that changed. The list of invalidated names
                // after them is not read, so an RSSI that disappears is not taken for an answer.
                ReadProps(&args, &p);
                if (std::strcmp(iface, kDeviceIface) == 0 && Under(path, adapterPath_)) {
                    FinishDevice(p, path);
                    events->push_back({Event::DEVICE, p.device, p.hasName, p.hasRssi, p.hasAddress, false});
                } else if (std::strcmp(iface, kAdapterIface) == 0 && adapterPath_ == path && p.hasPowered) {
                    // Reported only for the chosen adapter and only if the signal includes
                    // Powered; other adapter changes are ignored.
                    events->push_back({Event::ADAPTER_POWER, {}, false, false, false, p.powered});
                }
            }
        } else if (dbus_message_is_signal(m, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) {
            const char *name = nullptr, *from = nullptr, *to = nullptr;
            // The arguments are the name, its old owner and its new owner. An empty new owner
            // means BlueZ has left the bus; when it starts, the new owner is filled in and no
            // event is made.
            if (dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &from, DBUS_TYPE_STRING,
                                      &to, DBUS_TYPE_INVALID) &&
                std::strcmp(name, kService) == 0 && to[0] == '\0')
                events->push_back({Event::SERVICE_GONE, {}, false, false, false, false});
        }
        // Every message taken from the queue is released here, handled or not. The events hold
        // their own copies of its strings.
        dbus_message_unref(m);
    }
    // Tested after the queue is empty, so signals received before a disconnect still reach the
    // caller along with the false result.
    return dbus_connection_get_is_connected(connection_);
}
