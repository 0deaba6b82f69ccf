// Platform-internal, for tests only: storage faults a real device shows, which a test process
// cannot cause on the host (it may run as root, where a read-only folder is still writable).
//
// Disk space: while set, the bytes every file write together may still add. A write that does
// not fit writes what fits and fails with ERROR_DISK_FULL, as a full card does.
// Read-only folder: while set, nothing below that host folder can be created, opened for
// writing, renamed or deleted: ERROR_ACCESS_DENIED, as a write-protected card answers. Reading
// goes on as before.
// Stop before the rename: while set, PlatformReplaceFileContent ends once its side file is whole
// and flushed, as a process killed there would leave it: the side file stays, the file is as it
// was, and the call fails with ERROR_GEN_FAILURE.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

void PlatformSetDiskSpace(int64_t bytes);  // -1: unlimited (the default)
void PlatformSetReadOnlyFolder(const std::string &hostFolder);  // "": none (the default)
void PlatformSetStopBeforeRename(bool stop);  // false (the default)
void PlatformClearStorageFaults();

// The file calls ask these. TakeDiskSpace returns how many of `wanted` bytes may be written and
// counts them as used.
size_t PlatformTakeDiskSpace(size_t wanted);
bool PlatformIsReadOnlyPath(const std::string &hostPath);
bool PlatformStopsBeforeRename();
