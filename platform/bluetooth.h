// Bluetooth: Winsock start-up, the device inquiry through the Bluetooth name space, the virtual
// COM port driver registration and the radio mode.
//
// The adapter is simulated from the device profile's [bluetooth] section: `radio` is the mode at
// start, every `device = NAME, ADDRESS, STREAM` line is a receiver in range whose serial port
// profile plays STREAM (replay:FILE, script, a tty path or gpsd:HOST:PORT, as in [ports]).
#pragma once
#include "platform/types.h"

#ifndef SATROVA_GUID_DEFINED
#define SATROVA_GUID_DEFINED
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
#endif
typedef uintptr_t DWORD_PTR;
typedef ULONGLONG BT_ADDR;

inline constexpr WORD MAKEWORD(int lo, int hi) {
    return static_cast<WORD>((lo & 0xFF) | ((hi & 0xFF) << 8));
}

// ---- Winsock ----------------------------------------------------------------------------------

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char *lpVendorInfo;
};

enum : int {
    WSAEFAULT = 10014, WSAEINVAL = 10022, WSAENETDOWN = 10050, WSASYSNOTREADY = 10091,
    WSAVERNOTSUPPORTED = 10092, WSANOTINITIALISED = 10093, WSA_E_NO_MORE = 10110,
    WSA_INVALID_HANDLE = 6, WSA_NOT_ENOUGH_MEMORY = 8,
};
#define SOCKET_ERROR (-1)

// Returns 0 and fills `data` for versions 2.0 to 2.2 (MAKEWORD(2, 2)), else WSAVERNOTSUPPORTED.
// Calls nest: each WSAStartup needs one WSACleanup.
int WSAStartup(WORD versionRequested, WSADATA *data);
int WSACleanup();
// The last Winsock error of the calling thread (shared with GetLastError).
int WSAGetLastError();
void WSASetLastError(int error);

// ---- Bluetooth name-space lookup ----------------------------------------------------------------

enum : DWORD { NS_BTH = 16 };

// Lookup flags.
enum : DWORD {
    LUP_DEEP = 0x0001, LUP_CONTAINERS = 0x0002, LUP_NOCONTAINERS = 0x0004, LUP_RETURN_NAME = 0x0010,
    LUP_RETURN_TYPE = 0x0020, LUP_RETURN_VERSION = 0x0040, LUP_RETURN_COMMENT = 0x0080,
    LUP_RETURN_ADDR = 0x0100, LUP_RETURN_BLOB = 0x0200, LUP_FLUSHCACHE = 0x1000,
    LUP_RES_SERVICE = 0x8000, LUP_RETURN_ALL = 0x0FF0,
};

enum : int { AF_BTH = 32, BTHPROTO_RFCOMM = 3 };

struct SOCKADDR { unsigned short sa_family; char sa_data[14]; };
#pragma pack(push, 1)
struct SOCKADDR_BTH {
    unsigned short addressFamily;  // AF_BTH
    BT_ADDR btAddr;                // 48-bit device address in the low bits: 00:11:22:33:44:55
                                   // is 0x001122334455
    GUID serviceClassId;
    ULONG port;
};
#pragma pack(pop)

struct SOCKET_ADDRESS { SOCKADDR *lpSockaddr; int iSockaddrLength; };
struct CSADDR_INFO {
    SOCKET_ADDRESS LocalAddr;
    SOCKET_ADDRESS RemoteAddr;   // a SOCKADDR_BTH of the device
    int iSocketType;             // 1: a stream socket
    int iProtocol;
};
struct BLOB { ULONG cbSize; BYTE *pBlobData; };

// The inquiry's parameters, passed as the query's blob (optional: without it the general
// inquiry code, length 10 and up to 16 responses are used).
struct BTHNS_INQUIRYBLOB {
    ULONG LAP;              // access code: 0x9E8B33, the general inquiry
    unsigned char length;   // inquiry length in units of 1.28 s
    unsigned char num_responses;
};

