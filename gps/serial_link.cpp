#include "gps/serial_link.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#include "shell/bluetooth_table.h"
#include "shell/notify_window.h"
#include "shell/program_window.h"
#include "shell/settings.h"
#include "gps/link_timers.h"
#include "gps/reconnect_attempt.h"
#include "gps/virtual_port.h"
#include "gps/nmea_log.h"
#include "nmea/nmea_parser.h"
#include "nmea/speed_alarm.h"
#include "shell/text_copy.h"
#include "platform/link_settings.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"

std::atomic<int> linkFlushFlag{0};

SerialLink serialLink;

namespace {

// What the rest of the program reads of the link is the one link, from before main on.
struct ShowTheLink {
    ShowTheLink() { linkState = LinkState{&serialLink.running, &serialLink.validFix, &serialLink.reconnecting, &serialLink.fix}; }
} showTheLink;

}  // namespace

namespace {

constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
constexpr DWORD kReaderJoinMs = 1000;
// A message nobody posts: peeking for it handles the messages sent to this thread and nothing else.
constexpr UINT kNoPostedMessage = WM_APP_LINK_BATCH + 1;
const wchar_t kLinkWindowClass[] = L"SatrovaSerialLink";

// The link whose watchdog timer runs (the timer procedure has no parameter).
SerialLink *watchedLink = nullptr;
// The link's hidden window on the user-interface thread (see serial_link.h).
std::atomic<HWND> linkWindow{nullptr};
// The user-interface thread is inside a send from the reader: a modal loop there may run the
// watchdog, which must not then wait for that reader.
int readerSendDepth = 0;

int Fail(SerialLink *link, const wchar_t *code) {
    CopyText(link->errorCode, code);
    if (link->portRegistered || link->deviceHandle != nullptr) DeregisterVirtualPort(link);
    return 0;
}

void SetIdleSeconds(SerialLink *link, int value) {
    EnterCriticalSection(&link->lock);
    link->idleSeconds = value;
    LeaveCriticalSection(&link->lock);
}

// The text part of the record: everything before the shared words localTime and rmcSyncPending.
constexpr size_t kFixTextBytes = offsetof(GpsFix, localTime);

// UI thread, while the reader waits in its send: the program's record takes the parse's result.
void PublishFix(SerialLink *link, bool synced) {
    std::memcpy(&link->fix, &link->parseFix, kFixTextBytes);
    if (synced) SetLocalTime(&link->fix, LocalTime(&link->parseFix));
    if (RmcSyncPending(&link->parseFix)) ArmRmcSync(&link->fix);
    else std::atomic_ref<int32_t>(link->fix.rmcSyncPending).store(0);
    link->validFix = link->fix.rmcStatus == 'A' ? 1 : 0;
}

// UI thread, while the reader waits in the parser's send: the shown record takes the new time,
// then the notification window hears of it.
LRESULT RelayRmcTime() {
    SerialLink *link = watchedLink;
    if (link == nullptr || link->stopRequested) return 0;
    SetLocalTime(&link->fix, LocalTime(&link->parseFix));
    HWND window = notificationWindow;
    ++readerSendDepth;
    if (window != nullptr) SendMessageW(window, WM_APP_RMC_TIME, 0, 0);
    --readerSendDepth;
    return 1;
}

LRESULT LinkWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_APP_RMC_TIME) return RelayRmcTime();
    if (msg == WM_APP_LINK_REOPENED) {
        if (watchedLink != nullptr) ReconnectAttemptFinished(watchedLink);
        return 0;
    }
    if (msg != WM_APP_LINK_BATCH) return DefWindowProcW(hwnd, msg, wParam, lParam);
    SerialLink *link = reinterpret_cast<SerialLink *>(lParam);
    // Once a stop has begun, the batch is not shown any more.
    if (link->stopRequested) return 0;
    PublishFix(link, wParam != 0);
    // Bytes came on a reopened port: the receiver is back.
    link->reconnectUnconfirmed = 0;
    HWND window = notificationWindow;
    ++readerSendDepth;
    if (window != nullptr) SendMessageW(window, WM_APP_FIX_UPDATE, 0, 0);
    --readerSendDepth;
    return 1;
}

