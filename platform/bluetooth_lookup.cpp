/*
 * Validates the query that begins a device inquiry and keeps the open lookups that hand out its
 * results. A backend has the query turned into a length and a response limit, runs its inquiry,
 * then appends a lookup holding the devices to `open`. From then on the table owns it, and its
 * pointer serves as the handle until End or Clear deletes it. Nothing here locks, so callers hold
 * their own mutex around the table's methods.
 */
#include "platform/internal/bluetooth_lookup.h"

#include <algorithm>
#include <cstring>

#include "platform/internal/bluetooth_backend.h"
#include "platform/internal/bluetooth_result.h"
#include "platform/kernel.h"

namespace {

constexpr int kDefaultInquiryLength = 10;
constexpr int kDefaultResponses = 16;

}  // namespace

bool PlatformBluetoothInquiryQuery(const WSAQUERYSETW *query, DWORD flags, HANDLE *lookup, int *length,
                                   int *responses) {
    if (lookup) *lookup = nullptr;
    if (!PlatformBluetoothStarted()) {
        SetLastError(WSANOTINITIALISED);
        return false;
    }
    if (query == nullptr || lookup == nullptr || query->dwNameSpace != NS_BTH || (flags & LUP_CONTAINERS) == 0) {
        SetLastError(WSAEINVAL);
        return false;
    }
    *length = kDefaultInquiryLength;
    *responses = kDefaultResponses;
    // A missing or short blob leaves both defaults, and a zero field keeps its own: length 0 with
    // num_responses 4 gives 10 and 4.
    if (query->lpBlob && query->lpBlob->pBlobData && query->lpBlob->cbSize >= sizeof(BTHNS_INQUIRYBLOB)) {
        BTHNS_INQUIRYBLOB blob;
        std::memcpy(&blob, query->lpBlob->pBlobData, sizeof blob);
        if (blob.length != 0) *length = blob.length;
        if (blob.num_responses != 0) *responses = blob.num_responses;
    }
    return true;
}

bool PlatformBluetoothLookups::Owns(HANDLE lookup) const {
    return lookup != nullptr && std::find(open.begin(), open.end(), lookup) != open.end();
}

int PlatformBluetoothLookups::Next(HANDLE lookup, bool radioOn, DWORD flags, DWORD *bufferLength,
                                   WSAQUERYSETW *results) {
    auto it = std::find(open.begin(), open.end(), lookup);
    if (it == open.end()) {
        SetLastError(WSA_INVALID_HANDLE);
        return SOCKET_ERROR;
    }
    PlatformBluetoothLookup *l = *it;
    // Tested before the end of the list, so a lookup begun with the radio off reports the network
    // down rather than an empty result.
    if (l->radioOff || !radioOn) {
        SetLastError(WSAENETDOWN);
        return SOCKET_ERROR;
    }
    if (l->next >= l->devices.size()) {
        SetLastError(WSA_E_NO_MORE);
        return SOCKET_ERROR;
    }
    const PlatformBluetoothFound &d = l->devices[l->next];
    if (PlatformBluetoothWriteResult(d.name, d.address, flags, bufferLength, results) != 0) return SOCKET_ERROR;
    // Advances only after a successful write, so a call that failed on a small buffer can be
    // repeated for the same device.
    ++l->next;
    return 0;
}

int PlatformBluetoothLookups::End(HANDLE lookup) {
    auto it = std::find(open.begin(), open.end(), lookup);
    if (it == open.end()) {
        SetLastError(WSA_INVALID_HANDLE);
        return SOCKET_ERROR;
    }
    delete *it;
    open.erase(it);
    return 0;
}

void PlatformBluetoothLookups::Clear() {
    for (PlatformBluetoothLookup *l : open) delete l;
    open.clear();
}
