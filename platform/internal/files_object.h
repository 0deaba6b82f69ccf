// Platform-internal: the kernel object behind a file HANDLE, the in-process share-mode table and
// the mapping of host errors to the handheld's error codes.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/internal/kernel_object.h"
#include "platform/internal/paths.h"

class PlatformFile final : public PlatformKernelObject {
public:
    PlatformFile(int fd, DWORD access, dev_t device, ino_t inode);
    ~PlatformFile() override;
    BOOL Read(void *buffer, DWORD size, DWORD *done) override;
    BOOL Write(const void *buffer, DWORD size, DWORD *done) override;
    void Close() override;

    int fd() const { return fd_; }
    DWORD access() const { return access_; }

private:
    int fd_;
    DWORD access_;
    dev_t device_;
    ino_t inode_;
};

// The file behind a handle, or nullptr (last error ERROR_INVALID_HANDLE) when it is none.
PlatformFile *PlatformFileFromHandle(HANDLE handle);

// Share modes. Acquire records an open of (device, inode) unless it conflicts with an open already
// recorded (either side's share mode refusing the other's access); `owner` identifies it.
bool PlatformShareAcquire(dev_t device, ino_t inode, DWORD access, DWORD share, const void *owner);
void PlatformShareRelease(const void *owner);
// Runs `action` with the table locked if no open of (device, inode) refuses deletion; false if one
// does.
bool PlatformShareRunIfDeletable(dev_t device, ino_t inode, const std::function<void()> &action);

// The error code for a failed host call on `mapped` (errno `err`). A missing entry is
// ERROR_FILE_NOT_FOUND when its folder exists on the device, else ERROR_PATH_NOT_FOUND.
DWORD PlatformErrorFromErrno(int err, const PlatformMappedPath &mapped);
// True when the device folder exists without a host folder of its own: the device root, the
// folders above a mount ("\Program Files") and the mounts made on first need.
bool PlatformIsVirtualFolder(const PlatformMappedPath &mapped);
// Makes the host folder of My Documents or Application Data when a path directly inside it is
// about to be created.
void PlatformEnsureMountFolder(const PlatformMappedPath &mapped);

struct stat;
// FILE_ATTRIBUTE_DIRECTORY for a folder; for a file FILE_ATTRIBUTE_NORMAL, or READONLY when the
// owner may not write it; HIDDEN is added for a name starting with '.'.
DWORD PlatformAttributesFromStat(const struct stat &info, const std::string &name);