HWND EnsureLinkWindow() {
    HWND window = linkWindow;
    if (window != nullptr && IsWindow(window)) return window;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    if (!GetClassInfoW(instance, kLinkWindowClass, &wc)) {
        wc.lpfnWndProc = LinkWindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kLinkWindowClass;
        if (RegisterClassW(&wc) == 0) return nullptr;
    }
    window = CreateWindowExW(0, kLinkWindowClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    linkWindow = window;
    return window;
}

// Waits up to timeoutMs for the thread to end. Messages sent to this thread meanwhile are handled:
// a reader blocked in a send to the user-interface thread could not end otherwise.
bool WaitForReader(HANDLE thread, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        PeekMessageW(&msg, nullptr, kNoPostedMessage, kNoPostedMessage, PM_NOREMOVE);
        const DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs) return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
        const DWORD slice = timeoutMs - waited < 10 ? timeoutMs - waited : 10;
        if (WaitForSingleObject(thread, slice) == WAIT_OBJECT_0) return true;
    }
}

// 1 when no reader thread is left: it has ended, its handle is closed, and a port given up while
// it still ran is closed too. 0 when it still runs; its handle is kept for a later join.
int JoinReader(SerialLink *link, DWORD timeoutMs) {
    if (link->readerThread == nullptr) return 1;
    if (!WaitForReader(link->readerThread, timeoutMs)) return 0;
    if (!CloseHandle(link->readerThread)) CopyText(link->errorCode, kCodeReaderClose);
    link->readerThread = nullptr;
    if (link->orphanPort != INVALID_HANDLE_VALUE) {
        CloseHandle(link->orphanPort);
        link->orphanPort = INVALID_HANDLE_VALUE;
    }
    return 1;
}

// Asks the reader to end, releases whatever it waits on, and joins it.
int EndReader(SerialLink *link, DWORD timeoutMs) {
    if (link->readerThread == nullptr) return 1;
    link->stopRequested = 1;
    HANDLE port = link->portHandle != INVALID_HANDLE_VALUE ? link->portHandle : link->orphanPort;
    if (port != INVALID_HANDLE_VALUE) {
        SetCommMask(port, 0);
        PurgeComm(port, kPurgeAll);
    }
    return JoinReader(link, timeoutMs);
}

// Closes the port and marks it invalid. A reader still using it is ended first; if it will not
// end, the port is kept aside and closed when the reader is finally joined.
void CloseLinkPort(SerialLink *link) {
    if (link->portHandle == INVALID_HANDLE_VALUE) return;
    if (EndReader(link, kReaderJoinMs)) CloseHandle(link->portHandle);
    else link->orphanPort = link->portHandle;
    link->portHandle = INVALID_HANDLE_VALUE;
}

// The flush: parse, show, log, and start a new batch. `dropped` is a read that did not fit.
// `timeWindow` takes the time messages (ParseLinkBatch).
void FlushBatch(SerialLink *link, const char *text, const char *dropped, int droppedLength, HWND timeWindow) {
    if (link->batchLength <= 0) return;
    if (notificationWindow.load() != nullptr) {
        const int32_t pendingBefore = RmcSyncPending(&link->parseFix);
        const uint64_t timeBefore = LocalTime(&link->parseFix);
        ParseLinkBatch(&link->parser, &link->parseFix, text, timeWindow);
        const bool synced = (pendingBefore && !RmcSyncPending(&link->parseFix)) ||
                            LocalTime(&link->parseFix) != timeBefore;
        HWND window = linkWindow;
        if (!link->stopRequested && window != nullptr)
            SendMessageW(window, WM_APP_LINK_BATCH, synced ? 1 : 0, reinterpret_cast<LPARAM>(link));
    }
    // The log keeps every byte as it came, the read that overflowed the batch included.
    if (std::atomic_ref<int>(settings.logNmea).load(std::memory_order_relaxed))
        AppendNmeaLog(link, link->batch, link->batchLength, dropped, droppedLength);
    std::memset(link->batch, 0, sizeof link->batch);
    link->batchLength = 0;
    linkFlushFlag = 0;
}

