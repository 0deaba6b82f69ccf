#include "platform/serial_open.h"
#include "platform/kernel.h"

// FIXME: replaced by the serial layer; until then no port exists.
HANDLE PlatformOpenSerialPort(const wchar_t *, DWORD) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}
