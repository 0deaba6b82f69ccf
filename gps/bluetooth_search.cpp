#include "gps/bluetooth_search.h"

#include <cstdlib>
#include <cstring>

#include "shell/format_message.h"
#include "platform/failure_cause.h"
#include "gps/serial_link.h"
#include "shell/settings.h"
#include "gps/gps_setup_dialog.h"
#include "gps/radio_mode.h"
#include "shell/text_copy.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"

namespace {

void *AllocateZeroed(size_t bytes) { return std::calloc(1, bytes); }
int Release(void *buffer) {
    std::free(buffer);
    return 0;
}

void SetErrorCode(wchar_t (&errorCode)[LINK_ERROR_CODE_CHARS], const wchar_t *code) {
    errorCode[0] = L'\0';
    CopyText(errorCode, code);
}

// Ends the lookup and releases the buffer on the ways out of the result loop that give up early.
int GiveUp(HANDLE lookup, void *buffer, wchar_t (&errorCode)[LINK_ERROR_CODE_CHARS], const wchar_t *code,
           int result) {
    // The result of the release is not looked at here, so the caller's result and code stand.
    // *maxCount keeps the 0 that the inquiry gave it at its start.
    inquiryLookup.end(lookup);
    inquiryBuffer.release(buffer);
    if (code != nullptr) SetErrorCode(errorCode, code);
    else errorCode[0] = L'\0';
    return result;
}

// Live search threads, and an event that is set while there are none.
CRITICAL_SECTION threadsLock;
bool threadsLockReady = false;
int threadsRunning = 0;
HANDLE noThreadsEvent = nullptr;

// Creates the lock and the event at the first search. The flag is tested without a lock, so the
// first call has to finish before another thread uses the bookkeeping; StartSearchThread calls
// this before it creates its thread.
void EnsureThreadBookkeeping() {
    if (threadsLockReady) return;
    InitializeCriticalSection(&threadsLock);
    // Manual reset, so the event stays set for every waiter, and set from the start because no
    // thread is running yet.
    noThreadsEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    threadsLockReady = true;
}

// The count and the event change under one lock; otherwise a search starting at the same moment
// could be counted while the event still says that none is running.
void ThreadEnded() {
    EnterCriticalSection(&threadsLock);
    if (--threadsRunning == 0) SetEvent(noThreadsEvent);
    LeaveCriticalSection(&threadsLock);
}

void ShowSearchMessage(HWND dialog, const wchar_t *text, UINT icon) {
    MessageBoxW(dialog, text, kProgramCaption, MB_OK | icon);
}

// cause: the search thread's reason for the failure (the platform keeps it per thread).
void ShowSearchString(HWND dialog, UINT stringId, UINT icon, const wchar_t *code, const wchar_t *cause = nullptr) {
    wchar_t format[256];
    LoadStringW(GetModuleHandleW(nullptr), stringId, format, 256);
    wchar_t text[320];
    FormatMessageWithCode(format, code, text, 320);
    AppendCauseLine(text, 320, cause);
    ShowSearchMessage(dialog, text, icon);
}

// Undoes the disabling done by OnSearchBegin for the check box and by OnSearch or OnRetry for the
// soft keys.
void EnableAfterSearch(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDC_AUTO_SEARCH), TRUE);
    EnableSetupSoftKeys(dialog, TRUE);
}

void RestoreCursor() { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }

}  // namespace

InquiryBufferFunctions inquiryBuffer = {AllocateZeroed, Release};
InquiryLookupFunctions inquiryLookup = {WSALookupServiceBeginW, WSALookupServiceNextW, WSALookupServiceEnd};

