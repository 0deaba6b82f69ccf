// Top-level windows of other processes on the same device (the profile's runtime folder).
//
// Each process with top-level windows keeps two entries in <runtime>/windows/:
//   <pid>.win    one line per top-level window: serial TAB class TAB title (UTF-8)
//   <pid>.sock   a unix stream socket; a line "raise SERIAL RESTORE" asks the process to bring
//                that window to the foreground.
// Entries of processes that no longer exist are removed by whoever finds them.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/internal/profile.h"
#include "platform/internal/runtime_folder.h"
#include "platform/internal/window_internal.h"
#include "platform/internal/strings_host.h"

namespace {

struct RemoteWindow {
    pid_t pid;
    uint64_t serial;
};

struct RemoteState {
    std::string runtime;  // the profile's runtime folder `dir` was opened for
    std::string dir;
    int dirFd = -1;
    int listenFd = -1;
    bool listening = false;
    std::vector<RemoteWindow> found;
};

RemoteState &Remote() {
    static RemoteState *s = new RemoteState;
    return *s;
}

std::string Utf8(const std::wstring &w) { return PlatformWideToUtf8(w); }

void RemoveEntries();
bool ProcessAlive(pid_t pid);

// Entries a killed run left (<pid>.win, <pid>.win.tmp, <pid>.sock of a process that is gone)
// would pile up: those of this user go when the folder is first opened.
void SweepDeadEntries(int dirFd) {
    int dupFd = dup(dirFd);
    DIR *d = dupFd >= 0 ? fdopendir(dupFd) : nullptr;
    if (!d) {
        if (dupFd >= 0) close(dupFd);
        return;
    }
    while (dirent *e = readdir(d)) {
        const char *name = e->d_name;
        char *rest = nullptr;
        errno = 0;
        const long pid = std::strtol(name, &rest, 10);
        if (rest == name || name[0] < '0' || name[0] > '9' || errno != 0 || pid <= 0 || pid == getpid()) continue;
        mode_t type;
        if (std::strcmp(rest, ".win") == 0 || std::strcmp(rest, ".win.tmp") == 0) type = S_IFREG;
        else if (std::strcmp(rest, ".sock") == 0) type = S_IFSOCK;
        else continue;
        struct stat st;
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != geteuid()) continue;
        if (!ProcessAlive(static_cast<pid_t>(pid))) PlatformRemoveRuntimeEntry(dirFd, name, type);
    }
    closedir(d);
}

// The registry folder of the profile in force. A changed runtime folder (tests do that) moves
// this process's entries and socket there.
bool EnsureDirLocked() {
    RemoteState &r = Remote();
    const std::string &runtime = PlatformProfile().runtime;
    if (runtime.empty()) return false;
    if (r.dirFd >= 0 && runtime == r.runtime) return true;
    if (r.dirFd >= 0) {
        RemoveEntries();
        if (r.listening) shutdown(r.listenFd, SHUT_RDWR);
        r.listening = false;
        close(r.dirFd);
        r.dirFd = -1;
        r.found.clear();
    }
    r.runtime = runtime;
    r.dirFd = PlatformOpenRuntimeFolder("windows", &r.dir);
    if (r.dirFd >= 0) SweepDeadEntries(r.dirFd);
    return r.dirFd >= 0;
}

// A socket address for a file in the registry folder, through the checked folder's descriptor
// so that the socket lands in that very folder; the plain path only where /proc is missing.
bool SocketAddress(pid_t pid, sockaddr_un *addr) {
    RemoteState &r = Remote();
    std::string name = std::to_string(pid) + ".sock";
    std::string viaFd = "/proc/self/fd/" + std::to_string(r.dirFd);
    std::string path = access(viaFd.c_str(), F_OK) == 0 ? viaFd + "/" + name : r.dir + "/" + name;
    if (path.size() >= sizeof addr->sun_path) return false;
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    std::memcpy(addr->sun_path, path.c_str(), path.size());
    return true;
}

bool ProcessAlive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

void RemoveEntries() {
    RemoteState &r = Remote();
    if (r.dirFd < 0) return;
    std::string pid = std::to_string(getpid());
    PlatformRemoveRuntimeEntry(r.dirFd, (pid + ".win").c_str(), S_IFREG);
    if (r.listening) PlatformRemoveRuntimeEntry(r.dirFd, (pid + ".sock").c_str(), S_IFSOCK);
}

void HandleConnection(int fd) {
    char buf[128];
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return;
    buf[n] = 0;
    unsigned long long serial = 0;
    int restore = 0;
    if (std::sscanf(buf, "raise %llu %d", &serial, &restore) != 2) return;
    WmLock lock(WmMutex());
    Window *w = WmFind(WmEncodeHandle(serial));
    if (!w || w->parent || !w->queue->alive) return;
    w->queue->raises.push_back(RaiseRequest{serial, restore != 0});
    WmWakeQueue(w->queue.get());
}

void Listen(int fd) {
    for (;;) {
        int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
            if (errno == EINTR) continue;
            break;
        }
        HandleConnection(c);
    }
    close(fd);
}

