/*
 * Turns device paths into host paths by matching their leading components against a table of
 * mounts, and lists the folder names those mounts contribute below a given path.
 * PlatformMapDevicePath splits and checks the text, picks the mount, then appends the remaining
 * components to the host folder from the device profile. The virtual folder functions take
 * components already split and search the same table. Profile and card are looked up afresh at
 * each call.
 */
#include "platform/internal/paths.h"

#include <climits>
#include <cwchar>
#include <cwctype>
#include <filesystem>

#include "platform/files.h"
#include "platform/internal/profile.h"
#include "platform/internal/strings_host.h"

namespace {

struct MountRule {
    PlatformMount mount;
    std::vector<const wchar_t *> names;  // the device folder's components
};

// Root has no row, as it has no components to match. Row order is also the order in which
// MountNamesBelow lists names.
const std::vector<MountRule> &Mounts() {
    static const std::vector<MountRule> mounts = {
        {PlatformMount::Documents, {L"My Documents"}},
        {PlatformMount::AppData, {L"Application Data"}},
        {PlatformMount::Program, {L"Program Files", L"Satrova"}},
        {PlatformMount::StorageCard, {L"Storage Card"}},
    };
    return mounts;
}

bool SameName(const std::wstring &a, const wchar_t *b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != L'\0'; ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    }
    // Both must end together: "Storage" stops matching against "Storage Card" at the space.
    return i == a.size() && b[i] == L'\0';
}

bool IsFolder(const std::string &host) {
    // With an error code, a failing lookup counts as no folder instead of throwing.
    std::error_code error;
    return !host.empty() && std::filesystem::is_directory(host, error);
}

// Whether a mount's folder exists on the device. Documents and application data always do (their
// host folders are made on first need); the program folder and the card only when they are there.
bool MountAvailable(PlatformMount mount) {
    switch (mount) {
    case PlatformMount::Documents:
    case PlatformMount::AppData:
    case PlatformMount::Root: return true;
    case PlatformMount::Program: return IsFolder(PlatformMountHostFolder(mount));
    case PlatformMount::StorageCard: return PlatformStorageCardPresent();
    }
    return false;
}

// True only for a strict prefix: {"Program Files"} leads to the two-component program mount, but
// the mount's full path does not. Empty components are a prefix of every rule.
bool PrefixOf(const std::vector<std::wstring> &components, const MountRule &rule) {
    if (components.size() >= rule.names.size()) return false;
    for (size_t i = 0; i < components.size(); ++i)
        if (!SameName(components[i], rule.names[i])) return false;
    return true;
}

}  // namespace

// Only the root has a fallback; any other folder may come back empty, which PlatformMapDevicePath
// reports as ERROR_PATH_NOT_FOUND.
std::string PlatformMountHostFolder(PlatformMount mount) {
    const DeviceProfile &profile = PlatformProfile();
    switch (mount) {
    case PlatformMount::Root: return profile.root.empty() ? std::string("/") : profile.root;
    case PlatformMount::Documents: return profile.documents;
    case PlatformMount::AppData: return profile.appdata;
    case PlatformMount::Program: return profile.program;
    case PlatformMount::StorageCard: return profile.storageCard;
    }
    return std::string();
}

bool PlatformStorageCardPresent() { return IsFolder(PlatformProfile().storageCard); }

