// Whole-file replacement through a side file and a rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/files.h"
#include "platform/internal/files_fault.h"
#include "platform/internal/files_object.h"
#include "platform/kernel.h"

namespace {

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

bool IsNewSuffix(wchar_t a, wchar_t b, wchar_t c, wchar_t d) {
    return a == L'.' && std::towlower(static_cast<wint_t>(b)) == L'n' &&
           std::towlower(static_cast<wint_t>(c)) == L'e' && std::towlower(static_cast<wint_t>(d)) == L'w';
}

// The side name of a leaf, in place; the same rule for device names and host names.
template <typename Leaf>
void MakeSideLeaf(Leaf &leaf) {
    if (leaf.Characters() <= 4) {
        leaf.SetFirst(leaf.FirstIsTilde() ? '_' : '~');
        return;
    }
    const char *suffix = leaf.EndsWithNew() ? ".tmp" : ".new";
    leaf.CutLastFour();
    for (const char *c = suffix; *c != '\0'; ++c) leaf.Append(*c);
}

// A device leaf: one wchar_t is one character.
struct WideLeaf {
    std::wstring text;
    size_t Characters() const { return text.size(); }
    bool FirstIsTilde() const { return text[0] == L'~'; }
    void SetFirst(char c) { text[0] = static_cast<wchar_t>(c); }
    bool EndsWithNew() const {
        const size_t n = text.size();
        return IsNewSuffix(text[n - 4], text[n - 3], text[n - 2], text[n - 1]);
    }
    void CutLastFour() { text.resize(text.size() - 4); }
    void Append(char c) { text.push_back(static_cast<wchar_t>(c)); }
};

// A host leaf in UTF-8: characters are counted by their lead bytes, so a cut never splits one
// and the side name is never longer in bytes either.
struct HostLeaf {
    std::string text;
    static bool IsLead(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
    size_t Characters() const {
        size_t n = 0;
        for (char c : text) n += IsLead(c) ? 1 : 0;
        return n;
    }
    bool FirstIsTilde() const { return text[0] == '~'; }
    void SetFirst(char c) {
        size_t end = 1;
        while (end < text.size() && !IsLead(text[end])) ++end;
        text.replace(0, end, 1, c);
    }
    bool EndsWithNew() const {
        const size_t n = text.size();
        auto at = [&](size_t i) { return static_cast<wchar_t>(static_cast<unsigned char>(text[i])); };
        return n >= 4 && IsNewSuffix(at(n - 4), at(n - 3), at(n - 2), at(n - 1));
    }
    void CutLastFour() {
        size_t at = text.size();
        for (int seen = 0; seen < 4 && at > 0;) {
            --at;
            if (IsLead(text[at])) ++seen;
        }
        text.resize(at);
    }
    void Append(char c) { text.push_back(c); }
};

std::string FolderOf(const std::string &host) {
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : host.substr(0, slash);
}

std::string LeafOf(const std::string &host) {
    const size_t slash = host.find_last_of('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

// Follows symbolic links at the end of `host` to the file they name (which need not exist).
// false when they loop or cannot be read.
bool ResolveLinks(std::string *host, int *err) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (::lstat(host->c_str(), &info) != 0) {
            if (errno == ENOENT) return true;
            *err = errno;
            return false;
        }
        if (!S_ISLNK(info.st_mode)) return true;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(host->c_str(), target, sizeof target - 1);
        if (n <= 0) {
            *err = n < 0 ? errno : ENOENT;
            return false;
        }
        target[n] = '\0';
        std::string next = target;
        if (next[0] != '/') next = FolderOf(*host) + "/" + next;
        *host = next;
    }
    *err = ELOOP;
    return false;
}

// Makes the folder's entries durable: a rename that returned must survive a power cut.
void SyncFolder(const std::string &folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

BOOL PlatformSideFileName(LPCWSTR name, LPWSTR side, size_t size) {
    if (name == nullptr || side == nullptr || size == 0) return Fail(ERROR_INVALID_PARAMETER);
    const size_t length = std::wcslen(name);
    size_t leafStart = length;
    while (leafStart > 0 && name[leafStart - 1] != L'\\' && name[leafStart - 1] != L'/') --leafStart;
    if (leafStart == length) return Fail(ERROR_INVALID_NAME);
    WideLeaf leaf{std::wstring(name + leafStart, length - leafStart)};
    MakeSideLeaf(leaf);
    const std::wstring whole = std::wstring(name, leafStart) + leaf.text;
    if (whole.size() >= size) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::wmemcpy(side, whole.c_str(), whole.size() + 1);
    return TRUE;
}

BOOL PlatformReplaceFileContent(LPCWSTR name, const void *bytes, DWORD size) {
    if (bytes == nullptr && size > 0) return Fail(ERROR_INVALID_PARAMETER);
    PlatformMappedPath mapped;
    if (DWORD code = PlatformMapDevicePath(name, &mapped); code != ERROR_SUCCESS) return Fail(code);
    if (PlatformIsVirtualFolder(mapped) || mapped.IsMountBase()) return Fail(ERROR_ACCESS_DENIED);
    if (PlatformIsReadOnlyPath(mapped.host)) return Fail(ERROR_ACCESS_DENIED);

    std::string target = mapped.host;
    int err = 0;
    if (!ResolveLinks(&target, &err)) return Fail(PlatformErrorFromErrno(err, mapped));
    if (PlatformIsReadOnlyPath(target)) return Fail(ERROR_ACCESS_DENIED);
    struct stat old;
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (!existed) PlatformEnsureMountFolder(mapped);

    const std::string folder = FolderOf(target);
    HostLeaf leaf{LeafOf(target)};
    if (leaf.text.empty()) return Fail(ERROR_ACCESS_DENIED);
    MakeSideLeaf(leaf);
    const std::string side = folder + "/" + leaf.text;

    // A side file left by a save that was cut short is stale; anything else of that name stays.
    struct stat stale;
    if (::lstat(side.c_str(), &stale) == 0) {
        if (!S_ISREG(stale.st_mode) && !S_ISLNK(stale.st_mode)) return Fail(ERROR_ACCESS_DENIED);
        if (::unlink(side.c_str()) != 0) return Fail(PlatformErrorFromErrno(errno, mapped));
    }
    const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(PlatformErrorFromErrno(errno, mapped));
    struct stat made;
    ::fstat(fd, &made);
    if (existed) ::fchmod(fd, old.st_mode & 07777);

    // Writing through the file object keeps the storage faults the tests set.
    DWORD code = ERROR_SUCCESS;
    {
        PlatformFile file(fd, GENERIC_WRITE, made.st_dev, made.st_ino);
        DWORD done = 0;
        if (!file.Write(bytes, size, &done) || done != size) {
            code = GetLastError();
        } else if (::fsync(fd) != 0) {
            code = errno == ENOSPC || errno == EDQUOT ? DWORD{ERROR_DISK_FULL} : DWORD{ERROR_GEN_FAILURE};
        }
    }
    if (code == ERROR_SUCCESS && PlatformStopsBeforeRename()) return Fail(ERROR_GEN_FAILURE);
    if (code == ERROR_SUCCESS) {
        // The share table's lock is not recursive: rename while the target's check holds it.
        auto rename = [&] {
            if (::rename(side.c_str(), target.c_str()) != 0) code = PlatformErrorFromErrno(errno, mapped);
        };
        if (!existed) {
            rename();
        } else if (!PlatformShareRunIfDeletable(old.st_dev, old.st_ino, rename)) {
            code = ERROR_SHARING_VIOLATION;
        }
    }
    if (code != ERROR_SUCCESS) {
        ::unlink(side.c_str());
        return Fail(code);
    }
    SyncFolder(folder);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