void StartListenerLocked() {
    RemoteState &r = Remote();
    if (r.listening) return;
    sockaddr_un addr;
    if (!SocketAddress(getpid(), &addr)) return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // A socket left by an earlier process with this pid; anything else there makes bind fail.
    PlatformRemoveRuntimeEntry(r.dirFd, (std::to_string(getpid()) + ".sock").c_str(), S_IFSOCK);
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    r.listenFd = fd;
    r.listening = true;
    static bool atExitSet = false;
    if (!atExitSet) std::atexit(RemoveEntries);
    atExitSet = true;
    // Detached: what it touches (this state, the window tables) is never destroyed.
    std::thread(Listen, fd).detach();
}

}  // namespace

void WmPublishWindowsLocked() {
    RemoteState &r = Remote();
    if (!EnsureDirLocked()) return;
    StartListenerLocked();
    std::string text;
    for (Window *w : WmTopLevel()) {
        if (w->destroying) continue;
        text += std::to_string(w->serial) + "\t" + Utf8(w->cls->name) + "\t" + Utf8(w->text) + "\n";
    }
    std::string pid = std::to_string(getpid());
    std::string tmp = pid + ".win.tmp";
    const int create = O_WRONLY | O_CREAT | O_EXCL;
    int fd = PlatformOpenRuntimeFile(r.dirFd, tmp.c_str(), create);
    // A file left by an earlier process with this pid goes; a link there is left alone.
    if (fd < 0 && errno == EEXIST && PlatformRemoveRuntimeEntry(r.dirFd, tmp.c_str(), S_IFREG))
        fd = PlatformOpenRuntimeFile(r.dirFd, tmp.c_str(), create);
    if (fd < 0) return;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!ok || renameat(r.dirFd, tmp.c_str(), r.dirFd, (pid + ".win").c_str()) != 0)
        PlatformRemoveRuntimeEntry(r.dirFd, tmp.c_str(), S_IFREG);
}

HWND WmFindRemote(const std::wstring *cls, const std::wstring *title) {
    WmLock lock(WmMutex());
    RemoteState &r = Remote();
    if (!EnsureDirLocked()) return nullptr;
    int dupFd = dup(r.dirFd);
    if (dupFd < 0) return nullptr;
    DIR *d = fdopendir(dupFd);
    if (!d) {
        close(dupFd);
        return nullptr;
    }
    rewinddir(d);
    std::string wantClass = cls ? Utf8(*cls) : "", wantTitle = title ? Utf8(*title) : "";
    HWND result = nullptr;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".win") != 0) continue;
        pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
        if (pid <= 0 || pid == getpid()) continue;
        if (!ProcessAlive(pid)) {
            PlatformRemoveRuntimeEntry(r.dirFd, name.c_str(), S_IFREG);
            PlatformRemoveRuntimeEntry(r.dirFd, (std::to_string(pid) + ".sock").c_str(), S_IFSOCK);
            continue;
        }
        int fd = PlatformOpenRuntimeFile(r.dirFd, name.c_str(), O_RDONLY);
        if (fd < 0) continue;
        std::string content;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0 && content.size() < (1u << 20)) content.append(buf, size_t(n));
        close(fd);
        size_t pos = 0;
        while (!result && pos < content.size()) {
            size_t end = content.find('\n', pos);
            if (end == std::string::npos) end = content.size();
            std::string line = content.substr(pos, end - pos);
            pos = end + 1;
            size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
            if (t2 == std::string::npos) continue;
            std::string c = line.substr(t1 + 1, t2 - t1 - 1), t = line.substr(t2 + 1);
            bool classOk = !cls;
            if (cls) {
                // Class names compare without case (ASCII is enough for registry names).
                classOk = c.size() == wantClass.size() &&
                          strncasecmp(c.c_str(), wantClass.c_str(), c.size()) == 0;
            }
            if (!classOk || (title && t != wantTitle)) continue;
            r.found.push_back(RemoteWindow{pid, std::strtoull(line.c_str(), nullptr, 10)});
            result = WmEncodeRemote(r.found.size() - 1);
        }
        if (result) break;
    }
    closedir(d);
    return result;
}

bool WmRaiseRemote(size_t index, bool restore) {
    RemoteWindow target;
    sockaddr_un addr;
    {
        WmLock lock(WmMutex());
        RemoteState &r = Remote();
        if (index >= r.found.size() || !EnsureDirLocked()) return false;
        target = r.found[index];
        if (!SocketAddress(target.pid, &addr)) return false;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    if (ok) {
        std::string line = "raise " + std::to_string(target.serial) + " " + (restore ? "1" : "0") + "\n";
        ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    close(fd);
    return ok;
}

bool WmRemoteAlive(size_t index) {
    WmLock lock(WmMutex());
    RemoteState &r = Remote();
    return index < r.found.size() && ProcessAlive(r.found[index].pid);
}

void WmRemoteShutdown() {
    WmLock lock(WmMutex());
    RemoteState &r = Remote();
    RemoveEntries();
    if (r.listening) shutdown(r.listenFd, SHUT_RDWR);
    r.listening = false;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    std::wstring cls = className ? className : L"", t = title ? title : L"";
    {
        WmLock lock(WmMutex());
        auto &top = WmTopLevel();
        for (auto it = top.rbegin(); it != top.rend(); ++it) {
            Window *w = *it;
            if (w->destroying) continue;
            if (className && !WmSameClassName(w->cls->name, cls)) continue;
            if (title && w->text != t) continue;
            return w->handle;
        }
    }
    return WmFindRemote(className ? &cls : nullptr, title ? &t : nullptr);
}
