// Serial port handles and the comm calls on them. A handle is registered here while it is open,
// so a call on a closed (or foreign) handle fails instead of touching freed memory, and a thread
// still inside a call on a port being closed keeps the port's insides alive until it returns.
#include <map>
#include <mutex>

#include "platform/kernel.h"
#include "platform/internal/kernel_object.h"
#include "platform/serial.h"
#include "platform/internal/serial_port.h"
#include "platform/internal/serial_registry.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::map<const PlatformKernelObject *, std::shared_ptr<PortCore>> handles;
};

Registry &Ports() {
    static Registry *registry = new Registry;  // outlives every static that might close a port
    return *registry;
}

class SerialHandle final : public PlatformKernelObject {
public:
    explicit SerialHandle(std::shared_ptr<PortCore> core) : core_(std::move(core)) {}
    // The port's insides are held for the whole call: a read still waiting when another thread
    // closes the handle returns (ERROR_INVALID_HANDLE) instead of running on freed memory.
    BOOL Read(void *buffer, DWORD size, DWORD *done) override {
        std::shared_ptr<PortCore> core = core_;
        return core->Read(buffer, size, done);
    }
    BOOL Write(const void *buffer, DWORD size, DWORD *done) override {
        std::shared_ptr<PortCore> core = core_;
        return core->Write(buffer, size, done);
    }
    void Close() override {
        {
            Registry &r = Ports();
            std::lock_guard<std::mutex> lock(r.mutex);
            r.handles.erase(this);
        }
        core_->Close();
    }

private:
    std::shared_ptr<PortCore> core_;
};

std::shared_ptr<PortCore> Find(HANDLE handle) {
    Registry &r = Ports();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.handles.find(handle);
    if (it == r.handles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

}  // namespace

HANDLE PlatformRegisterPortHandle(std::shared_ptr<PortCore> core) {
    auto *handle = new SerialHandle(core);
    Registry &r = Ports();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.handles[handle] = std::move(core);
    return handle;
}

bool PlatformComIndexOpen(int comIndex) {
    Registry &r = Ports();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto &entry : r.handles)
        if (entry.second->Origin().comIndex == comIndex) return true;
    return false;
}

void PlatformForEachOpenPort(void (*f)(PortCore &core, void *context), void *context) {
    Registry &r = Ports();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto &entry : r.handles) f(*entry.second, context);
}

void PlatformSerialDropBluetoothPorts() {
    PlatformForEachOpenPort([](PortCore &core, void *) {
        if (core.Origin().bluetooth) core.MarkVanished();
    }, nullptr);
}

BOOL GetCommState(HANDLE port, DCB *dcb) {
    auto core = Find(port);
    return core ? core->GetState(dcb) : FALSE;
}
BOOL SetCommState(HANDLE port, DCB *dcb) {
    auto core = Find(port);
    return core ? core->SetState(dcb) : FALSE;
}
BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS *timeouts) {
    auto core = Find(port);
    return core ? core->GetTimeouts(timeouts) : FALSE;
}
BOOL SetCommTimeouts(HANDLE port, COMMTIMEOUTS *timeouts) {
    auto core = Find(port);
    return core ? core->SetTimeouts(timeouts) : FALSE;
}
BOOL SetCommMask(HANDLE port, DWORD mask) {
    auto core = Find(port);
    return core ? core->SetMask(mask) : FALSE;
}
BOOL GetCommMask(HANDLE port, DWORD *mask) {
    auto core = Find(port);
    return core ? core->GetMask(mask) : FALSE;
}
BOOL WaitCommEvent(HANDLE port, DWORD *events, void *overlapped) {
    if (events) *events = 0;
    if (overlapped != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto core = Find(port);
    return core ? core->WaitEvent(events) : FALSE;
}
BOOL ClearCommError(HANDLE port, DWORD *errors, COMSTAT *status) {
    auto core = Find(port);
    return core ? core->ClearError(errors, status) : FALSE;
}
BOOL SetupComm(HANDLE port, DWORD inQueue, DWORD outQueue) {
    auto core = Find(port);
    return core ? core->Setup(inQueue, outQueue) : FALSE;
}
BOOL PurgeComm(HANDLE port, DWORD flags) {
    auto core = Find(port);
    return core ? core->Purge(flags) : FALSE;
}
BOOL EscapeCommFunction(HANDLE port, DWORD function) {
    auto core = Find(port);
    return core ? core->Escape(function) : FALSE;
}
