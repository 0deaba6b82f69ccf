#include "platform/internal/runtime_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/internal/profile.h"

namespace {

struct RuntimeState {
    std::mutex m;
    bool resolved = false;
    std::string named;        // the profile's folder `fd` was resolved for
    std::string path;         // the folder in use: `named`, or the private one
    int fd = -1;
    std::string privatePath;  // this run's own folder, made when a named one is refused
    int privateFd = -1;
    pid_t privateOwner = 0;   // a forked child leaves it to the process that made it
    std::string warnedSub;    // the last refused sub folder, so it is named once
};

RuntimeState &State() {
    static auto *s = new RuntimeState;
    return *s;
}

// Why a folder may not hold runtime files, or nullptr when it may (the XDG rules for
// XDG_RUNTIME_DIR).
const char *Fault(const struct stat &st) {
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != geteuid()) return "it belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "other users may write into it";
    return nullptr;
}

// Opens `name` (relative to `at`) as a checked folder, making it with mode 0700 when missing.
// -1 with *why set when the folder is refused, with *why null when it cannot be had at all.
int OpenChecked(int at, const char *name, const char **why) {
    *why = nullptr;
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(at, name, flags);
    if (fd < 0 && errno == ENOENT) {
        if (mkdirat(at, name, 0700) != 0 && errno != EEXIST) return -1;
        fd = openat(at, name, flags);
    }
    struct stat st;
    if (fd < 0) {
        if (fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) == 0) *why = Fault(st);
        return -1;
    }
    if (fstat(fd, &st) != 0 || (*why = Fault(st)) != nullptr) {
        close(fd);
        return -1;
    }
    return fd;
}

// Missing parents are made too; only the folder itself is checked, as for XDG_RUNTIME_DIR.
void MakeParents(const std::string &path) {
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
        mkdir(path.substr(0, pos).c_str(), 0700);
}

// Deletes a folder this run made, never following a link inside it.
void RemoveTree(int at, const char *name, int depth) {
    int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR *d = fdopendir(fd)) {
            while (dirent *e = readdir(d)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
                if (unlinkat(fd, e->d_name, 0) != 0 && errno == EISDIR && depth > 0)
                    RemoveTree(fd, e->d_name, depth - 1);
            }
            closedir(d);
        } else {
            close(fd);
        }
    }
    unlinkat(at, name, AT_REMOVEDIR);
}

void RemovePrivateFolder() {
    RuntimeState &s = State();
    if (!s.privatePath.empty() && s.privateOwner == getpid()) RemoveTree(AT_FDCWD, s.privatePath.c_str(), 2);
}

int PrivateFolderLocked(RuntimeState &s) {
    if (s.privateFd >= 0) return s.privateFd;
    std::string pattern = "/tmp/satrova-" + std::to_string(getuid()) + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return -1;
    const char *why = nullptr;
    s.privateFd = OpenChecked(AT_FDCWD, pattern.c_str(), &why);
    if (s.privateFd < 0) return -1;
    s.privatePath = pattern;
    s.privateOwner = getpid();
    std::atexit(RemovePrivateFolder);
    return s.privateFd;
}

// The folder in use for the profile's runtime folder; the descriptor stays with the state.
int CurrentFolderLocked(RuntimeState &s) {
    const std::string &named = PlatformProfile().runtime;
    if (named.empty()) return -1;
    if (s.resolved && named == s.named) return s.fd;
    if (s.fd >= 0 && s.fd != s.privateFd) close(s.fd);
    s.resolved = true;
    s.named = named;
    s.path = named;
    MakeParents(named);
    const char *why = nullptr;
    s.fd = OpenChecked(AT_FDCWD, named.c_str(), &why);
    if (s.fd >= 0) return s.fd;
    const std::string reason = why != nullptr ? why : std::strerror(errno);
    s.fd = PrivateFolderLocked(s);
    if (s.fd < 0) {
        std::fprintf(stderr, "satrova: the runtime folder %s is not used: %s; no private folder could be made\n",
                     named.c_str(), reason.c_str());
        return -1;
    }
    s.path = s.privatePath;
    std::fprintf(stderr,
                 "satrova: the runtime folder %s is not used: %s. This run uses %s instead, so other runs "
                 "of Satrova do not see it and it does not see them.\n",
                 named.c_str(), reason.c_str(), s.path.c_str());
    return s.fd;
}

}  // namespace

int PlatformOpenRuntimeFolder(const char *name, std::string *path) {
    RuntimeState &s = State();
    std::lock_guard<std::mutex> lock(s.m);
    const int root = CurrentFolderLocked(s);
    if (root < 0) return -1;
    const char *why = nullptr;
    const int fd = OpenChecked(root, name, &why);
    const std::string full = s.path + "/" + name;
    if (fd < 0) {
        if (why != nullptr && s.warnedSub != full) {
            std::fprintf(stderr, "satrova: the runtime folder %s is not used: %s\n", full.c_str(), why);
            s.warnedSub = full;
        }
        return -1;
    }
    if (path != nullptr) *path = full;
    return fd;
}

bool PlatformRemoveRuntimeEntry(int dirFd, const char *name, mode_t type) {
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || (st.st_mode & S_IFMT) != type) return false;
    return unlinkat(dirFd, name, 0) == 0;
}

int PlatformOpenRuntimeFile(int dirFd, const char *name, int flags) {
    // O_NONBLOCK so that a fifo under the name cannot hold up the open.
    const int fd = openat(dirFd, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
