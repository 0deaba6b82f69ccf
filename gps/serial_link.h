// The serial link to the receiver: the COM port, its reader thread and the one-second watchdog.
//
// The reader thread collects what arrives into a batch of at most 2047 bytes. Each watchdog tick
// sets the flush flag; the reader's next read then hands the batch to ParseNmeaBuffer, appends
// it to the raw NMEA log when logNmea is set, and tells the user interface with
// WM_APP_FIX_UPDATE. So with one burst of sentences a second the screen changes once a second.
//
// Who sees which fix record. The reader parses into its own working record, `parseFix`. The
// record the rest of the program reads, `fix` (DisplayFix / LinkFix), is written only on the
// user-interface thread: after each parse the reader sends WM_APP_LINK_BATCH to the link's own
// hidden window and is blocked in that send while the UI thread copies parseFix into fix, sets
// validFix and sends WM_APP_FIX_UPDATE to the notification window. Views and OnFixUpdate
// therefore never see a record half written. localTime and rmcSyncPending are the shared words
// (nmea/gps_fix.h): the watchdog arms rmcSyncPending of parseFix, the clock timer advances
// localTime of fix, and the copy takes parseFix's localTime only when a parse synchronised it.
// The parser only reports an RMC that synchronised localTime; the reader then sends
// WM_APP_RMC_TIME, before it parses the rest of the batch, the same way: the hidden window sets
// fix's localTime from parseFix before passing the message on, so the clock never starts on the
// old time.
//
// Threads. The watchdog, OpenPort, StartReader and StopLink run on the user-interface thread.
// running, validFix, stopRequested and the flush flag are atomic words. The lock guards
// idleSeconds and logPath; nobody holds it across a send or a wait. StopLink handles messages
// sent to the UI thread while it waits for the reader, so a reader blocked in a send is let go;
// a reader that has not ended keeps its thread handle (and its port) until a later join, before
// the next start or when the link is destroyed. A port is never closed under a running reader.
//
// Reconnecting ([link] reconnect = 1 in the device profile). When the watchdog finds the receiver
// gone or silent, the reader is ended and the port closed as for a stop, but the GPS stays on
// (running 1, validFix 0, reconnecting 1): the views show a stopped link with the last fix, the
// track timer finds no fix, and a thread timer on the user-interface thread starts an attempt
// every 2 s. The attempt's open (registering the virtual port again when a failed open dropped
// it, the port, the line settings) runs on a worker thread (gps/reconnect_attempt.h), since on
// Bluetooth it blocks for the page timeout while the receiver is away; one at a time, a tick
// finding one in flight starts none. Its result comes back as WM_APP_LINK_REOPENED to the link
// window; an open port then gets a reader that goes on with the same NMEA log. A failed attempt
// keeps its code in reconnectError: errorCode stays the last failure the user was shown. After
// 10 minutes without bytes the stop reason is set and Stop GPS is sent as the watchdog sends it.
// StopLink ends the attempts without waiting for one in flight: its late result is discarded.
// That attempt still holds the port (and the receiver's one link) until its open returns, so the
// next Start GPS waits for it first, for at most LINK_ABANDONED_WAIT_MS (AwaitAbandonedAttempts).
// reconnecting is an atomic word; the other reconnect fields belong to the UI thread.
#pragma once
#include <atomic>

#include "nmea/gps_fix.h"
#include "nmea/link_state.h"
#include "nmea/nmea_parser.h"
#include "platform/win.h"

enum {
    LINK_RECONNECT_PERIOD_MS = 2000,     // between two opens while reconnecting
    LINK_RECONNECT_LIMIT_MS = 600000,    // reconnecting gives up after 10 minutes
    LINK_ABANDONED_WAIT_MS = 15000,      // longer than one open: a service search and a page
    LINK_BATCH_BYTES = 2048,        // the batch, NUL included
    LINK_READ_BUFFER_BYTES = 1026,  // the reader's local buffer
    LINK_MAX_READ = 1024,           // at most this many bytes per read
    LINK_PORT_NAME_CHARS = 6,       // "COM5:" and its NUL
    LINK_ERROR_CODE_CHARS = 20,
    LINK_LOG_PATH_CHARS = 260,
};

// Stop reasons.
enum : int { STOP_REASON_NONE = 0, STOP_REASON_DISCONNECTED = 1, STOP_REASON_TIMEOUT = 2 };

// The link's private message to its own window (see above): wParam 1 when the parse synchronised
// localTime, lParam the link.
enum : UINT { WM_APP_LINK_BATCH = WM_USER + 0x180 };
// Posted to the link's window by a reconnect attempt that has finished (no parameters).
enum : UINT { WM_APP_LINK_REOPENED = WM_USER + 0x182 };

struct ReconnectAttempt;