int BluetoothInquiry(wchar_t (&errorCode)[LINK_ERROR_CODE_CHARS], BluetoothDeviceEntry *table, int *maxCount) {
    // The limit is read before *maxCount is cleared, so an early return reports no devices.
    const int wanted = *maxCount;
    int found = 0;
    *maxCount = 0;

    WSAQUERYSETW query;
    std::memset(&query, 0, sizeof query);
    query.dwSize = sizeof query;
    query.dwNameSpace = NS_BTH;
    // The device limit is passed in a single byte, so *maxCount must not exceed 255; 256 would
    // become 0.
    BTHNS_INQUIRYBLOB inquiry = {BT_INQUIRY_ACCESS_CODE, BT_INQUIRY_LENGTH, static_cast<unsigned char>(wanted)};
    BLOB blob = {sizeof inquiry, reinterpret_cast<BYTE *>(&inquiry)};
    query.lpBlob = &blob;
    HANDLE lookup = nullptr;
    inquiryLookup.begin(&query, LUP_CONTAINERS, &lookup);
    // Failure is judged by the handle, which is why it starts as null; the return value of begin
    // is not used.
    if (lookup == nullptr) {
        SetErrorCode(errorCode, kCodeLookupBegin);
        return INQUIRY_FAILED;
    }

    void *buffer = inquiryBuffer.allocate(BT_INQUIRY_BUFFER_BYTES);
    if (buffer == nullptr) {
        inquiryLookup.end(lookup);
        SetErrorCode(errorCode, kCodeLookupBuffer);
        return INQUIRY_FAILED;
    }

    int endError = 0;
    bool ended = false;
    while (found < wanted) {
        // The size is both input and output of next, so it is set back to the full buffer size for
        // each result.
        DWORD size = BT_INQUIRY_BUFFER_BYTES;
        auto *result = static_cast<WSAQUERYSETW *>(buffer);
        if (inquiryLookup.next(lookup, LUP_RETURN_NAME | LUP_RETURN_ADDR, &size, result) != 0) {
            // Read straight after the failed call, before another call can replace the thread's
            // last error.
            endError = WSAGetLastError();
            ended = true;
            break;
        }
        if (result->lpszServiceInstanceName == nullptr || result->lpszServiceInstanceName[0] == L'\0')
            return GiveUp(lookup, buffer, errorCode, nullptr, INQUIRY_OK);
        CopyText(table[found].name, result->lpszServiceInstanceName);
        // A whole SOCKADDR_BTH is copied below, so a shorter address would be read past its end.
        if (result->lpcsaBuffer == nullptr || result->lpcsaBuffer->RemoteAddr.lpSockaddr == nullptr ||
            result->lpcsaBuffer->RemoteAddr.iSockaddrLength < static_cast<int>(sizeof(SOCKADDR_BTH)))
            return GiveUp(lookup, buffer, errorCode, kCodeLookupAddress, INQUIRY_FAILED);
        SOCKADDR_BTH remote;
        std::memcpy(&remote, result->lpcsaBuffer->RemoteAddr.lpSockaddr, sizeof remote);
        table[found].address = remote.btAddr;
        // The entry counts only now that both its name and its address are in place.
        ++found;
    }

    // A loop that stopped on the count took every answer there was room for.
    int outcome = INQUIRY_OK;
    // Running out of results is the normal end: with room for 16 and three answers, the fourth
    // call fails with WSA_E_NO_MORE and the outcome stays INQUIRY_OK with a count of 3.
    if (ended && endError != WSA_E_NO_MORE) {
        if (endError == WSAENETDOWN) return GiveUp(lookup, buffer, errorCode, nullptr, INQUIRY_BLUETOOTH_OFF);
        SetErrorCode(errorCode, kCodeLookupRead);
        outcome = INQUIRY_FAILED;
    }

    *maxCount = found;
    inquiryLookup.end(lookup);
    if (inquiryBuffer.release(buffer) != 0) {
        SetErrorCode(errorCode, kCodeLookupRelease);
        return INQUIRY_FAILED;
    }
    return outcome;
}

int BluetoothInquiry(SerialLink *link, BluetoothDeviceEntry *table, int *maxCount) {
    return BluetoothInquiry(link->errorCode, table, maxCount);
}

// --- the search thread ---------------------------------------------------------------------------