DWORD ReaderThread(void *param) {
    SerialLink *link = static_cast<SerialLink *>(param);
    // The port as it was when the reader started; it is not closed while the reader runs.
    HANDLE port = link->portHandle;
    char readBuffer[LINK_READ_BUFFER_BYTES];
    // What the parser sees of the batch: each read's bytes up to a NUL byte, if it holds one.
    char text[LINK_BATCH_BYTES];
    int textLength = 0;
    text[0] = 0;
    const HWND timeWindow = linkWindow;

    linkFlushFlag = 0;
    // A receiver that came back shows its fix at its first bytes, not a tick later.
    if (link->flushFirstRead.exchange(0)) linkFlushFlag = 1;
    std::memset(link->batch, 0, sizeof link->batch);
    link->batchLength = 0;
    PurgeComm(port, kPurgeAll);

    while (!link->stopRequested) {
        DWORD events = 0;
        WaitCommEvent(port, &events, nullptr);
        if (link->stopRequested) break;
        // Line errors are only waited past.
        if (!(events & EV_RXCHAR)) continue;

        DWORD errors = 0;
        COMSTAT status = {};
        ClearCommError(port, &errors, &status);
        const DWORD maxRead = LINK_MAX_READ;
        const DWORD waiting = status.cbInQue < maxRead ? status.cbInQue : maxRead;
        if (waiting == 0) continue;

        DWORD got = 0;
        const char *dropped = nullptr;
        int droppedLength = 0;
        if (!ReadFile(port, readBuffer, waiting, &got, nullptr) || got == 0) {
            if (!linkFlushFlag) continue;
        } else {
            SetIdleSeconds(link, 0);
            const int length = static_cast<int>(got);
            if (link->batchLength + length >= LINK_BATCH_BYTES) {
                // Too much for one batch: this read is not parsed, and the batch goes at once.
                linkFlushFlag = 1;
                dropped = readBuffer;
                droppedLength = length;
            } else {
                std::memcpy(link->batch + link->batchLength, readBuffer, got);
                link->batchLength += length;
                link->batch[link->batchLength] = 0;
                const size_t textBytes = strnlen(readBuffer, got);
                std::memcpy(text + textLength, readBuffer, textBytes);
                textLength += static_cast<int>(textBytes);
                text[textLength] = 0;
                if (!linkFlushFlag) continue;
            }
        }
        if (link->batchLength > 0) {
            FlushBatch(link, text, dropped, droppedLength, timeWindow);
            textLength = 0;
            text[0] = 0;
        }
    }
    // Bytes that came after the last flush still belong in the log.
    if (link->batchLength > 0 && std::atomic_ref<int>(settings.logNmea).load(std::memory_order_relaxed))
        AppendNmeaLog(link, link->batch, link->batchLength, nullptr, 0);
    link->stopRequested = 0;
    return 0;
}

void WatchdogTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (watchedLink != nullptr) WatchdogTick(watchedLink);
}

void StopFromWatchdog(SerialLink *link, int reason) {
    link->stopReason = reason;
    HWND window = notificationWindow;
    if (window != nullptr) SendMessageW(window, WM_COMMAND, CMD_STOP_GPS, 0);
    CloseLinkPort(link);
}

void RepaintForLink() {
    HWND shown = notificationWindow;
    if (shown != nullptr) Redraw(shown);
    if (mainWindow != nullptr && mainWindow != shown) Redraw(mainWindow);
}

void ReconnectTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (watchedLink != nullptr) ReconnectTick(watchedLink);
}

void KillReconnectTimer(SerialLink *link) {
    if (link->reconnectTimer != 0) KillTimer(nullptr, link->reconnectTimer);
    link->reconnectTimer = 0;
}

