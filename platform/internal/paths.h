// Platform-internal: device paths ("\My Documents\My GPS\Track Log\x.log") and the host folders
// they stand for.
//
// The device's folders, and where the device profile puts them:
//
//   device path                host folder
//   \My Documents\...          profile.documents        (CSIDL_PERSONAL)
//   \Application Data\...      profile.appdata          (CSIDL_APPDATA)
//   \Program Files\Satrova\... profile.program          (the program file and its resources)
//   \Storage Card\...          profile.storageCard      (absent when empty or not a folder)
//   \anything else             profile.root + /anything else
//
// Folder names compare without regard to case, as on the device. '\' and '/' both separate
// components; empty components and "." are dropped. A ".." component is refused with
// ERROR_PATH_NOT_FOUND (a name typed by the user ends up in these paths, and no path may climb out
// of its folder). Wildcards ('*', '?') give ERROR_INVALID_NAME. A device path of MAX_PATH
// characters or more, a component beyond the host's name limit or a host path beyond the host's
// path limit gives ERROR_FILENAME_EXCED_RANGE. Below an absent storage card every path gives
// ERROR_PATH_NOT_FOUND, the card itself ERROR_FILE_NOT_FOUND.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

// Device-side names of the special folders.
#define PLATFORM_DEVICE_DOCUMENTS L"\\My Documents"
#define PLATFORM_DEVICE_APPDATA L"\\Application Data"
#define PLATFORM_DEVICE_PROGRAM_FILES L"\\Program Files"
#define PLATFORM_DEVICE_PROGRAM L"\\Program Files\\Satrova"
#define PLATFORM_DEVICE_PROGRAM_FILE L"\\Program Files\\Satrova\\Satrova.exe"
#define PLATFORM_DEVICE_STORAGE_CARD L"\\Storage Card"

enum class PlatformMount { Root, Documents, AppData, Program, StorageCard };

struct PlatformMappedPath {
    std::string host;                     // the host path (UTF-8, '/' separated, no trailing '/')
    PlatformMount mount = PlatformMount::Root;
    std::vector<std::wstring> components;  // the device path's components, as given
    size_t mountDepth = 0;                 // how many of them name the mount ("Program Files",
                                           // "Satrova" for Program)
    bool IsMountBase() const { return components.size() == mountDepth; }
};

// Maps a device path. Returns ERROR_SUCCESS (0) and fills `out`, or an error code (see above).
DWORD PlatformMapDevicePath(const wchar_t *devicePath, PlatformMappedPath *out);
// The same, giving only the host path; "" with `*error` set on failure (error may be nullptr).
std::string PlatformDeviceToHostPath(const wchar_t *devicePath, DWORD *error = nullptr);

// The host folder of a mount in the profile in force ("" for an absent storage card).
std::string PlatformMountHostFolder(PlatformMount mount);
// True when the storage card's host folder is set and is a folder.
bool PlatformStorageCardPresent();

// Folders that exist on the device because a mount lies below them, listed in `components`
// (e.g. {} gives "My Documents", "Application Data", "Program Files" and, when present, "Storage
// Card"; {"Program Files"} gives "Satrova"). Only mounts whose host folder exists (or is made on
// demand: documents and application data) are listed.
std::vector<std::wstring> PlatformVirtualFolders(const std::vector<std::wstring> &components);
// The names in the device folder `components` that lead into a mount, whether the mount is there
// or not ({} gives "My Documents", "Application Data", "Program Files", "Storage Card").
std::vector<std::wstring> PlatformMountNames(const std::vector<std::wstring> &components);
// True when the device folder `components` exists only because a mount lies below it
// ("\Program Files").
bool PlatformIsVirtualAncestor(const std::vector<std::wstring> &components);