DWORD PlatformMapDevicePath(const wchar_t *devicePath, PlatformMappedPath *out) {
    if (devicePath == nullptr || out == nullptr) return ERROR_PATH_NOT_FOUND;
    // The bounded count never reads past MAX_PATH characters, so a result of MAX_PATH means no
    // terminator was found within them.
    const size_t length = wcsnlen(devicePath, MAX_PATH);
    if (length >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
    if (length == 0) return ERROR_PATH_NOT_FOUND;

    std::vector<std::wstring> components;
    std::wstring part;
    for (size_t i = 0; i <= length; ++i) {
        // One extra round with a made-up backslash closes the last component.
        const wchar_t c = i < length ? devicePath[i] : L'\\';
        if (c != L'\\' && c != L'/') {
            if (c == L'*' || c == L'?') return ERROR_INVALID_NAME;
            part.push_back(c);
            continue;
        }
        // ".." is refused, not resolved, so none reaches the host path. Empty and "." components
        // vanish: "\a\.\\b" gives {a, b}.
        if (part == L"..") return ERROR_PATH_NOT_FOUND;
        if (!part.empty() && part != L".") components.push_back(part);
        part.clear();
    }

    PlatformMappedPath mapped;
    for (const MountRule &rule : Mounts()) {
        // "\Program Files" alone has one component against two, so it does not match the program
        // mount.
        if (components.size() < rule.names.size()) continue;
        bool match = true;
        for (size_t i = 0; i < rule.names.size() && match; ++i) match = SameName(components[i], rule.names[i]);
        if (match) {
            mapped.mount = rule.mount;
            mapped.mountDepth = rule.names.size();
            break;
        }
    }
    // Without a card, the card folder itself is a missing file, while anything below it has a
    // missing path.
    if (mapped.mount == PlatformMount::StorageCard && !PlatformStorageCardPresent())
        return components.size() == mapped.mountDepth ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;

    std::string host = PlatformMountHostFolder(mapped.mount);
    if (host.empty()) return ERROR_PATH_NOT_FOUND;
    for (size_t i = mapped.mountDepth; i < components.size(); ++i) {
        const std::string name = PlatformWideToUtf8(components[i]);
        // The limit counts bytes, hence the check after conversion: 200 characters of two bytes
        // each make 400, over Linux's 255.
        if (name.size() > NAME_MAX) return ERROR_FILENAME_EXCED_RANGE;
        // A root of "/" already ends in a slash and must not get a second.
        if (host.back() != '/') host.push_back('/');
        host += name;
        // PATH_MAX includes the terminating NUL, so a length equal to it is already too long.
        if (host.size() >= PATH_MAX) return ERROR_FILENAME_EXCED_RANGE;
    }
    // The caller's struct is written only once everything has succeeded; a failure leaves it
    // untouched.
    mapped.host = std::move(host);
    mapped.components = std::move(components);
    *out = std::move(mapped);
    return ERROR_SUCCESS;
}

std::string PlatformDeviceToHostPath(const wchar_t *devicePath, DWORD *error) {
    PlatformMappedPath mapped;
    const DWORD code = PlatformMapDevicePath(devicePath, &mapped);
    if (error != nullptr) *error = code;
    return code == ERROR_SUCCESS ? mapped.host : std::string();
}

namespace {

std::vector<std::wstring> MountNamesBelow(const std::vector<std::wstring> &components, bool availableOnly) {
    std::vector<std::wstring> names;
    for (const MountRule &rule : Mounts()) {
        if (!PrefixOf(components, rule) || (availableOnly && !MountAvailable(rule.mount))) continue;
        // PrefixOf guarantees fewer components than names, which keeps this index in range.
        const wchar_t *child = rule.names[components.size()];
        bool seen = false;
        // Mounts sharing a parent folder would otherwise list it twice.
        for (const std::wstring &name : names) seen = seen || SameName(name, child);
        if (!seen) names.push_back(child);
    }
    return names;
}

}  // namespace

std::vector<std::wstring> PlatformVirtualFolders(const std::vector<std::wstring> &components) {
    return MountNamesBelow(components, true);
}

std::vector<std::wstring> PlatformMountNames(const std::vector<std::wstring> &components) {
    return MountNamesBelow(components, false);
}

// Empty components give true, since the documents mount always counts as available.
bool PlatformIsVirtualAncestor(const std::vector<std::wstring> &components) {
    for (const MountRule &rule : Mounts())
        if (PrefixOf(components, rule) && MountAvailable(rule.mount)) return true;
    return false;
}