// Reconnecting gives up: the stop the watchdog would have made, with its message.
void GiveUpReconnect(SerialLink *link) {
    link->stopReason = link->reconnectReason;
    HWND window = notificationWindow;
    if (window != nullptr) SendMessageW(window, WM_COMMAND, CMD_STOP_GPS, 0);
    // Nobody took the stop: the attempts end all the same.
    if (link->reconnecting) StopLink(link);
}

bool ReconnectTimeUp(const SerialLink *link) {
    return GetTickCount() - link->reconnectSince >= static_cast<DWORD>(LINK_RECONNECT_LIMIT_MS);
}

int StartReaderThread(SerialLink *link);

// The receiver dropped out (reason: STOP_REASON_*): end the reader, close the port, and try it
// again every LINK_RECONNECT_PERIOD_MS. The GPS stays on.
void BeginReconnect(SerialLink *link, int reason) {
    if (link->watchdogTimer != 0) KillTimer(nullptr, link->watchdogTimer);
    link->watchdogTimer = 0;
    linkFlushFlag = 0;
    // A reopen that never brought a byte goes on counting from the first drop.
    const bool sameDrop = link->reconnectUnconfirmed != 0;
    if (!sameDrop) {
        link->reconnectSince = GetTickCount();
        link->reconnectAttempts = 0;
        link->reconnectBluetooth = 0;
    }
    link->reconnectReason = reason;
    link->reconnectBluetooth |= link->portRegistered || link->deviceHandle != nullptr;
    link->reconnecting = 1;
    CloseLinkPort(link);
    link->validFix = 0;
    SetIdleSeconds(link, 0);
    link->tickCounter = 0;
    if (alarmPlaying) SilenceSpeedAlarm();
    if (sameDrop && ReconnectTimeUp(link)) {
        GiveUpReconnect(link);
        return;
    }
    link->reconnectTimer = SetTimer(nullptr, 2, LINK_RECONNECT_PERIOD_MS, ReconnectTimerProc);
    if (link->reconnectTimer == 0) {
        GiveUpReconnect(link);
        return;
    }
    RepaintForLink();
}

// Starts the open of the dropped port on a worker. The link's registration goes with it (a
// failed open gives it up, as OpenPort does). 0 when it could not start.
int StartAttempt(SerialLink *link) {
    // A reader left from the drop may still hold the old port: this tick tries nothing.
    if (!JoinReader(link, 0)) {
        CopyText(link->reconnectError, kCodePortOpen);
        return 0;
    }
    if (link->portHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(link->portHandle);
        link->portHandle = INVALID_HANDLE_VALUE;
    }
    const HWND window = EnsureLinkWindow();
    ReconnectAttempt *attempt = window != nullptr ? NewReconnectAttempt() : nullptr;
    if (attempt == nullptr) {
        CopyText(link->reconnectError, kCodePortOpen);
        return 0;
    }
    CopyText(attempt->portName, link->portName);
    attempt->baudRate = link->baudRate;
    attempt->stopBits = link->stopBits;
    attempt->byteSize = link->byteSize;
    attempt->parity = link->parity;
    attempt->address = btStartAddress;
    attempt->registerPort = link->reconnectBluetooth && !link->portRegistered;
    attempt->deviceHandle = link->deviceHandle;
    attempt->portRegistered = link->portRegistered;
    link->deviceHandle = nullptr;
    link->portRegistered = 0;
    if (!RunReconnectAttempt(attempt, window, WM_APP_LINK_REOPENED)) {
        CopyText(link->reconnectError, kCodeReaderThread);
        return 0;
    }
    link->reconnectAttempt = attempt;
    return 1;
}

