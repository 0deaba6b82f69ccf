/*
 * Opens a Bluetooth receiver's serial service as a port device. The address text is parsed, the
 * channel is looked up, and a descriptor comes from either the installed connector or a kernel
 * RFCOMM socket; the device is then built around that descriptor. Both ways share one contract: a
 * negative result means failure, with the reason already in *error. The connector is the only
 * state shared between opens, so it has to be installed before the open that should use it.
 */
#include "platform/internal/serial_rfcomm.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/internal/bluetooth_address.h"
#include "platform/internal/sdp_client.h"
#include "platform/internal/serial_fd.h"

namespace {

// The kernel's RFCOMM socket address (AF_BLUETOOTH, BTPROTO_RFCOMM); bdaddr low byte first.
constexpr int kAfBluetooth = 31;
constexpr int kBtprotoRfcomm = 3;
#pragma pack(push, 1)
struct RfcommAddress {
    sa_family_t family;
    uint8_t bdaddr[6];
    uint8_t channel;
};
#pragma pack(pop)

// Paging a receiver that is off takes the controller about 5 s to give up.
constexpr int kConnectTimeoutMs = 10000;

int ConnectRadio(BT_ADDR address, int channel, DWORD *error) {
    const int fd = socket(kAfBluetooth, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, kBtprotoRfcomm);
    if (fd < 0) {
        *error = errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_DEVICE_NOT_CONNECTED;
        return -1;
    }
    RfcommAddress to{};
    to.family = kAfBluetooth;
    // The lowest byte of the address goes first: 0x001122334455 is stored as 55 44 33 22 11 00.
    for (int i = 0; i < 6; ++i) to.bdaddr[i] = static_cast<uint8_t>(address >> (8 * i));
    to.channel = static_cast<uint8_t>(channel);
    int r = connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to);
    if (r != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int soError = 0;
        socklen_t len = sizeof soError;
        if (poll(&p, 1, kConnectTimeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0) {
            r = soError == 0 ? 0 : -1;
            // The result of the attempt is put into errno so that the test below can treat an
            // immediate failure and a late one alike. A refusal for lack of rights becomes
            // ERROR_ACCESS_DENIED; a timeout becomes ERROR_DEVICE_NOT_CONNECTED.
            errno = soError;
        } else {
            errno = ETIMEDOUT;
        }
    }
    if (r != 0) {
        *error = errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_DEVICE_NOT_CONNECTED;
        // Closing comes after *error is worked out, because close may change errno.
        close(fd);
        return -1;
    }
    return fd;
}

// Null selects ConnectRadio. It is atomic because it may be replaced while another thread opens a
// port.
std::atomic<RfcommConnector> connector{nullptr};

class RfcommDevice final : public FdDevice {
public:
    using FdDevice::FdDevice;

    bool Write(const void *bytes, size_t n, size_t *done, DWORD *error) override {
        return WriteBounded(bytes, n, done, error);
    }

protected:
    bool IsSocket() const override { return true; }
};

}  // namespace

void PlatformSetRfcommConnector(RfcommConnector c) { connector = c; }

std::unique_ptr<SerialDevice> PlatformOpenRfcommDevice(const std::string &addressText, DWORD *error) {
    BT_ADDR address;
    if (!BluetoothParseAddress(addressText, &address)) {
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    const int channel = PlatformSerialPortChannel(address);
    // Loaded once, so the pointer that is tested is also the one that is called.
    RfcommConnector c = connector.load();
    const int fd = c ? c(address, channel, error) : ConnectRadio(address, channel, error);
    if (fd < 0) return nullptr;
    return std::make_unique<RfcommDevice>(fd);
}
