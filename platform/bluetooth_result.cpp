/*
 * Packs one found device into a single caller-supplied buffer. The full size is worked out first,
 * so a short buffer is refused before any of it is written. The pointers in the result lead into
 * that same buffer, so it must stay in place while the result is used.
 */
#include "platform/internal/bluetooth_result.h"

#include <cstring>

#include "platform/kernel.h"

int PlatformBluetoothWriteResult(const std::wstring &name, BT_ADDR address, DWORD flags, DWORD *bufferLength,
                                 WSAQUERYSETW *results) {
    if (bufferLength == nullptr) {
        SetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    // Layout in the caller's buffer: the query set, the CSADDR_INFO, two SOCKADDR_BTH, the name.
    const bool wantName = (flags & LUP_RETURN_NAME) != 0, wantAddr = (flags & LUP_RETURN_ADDR) != 0;
    size_t size = sizeof(WSAQUERYSETW);
    const size_t csaddrAt = size;
    if (wantAddr) size += sizeof(CSADDR_INFO) + 2 * sizeof(SOCKADDR_BTH);
    // Rounds up so the name starts aligned. With a 4-byte wchar_t, 121 becomes 124 and 124 stays
    // as it is.
    size = (size + alignof(wchar_t) - 1) / alignof(wchar_t) * alignof(wchar_t);
    const size_t nameAt = size;
    if (wantName) size += (name.size() + 1) * sizeof(wchar_t);
    // A null `results` works as a size query: the needed byte count is stored for the next
    // attempt.
    if (results == nullptr || *bufferLength < size) {
        *bufferLength = static_cast<DWORD>(size);
        SetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    auto *base = reinterpret_cast<unsigned char *>(results);
    // Zeroing leaves the parts not requested as null pointers and the local address as 0.
    std::memset(base, 0, size);
    results->dwSize = sizeof(WSAQUERYSETW);
    results->dwNameSpace = NS_BTH;
    if (wantAddr) {
        auto *csaddr = reinterpret_cast<CSADDR_INFO *>(base + csaddrAt);
        auto *local = reinterpret_cast<SOCKADDR_BTH *>(base + csaddrAt + sizeof(CSADDR_INFO));
        auto *remote = local + 1;
        local->addressFamily = AF_BTH;
        remote->addressFamily = AF_BTH;
        remote->btAddr = address;
        csaddr->LocalAddr.lpSockaddr = reinterpret_cast<SOCKADDR *>(local);
        csaddr->LocalAddr.iSockaddrLength = sizeof(SOCKADDR_BTH);
        csaddr->RemoteAddr.lpSockaddr = reinterpret_cast<SOCKADDR *>(remote);
        csaddr->RemoteAddr.iSockaddrLength = sizeof(SOCKADDR_BTH);
        csaddr->iSocketType = 1;  // a stream socket
        csaddr->iProtocol = BTHPROTO_RFCOMM;
        results->dwNumberOfCsAddrs = 1;
        results->lpcsaBuffer = csaddr;
    }
    if (wantName) {
        auto *text = reinterpret_cast<wchar_t *>(base + nameAt);
        // The extra character is the terminator, which the size above allows for.
        std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        results->lpszServiceInstanceName = text;
    }
    SetLastError(0);
    return 0;
}
