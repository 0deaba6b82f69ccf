// Mutexes. A named one is also a lock file under <runtime>/mutex/: every process holding a handle
// keeps a shared flock on it, so "does it exist" is "can I not get an exclusive lock". The test
// and the downgrade to shared happen under a second, exclusive guard lock, because converting a
// flock is not atomic. With no usable runtime folder a name is seen by this process only.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kernel.h"
#include "platform/internal/kernel_object.h"
#include "platform/internal/runtime_folder.h"
#include "platform/internal/settle.h"
#include "platform/thread.h"
#include "platform/internal/strings_host.h"

namespace {

enum : DWORD { ERROR_NOT_OWNER = 288 };

// In-process state, shared by every handle of the same name.
struct MutexCore {
    std::mutex m;
    SettlePoint free;
    DWORD owner = 0;
    int count = 0;
};

struct MutexObject : PlatformKernelObject {
    std::shared_ptr<MutexCore> core;
    int lockFd = -1;
    DWORD Wait(DWORD timeoutMs) override {
        DWORD me = GetCurrentThreadId();
        std::unique_lock<std::mutex> lock(core->m);
        bool ok = core->free.Wait(lock, [&] { return core->owner == 0 || core->owner == me; },
                                  timeoutMs == INFINITE ? ~0ull : timeoutMs);
        if (!ok) return WAIT_TIMEOUT;
        core->owner = me;
        ++core->count;
        return WAIT_OBJECT_0;
    }
    void Close() override {
        if (lockFd >= 0) close(lockFd);
        lockFd = -1;
    }
};

std::mutex gNamesMutex;
std::map<std::string, std::weak_ptr<MutexCore>> &Names() {
    static auto *m = new std::map<std::string, std::weak_ptr<MutexCore>>;
    return *m;
}

std::string Utf8(LPCWSTR w) { return PlatformWideToUtf8(w); }

// Any name becomes a safe file name: hex of its bytes, or a hash of them when that is too long.
std::string FileNameFor(const std::string &name) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "m";
    for (unsigned char c : name) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    if (out.size() <= 200) return out;
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    out = "h";
    for (int i = 60; i >= 0; i -= 4) out += hex[(h >> i) & 15];
    return out;
}

// Opens the lock file and reports whether another handle held it already. -1 on failure.
int OpenNamedLock(const std::string &name, bool *existed) {
    int dir = PlatformOpenRuntimeFolder("mutex", nullptr);
    if (dir < 0) return -1;
    int guard = PlatformOpenRuntimeFile(dir, ".guard", O_RDWR | O_CREAT);
    if (guard < 0) {
        close(dir);
        return -1;
    }
    while (flock(guard, LOCK_EX) != 0 && errno == EINTR) {
    }
    int fd = PlatformOpenRuntimeFile(dir, FileNameFor(name).c_str(), O_RDWR | O_CREAT);
    if (fd >= 0) {
        *existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (flock(fd, LOCK_SH) != 0) {
            close(fd);
            fd = -1;
        }
    }
    close(guard);
    close(dir);
    return fd;
}

}  // namespace

HANDLE CreateMutexW(void *, BOOL initialOwner, LPCWSTR name) {
    auto *h = new MutexObject;
    bool existed = false;
    if (name && *name) {
        std::string n = Utf8(name);
        // Without any runtime folder (said on stderr) the name holds within this process only.
        const bool shared = PlatformHasRuntimeFolder();
        if (shared) h->lockFd = OpenNamedLock(n, &existed);
        if (shared && h->lockFd < 0) {
            delete h;
            SetLastError(ERROR_PATH_NOT_FOUND);
            return nullptr;
        }
        std::lock_guard<std::mutex> g(gNamesMutex);
        auto &slot = Names()[n];
        h->core = slot.lock();
        if (!shared && h->core) existed = true;
        if (!h->core) slot = h->core = std::make_shared<MutexCore>();
    } else {
        h->core = std::make_shared<MutexCore>();
    }
    if (initialOwner && !existed) h->Wait(INFINITE);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto *h = IsUsableHandle(mutex) ? dynamic_cast<MutexObject *>(mutex) : nullptr;
    if (!h) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(h->core->m);
    if (h->core->owner != GetCurrentThreadId() || h->core->count <= 0) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--h->core->count == 0) {
        h->core->owner = 0;
        h->core->free.Wake();
    }
    return TRUE;
}
