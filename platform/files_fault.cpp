/*
 * Simulates storage trouble: a limited amount of free space, a folder that refuses writes, and a
 * stop just before a rename. Setters arm a fault and the query functions report it; nothing here
 * touches the disk. The state is shared by the whole process, and one mutex guards it.
 */
#include "platform/internal/files_fault.h"

#include <mutex>

namespace {

std::mutex faultMutex;
int64_t diskSpace = -1;
std::string readOnlyFolder;
bool stopBeforeRename = false;

}  // namespace

void PlatformSetDiskSpace(int64_t bytes) {
    std::lock_guard<std::mutex> lock(faultMutex);
    diskSpace = bytes < 0 ? -1 : bytes;
}

void PlatformSetReadOnlyFolder(const std::string &hostFolder) {
    std::lock_guard<std::mutex> lock(faultMutex);
    readOnlyFolder = hostFolder;
    while (readOnlyFolder.size() > 1 && readOnlyFolder.back() == '/') readOnlyFolder.pop_back();
}

void PlatformSetStopBeforeRename(bool stop) {
    std::lock_guard<std::mutex> lock(faultMutex);
    stopBeforeRename = stop;
}

// Takes no lock itself, because each setter locks the non-recursive mutex.
void PlatformClearStorageFaults() {
    PlatformSetDiskSpace(-1);
    PlatformSetReadOnlyFolder("");
    PlatformSetStopBeforeRename(false);
}

size_t PlatformTakeDiskSpace(size_t wanted) {
    std::lock_guard<std::mutex> lock(faultMutex);
    if (diskSpace < 0) return wanted;
    // Grants what is left: with 10 bytes remaining, a request for 25 gets 10 and the next gets 0.
    const size_t granted = static_cast<uint64_t>(diskSpace) < wanted ? static_cast<size_t>(diskSpace) : wanted;
    diskSpace -= static_cast<int64_t>(granted);
    return granted;
}

bool PlatformIsReadOnlyPath(const std::string &hostPath) {
    std::lock_guard<std::mutex> lock(faultMutex);
    if (readOnlyFolder.empty()) return false;
    // The character after the prefix must be a slash, so "/data/ro" covers "/data/ro/x" but not
    // "/data/rom".
    return hostPath.compare(0, readOnlyFolder.size(), readOnlyFolder) == 0 &&
           (hostPath.size() == readOnlyFolder.size() || hostPath[readOnlyFolder.size()] == '/');
}

bool PlatformStopsBeforeRename() {
    std::lock_guard<std::mutex> lock(faultMutex);
    return stopBeforeRename;
}