// The finished attempt's port and registration become the link's: 1 when a reader runs on it.
int TakeAttempt(SerialLink *link, ReconnectAttempt *attempt) {
    link->deviceHandle = attempt->deviceHandle;
    link->portRegistered = attempt->portRegistered;
    attempt->deviceHandle = nullptr;
    attempt->portRegistered = 0;
    if (link->portRegistered) CopyText(link->portName, attempt->portName);
    if (!attempt->opened) {
        CopyText(link->reconnectError, attempt->errorCode);
        return 0;
    }
    link->portHandle = attempt->portHandle;
    attempt->portHandle = INVALID_HANDLE_VALUE;
    link->lineSettings = attempt->lineSettings;
    SetIdleSeconds(link, 0);
    link->stopReason = STOP_REASON_NONE;
    link->flushFirstRead = 1;
    if (StartReaderThread(link)) return 1;
    link->flushFirstRead = 0;
    link->running = 1;  // still on: the next attempt tries again
    // No reader started on it: nothing else uses the port.
    CloseHandle(link->portHandle);
    link->portHandle = INVALID_HANDLE_VALUE;
    return 0;
}

// Ends the attempt in flight, if any, without waiting for it.
void DropAttempt(SerialLink *link) {
    if (link->reconnectAttempt == nullptr) return;
    AbandonReconnectAttempt(link->reconnectAttempt);
    link->reconnectAttempt = nullptr;
}

}  // namespace

SerialLink::SerialLink()
    : deviceHandle(nullptr), portHandle(INVALID_HANDLE_VALUE), lineSettings{}, portName{},
      baudRate(CBR_38400), stopBits(ONESTOPBIT), byteSize(8), parity(NOPARITY), portRegistered(0),
      running(0), stopRequested(0), readerThread(nullptr), idleSeconds(0), batch{}, batchLength(0),
      fix{}, watchdogTimer(0), validFix(0), tickCounter(0), stopReason(STOP_REASON_NONE),
      errorCode{}, logPath{}, lock{}, parseFix{}, parser{}, orphanPort(INVALID_HANDLE_VALUE), reconnecting(0),
      reconnectAttempts(0), reconnectTimer(0), reconnectSince(0), reconnectReason(STOP_REASON_NONE),
      reconnectUnconfirmed(0), reconnectBluetooth(0), flushFirstRead(0), reconnectAttempt(nullptr),
      reconnectError{} {
    ResetFix(&fix);
    ResetFix(&parseFix);
    InitializeCriticalSection(&lock);
}

SerialLink::~SerialLink() {
    if (watchdogTimer != 0) KillTimer(nullptr, watchdogTimer);
    watchdogTimer = 0;
    KillReconnectTimer(this);
    DropAttempt(this);
    if (watchedLink == this) watchedLink = nullptr;
    // A reader that will not end keeps what it uses: the process is ending anyway.
    if (!EndReader(this, 5 * kReaderJoinMs)) return;
    if (portHandle != INVALID_HANDLE_VALUE) CloseHandle(portHandle);
    portHandle = INVALID_HANDLE_VALUE;
    DeregisterVirtualPort(this);
    DeleteCriticalSection(&lock);
}

const wchar_t *ConfigureLinkPort(HANDLE port, DCB *lineSettings, DWORD baudRate, DWORD byteSize, BYTE parity,
                                 DWORD stopBits) {
    if (!GetCommState(port, lineSettings)) return kCodePortGetState;
    lineSettings->BaudRate = baudRate;
    lineSettings->ByteSize = static_cast<BYTE>(byteSize);
    lineSettings->Parity = parity;
    lineSettings->StopBits = static_cast<BYTE>(stopBits);
    if (!SetCommState(port, lineSettings)) return kCodePortSetState;
    COMMTIMEOUTS timeouts = {MAXDWORD, 10, 1000, 10, 10};
    if (!SetCommTimeouts(port, &timeouts)) return kCodePortTimeouts;
    if (!SetCommMask(port, EV_RXCHAR | EV_ERR)) return kCodePortMask;
    if (!SetupComm(port, 1024, 1024)) return kCodePortQueues;
    if (!PurgeComm(port, kPurgeAll)) return kCodePortPurge;
    return nullptr;
}

