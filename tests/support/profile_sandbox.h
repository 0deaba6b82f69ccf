// A throw-away device for tests that run the platform in their own process: the profile's folders
// (device root, My Documents, application data, the program folder with bitmaps/ and sounds/, a
// storage card folder not yet inserted) in a temp folder, HOME pointing into it so nothing
// touches the real home folder, and no Bluetooth registration, power requirement or sound left
// from an earlier test.
#pragma once
#include <functional>
#include <string>

#include "tests/support/temp_folder.h"

class ProfileSandbox : public TempFolder {
public:
    ProfileSandbox();
    ~ProfileSandbox();
    // The storage card folder becomes the profile's storage card.
    void InsertCard();
};

// Runs `check` in a child process without root's powers (root reads and writes everything, so
// permission refusals can only be seen as another user) and returns its exit code, -1 on failure.
int RunAsUnprivileged(const std::function<int()> &check);
