// A real serial device: a tty in raw mode (USB and ACM receivers, rfcomm links, ptys).
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/internal/failure_cause.h"
#include "platform/internal/port_lookup.h"
#include "platform/internal/serial_fd.h"
#include "platform/internal/serial_tty_line.h"

namespace {

// Adds line settings, flushing, modem lines and break to FdDevice, which provides the descriptor
// and the bounded write.
class TtyDevice final : public FdDevice {
public:
    using FdDevice::FdDevice;

    // Applies the settings, then reads them back, since success from the driver does not prove
    // that it took the rate. A false return can therefore leave the line already changed.
    bool ApplyLine(const DCB &dcb, DWORD *error) override {
        TtyLine line;
        line.baud = dcb.BaudRate;
        line.byteSize = dcb.ByteSize;
        line.parity = dcb.Parity;
        // 1.5 stop bits count as two here; ReadLine turns them back into 1.5 when the byte size is
        // 5.
        line.twoStopBits = dcb.StopBits != ONESTOPBIT;
        if (TtyApplyLine(fd_, line) != 0) {
            *error = errno == EIO ? ERROR_DEVICE_REMOVED : ERROR_INVALID_PARAMETER;
            return false;
        }
        // A driver that cannot make the rate keeps another one: refuse rather than run wrong.
        // Framing is not checked: virtual ttys (pty, rfcomm) have no wire and may keep 8N1.
        TtyLine actual;
        if (TtyReadLine(fd_, &actual) != 0) {
            *error = ERROR_DEVICE_REMOVED;
            return false;
        }
        // Unsigned values, so the smaller is taken from the larger to avoid wrapping.
        const uint64_t want = dcb.BaudRate, got = actual.baud;
        const uint64_t diff = want > got ? want - got : got - want;
        // Allows 2 percent either way. For 9600 baud a difference of 192 gives 9600 and passes,
        // while 193 gives 9650 and is refused.
        if (diff * 50 > want) {
            *error = ERROR_INVALID_PARAMETER;
            return false;
        }
        return true;
    }

    void ReadLine(DCB *dcb) override {
        TtyLine line;
        // On failure the DCB stays untouched, and PortCore relies on this to fall back on its
        // cached settings.
        if (TtyReadLine(fd_, &line) != 0) return;
        dcb->BaudRate = line.baud;
        dcb->ByteSize = static_cast<BYTE>(line.byteSize);
        dcb->Parity = static_cast<BYTE>(line.parity);
        if (line.twoStopBits) dcb->StopBits = line.byteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
        else dcb->StopBits = ONESTOPBIT;
    }

    void Purge(bool input, bool output) override { TtyFlush(fd_, input, output); }

    bool Write(const void *bytes, size_t n, size_t *done, DWORD *error) override {
        return WriteBounded(bytes, n, done, error);
    }

    // The first flag of TtySetModemLine picks DTR (true) or RTS (false), the second its level.
    // PortCore reports a false return as ERROR_DEVICE_REMOVED.
    bool Escape(DWORD function) override {
        switch (function) {
        case SETDTR: return TtySetModemLine(fd_, true, true) == 0;
        case CLRDTR: return TtySetModemLine(fd_, true, false) == 0;
        case SETRTS: return TtySetModemLine(fd_, false, true) == 0;
        case CLRRTS: return TtySetModemLine(fd_, false, false) == 0;
        case SETBREAK: return TtySetBreak(fd_, true) == 0;
        case CLRBREAK: return TtySetBreak(fd_, false) == 0;
        default: return true;  // XON/XOFF: no software flow control on our ports
        }
    }
};

}  // namespace

// Only permission errors get the advice about a group; other errors return the plain system text.
std::string PlatformTtyOpenReason(const std::string &path, int error) {
    std::string reason = PlatformErrnoText(error);
    if (error != EACCES && error != EPERM) return reason;
    // Serial devices belong to a group whose members may read and write them.
    std::string groupName = "dialout";
    struct stat st;
    // The file's own group is named only if joining it would help: it must not be group 0 and must
    // have both read and write access. Otherwise, or if the group has no name entry, "dialout"
    // stands.
    if (stat(path.c_str(), &st) == 0 && st.st_gid != 0 && (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP)) {
        if (const struct group *g = getgrgid(st.st_gid); g != nullptr && g->gr_name != nullptr) groupName = g->gr_name;
    }
    return reason + " \u2014 add yourself to the \"" + groupName + "\" group";
}

std::unique_ptr<SerialDevice> PlatformOpenTtyDevice(const std::string &path, DWORD *error) {
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the device
    // from becoming the process's controlling terminal.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because later calls may overwrite errno and the reason text needs it.
        const int cause = errno;
        switch (cause) {
        case ENOENT: case ENXIO: case ENODEV: *error = ERROR_FILE_NOT_FOUND; break;
        case EACCES: case EPERM: case EBUSY: *error = ERROR_ACCESS_DENIED; break;
        default: *error = ERROR_DEVICE_NOT_CONNECTED; break;
        }
        PlatformSetFailureCause(PlatformTtyOpenReason(path, cause));
        return nullptr;
    }
    // The terminal check comes first, so raw mode is never tried on an ordinary file. The
    // descriptor is still owned here and must be closed on this path.
    if (!isatty(fd) || TtyMakeRaw(fd) != 0) {
        close(fd);
        PlatformSetFailureCause("not a serial device");
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // From here on the device object holds the descriptor.
    return std::make_unique<TtyDevice>(fd);
}