int OpenPort(SerialLink *link) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // A reader left from the last stop may still hold the old port.
    if (!EndReader(link, kReaderJoinMs)) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return Fail(link, kCodePortOpen);
    }
    if (link->portHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(link->portHandle);
        link->portHandle = INVALID_HANDLE_VALUE;
    }
    link->portHandle = CreateFileW(link->portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    HANDLE port = link->portHandle;
    if (port == INVALID_HANDLE_VALUE) return Fail(link, kCodePortOpen);
    const wchar_t *code =
        ConfigureLinkPort(port, &link->lineSettings, link->baudRate, link->byteSize, link->parity, link->stopBits);
    if (code != nullptr) return Fail(link, code);
    SetIdleSeconds(link, 0);
    link->stopReason = STOP_REASON_NONE;
    return 1;
}

int AwaitAbandonedAttempts(SerialLink *link) {
    if (WaitForAbandonedAttempts(0)) return 1;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const int done = WaitForAbandonedAttempts(LINK_ABANDONED_WAIT_MS);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (!done) CopyText(link->errorCode, kCodePortOpen);
    return done;
}

int StartReader(SerialLink *link) {
    if (settings.logNmea) BuildNmeaLogPath(link);
    // A start of the GPS: no drop is being recovered from.
    link->reconnectUnconfirmed = 0;
    link->reconnectAttempts = 0;
    return StartReaderThread(link);
}

namespace {

// StartReader without a new NMEA log: a reopened port goes on in the same file.
int StartReaderThread(SerialLink *link) {
    if (link->watchdogTimer != 0) KillTimer(nullptr, link->watchdogTimer);
    watchedLink = link;
    link->watchdogTimer = SetTimer(nullptr, 1, 1000, WatchdogTimerProc);
    if (link->watchdogTimer == 0) {
        CopyText(link->errorCode, kCodeReaderEvent);
        return 0;
    }
    // No second reader while one is still to be joined; and the new one needs the link window.
    if (!JoinReader(link, 0) || EnsureLinkWindow() == nullptr) {
        CopyText(link->errorCode, kCodeReaderThread);
        KillTimer(nullptr, link->watchdogTimer);
        link->watchdogTimer = 0;
        return 0;
    }
    // The reader goes on from the record the program shows (Stop GPS has cleared it).
    std::memcpy(&link->parseFix, &link->fix, kFixTextBytes);
    link->stopRequested = 0;
    link->running = 1;
    SetIdleSeconds(link, 0);
    link->readerThread = CreateThread(nullptr, 0, ReaderThread, link, 0, nullptr);
    if (link->readerThread == nullptr) {
        CopyText(link->errorCode, kCodeReaderThread);
        KillTimer(nullptr, link->watchdogTimer);
        link->watchdogTimer = 0;
        link->running = 0;
        return 0;
    }
    return 1;
}

}  // namespace

int ParseLinkBatch(NmeaParser *parser, GpsFix *fix, const char *text, HWND timeWindow) {
    int synced = 0;
    for (NmeaParseResult part = ParseNmeaSentences(parser, fix, text); part.rmcTimeSynced;
         part = ParseNmeaSentences(parser, fix, part.rest)) {
        ++synced;
        HWND window = notificationWindow;
        if (window != nullptr) SendMessageW(timeWindow != nullptr ? timeWindow : window, WM_APP_RMC_TIME, 0, 0);
    }
    return synced;
}

