// One reopen of a dropped receiver's port, on a thread of its own: registering the Bluetooth
// virtual port, opening the port (on BlueZ the RFCOMM connect, which blocks for the page timeout
// while the receiver is out of range) and configuring the line. The user-interface thread starts
// it, goes on handling input, and takes the result when `resultMessage` is posted to its window.
//
// Ownership. The attempt is one heap record whose `state` decides who frees it: the worker sets
// it to done when the result is there (and posts), the user-interface thread to abandoned when it
// no longer wants the result (Stop GPS, Exit). Whoever comes second frees the record and, for an
// abandoned attempt, closes the port and drops the registration it made. So the user-interface
// thread never waits for the open, and a late result cannot land in a stopped link.
//
// An abandoned attempt still holds what it opens until its open returns: the receiver's one
// link, the virtual port's index, the platform's open. A Start GPS right after a Stop GPS waits
// for it (WaitForAbandonedAttempts) before it registers and opens the port itself.
#pragma once
#include <atomic>

#include "gps/serial_link.h"
#include "platform/bluetooth.h"

struct ReconnectAttempt {
    // What to open (copied from the link on the user-interface thread).
    wchar_t portName[LINK_PORT_NAME_CHARS];    // the port; replaced when the attempt registers one
    DWORD baudRate;
    DWORD stopBits;
    DWORD byteSize;
    BYTE parity;
    int registerPort;                          // register the virtual port for `address` first
    BT_ADDR address;

    // The result (the worker writes it before the state becomes done).
    HANDLE deviceHandle;                       // the virtual port's registration, kept on success
    int portRegistered;
    HANDLE portHandle;                         // the open, configured port; INVALID_HANDLE_VALUE
    DCB lineSettings;
    wchar_t errorCode[LINK_ERROR_CODE_CHARS];  // the failure's code, empty on success
    int opened;                                // 1 on success

    HWND resultWindow;                         // told with resultMessage when done
    UINT resultMessage;
    std::atomic<int> state;                    // RECONNECT_ATTEMPT_*
};

enum : int { RECONNECT_ATTEMPT_RUNNING = 0, RECONNECT_ATTEMPT_DONE = 1, RECONNECT_ATTEMPT_ABANDONED = 2 };

// A new attempt record with its result empty, for the caller to fill in what to open; null when
// there is no memory for it.
ReconnectAttempt *NewReconnectAttempt();
// Starts the worker on `attempt`: it posts `resultMessage` (no parameters) to `resultWindow` when
// done. 0 when no thread could be started; the record is then freed (a registration handed to it
// is dropped).
int RunReconnectAttempt(ReconnectAttempt *attempt, HWND resultWindow, UINT resultMessage);
// 1 once the worker has finished: its result may be read and the record freed.
int ReconnectAttemptDone(const ReconnectAttempt *attempt);
// The result is not wanted: the port and the registration are given up and the record freed, now
// when the worker is done, else by the worker when it is.
void AbandonReconnectAttempt(ReconnectAttempt *attempt);
// Frees a done attempt whose result the caller has taken (or closes what it has not).
void FreeReconnectAttempt(ReconnectAttempt *attempt);
// Waits up to timeoutMs of the program's clock for every abandoned attempt to have closed its port
// and dropped its registration: 1 when none is left, 0 when one still runs.
int WaitForAbandonedAttempts(DWORD timeoutMs);
