// Platform-internal: the runtime folder of this "device" (named mutexes, the window registry).
//
// The folder the profile names (by default the first of PlatformRuntimeFolderDefaults) is used
// only when it is a real folder, not a link, owned by this user and not writable by group or
// others; a missing one is made with mode 0700, and so are its missing parents, where no link
// another user made is followed. Any other user could otherwise prepare it under /tmp and have
// this program write through links of their choosing, or keep two runs from seeing each other.
// A refused folder is named once on stderr and the next of the defaults is tried, so every run
// of this user lands in the same folder; when none can be used that is said too, and the run
// goes on without one (named mutexes then exist in this process only).
//
// Files inside are opened with openat on the descriptors handed out here and O_NOFOLLOW: a link
// where a file should be is an error, never followed or removed.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// The user's own runtime folders, best first: $XDG_RUNTIME_DIR/satrova, then
// $XDG_STATE_HOME/satrova/run (else ~/.local/state/satrova/run), and /tmp/satrova-UID last
// ($TMPDIR for /tmp when set).
std::vector<std::string> PlatformRuntimeFolderDefaults();

// Whether a runtime folder can be used at all (resolving it, and saying so, at first use).
bool PlatformHasRuntimeFolder();

// Opens the sub folder `name` ("windows", "mutex") of the checked runtime folder, making it with
// mode 0700 when missing; it must pass the same check. Returns a new descriptor the caller closes,
// or -1. `path`, when not null, receives the sub folder's host path.
int PlatformOpenRuntimeFolder(const char *name, std::string *path);

// Removes the entry `name` of the folder `dirFd` only when it is of the kind `type` (S_IFREG,
// S_IFSOCK); a link or anything else under that name stays.
bool PlatformRemoveRuntimeEntry(int dirFd, const char *name, mode_t type);

// Opens (O_CREAT without O_EXCL, for files meant to be shared) or creates (O_EXCL) the regular
// file `name` in `dirFd`, refusing links and anything that is not a regular file. -1 on failure.
int PlatformOpenRuntimeFile(int dirFd, const char *name, int flags);