void WatchdogTick(SerialLink *link) {
    EnterCriticalSection(&link->lock);
    linkFlushFlag = 1;
    link->idleSeconds++;
    link->tickCounter++;
    if (link->tickCounter >= 10) {
        link->tickCounter = 0;
        ArmRmcSync(&link->parseFix);
    }
    DWORD mask = 0;
    const BOOL maskRead = GetCommMask(link->portHandle, &mask);
    const DWORD error = maskRead ? 0 : GetLastError();
    LeaveCriticalSection(&link->lock);
    // Reconnecting waits for the reader, so not from inside one of its sends: the next tick
    // finds the receiver still gone.
    const bool reconnect = GetLinkReconnectSetting() != 0;
    if (reconnect && readerSendDepth > 0) return;
    // The stops run outside the lock: Stop GPS waits for the reader, which may be waiting for it.
    if (!maskRead && error == ERROR_DEVICE_REMOVED) {
        if (reconnect) {
            BeginReconnect(link, STOP_REASON_DISCONNECTED);
            return;
        }
        StopFromWatchdog(link, STOP_REASON_DISCONNECTED);
    }

    EnterCriticalSection(&link->lock);
    const int idle = link->idleSeconds;
    LeaveCriticalSection(&link->lock);
    if (idle >= 30) {
        GetCommMask(link->portHandle, &mask);
        if (reconnect) BeginReconnect(link, STOP_REASON_TIMEOUT);
        else StopFromWatchdog(link, STOP_REASON_TIMEOUT);
    }
}

void ReconnectTick(SerialLink *link) {
    if (!link->reconnecting) return;
    if (link->reconnectAttempt != nullptr) {
        // Its message may have been lost (the link window gone): the result is there all the same.
        if (ReconnectAttemptDone(link->reconnectAttempt)) ReconnectAttemptFinished(link);
        // An open that hangs past the last minute does not keep the GPS on.
        else if (ReconnectTimeUp(link)) GiveUpReconnect(link);
        return;
    }
    link->reconnectAttempts++;
    if (!StartAttempt(link) && ReconnectTimeUp(link)) GiveUpReconnect(link);
}

void ReconnectAttemptFinished(SerialLink *link) {
    ReconnectAttempt *attempt = link->reconnectAttempt;
    // A message from an attempt already given up, or one whose result was taken at a tick.
    if (attempt == nullptr || !ReconnectAttemptDone(attempt)) return;
    link->reconnectAttempt = nullptr;
    const int reopened = link->reconnecting && TakeAttempt(link, attempt);
    FreeReconnectAttempt(attempt);
    if (!link->reconnecting) return;
    if (reopened) {
        KillReconnectTimer(link);
        link->reconnecting = 0;
        link->reconnectUnconfirmed = 1;
        RepaintForLink();
        return;
    }
    if (ReconnectTimeUp(link)) GiveUpReconnect(link);
}

namespace {

// StopLink while reconnecting: the port is closed already; the attempts end.
int EndReconnect(SerialLink *link) {
    KillReconnectTimer(link);
    DropAttempt(link);
    link->reconnecting = 0;
    link->reconnectUnconfirmed = 0;
    JoinReader(link, kReaderJoinMs);
    if (link->portRegistered || link->deviceHandle != nullptr) DeregisterVirtualPort(link);
    SetIdleSeconds(link, 0);
    link->tickCounter = 0;
    link->running = 0;
    link->validFix = 0;
    clockRunning = 0;
    if (alarmPlaying) SilenceSpeedAlarm();
    return link->stopReason;
}

}  // namespace

int StopLink(SerialLink *link) {
    if (link->reconnecting) return EndReconnect(link);
    if (link->portHandle == INVALID_HANDLE_VALUE) return link->stopReason;
    if (link->watchdogTimer != 0) KillTimer(nullptr, link->watchdogTimer);
    link->watchdogTimer = 0;
    linkFlushFlag = 0;
    // The flag first: a reader released by the mask must find it set.
    link->stopRequested = 1;
    SetCommMask(link->portHandle, 0);
    Sleep(100);
    PurgeComm(link->portHandle, kPurgeAll);
    Sleep(100);
    JoinReader(link, kReaderJoinMs);
    if (link->portRegistered || link->deviceHandle != nullptr) DeregisterVirtualPort(link);
    SetIdleSeconds(link, 0);
    link->tickCounter = 0;
    link->running = 0;
    link->validFix = 0;
    clockRunning = 0;
    if (alarmPlaying) SilenceSpeedAlarm();
    return link->stopReason;
}

void SetStandInLink(int running, int validFix) {
    serialLink.running = running;
    serialLink.validFix = validFix;
}
