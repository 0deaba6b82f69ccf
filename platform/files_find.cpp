// Folder enumeration: FindFirstFileW / FindNextFileW / FindClose.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/internal/files_object.h"
#include "platform/kernel.h"
#include "platform/internal/strings_host.h"

namespace {

// An entry as listed; WIN32_FIND_DATAW holds a whole MAX_PATH name, so entries are kept small
// and sorted as these.
struct FoundEntry {
    std::wstring name;
    DWORD attributes = 0;
    FILETIME created{}, accessed{}, written{};
    uint64_t size = 0;
};

// The handle behind a search. FindFirstFileW fills and sorts `entries` once, so later changes in
// the folder do not alter a listing under way; `next` is the index that FindNextFileW will hand
// out.
struct PlatformFind final : PlatformKernelObject {
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

wint_t Fold(wchar_t c) { return std::towlower(static_cast<wint_t>(c)); }

// '*' any run, '?' one character, without regard to case. "*.*" matches every name.
bool Matches(const wchar_t *pattern, const wchar_t *name) {
    // `star` is the last '*' seen and `resume` the place in the name where its run currently ends.
    // On a mismatch the run grows by one character and matching restarts after the star. For
    // "*.log" and "a.b.log", the first dot matches but 'b' is not 'l', so the run grows until it
    // covers "a.b" and the rest fits. Returning to the latest star is enough, as an earlier one
    // has already matched its part.
    const wchar_t *star = nullptr;
    const wchar_t *resume = nullptr;
    while (*name != L'\0') {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != L'\0' && (*pattern == L'?' || Fold(*pattern) == Fold(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == L'*') ++pattern;
    return *pattern == L'\0';
}

FILETIME FileTimeOf(const struct timespec &when) {
    // 100-ns units since 1601-01-01; 11644473600 s lie between 1601 and 1970.
    const int64_t ticks = (static_cast<int64_t>(when.tv_sec) + 11644473600LL) * 10000000LL + when.tv_nsec / 100;
    // Times before 1601 would be negative and turn into huge unsigned values, so they become 0.
    // The 1970 epoch gives 116444736000000000.
    const auto value = static_cast<uint64_t>(ticks < 0 ? 0 : ticks);
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

bool Fill(const std::wstring &name, const struct stat *info, const std::string &hostName, FoundEntry *entry) {
    // A name of MAX_PATH characters or more leaves no room for the terminator in cFileName. Copy
    // relies on this limit and does not check again.
    if (name.size() >= MAX_PATH) return false;
    *entry = FoundEntry{};
    entry->name = name;
    // No stat data means a special folder without a host folder behind it: it is listed as a
    // folder with zero times and size.
    if (info == nullptr) {
        entry->attributes = FILE_ATTRIBUTE_DIRECTORY;
        return true;
    }
    entry->attributes = PlatformAttributesFromStat(*info, hostName);
    entry->created = FileTimeOf(info->st_ctim);
    entry->accessed = FileTimeOf(info->st_atim);
    entry->written = FileTimeOf(info->st_mtim);
    // Folders keep size 0 instead of the host's own figure for the directory.
    if (!S_ISDIR(info->st_mode)) entry->size = static_cast<uint64_t>(info->st_size);
    return true;
}

void Copy(const FoundEntry &entry, WIN32_FIND_DATAW *data) {
    *data = WIN32_FIND_DATAW{};
    data->dwFileAttributes = entry.attributes;
    data->ftCreationTime = entry.created;
    data->ftLastAccessTime = entry.accessed;
    data->ftLastWriteTime = entry.written;
    data->nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(entry.size & 0xFFFFFFFFu);
    entry.name.copy(data->cFileName, entry.name.size());
    data->cFileName[entry.name.size()] = L'\0';
}

bool SameFolded(const std::wstring &a, const std::wstring &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return Fold(x) == Fold(y);
           });
}

// Whether the device path `folder` + `name` leads back to the host entry `host`: a name without
// '\\', '/', '*' or '?', given back unchanged by the host's UTF-8, within the device's path
// length, and not taken by a special folder of that name.
bool ReachedAs(const std::wstring &folder, const std::wstring &name, const std::string &hostName,
               const std::string &host, const std::vector<std::wstring> &mountNames) {
    if (name.find_first_of(L"\\/*?") != std::wstring::npos) return false;
    // Converting back must give the same bytes. A host name that is not valid UTF-8 would not
    // survive the round trip, and the device name would then point elsewhere.
    if (PlatformWideToUtf8(name) != hostName) return false;
    if (folder.size() + name.size() >= MAX_PATH) return false;
    for (const std::wstring &mount : mountNames) {
        // A name that matches a mount name may be mapped to another host folder. The full device
        // path is therefore mapped, and the entry counts as reachable only if that leads to this
        // same host path.
        if (!SameFolded(mount, name)) continue;
        PlatformMappedPath child;
        return PlatformMapDevicePath((folder + name).c_str(), &child) == ERROR_SUCCESS && child.host == host;
    }
    return true;
}

HANDLE Fail(DWORD code) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW *data) {
    if (pattern == nullptr || data == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    // The bounded length keeps an overlong pattern from being read beyond MAX_PATH characters.
    const size_t length = wcsnlen(pattern, MAX_PATH);
    if (length >= MAX_PATH) return Fail(ERROR_FILENAME_EXCED_RANGE);
    const std::wstring text(pattern, length);
    const size_t split = text.find_last_of(L"\\/");
    // The folder keeps its trailing separator, so a name can be appended directly. "\My
    // Documents\*.log" splits into "\My Documents\" and "*.log"; a pattern without a separator
    // searches the root.
    const std::wstring folder = split == std::wstring::npos ? std::wstring(L"\\") : text.substr(0, split + 1);
    std::wstring leaf = split == std::wstring::npos ? text : text.substr(split + 1);
    if (leaf.empty()) return Fail(ERROR_FILE_NOT_FOUND);
    // The matcher would insist on a dot, whereas "*.*" must also find names such as "README".
    if (leaf == L"*.*") leaf = L"*";
    if (leaf == L".." || leaf == L".") return Fail(ERROR_PATH_NOT_FOUND);

    PlatformMappedPath mapped;
    if (DWORD code = PlatformMapDevicePath(folder.c_str(), &mapped); code != ERROR_SUCCESS)
        return Fail(code == ERROR_FILE_NOT_FOUND ? DWORD{ERROR_PATH_NOT_FOUND} : code);  // the folder is missing

    std::vector<std::pair<std::wstring, std::string>> names;  // device name, host name
    if (DIR *dir = ::opendir(mapped.host.c_str()); dir != nullptr) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string hostName = entry->d_name;
            if (hostName == "." || hostName == "..") continue;
            names.emplace_back(PlatformUtf8ToWide(hostName), hostName);
        }
        ::closedir(dir);
    } else {
        const int err = errno;
        if (err == EACCES || err == EPERM) return Fail(ERROR_ACCESS_DENIED);
        // A special folder may have no host folder yet. It then counts as empty, and the search
        // goes on to the special folders inside it.
        if (!((err == ENOENT || err == ENOTDIR) && PlatformIsVirtualFolder(mapped)))
            return Fail(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : PlatformErrorFromErrno(err, mapped));
    }
    // The special folders that sit in this folder on the device; a host entry of the same name is
    // hidden by them, as the device shows the special folder there.
    const std::vector<std::wstring> virtualNames = PlatformVirtualFolders(mapped.components);
    // Compares without regard to case, so a host entry "my documents" is hidden by "My Documents"
    // as well.
    auto isVirtual = [&](const std::wstring &name) {
        for (const std::wstring &v : virtualNames)
            if (SameFolded(v, name)) return true;
        return false;
    };

