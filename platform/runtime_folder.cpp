#include "platform/internal/runtime_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/internal/profile.h"

namespace {

struct RuntimeState {
    std::mutex m;
    bool resolved = false;
    std::string named;        // the profile's folder the state was resolved for
    std::string path;         // the folder in use ("" when none can be used)
    int fd = -1;
    std::string warnedSub;    // the last refused sub folder, so it is named once
};

RuntimeState &State() {
    static auto *s = new RuntimeState;
    return *s;
}

std::string Env(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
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

bool TrustedOwner(uid_t uid) { return uid == 0 || uid == geteuid(); }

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

// Opens the folder at the absolute `path` from "/" down, one name at a time, making missing
// ones with mode 0700 and checking the last as OpenChecked does. On the way a link is followed
// only when root or this user made it, and a folder only passed through when no other user
// could put a name into it (its owner is root or this user; writable by all only with the
// sticky bit, as /tmp). -1 and *why (a text) when refused or missing.
int OpenCheckedPath(const std::string &path, std::string *why) {
    std::vector<std::string> names;
    for (size_t pos = 0; pos < path.size();) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        if (end > pos) names.push_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    if (path.empty() || path[0] != '/' || names.empty()) {
        *why = "it is not an absolute path";
        return -1;
    }
    int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string at = "";
    for (size_t i = 0; fd >= 0 && i < names.size(); ++i) {
        const char *name = names[i].c_str();
        if (names[i] == "." || names[i] == "..") {
            *why = "its path is not plain";
            close(fd);
            return -1;
        }
        if (i + 1 == names.size()) {
            const char *fault = nullptr;
            int last = OpenChecked(fd, name, &fault);
            if (last < 0) *why = fault != nullptr ? fault : std::strerror(errno);
            close(fd);
            return last;
        }
        at += "/" + names[i];
        struct stat st;
        int next = -1;
        if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || (mkdirat(fd, name, 0700) != 0 && errno != EEXIST)) {
                *why = at + ": " + std::strerror(errno);
            } else {
                // A link put there since is not followed.
                next = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (next < 0) *why = at + ": " + std::strerror(errno);
            }
        } else if (S_ISLNK(st.st_mode) && !TrustedOwner(st.st_uid)) {
            *why = at + " is a link another user made";
        } else {
            next = openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0) *why = at + ": " + std::strerror(errno);
        }
        close(fd);
        fd = next;
        if (fd < 0) return -1;
        if (fstat(fd, &st) != 0 || !TrustedOwner(st.st_uid)) {
            *why = at + " belongs to another user";
        } else if ((st.st_mode & S_IWOTH) != 0 && (st.st_mode & S_ISVTX) == 0) {
            *why = "other users may write into " + at;
        } else {
            continue;
        }
        close(fd);
        return -1;
    }
    if (fd >= 0) close(fd);
    return -1;
}

// The profile's folder first, then the fall-backs no other user can prepare, /tmp last.
std::vector<std::string> Candidates(const std::string &named) {
    std::vector<std::string> out;
    if (!named.empty()) out.push_back(named);
    for (const std::string &folder : PlatformRuntimeFolderDefaults())
        if (std::find(out.begin(), out.end(), folder) == out.end()) out.push_back(folder);
    return out;
}

// The folder in use for the profile's runtime folder; the descriptor stays with the state.
int CurrentFolderLocked(RuntimeState &s) {
    const std::string &named = PlatformProfile().runtime;
    if (s.resolved && named == s.named) return s.fd;
    if (s.fd >= 0) close(s.fd);
    s.resolved = true;
    s.named = named;
    s.path.clear();
    s.fd = -1;
    std::string said;
    for (const std::string &folder : Candidates(named)) {
        std::string why;
        s.fd = OpenCheckedPath(folder, &why);
        if (s.fd >= 0) {
            s.path = folder;
            break;
        }
        if (!said.empty()) said += ".\n";
        said += "satrova: the runtime folder " + folder + " is not used: " + why;
    }
    if (said.empty()) return s.fd;
    if (s.fd >= 0) {
        said += ". This run uses " + s.path + " instead.\n";
    } else {
        said += ".\nsatrova: no runtime folder can be used: this run goes on without the single-instance "
                "check, so it does not see another run of Satrova and another run does not see it.\n";
    }
    std::fputs(said.c_str(), stderr);
    return s.fd;
}

}  // namespace

std::vector<std::string> PlatformRuntimeFolderDefaults() {
    std::vector<std::string> out;
    if (std::string runtime = Env("XDG_RUNTIME_DIR"); !runtime.empty()) out.push_back(runtime + "/satrova");
    std::string state = Env("XDG_STATE_HOME");
    if (state.empty()) {
        std::string home = Env("HOME");
        if (home.empty())
            if (const passwd *pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
                home = pw->pw_dir;
        if (!home.empty()) state = home + "/.local/state";
    }
    if (!state.empty()) out.push_back(state + "/satrova/run");
    const std::string tmp = Env("TMPDIR");
    out.push_back((tmp.empty() ? std::string("/tmp") : tmp) + "/satrova-" + std::to_string(getuid()));
    for (std::string &folder : out) {
        folder = std::filesystem::path(folder).lexically_normal().string();
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    }
    return out;
}

bool PlatformHasRuntimeFolder() {
    RuntimeState &s = State();
    std::lock_guard<std::mutex> lock(s.m);
    return CurrentFolderLocked(s) >= 0;
}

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