struct SerialLink {
    HANDLE deviceHandle;                       // the Bluetooth virtual port's registration; 0 none
    HANDLE portHandle;                         // the open COM port, INVALID_HANDLE_VALUE if none
    DCB lineSettings;                          // as read back from the port at open
    wchar_t portName[LINK_PORT_NAME_CHARS];    // "COM%d:"
    DWORD baudRate;                            // 38400 until GPS Setup is confirmed
    DWORD stopBits;                            // 0: one stop bit
    DWORD byteSize;                            // 8
    BYTE parity;                               // 0: none
    int portRegistered;                        // the virtual port is registered
    std::atomic<int> running;                  // reader thread and watchdog started; views read it
    std::atomic<int> stopRequested;            // tells the reader thread to end
    HANDLE readerThread;                       // null when none is left to join
    int idleSeconds;                           // watchdog ticks since bytes last came (lock)
    char batch[LINK_BATCH_BYTES];              // the bytes received since the last flush, as they came
    int batchLength;                           // bytes in the batch
    GpsFix fix;                                // the record the program reads (UI thread writes it)
    UINT_PTR watchdogTimer;                    // 0 when not running
    std::atomic<int> validFix;                 // the last batch left rmcStatus 'A'; views read it
    int tickCounter;                           // watchdog ticks, wraps at 10
    int stopReason;                            // STOP_REASON_*
    wchar_t errorCode[LINK_ERROR_CODE_CHARS];  // "0x08200a06" ..., shown in the Start GPS messages
    wchar_t logPath[LINK_LOG_PATH_CHARS];      // the NMEA log file (lock)
    CRITICAL_SECTION lock;

    // Beyond the handheld's record:
    GpsFix parseFix;                           // the reader thread's working record
    NmeaParser parser;                         // its parser's state (reader thread)
    HANDLE orphanPort;                         // a port given up while its reader could not be joined
    std::atomic<int> reconnecting;             // the receiver dropped out and is being opened again
    int reconnectAttempts;                     // opens tried since the drop
    UINT_PTR reconnectTimer;                   // 0 when not reconnecting
    DWORD reconnectSince;                      // GetTickCount at the drop that began the attempts
    int reconnectReason;                       // the stop reason the drop would have given
    int reconnectUnconfirmed;                  // reopened, but no batch has come since
    int reconnectBluetooth;                    // the dropped port was the Bluetooth virtual port
    std::atomic<int> flushFirstRead;           // the next reader flushes its first read at once
    ReconnectAttempt *reconnectAttempt;        // the attempt in flight, null when none
    wchar_t reconnectError[LINK_ERROR_CODE_CHARS];  // the code of the last failed attempt

    SerialLink();
    // Ends a reader still running, closes the port, unregisters the virtual port, deletes the lock.
    ~SerialLink();
    SerialLink(const SerialLink &) = delete;
    SerialLink &operator=(const SerialLink &) = delete;
};

// Set by each watchdog tick, cleared by the reader after each flush (and by StopLink).
extern std::atomic<int> linkFlushFlag;

// Opens and configures the port named in portName. 1 on success (idleSeconds and stopReason 0);
// 0 with errorCode set (0x08200a06 .. 0x08200a0c) and the virtual port unregistered. A port that
// fails after it was opened stays open until the next OpenPort.
int OpenPort(SerialLink *link);
// The line configuration of a freshly opened port, as OpenPort makes it: null on success, else the
// failure's code. Touches no link (the reconnect worker calls it).
const wchar_t *ConfigureLinkPort(HANDLE port, DCB *lineSettings, DWORD baudRate, DWORD byteSize, BYTE parity,
                                 DWORD stopBits);
// Starts the watchdog timer and the reader thread (builds the NMEA log path first when logNmea
// is set). 1, or 0 with errorCode 0x08200a0d (timer) or 0x08200a0e (thread).
int StartReader(SerialLink *link);
// Stops the reader and the watchdog; returns the stop reason. Does nothing more when the port
// handle is already invalid (after a watchdog stop). While reconnecting it ends the attempts and
// unregisters the virtual port.
int StopLink(SerialLink *link);
// Start GPS, before it registers or opens a port: waits (the wait cursor on) for a reconnect
// attempt that a stop abandoned to give up its port and registration. 1 when none is left; 0 with
// errorCode 0x08200a06 when one still holds them after LINK_ABANDONED_WAIT_MS. Returns at once
// when no attempt was abandoned (always so with reconnecting off).
int AwaitAbandonedAttempts(SerialLink *link);
// One watchdog tick (the timer procedure calls it for the one link).
void WatchdogTick(SerialLink *link);
// One tick of the reconnect timer (its procedure calls it for the one link): starts an attempt
// unless one is in flight.
void ReconnectTick(SerialLink *link);
// The attempt in flight has finished: its port gets a reader, or the attempts go on (the link
// window calls it on WM_APP_LINK_REOPENED).
void ReconnectAttemptFinished(SerialLink *link);

// The reader's parse of one batch into `fix`: after each RMC that synchronised localTime, and
// before the sentences that follow it, WM_APP_RMC_TIME goes with a blocking send to `timeWindow`,
// or to the notification window when that is null; to neither while there is no notification
// window. Returns the number of synchronisations.
int ParseLinkBatch(NmeaParser *parser, GpsFix *fix, const char *text, HWND timeWindow);

// The one link, the program's global object; LinkRunning, LinkValidFix, LinkFix and DisplayFix
// (nmea/link_state.h) read it.
extern SerialLink serialLink;

// For tests that need the flags of a running link without a port: sets them on the one link.
void SetStandInLink(int running, int validFix);