    // A host name that is not listed as itself would open something else or nothing: it is left
    // out, and the folder's count of them goes to stderr.
    const std::vector<std::wstring> mountNames = PlatformMountNames(mapped.components);
    size_t unreachable = 0;
    auto *find = new PlatformFind;
    // A host root of "/" becomes an empty base, so that joining gives "/name" and not "//name".
    const std::string base = mapped.host == "/" ? std::string() : mapped.host;
    for (const auto &[name, hostName] : names) {
        // Hidden and non-matching names are dropped before the reachability test, so the count on
        // stderr covers only names this pattern asked for.
        if (isVirtual(name) || !Matches(leaf.c_str(), name.c_str())) continue;
        const std::string host = base + "/" + hostName;
        if (!ReachedAs(folder, name, hostName, host, mountNames)) {
            ++unreachable;
            continue;
        }
        // Files and folders only (links followed): a dangling link, a FIFO, a socket or a device
        // is neither on the device.
        struct stat info;
        // stat follows links, so a link to a file is listed with its target's size and times.
        if (::stat(host.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) continue;
        FoundEntry entry;
        if (Fill(name, &info, hostName, &entry)) find->entries.push_back(std::move(entry));
    }
    if (unreachable > 0)
        std::fprintf(stderr, "satrova: %s: %zu name(s) not listed (with \\, * or ?, not UTF-8, or no device path leads to them)\n",
                     PlatformWideToUtf8(folder).c_str(), unreachable);
    for (const std::wstring &name : virtualNames) {
        if (!Matches(leaf.c_str(), name.c_str())) continue;
        std::wstring device = L"\\";
        for (const std::wstring &part : mapped.components) device += part + L"\\";
        device += name;
        PlatformMappedPath child;
        struct stat info;
        // The special folder's own device path is mapped, because its host folder need not lie
        // below this one. If that is not an existing folder, the entry is still listed, without
        // stat data.
        const bool real = PlatformMapDevicePath(device.c_str(), &child) == ERROR_SUCCESS &&
                          ::stat(child.host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        FoundEntry entry;
        if (Fill(name, real ? &info : nullptr, std::string(), &entry)) find->entries.push_back(std::move(entry));
    }
    if (find->entries.empty()) {
        // The object has not been handed out as a handle yet, so it is deleted directly.
        delete find;
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    // Names that differ only in case compare equal in the first step; the exact comparison then
    // gives them a fixed order, independent of how readdir returned them.
    std::sort(find->entries.begin(), find->entries.end(), [](const FoundEntry &a, const FoundEntry &b) {
        const int folded = wcscasecmp(a.name.c_str(), b.name.c_str());
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    Copy(find->entries[0], data);
    // Entry 0 has just been delivered, so FindNextFileW continues with entry 1.
    find->next = 1;
    SetLastError(ERROR_SUCCESS);
    return find;
}

BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW *data) {
    // The cast turns away valid handles of another kind, such as an open file.
    auto *find = IsUsableHandle(handle) ? dynamic_cast<PlatformFind *>(handle) : nullptr;
    if (find == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // `next` stays at the end, so further calls give the same answer and leave `data` untouched.
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Copy(find->entries[find->next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    auto *find = IsUsableHandle(handle) ? dynamic_cast<PlatformFind *>(handle) : nullptr;
    // The type is checked before closing, so a file handle passed here by mistake stays open.
    if (find == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(handle);
}