struct WSAQUERYSETW {
    DWORD dwSize;
    LPWSTR lpszServiceInstanceName;  // result: the device name
    GUID *lpServiceClassId;
    void *lpVersion;
    LPWSTR lpszComment;
    DWORD dwNameSpace;               // NS_BTH
    GUID *lpNSProviderId;
    LPWSTR lpszContext;
    DWORD dwNumberOfProtocols;
    void *lpafpProtocols;
    LPWSTR lpszQueryString;
    DWORD dwNumberOfCsAddrs;         // result: 1 with LUP_RETURN_ADDR
    CSADDR_INFO *lpcsaBuffer;        // result: the device's address
    DWORD dwOutputFlags;
    BLOB *lpBlob;                    // query: a BTHNS_INQUIRYBLOB
};

// Begins a device inquiry (dwNameSpace NS_BTH with LUP_CONTAINERS). The inquiry runs here and
// takes its time on the platform clock: the blob's length x 1.28 s, at most 4 s. Returns 0 with
// the lookup handle, or SOCKET_ERROR with WSAGetLastError(): WSANOTINITIALISED without WSAStartup,
// WSAEINVAL for a query that is not a Bluetooth device inquiry. With the radio off the lookup
// begins at once all the same; its WSALookupServiceNextW then fails with WSAENETDOWN.
int WSALookupServiceBeginW(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup);
// Writes the next device into `results` (a WSAQUERYSETW followed by its strings and addresses in
// the same buffer of *bufferLength bytes). LUP_RETURN_NAME fills lpszServiceInstanceName,
// LUP_RETURN_ADDR fills lpcsaBuffer with the device's SOCKADDR_BTH. SOCKET_ERROR with
// WSA_E_NO_MORE after the last device, WSAEFAULT (and *bufferLength set to what is needed) when
// the buffer is too small, WSAENETDOWN when the radio was off at the begin or is off now.
int WSALookupServiceNextW(HANDLE lookup, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results);
int WSALookupServiceEnd(HANDLE lookup);

// ---- Virtual COM port driver --------------------------------------------------------------------

// The port-emulation block passed to RegisterDevice for "btd.dll" (56 bytes).
struct PORTEMUPortParams {
    int channel;        // 0: found through uuidService
    int flocal;         // 0: client, connects to `device`
    BT_ADDR device;
    int imtu;
    int iminmtu;
    int imaxmtu;
    int isendquota;
    int irecvquota;
    GUID uuidService;   // 00001101-0000-1000-8000-00805F9B34FB: Serial Port Profile
    unsigned int uiportflags;
};
static_assert(sizeof(PORTEMUPortParams) == 56, "port-emulation block is 56 bytes");

// Registers a stream driver instance: prefix L"COM", index 0..9, L"btd.dll" and the address of a
// PORTEMUPortParams block (pass it as (DWORD_PTR)&block: a pointer does not fit a DWORD here).
// Returns the device handle, or null with GetLastError() set: ERROR_ALREADY_EXISTS when COMn is
// taken (registered already, or a port of the device profile), ERROR_INVALID_PARAMETER for any
// other driver, prefix or block. Once registered, CreateFileW(L"COMn:") reaches the stream of the
// profile device whose address is `device`; an address of no device in range fails to open with
// ERROR_DEVICE_NOT_CONNECTED.
HANDLE RegisterDevice(LPCWSTR prefix, DWORD index, LPCWSTR library, DWORD_PTR info);
// Frees the index again. Ports already open on it keep working until closed.
BOOL DeregisterDevice(HANDLE device);

// ---- Radio mode (bthutil.dll) -------------------------------------------------------------------

// The program imports these from "bthutil.dll" by ordinal: ordinal 1 is BthSetMode, ordinal 2 is
// BthGetMode (LoadLibraryW(L"bthutil.dll") + GetProcAddress(module, (LPCWSTR)2) reaches the same
// functions; see platform/module.h).
enum : DWORD { BTH_POWER_OFF = 0, BTH_CONNECTABLE = 1, BTH_DISCOVERABLE = 2 };
// Sets *mode to 0 (off) or 1 (on). Returns 0.
int BthGetMode(DWORD *mode);
// 0 switches the radio off; 1 (or 2) switches it on. Returns 0, or ERROR_INVALID_PARAMETER for any
// other mode. Switching off makes inquiries fail with WSAENETDOWN and drops open virtual ports.
int BthSetMode(DWORD mode);
