/*
 * Reads and writes open files through host descriptors, enforces the share modes between opens,
 * and turns host results into Windows attributes and error codes. One table for the whole process
 * records opens by device and inode: PlatformShareAcquire adds a record, closing a file removes
 * it, and deletes and renames run through PlatformShareRunIfDeletable. A file releases its record
 * with its own address, so the record must have been acquired with that address as owner. The
 * error translation relies on the special folder test to tell a missing file from a missing
 * folder.
 */
#include "platform/internal/files_object.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/files.h"
#include "platform/internal/files_fault.h"
#include "platform/kernel.h"

namespace {

// Device and inode identify the file whatever path or hard link led to it. `owner` is only
// compared, never followed.
struct OpenRecord {
    dev_t device;
    ino_t inode;
    DWORD access;
    DWORD share;
    const void *owner;
};

struct ShareTable {
    std::mutex lock;
    std::vector<OpenRecord> opens;
};

ShareTable &Shares() {
    static ShareTable *table = new ShareTable;  // never destroyed: a log writer may still close a file at exit
    return *table;
}

// The test runs both ways: what the new open wants must be shared by the held one, and what the
// held one uses must be shared by the new one. A reader sharing only FILE_SHARE_READ blocks a
// writer, while two such readers get along.
bool Conflicts(const OpenRecord &held, DWORD access, DWORD share) {
    if ((access & GENERIC_READ) && !(held.share & FILE_SHARE_READ)) return true;
    if ((access & GENERIC_WRITE) && !(held.share & FILE_SHARE_WRITE)) return true;
    if ((held.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return true;
    if ((held.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return true;
    return false;
}

}  // namespace

// Takes over the descriptor, which Close later closes. Nothing is entered in the share table here.
PlatformFile::PlatformFile(int fd, DWORD access, dev_t device, ino_t inode)
    : fd_(fd), access_(access), device_(device), inode_(inode) {}

PlatformFile::~PlatformFile() { Close(); }

// The record goes before the descriptor: once a deleted file is closed, the host may reuse its
// inode number, and a leftover record would match an unrelated file. Setting `fd_` to -1 makes a
// second call, such as the destructor's, do nothing.
void PlatformFile::Close() {
    if (fd_ < 0) return;
    PlatformShareRelease(this);
    ::close(fd_);
    fd_ = -1;
}

BOOL PlatformFile::Read(void *buffer, DWORD size, DWORD *done) {
    if (done != nullptr) *done = 0;
    if (!(access_ & GENERIC_READ)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto *bytes = static_cast<unsigned char *>(buffer);
    DWORD total = 0;
    // One host read may return less than asked, so the loop goes on until the buffer is full or
    // the file ends. A read at the end succeeds with 0 bytes.
    while (total < size) {
        const ssize_t n = ::read(fd_, bytes + total, size - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Bytes that arrived before the failure are still reported.
            if (done != nullptr) *done = total;
            SetLastError(errno == EISDIR ? DWORD{ERROR_ACCESS_DENIED} : DWORD{ERROR_GEN_FAILURE});
            return FALSE;
        }
        if (n == 0) break;  // end of file
        total += static_cast<DWORD>(n);
    }
    if (done != nullptr) *done = total;
    return TRUE;
}

BOOL PlatformFile::Write(const void *buffer, DWORD size, DWORD *done) {
    if (done != nullptr) *done = 0;
    if (!(access_ & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    // The allowance may be smaller than the request. With 100 bytes asked and 60 granted, 60 are
    // written and reported, and the call then fails with ERROR_DISK_FULL.
    const DWORD room = static_cast<DWORD>(PlatformTakeDiskSpace(size));
    DWORD total = 0;
    while (total < room) {
        const ssize_t n = ::write(fd_, bytes + total, room - total);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, as the loop might otherwise never end.
        if (n <= 0) {
            if (done != nullptr) *done = total;
            SetLastError(n < 0 && (errno == ENOSPC || errno == EDQUOT) ? ERROR_DISK_FULL : ERROR_GEN_FAILURE);
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    if (done != nullptr) *done = total;
    if (room < size) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return TRUE;
}

PlatformFile *PlatformFileFromHandle(HANDLE handle) {
    PlatformFile *file = IsUsableHandle(handle) ? dynamic_cast<PlatformFile *>(handle) : nullptr;
    // A file object that has been closed is as invalid as a handle of another kind.
    if (file == nullptr || file->fd() < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return file;
}

bool PlatformShareAcquire(dev_t device, ino_t inode, DWORD access, DWORD share, const void *owner) {
    ShareTable &table = Shares();
    // Test and insertion share one lock, so two conflicting opens cannot both pass. A refused open
    // leaves the table unchanged.
    std::lock_guard<std::mutex> guard(table.lock);
    for (const OpenRecord &held : table.opens)
        if (held.device == device && held.inode == inode && Conflicts(held, access, share)) return false;
    table.opens.push_back({device, inode, access, share, owner});
    return true;
}

// Removes at most one record; an unknown owner changes nothing.
void PlatformShareRelease(const void *owner) {
    ShareTable &table = Shares();
    std::lock_guard<std::mutex> guard(table.lock);
    for (auto it = table.opens.begin(); it != table.opens.end(); ++it) {
        if (it->owner == owner) {
            table.opens.erase(it);
            return;
        }
    }
}

// Succeeds only if all recorded opens of the file share FILE_SHARE_DELETE, or there are none.
// `action` runs with the lock held, so it must not call the share functions or close a
// PlatformFile. An empty action merely asks.
bool PlatformShareRunIfDeletable(dev_t device, ino_t inode, const std::function<void()> &action) {
    ShareTable &table = Shares();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const OpenRecord &held : table.opens)
        if (held.device == device && held.inode == inode && !(held.share & FILE_SHARE_DELETE)) return false;
    action();
    return true;
}

// True for folders the program must see even without a host directory: the root, the Documents and
// AppData folders themselves, and the folders leading to special ones.
bool PlatformIsVirtualFolder(const PlatformMappedPath &mapped) {
    if (mapped.components.empty()) return true;
    if (mapped.IsMountBase() &&
        (mapped.mount == PlatformMount::Documents || mapped.mount == PlatformMount::AppData))
        return true;
    return mapped.mount == PlatformMount::Root && PlatformIsVirtualAncestor(mapped.components);
}

void PlatformEnsureMountFolder(const PlatformMappedPath &mapped) {
    if (mapped.mount != PlatformMount::Documents && mapped.mount != PlatformMount::AppData) return;
    // Only for items directly inside the mount: at depth 1, a path of two components. For deeper
    // paths a missing mount folder means that the parent is missing as well, and the caller's own
    // operation should report that.
    if (mapped.components.size() != mapped.mountDepth + 1) return;
    std::error_code error;
    std::filesystem::create_directories(PlatformMountHostFolder(mapped.mount), error);
}

DWORD PlatformErrorFromErrno(int err, const PlatformMappedPath &mapped) {
    switch (err) {
    // Windows tells a missing file from a missing folder, while ENOENT covers both, so the parent
    // decides: if it exists, only the last name is missing.
    case ENOENT: {
        if (mapped.components.empty()) return ERROR_PATH_NOT_FOUND;
        PlatformMappedPath parent = mapped;
        parent.components.pop_back();
        // The parent of a mount's own folder lies outside that mount and has to be judged as a
        // path of the root.
        if (parent.components.size() < parent.mountDepth) {
            parent.mount = PlatformMount::Root;
            parent.mountDepth = 0;
        }
        if (PlatformIsVirtualFolder(parent)) return ERROR_FILE_NOT_FOUND;
        const std::string host = mapped.host.substr(0, mapped.host.find_last_of('/'));
        struct stat info;
        // For "/a" the cut leaves an empty string, which stands for the host's root.
        if (::stat(host.empty() ? "/" : host.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return ERROR_FILE_NOT_FOUND;
        return ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    default: return ERROR_GEN_FAILURE;
    }
}

// Read-only follows the owner's write bit and is not reported for folders. FILE_ATTRIBUTE_NORMAL
// appears only alone: mode 0644 with "a.txt" gives it, mode 0444 with ".x" gives read-only plus
// hidden.
DWORD PlatformAttributesFromStat(const struct stat &info, const std::string &name) {
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes = FILE_ATTRIBUTE_DIRECTORY;
    } else if (!(info.st_mode & S_IWUSR)) {
        attributes = FILE_ATTRIBUTE_READONLY;
    }
    if (!name.empty() && name[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}
