// Attributes, folders, deletion, and the program's own and special folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <filesystem>

#include "platform/files.h"
#include "platform/internal/files_fault.h"
#include "platform/internal/files_object.h"
#include "platform/kernel.h"
#include "platform/internal/profile.h"

namespace {

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Without a slash, npos + 1 wraps to 0 and the whole string is returned.
std::string LeafName(const std::string &host) { return host.substr(host.find_last_of('/') + 1); }

}  // namespace

DWORD GetFileAttributesW(LPCWSTR name) {
    PlatformMappedPath mapped;
    if (DWORD code = PlatformMapDevicePath(name, &mapped); code != ERROR_SUCCESS) {
        SetLastError(code);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat info;
    if (::stat(mapped.host.c_str(), &info) == 0) {
        if (mapped.IsMountBase() && !S_ISDIR(info.st_mode)) {
            // A special folder whose host path is a file is no folder of the device.
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_FILE_ATTRIBUTES;
        }
        // The name only decides the hidden attribute. The device's root passes none, so a host
        // folder such as "/x/.data" behind it does not make the root hidden.
        return PlatformAttributesFromStat(info, mapped.components.empty() ? std::string() : LeafName(mapped.host));
    }
    const int err = errno;
    // Special folders exist for the program even while their host directory does not.
    if ((err == ENOENT || err == ENOTDIR) && PlatformIsVirtualFolder(mapped)) return FILE_ATTRIBUTE_DIRECTORY;
    SetLastError(PlatformErrorFromErrno(err, mapped));
    return INVALID_FILE_ATTRIBUTES;
}

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
    PlatformMappedPath mapped;
    if (DWORD code = PlatformMapDevicePath(name, &mapped); code != ERROR_SUCCESS) return Fail(code);
    if (PlatformIsReadOnlyPath(mapped.host)) return Fail(ERROR_ACCESS_DENIED);
    // To the program these folders are there already, so the answer is ERROR_ALREADY_EXISTS in any
    // case. For Documents and AppData the host directory is created on the way, and a failure to
    // do so does not change the answer.
    if (PlatformIsVirtualFolder(mapped) || mapped.IsMountBase()) {
        if (mapped.mount == PlatformMount::Documents || mapped.mount == PlatformMount::AppData) {
            std::error_code error;
            std::filesystem::create_directories(mapped.host, error);
        }
        return Fail(ERROR_ALREADY_EXISTS);
    }
    // mkdir makes one level only, so a first folder inside Documents or AppData needs the mount's
    // host directory beforehand.
    PlatformEnsureMountFolder(mapped);
    if (::mkdir(mapped.host.c_str(), 0777) == 0) return TRUE;
    const int err = errno;
    // Handled here because PlatformErrorFromErrno would turn EEXIST into ERROR_FILE_EXISTS.
    if (err == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    // A missing parent is a missing path, whatever the host says.
    return Fail(err == ENOENT ? ERROR_PATH_NOT_FOUND : PlatformErrorFromErrno(err, mapped));
}

BOOL RemoveDirectoryW(LPCWSTR name) {
    PlatformMappedPath mapped;
    if (DWORD code = PlatformMapDevicePath(name, &mapped); code != ERROR_SUCCESS) return Fail(code);
    if (PlatformIsReadOnlyPath(mapped.host)) return Fail(ERROR_ACCESS_DENIED);
    if (PlatformIsVirtualFolder(mapped) || mapped.IsMountBase()) return Fail(ERROR_ACCESS_DENIED);
    // rmdir takes only empty folders; ENOTEMPTY comes back as ERROR_DIR_NOT_EMPTY.
    if (::rmdir(mapped.host.c_str()) == 0) return TRUE;
    const int err = errno;
    // The general table reads ENOTDIR as a missing path, while here it is reported as the name not
    // being a folder.
    return Fail(err == ENOTDIR ? ERROR_DIRECTORY_INVALID : PlatformErrorFromErrno(err, mapped));
}

BOOL DeleteFileW(LPCWSTR name) {
    PlatformMappedPath mapped;
    if (DWORD code = PlatformMapDevicePath(name, &mapped); code != ERROR_SUCCESS) return Fail(code);
    if (PlatformIsReadOnlyPath(mapped.host)) return Fail(ERROR_ACCESS_DENIED);
    if (PlatformIsVirtualFolder(mapped) || mapped.IsMountBase()) return Fail(ERROR_ACCESS_DENIED);
    struct stat info;
    // lstat looks at the link itself, so a link to a folder passes the directory test below and
    // can be deleted like a file.
    if (::lstat(mapped.host.c_str(), &info) != 0) return Fail(PlatformErrorFromErrno(errno, mapped));
    if (S_ISDIR(info.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    // The share check is asked about the file a link leads to, though unlink removes only the
    // link. A dangling link is checked under its own identity.
    struct stat target = info;
    if (S_ISLNK(info.st_mode) && ::stat(mapped.host.c_str(), &target) != 0) target = info;
    int err = 0;
    // unlink runs inside the check, under the share table's lock, so no new open can be recorded
    // between the test and the removal.
    const bool allowed = PlatformShareRunIfDeletable(target.st_dev, target.st_ino, [&] {
        if (::unlink(mapped.host.c_str()) != 0) err = errno;
    });
    // Must be tested before `err`: a refused action never ran and leaves `err` at 0, which would
    // look like success.
    if (!allowed) return Fail(ERROR_SHARING_VIOLATION);
    if (err != 0) return Fail(PlatformErrorFromErrno(err, mapped));
    return TRUE;
}

// Moves regular files only; folders and links are refused. Of the flags, only
// MOVEFILE_REPLACE_EXISTING is looked at.
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR newName, DWORD flags) {
    PlatformMappedPath from, to;
    if (DWORD code = PlatformMapDevicePath(existing, &from); code != ERROR_SUCCESS) return Fail(code);
    if (DWORD code = PlatformMapDevicePath(newName, &to); code != ERROR_SUCCESS) return Fail(code);
    if (PlatformIsReadOnlyPath(from.host) || PlatformIsReadOnlyPath(to.host)) return Fail(ERROR_ACCESS_DENIED);
    if (PlatformIsVirtualFolder(from) || from.IsMountBase() || PlatformIsVirtualFolder(to) ||
        to.IsMountBase())
        return Fail(ERROR_ACCESS_DENIED);
    struct stat source;
    if (::lstat(from.host.c_str(), &source) != 0) return Fail(PlatformErrorFromErrno(errno, from));
    if (!S_ISREG(source.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    struct stat target;
    const bool targetExists = ::lstat(to.host.c_str(), &target) == 0;
    if (targetExists) {
        // rename would replace an existing target without asking, so the flag has to be checked
        // beforehand.
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
        if (!S_ISREG(target.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    }
    // The share table's lock is not recursive: ask about the target first, then rename while the
    // source's check holds the lock.
    const bool targetFree =
        !targetExists || PlatformShareRunIfDeletable(target.st_dev, target.st_ino, [] {});
    int err = 0;
    // The && keeps the rename from running when the target is held open without FILE_SHARE_DELETE.
    const bool sourceFree = targetFree && PlatformShareRunIfDeletable(source.st_dev, source.st_ino, [&] {
        if (::rename(from.host.c_str(), to.host.c_str()) != 0) err = errno;
    });
    if (!sourceFree || !targetFree) return Fail(ERROR_SHARING_VIOLATION);
    // The source was found above, so ENOENT is judged by the target's parent folder.
    if (err != 0) return Fail(PlatformErrorFromErrno(err, to));
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
    static const wchar_t kProgramFile[] = PLATFORM_DEVICE_PROGRAM_FILE;
    const DWORD length = static_cast<DWORD>(std::wcslen(kProgramFile));
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminator needs room too. With a length of 10 and a size of 10, nine characters and a
    // terminator are written and 10 is returned; a result equal to `size` thus marks a cut path,
    // as a complete one returns less.
    if (length >= size) {
        std::wmemcpy(buffer, kProgramFile, size - 1);
        buffer[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::wmemcpy(buffer, kProgramFile, length + 1);
    return length;
}

BOOL SHGetSpecialFolderPath(HWND, LPWSTR buffer, int csidl, BOOL create) {
    const wchar_t *device = nullptr;
    // Root here means that there is no host folder to create, as for CSIDL_PROGRAM_FILES.
    PlatformMount mount = PlatformMount::Root;
    switch (csidl) {
    case CSIDL_PERSONAL:
        device = PLATFORM_DEVICE_DOCUMENTS;
        mount = PlatformMount::Documents;
        break;
    case CSIDL_APPDATA:
        device = PLATFORM_DEVICE_APPDATA;
        mount = PlatformMount::AppData;
        break;
    case CSIDL_PROGRAM_FILES: device = PLATFORM_DEVICE_PROGRAM_FILES; break;
    default: return Fail(ERROR_INVALID_PARAMETER);
    }
    if (buffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    // The buffer must hold MAX_PATH characters however short the path is, because wcsncpy fills
    // the rest with zeros.
    std::wcsncpy(buffer, device, MAX_PATH - 1);
    buffer[MAX_PATH - 1] = L'\0';
    if (create && mount != PlatformMount::Root) {
        std::error_code error;
        const std::string host = PlatformMountHostFolder(mount);
        std::filesystem::create_directories(host, error);
        // The outcome is judged by whether the folder is there now, not by the result of creating
        // it. On failure the buffer already holds the path.
        if (!std::filesystem::is_directory(host, error)) return Fail(ERROR_PATH_NOT_FOUND);
    }
    return TRUE;
}
