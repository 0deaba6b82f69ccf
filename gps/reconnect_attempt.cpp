#include "gps/reconnect_attempt.h"

#include <cwchar>
#include <new>

#include "gps/virtual_port.h"
#include "shell/text_copy.h"
#include "resources/failure_texts.h"

namespace {

// Abandoned attempts whose worker has not yet given up what it opened.
std::atomic<int> abandonedRunning{0};

// Closes the port and drops the registration the record still holds.
void ReleaseResult(ReconnectAttempt *attempt) {
    if (attempt->portHandle != INVALID_HANDLE_VALUE) CloseHandle(attempt->portHandle);
    attempt->portHandle = INVALID_HANDLE_VALUE;
    if (attempt->deviceHandle != nullptr) DeregisterDevice(attempt->deviceHandle);
    attempt->deviceHandle = nullptr;
    attempt->portRegistered = 0;
    attempt->opened = 0;
}

// A failure as OpenPort reports it: the code, and the virtual port given up.
void Fail(ReconnectAttempt *attempt, const wchar_t *code) {
    CopyText(attempt->errorCode, code);
    ReleaseResult(attempt);
}

void OpenAttemptPort(ReconnectAttempt *attempt) {
    if (attempt->registerPort) {
        // A registration without its flag is stale, as RegisterVirtualPort finds it.
        if (attempt->deviceHandle != nullptr) DeregisterDevice(attempt->deviceHandle);
        attempt->deviceHandle = nullptr;
        const int index = RegisterVirtualPortAt(attempt->address, &attempt->deviceHandle);
        if (index < 0) {
            Fail(attempt, kCodeVirtualPort);
            return;
        }
        attempt->portRegistered = 1;
        std::swprintf(attempt->portName, LINK_PORT_NAME_CHARS, L"COM%d:", index);
    }
    HANDLE port = CreateFileW(attempt->portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        Fail(attempt, kCodePortOpen);
        return;
    }
    attempt->portHandle = port;
    const wchar_t *code = ConfigureLinkPort(port, &attempt->lineSettings, attempt->baudRate, attempt->byteSize,
                                            attempt->parity, attempt->stopBits);
    if (code != nullptr) {
        Fail(attempt, code);
        return;
    }
    attempt->opened = 1;
}

DWORD AttemptThread(void *param) {
    ReconnectAttempt *attempt = static_cast<ReconnectAttempt *>(param);
    const HWND window = attempt->resultWindow;
    const UINT message = attempt->resultMessage;
    OpenAttemptPort(attempt);
    int expected = RECONNECT_ATTEMPT_RUNNING;
    // After this exchange the record is the user-interface thread's: not touched again here.
    if (attempt->state.compare_exchange_strong(expected, RECONNECT_ATTEMPT_DONE)) {
        PostMessageW(window, message, 0, 0);
        return 0;
    }
    // Abandoned while it opened: nobody takes the port.
    ReleaseResult(attempt);
    delete attempt;
    abandonedRunning.fetch_sub(1);
    return 0;
}

}  // namespace

ReconnectAttempt *NewReconnectAttempt() {
    ReconnectAttempt *attempt = new (std::nothrow) ReconnectAttempt();
    if (attempt == nullptr) return nullptr;
    attempt->deviceHandle = nullptr;
    attempt->portRegistered = 0;
    attempt->portHandle = INVALID_HANDLE_VALUE;
    attempt->opened = 0;
    attempt->state = RECONNECT_ATTEMPT_RUNNING;
    return attempt;
}

int RunReconnectAttempt(ReconnectAttempt *attempt, HWND resultWindow, UINT resultMessage) {
    attempt->resultWindow = resultWindow;
    attempt->resultMessage = resultMessage;
    HANDLE thread = CreateThread(nullptr, 0, AttemptThread, attempt, 0, nullptr);
    if (thread == nullptr) {
        ReleaseResult(attempt);
        delete attempt;
        return 0;
    }
    // Nobody joins it: the state tells when it is done.
    CloseHandle(thread);
    return 1;
}

int ReconnectAttemptDone(const ReconnectAttempt *attempt) {
    return attempt->state.load() == RECONNECT_ATTEMPT_DONE ? 1 : 0;
}

void AbandonReconnectAttempt(ReconnectAttempt *attempt) {
    // Counted before the worker can see the state, so its count never goes below zero.
    abandonedRunning.fetch_add(1);
    int expected = RECONNECT_ATTEMPT_RUNNING;
    if (attempt->state.compare_exchange_strong(expected, RECONNECT_ATTEMPT_ABANDONED)) return;
    abandonedRunning.fetch_sub(1);
    FreeReconnectAttempt(attempt);
}

void FreeReconnectAttempt(ReconnectAttempt *attempt) {
    ReleaseResult(attempt);
    delete attempt;
}

int WaitForAbandonedAttempts(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (abandonedRunning.load() > 0) {
        if (GetTickCount() - start >= timeoutMs) return 0;
        Sleep(10);
    }
    return 1;
}
