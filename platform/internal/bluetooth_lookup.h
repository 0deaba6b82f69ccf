// Platform-internal: what every adapter's device inquiry has in common: the checks and parameters
// of the query, and the lookups begun, each handing out its devices one per
// WSALookupServiceNextW.
#pragma once
#include <string>
#include <vector>

#include "platform/bluetooth.h"
#include "platform/internal/kernel_object.h"

struct PlatformBluetoothFound {
    std::wstring name;
    BT_ADDR address;
};

struct PlatformBluetoothLookup final : PlatformKernelObject {
    std::vector<PlatformBluetoothFound> devices;
    size_t next = 0;
    bool radioOff = false;  // begun with the radio off, or it went off during the inquiry
};

// The start of WSALookupServiceBeginW: clears *lookup, then false with the last error set
// (WSANOTINITIALISED, WSAEINVAL) for a call that cannot begin an inquiry; else true with the
// blob's inquiry length and number of responses, or the defaults.
bool PlatformBluetoothInquiryQuery(const WSAQUERYSETW *query, DWORD flags, HANDLE *lookup, int *length,
                                   int *responses);

// The lookups an adapter has begun; the adapter's own mutex guards them.
struct PlatformBluetoothLookups {
    std::vector<PlatformBluetoothLookup *> open;

    bool Owns(HANDLE lookup) const;
    // WSALookupServiceNextW; WSAENETDOWN when the lookup began with the radio off or `radioOn`
    // says it is off now.
    int Next(HANDLE lookup, bool radioOn, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results);
    int End(HANDLE lookup);
    void Clear();
};
