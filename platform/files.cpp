// CreateFileW and the byte-stream calls on its handles.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cwctype>

#include "platform/internal/failure_cause.h"
#include "platform/internal/files_fault.h"
#include "platform/internal/files_object.h"
#include "platform/kernel.h"
#include "platform/internal/serial_open.h"

namespace {

// "COM0:" .. "COM9:" (any case) are the serial ports, not files.
bool IsSerialPortName(const wchar_t *name) {
    // The tests run left to right and stop at the first mismatch, so a name shorter than five
    // characters is not read past its terminator.
    return std::towupper(static_cast<wint_t>(name[0])) == L'C' && std::towupper(static_cast<wint_t>(name[1])) == L'O' &&
           std::towupper(static_cast<wint_t>(name[2])) == L'M' && name[3] >= L'0' && name[3] <= L'9' &&
           name[4] == L':' && name[5] == L'\0';
}

HANDLE Fail(DWORD code) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

// The cause line of a file that would not open: its host path and the system's reason.
void SetFileCause(LPCWSTR name, DWORD code, int error) {
    PlatformMappedPath mapped;
    // The name is mapped a second time here because the open may have failed before it had a host
    // path. If mapping fails again, the reason stands alone without a path.
    std::string where = PlatformMapDevicePath(name, &mapped) == ERROR_SUCCESS ? mapped.host : std::string();
    std::string reason;
    // Sharing is tested before errno, which may still hold a value from an earlier step of the
    // same open, such as ENOENT from the first try of OPEN_ALWAYS. With errno 0 the refusal came
    // from a check in this code, so the text is derived from the device error code instead.
    if (code == ERROR_SHARING_VIOLATION) reason = "in use";
    else if (error != 0) reason = PlatformErrnoText(error);
    else if (code == ERROR_ACCESS_DENIED) reason = PlatformErrnoText(EACCES);
    else if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) reason = PlatformErrnoText(ENOENT);
    else reason = "error " + std::to_string(code);
    PlatformSetFailureCause(where.empty() ? reason : where + ": " + reason);
}

HANDLE OpenHostFile(LPCWSTR name, DWORD access, DWORD share, DWORD creation);

}  // namespace

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD,
                   HANDLE) {
    if (name == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    if (IsSerialPortName(name)) return PlatformOpenSerialPort(name, access);
    PlatformClearFailureCause();
    // Library calls do not reset errno on success. Without this, a refusal made before any system
    // call would be explained by some older, unrelated error.
    errno = 0;
    HANDLE file = OpenHostFile(name, access, share, creation);
    if (file == INVALID_HANDLE_VALUE) {
        // Both values are saved at once, because building the cause maps the path again and may
        // overwrite them. The caller must still find the original code in GetLastError, hence the
        // SetLastError after it.
        const int error = errno;
        const DWORD code = GetLastError();
        SetFileCause(name, code, error);
        SetLastError(code);
    }
    return file;
}

namespace {

HANDLE OpenHostFile(LPCWSTR name, DWORD access, DWORD share, DWORD creation) {
    if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING) return Fail(ERROR_INVALID_PARAMETER);
    // Truncating needs a writable descriptor, so the combination is refused before the disk is
    // touched.
    if (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) return Fail(ERROR_INVALID_PARAMETER);

    PlatformMappedPath mapped;
    if (DWORD code = PlatformMapDevicePath(name, &mapped); code != ERROR_SUCCESS) return Fail(code);
    if (PlatformIsVirtualFolder(mapped) || mapped.IsMountBase()) return Fail(ERROR_ACCESS_DENIED);
    const bool wantsRead = (access & GENERIC_READ) != 0;
    const bool wantsWrite = (access & GENERIC_WRITE) != 0;
    // In a read-only place an existing file may still be opened for reading. Refused are write
    // access and any disposition that would have to create a missing file.
    if (PlatformIsReadOnlyPath(mapped.host) &&
        (wantsWrite || (creation != OPEN_EXISTING && ::access(mapped.host.c_str(), F_OK) != 0)))
        return Fail(ERROR_ACCESS_DENIED);
    if (creation != OPEN_EXISTING && creation != TRUNCATE_EXISTING) PlatformEnsureMountFolder(mapped);

    // O_NONBLOCK keeps a FIFO or device below the root from blocking the open; such a file is
    // refused below anyway.
    int flags = O_CLOEXEC | O_NONBLOCK | (wantsRead && wantsWrite ? O_RDWR : wantsWrite ? O_WRONLY : O_RDONLY);
    bool existed = false;
    int fd = -1;
    // Opening and creating are separate steps so that `existed` is known for certain. With
    // OPEN_ALWAYS, if the first open finds nothing and another process then creates the file,
    // O_EXCL fails with EEXIST and the next round opens it as existing. The limit of 8 rounds ends
    // a race with someone who keeps creating and deleting the file.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        if (creation != CREATE_NEW) {
            fd = ::open(mapped.host.c_str(), flags);
            if (fd >= 0) {
                existed = true;
                break;
            }
            if (errno != ENOENT || creation == OPEN_EXISTING || creation == TRUNCATE_EXISTING)
                return Fail(PlatformErrorFromErrno(errno, mapped));
        }
        // O_EXCL guarantees that a success here means this call made the file, so `existed` stays
        // false and nothing is truncated later.
        fd = ::open(mapped.host.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && (errno != EEXIST || creation == CREATE_NEW))
            return Fail(PlatformErrorFromErrno(errno, mapped));
        // EEXIST otherwise: someone made it between the two opens; open it as existing.
    }
    if (fd < 0) return Fail(ERROR_SHARING_VIOLATION);

    struct stat info;
    // A folder can be opened read-only without an error, so the type has to be checked on the
    // descriptor. Checking there, not by path, also means the object tested is the one opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(ERROR_ACCESS_DENIED);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // Deleting the object closes the descriptor; releasing an unrecorded open does nothing.
    auto *file = new PlatformFile(fd, access, info.st_dev, info.st_ino);
    // Sharing is keyed by device and inode, so two paths to the same file conflict as they should.
    // It must be settled before the truncation below, or a refused open would already have emptied
    // a file that somebody holds.
    if (!PlatformShareAcquire(info.st_dev, info.st_ino, access, share, file)) {
        delete file;
        return Fail(ERROR_SHARING_VIOLATION);
    }
    if (existed && (creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING)) {
        if (::ftruncate(fd, 0) != 0) {
            const int err = errno;
            delete file;
            // ftruncate reports EBADF or EINVAL when the descriptor is not open for writing, as
            // with CREATE_ALWAYS and GENERIC_READ alone. That is an access problem for the caller,
            // not a storage error.
            return Fail(err == EBADF || err == EINVAL ? ERROR_ACCESS_DENIED : PlatformErrorFromErrno(err, mapped));
        }
    }
    // Success sets the last error too, since callers use it to tell a file that was there from a
    // new one.
    SetLastError(existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                   : ERROR_SUCCESS);
    return file;
}

}  // namespace

