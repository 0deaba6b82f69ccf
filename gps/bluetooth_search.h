// The Bluetooth receiver search: a device inquiry in the Bluetooth name space on a worker thread,
// whose results fill the GPS Setup dialog's device list and the device table.
//
// Who touches what. The search thread owns a SearchOutcome of its own: the inquiry writes only
// there, never into btDeviceTable. Everything the user sees or keeps (the wait cursor, the "Auto
// Search" box, the Retry soft key, the device list, the table, the radio, the message boxes) is
// changed on the user-interface thread, in the dialog's handlers of the two blocking messages the
// thread sends it: WM_APP_SEARCH_BEGIN before the inquiry and WM_APP_SEARCH_END with the outcome.
// A send to a dialog that was closed meanwhile changes nothing (window handles are never reused),
// so a search outliving its dialog ends quietly and a list the user left stays as it was, and the
// table always matches the list the user sees.
#pragma once
#include "shell/bluetooth_table.h"
#include "gps/serial_link.h"
#include "platform/win.h"


enum {
    BT_INQUIRY_BUFFER_BYTES = 16384,  // one result: the query set, its address and its name
    BT_INQUIRY_ACCESS_CODE = 0x9E8B33,  // general inquiry
    BT_INQUIRY_LENGTH = 10,             // x 1.28 s
    BT_SEARCH_MAX_DEVICES = BT_TABLE_ENTRIES,
};

// BluetoothInquiry's results.
enum : int { INQUIRY_OK = 0, INQUIRY_FAILED = -1, INQUIRY_BLUETOOTH_OFF = -2 };

// Runs one inquiry into `table` (at most *maxCount entries) and sets *maxCount to the number
// found. 0 on success (also when nothing answered); -1 with errorCode set: "0x08200a01" the
// lookup could not begin, "0x08200a02" no result buffer, "0x08200a03" a result could not be read,
// "0x08200a04" a result without an address, "0x08200a05" the buffer could not be released; -2
// with errorCode cleared when the radio is off. The lookup is ended on every path that began it.
int BluetoothInquiry(wchar_t (&errorCode)[LINK_ERROR_CODE_CHARS], BluetoothDeviceEntry *table, int *maxCount);
// The same with the link's error code.
int BluetoothInquiry(SerialLink *link, BluetoothDeviceEntry *table, int *maxCount);

// The inquiry's result buffer comes from these (calloc and free); a test replaces them to see
// the allocation and release failures. release returns 0 on success.
struct InquiryBufferFunctions {
    void *(*allocate)(size_t bytes);
    int (*release)(void *buffer);
};
extern InquiryBufferFunctions inquiryBuffer;
// The lookup calls (the platform's by default); a test replaces them to play answers the adapter
// never gives: results without a name or an address, other errors.
struct InquiryLookupFunctions {
    int (*begin)(WSAQUERYSETW *query, DWORD flags, HANDLE *lookup);
    int (*next)(HANDLE lookup, DWORD flags, DWORD *bufferLength, WSAQUERYSETW *results);
    int (*end)(HANDLE lookup);
};
extern InquiryLookupFunctions inquiryLookup;

// --- the search thread ---------------------------------------------------------------------------

// SEARCH_WINSOCK_FAILED: Winsock could not be started (0x08200a27); else BluetoothInquiry's result.
enum : int { SEARCH_WINSOCK_FAILED = 1 };

struct SearchOutcome {
    int result;                                     // INQUIRY_* or SEARCH_WINSOCK_FAILED
    int count;                                      // devices found
    BluetoothDeviceEntry table[BT_TABLE_ENTRIES];   // what they answered
    wchar_t errorCode[LINK_ERROR_CODE_CHARS];       // the inquiry's error code
    wchar_t cause[160];                             // the platform's reason for a failure, or ""
};

// Sent by the search thread to the GPS Setup dialog. BEGIN: no parameters; the dialog answers 1
// to go on. END: lParam the SearchOutcome, valid until the send returns.
enum : UINT { WM_APP_SEARCH_BEGIN = WM_USER + 0x1B0, WM_APP_SEARCH_END = WM_USER + 0x1B1 };

// The thread body started by the dialog's Search and Retry; `dialog` is the GPS Setup dialog.
// Sends WM_APP_SEARCH_BEGIN, starts Winsock 2.2, runs the inquiry for up to 16 devices, sends
// WM_APP_SEARCH_END and ends.
DWORD SearchThread(void *dialog);

// The dialog's handlers of the two messages (user-interface thread).
// BEGIN: disables "Auto Search", shows the wait cursor and, when autoBluetoothPower is set,
// switches the radio on if it is off ("Open Bluetooth fail!" when that fails).
LRESULT OnSearchBegin(HWND dialog);
// END: on success the list and the table take the devices found (selecting the first, or showing
// "No Bluetooth GPS found!" when none answered); on failure both stay as they were and the
// failure is shown. Then "Auto Search" and the Retry soft key are enabled and the arrow cursor
// comes back.
LRESULT OnSearchEnd(HWND dialog, const SearchOutcome *outcome);

// Starts SearchThread for `dialog`: its handle, or null when the thread cannot be created.
HANDLE StartSearchThread(HWND dialog);
// Search threads that have not ended yet (one may outlive the dialog that started it).
int SearchThreadsRunning();
// Waits until every search thread has ended, at most timeoutMs; TRUE when none is left. Exit
// calls it so no search is still running while the process ends.
BOOL WaitForSearchThreads(DWORD timeoutMs);