DWORD SearchThread(void *param) {
    HWND dialog = static_cast<HWND>(param);
    if (SendMessageW(dialog, WM_APP_SEARCH_BEGIN, 0, 0) != 0) {
        SearchOutcome outcome;
        std::memset(&outcome, 0, sizeof outcome);
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            outcome.result = SEARCH_WINSOCK_FAILED;
        } else {
            outcome.count = BT_SEARCH_MAX_DEVICES;
            outcome.result = BluetoothInquiry(outcome.errorCode, outcome.table, &outcome.count);
            if (outcome.result != INQUIRY_OK) TakeFailureCause(outcome.cause, 160);
            WSACleanup();
        }
        SendMessageW(dialog, WM_APP_SEARCH_END, 0, reinterpret_cast<LPARAM>(&outcome));
    }
    ThreadEnded();
    return 0;
}

HANDLE StartSearchThread(HWND dialog) {
    EnsureThreadBookkeeping();
    EnterCriticalSection(&threadsLock);
    // Counted before the thread exists: a thread that ended at once would otherwise take the count
    // below zero. If creation fails, ThreadEnded takes the count back.
    if (threadsRunning++ == 0) ResetEvent(noThreadsEvent);
    LeaveCriticalSection(&threadsLock);
    HANDLE thread = CreateThread(nullptr, 0, SearchThread, dialog, 0, nullptr);
    if (thread == nullptr) ThreadEnded();
    return thread;
}

int SearchThreadsRunning() {
    // Before the first search the lock has not been initialized and must not be entered.
    if (!threadsLockReady) return 0;
    EnterCriticalSection(&threadsLock);
    int running = threadsRunning;
    LeaveCriticalSection(&threadsLock);
    return running;
}

// Messages sent by a search thread are not served while the receiving thread waits here, so with
// the dialog still open on that thread it is timeoutMs that bounds the wait.
BOOL WaitForSearchThreads(DWORD timeoutMs) {
    if (!threadsLockReady) return TRUE;
    return WaitForSingleObject(noThreadsEvent, timeoutMs) == WAIT_OBJECT_0 ? TRUE : FALSE;
}

// --- the dialog's side ---------------------------------------------------------------------------

LRESULT OnSearchBegin(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDC_AUTO_SEARCH), FALSE);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (settings.autoBluetoothPower) SwitchRadioOnIfOff(dialog);
    return 1;
}

LRESULT OnSearchEnd(HWND dialog, const SearchOutcome *outcome) {
    if (outcome->result == SEARCH_WINSOCK_FAILED) {
        RestoreCursor();
        ShowSearchMessage(dialog, kSearchWinsockFailure, MB_ICONERROR);
        EnableAfterSearch(dialog);
        return 1;
    }
    if (outcome->result == INQUIRY_OK) {
        const int count = outcome->count < 0 ? 0 : outcome->count > BT_TABLE_ENTRIES ? BT_TABLE_ENTRIES : outcome->count;
        // The table as the inquiry left it: entry 0 cleared before it ran, the rest overwritten.
        btDeviceTable[0] = BluetoothDeviceEntry{};
        for (int i = 0; i < count; ++i) btDeviceTable[i] = outcome->table[i];
        btDeviceCount = count;
        SendDlgItemMessageW(dialog, IDC_DEVICE_LIST, CB_RESETCONTENT, 0, 0);
        if (count == 0) {
            RestoreCursor();
            ShowSearchString(dialog, IDS_BT_NONE_FOUND, MB_ICONINFORMATION, nullptr);
        } else {
            for (int i = 0; i < count; ++i)
                SendDlgItemMessageW(dialog, IDC_DEVICE_LIST, CB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(btDeviceTable[i].name));
            SendDlgItemMessageW(dialog, IDC_DEVICE_LIST, CB_SETCURSEL, 0, 0);
        }
        EnableAfterSearch(dialog);
        RestoreCursor();
        return 1;
    }
    // A failed search leaves the table and the list as they were.
    RestoreCursor();
    CopyText(serialLink.errorCode, outcome->errorCode);
    if (outcome->result == INQUIRY_BLUETOOTH_OFF)
        ShowSearchString(dialog, IDS_BT_TURN_ON, MB_ICONINFORMATION, nullptr, outcome->cause);
    else
        ShowSearchString(dialog, IDS_BT_SEARCH_FAILED, MB_ICONERROR, serialLink.errorCode, outcome->cause);
    EnableAfterSearch(dialog);
    return 1;
}
