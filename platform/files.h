// Files and folders of the device: CreateFileW and friends over device paths ("\My Documents\...").
// Device paths are mapped to host paths by platform/paths.h; "COM0:".."COM9:" open serial ports.
#pragma once
#include "platform/kernel.h"
#include "platform/types.h"

// Access rights, share modes, creation dispositions.
enum : DWORD { GENERIC_READ = 0x80000000u, GENERIC_WRITE = 0x40000000u };
enum : DWORD { FILE_SHARE_READ = 0x1, FILE_SHARE_WRITE = 0x2, FILE_SHARE_DELETE = 0x4 };
enum : DWORD {
    CREATE_NEW = 1, CREATE_ALWAYS = 2, OPEN_EXISTING = 3, OPEN_ALWAYS = 4, TRUNCATE_EXISTING = 5,
};

// File attributes.
enum : DWORD {
    FILE_ATTRIBUTE_READONLY = 0x01, FILE_ATTRIBUTE_HIDDEN = 0x02, FILE_ATTRIBUTE_SYSTEM = 0x04,
    FILE_ATTRIBUTE_DIRECTORY = 0x10, FILE_ATTRIBUTE_ARCHIVE = 0x20, FILE_ATTRIBUTE_NORMAL = 0x80,
};
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// SetFilePointer origins and failure values.
enum : DWORD { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// Further error codes of the file calls (the common ones are in platform/types.h).
enum : DWORD {
    ERROR_TOO_MANY_OPEN_FILES = 4, ERROR_WRITE_PROTECT = 19, ERROR_GEN_FAILURE = 31, ERROR_HANDLE_DISK_FULL = 39, ERROR_DISK_FULL = 112,
    ERROR_INVALID_NAME = 123, ERROR_NEGATIVE_SEEK = 131, ERROR_DIR_NOT_EMPTY = 145,
    ERROR_BAD_PATHNAME = 161, ERROR_DIRECTORY_INVALID = 267,
};

struct SECURITY_ATTRIBUTES;  // never used: always pass nullptr
typedef SECURITY_ATTRIBUTES *LPSECURITY_ATTRIBUTES;

// Opens or creates a file. `share` 0 means no sharing: while such a handle is open, any other
// open of the same file in this process fails with ERROR_SHARING_VIOLATION (and vice versa, an
// open without FILE_SHARE_READ/WRITE refuses later readers/writers). Opening an existing file with
// CREATE_ALWAYS or OPEN_ALWAYS succeeds and sets the last error to ERROR_ALREADY_EXISTS, otherwise
// success leaves it 0. Failure: INVALID_HANDLE_VALUE and GetLastError (2 missing file, 3 missing
// folder or a path that leaves its folder, 5 access denied / a folder, 32 sharing, 80 CREATE_NEW
// on an existing file, 206 path too long). `flags` (FILE_ATTRIBUTE_NORMAL) and `templ` are ignored.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flags, HANDLE templ);

// Generic over every kernel object that is a byte stream (files, serial ports).
// `overlapped` must be nullptr.
BOOL ReadFile(HANDLE handle, void *buffer, DWORD toRead, DWORD *read, void *overlapped);
BOOL WriteFile(HANDLE handle, const void *buffer, DWORD toWrite, DWORD *written, void *overlapped);

// Moves the file position. `distanceHigh` (may be nullptr) holds the high 32 bits of a signed
// 64-bit distance on entry and of the new position on return. Returns the low 32 bits of the new
// position, or INVALID_SET_FILE_POINTER with the last error set (a real position whose low part is
// 0xFFFFFFFF returns the same value with the last error 0).
DWORD SetFilePointer(HANDLE file, LONG distance, LONG *distanceHigh, DWORD method);
// Low 32 bits of the size; the high part goes to `high` when not nullptr.
DWORD GetFileSize(HANDLE file, DWORD *high);
BOOL FlushFileBuffers(HANDLE file);
// Cuts the file at the current position.
BOOL SetEndOfFile(HANDLE file);

BOOL DeleteFileW(LPCWSTR name);
// Renames a file. With MOVEFILE_REPLACE_EXISTING an existing file of the new name is replaced in
// one step (readers see the old file or the new one, never a mix); without it ERROR_ALREADY_EXISTS.
// A file held open without sharing, on either side, gives ERROR_SHARING_VIOLATION.
enum : DWORD { MOVEFILE_REPLACE_EXISTING = 0x1 };
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR newName, DWORD flags);
// FILE_ATTRIBUTE_DIRECTORY for folders, FILE_ATTRIBUTE_NORMAL (or READONLY/HIDDEN) for files,
// INVALID_FILE_ATTRIBUTES with the last error set when the path cannot be read.
DWORD GetFileAttributesW(LPCWSTR name);
// Creates one folder (its parent must exist). ERROR_ALREADY_EXISTS when it exists.
BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR name);

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;  // UTC
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    wchar_t cFileName[MAX_PATH];
};

// Enumerates a folder: `pattern` is a folder path followed by "\" and a name that may hold '*' and
// '?' ("\My Documents\My GPS\Track Log\*", "...\*.log"); names compare without regard to case.
// Entries come sorted by name; "." and ".." are never listed. The special folders below a folder
// (e.g. "My Documents" in "\") are listed as folders. Only files and folders are listed (links
// followed): FIFOs, sockets, devices and dangling links are not. A host name that the folder's
// device path + name would not open again (holding '\', '/', '*' or '?', not UTF-8, past
// MAX_PATH, or a special folder's name) is not listed either; each listing that leaves such names
// out says how many on stderr. No match: INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND; a missing folder gives ERROR_PATH_NOT_FOUND, an unreadable one
// ERROR_ACCESS_DENIED. FindNextFileW ends with FALSE and ERROR_NO_MORE_FILES.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW *data);
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW *data);
BOOL FindClose(HANDLE find);

// The program file's device path, "\Program Files\Satrova\Satrova.exe" (see platform/paths.h).
// Returns the number of characters copied without the terminator; when the buffer is too small the
// text is cut, terminated, `size` is returned and the last error is ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// Special folders.
enum : int { CSIDL_PERSONAL = 0x0005, CSIDL_APPDATA = 0x001A, CSIDL_PROGRAM_FILES = 0x0026 };
// Writes the folder's device path into `buffer` (MAX_PATH characters), e.g. "\My Documents".
// With `create` the host folder is made when missing. FALSE for an unknown folder or when it
// cannot be created.
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR buffer, int csidl, BOOL create);

// ---- beyond the handheld's calls ------------------------------------------------------------

// Replaces the whole content of the file `name` with `size` bytes so that no reader, nor a later
// start after the process was killed, meets a part of them: they go to a side file in the file's
// folder (PlatformSideFileName), are flushed, and the side file is renamed over the file. A
// symbolic link is written through: its target (in the target's folder) gets the new bytes and
// keeps its permissions, the link stays. On failure the file is as it was and no side file is
// left: FALSE with the last error (5 a folder or a read-only place, 32 the file is held open
// without delete sharing, 112 full storage, or CreateFileW's codes).
BOOL PlatformReplaceFileContent(LPCWSTR name, const void *bytes, DWORD size);
// The side file the replacement of `name` writes (a file that is no link): the same folder, the
// name with its last four characters replaced by ".new" (by ".tmp" when they are ".new"; a name
// of up to four characters has its first replaced by '~', or '_' when that is '~'), so it is
// never longer than the name it stands in for. FALSE when it does not fit in `size` characters
// or `name` ends in a folder separator.
BOOL PlatformSideFileName(LPCWSTR name, LPWSTR side, size_t size);