BOOL ReadFile(HANDLE handle, void *buffer, DWORD toRead, DWORD *read, void *overlapped) {
    // The count is cleared before any check, so a caller that ignores the result does not use a
    // stale number.
    if (read != nullptr) *read = 0;
    if (!IsUsableHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A null buffer is accepted for a zero-length request only.
    if (overlapped != nullptr || (buffer == nullptr && toRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return handle->Read(buffer, toRead, read);
}

BOOL WriteFile(HANDLE handle, const void *buffer, DWORD toWrite, DWORD *written, void *overlapped) {
    if (written != nullptr) *written = 0;
    if (!IsUsableHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (overlapped != nullptr || (buffer == nullptr && toWrite > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return handle->Write(buffer, toWrite, written);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG *distanceHigh, DWORD method) {
    PlatformFile *file = PlatformFileFromHandle(handle);
    if (file == nullptr) return INVALID_SET_FILE_POINTER;
    int64_t offset = distance;
    // With a high part, the low 32 bits are taken as unsigned and the sign comes from the high
    // part alone. High -1 with distance -10 gives -10, while high 0 with distance -1 gives
    // 4294967295. Without a high part, `distance` is simply sign-extended.
    if (distanceHigh != nullptr)
        offset = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                      static_cast<uint32_t>(distance));
    int whence = SEEK_SET;
    if (method == FILE_CURRENT) {
        whence = SEEK_CUR;
    } else if (method == FILE_END) {
        whence = SEEK_END;
    } else if (method != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (whence != SEEK_SET) {
        // A move before the start fails and leaves the position where it was.
        off_t base = -1;
        struct stat info;
        if (whence == SEEK_CUR) {
            base = ::lseek(file->fd(), 0, SEEK_CUR);
        } else if (::fstat(file->fd(), &info) == 0) {
            // The end is the file's current size. For a file of 100 bytes, FILE_END with -100
            // lands on 0, and -101 is refused because 101 > 100.
            base = info.st_size;
        }
        if (base >= 0 && offset < 0 && -offset > base) {
            SetLastError(ERROR_NEGATIVE_SEEK);
            return INVALID_SET_FILE_POINTER;
        }
    } else if (offset < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t position = ::lseek(file->fd(), static_cast<off_t>(offset), whence);
    if (position < 0) {
        SetLastError(errno == EINVAL ? DWORD{ERROR_NEGATIVE_SEEK} : DWORD{ERROR_INVALID_PARAMETER});
        return INVALID_SET_FILE_POINTER;
    }
    const auto value = static_cast<uint64_t>(position);
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<uint32_t>(value >> 32));
    const auto low = static_cast<DWORD>(value & 0xFFFFFFFFu);
    // Position 0x1FFFFFFFF has the low part 0xFFFFFFFF, the same as the failure value. Clearing
    // the last error lets the caller tell them apart.
    if (low == INVALID_SET_FILE_POINTER) SetLastError(ERROR_SUCCESS);
    return low;
}

DWORD GetFileSize(HANDLE handle, DWORD *high) {
    PlatformFile *file = PlatformFileFromHandle(handle);
    if (file == nullptr) return INVALID_FILE_SIZE;
    struct stat info;
    // The size comes from fstat, so the file position is not disturbed.
    if (::fstat(file->fd(), &info) != 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (high != nullptr) *high = static_cast<DWORD>(size >> 32);
    const auto low = static_cast<DWORD>(size & 0xFFFFFFFFu);
    if (low == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
    return low;
}

BOOL FlushFileBuffers(HANDLE handle) {
    PlatformFile *file = PlatformFileFromHandle(handle);
    if (file == nullptr) return FALSE;
    // fsync itself would accept a read-only descriptor, so the access rule has to be enforced
    // here.
    if (!(file->access() & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::fsync(file->fd()) != 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    return TRUE;
}

BOOL SetEndOfFile(HANDLE handle) {
    PlatformFile *file = PlatformFileFromHandle(handle);
    if (file == nullptr) return FALSE;
    const off_t position = ::lseek(file->fd(), 0, SEEK_CUR);
    // ftruncate works in both directions: in a file of 10 bytes with the position at 20, it
    // extends the file to 20 with zero bytes. The position itself does not move.
    if (!(file->access() & GENERIC_WRITE) || position < 0 || ::ftruncate(file->fd(), position) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
