// A throw-away device for file tests: a temporary folder holding the device root, My Documents,
// application data, the program folder and (optionally) a storage card, with HOME pointing into it
// so nothing touches the real home folder.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/profile.h"

// Runs `check` in a child process without root's powers (root reads and writes everything, so
// permission refusals can only be seen as another user) and returns its exit code, -1 on failure.
inline int RunAsUnprivileged(const std::function<int()> &check) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class Sandbox {
public:
    Sandbox() {
        char pattern[] = "/tmp/satrova-files-XXXXXX";
        const char *made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        top_ = made != nullptr ? made : "/tmp";
        std::filesystem::permissions(top_, std::filesystem::perms(0755));
        for (const char *sub : {"home", "root", "docs", "data", "program", "card"})
            std::filesystem::create_directories(top_ + "/" + sub);
        setenv("HOME", (top_ + "/home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("SATROVA_DEVICE");
        DeviceProfile &profile = PlatformMutableProfile();
        profile = DeviceProfile();
        profile.root = top_ + "/root";
        profile.documents = top_ + "/docs";
        profile.appdata = top_ + "/data";
        profile.program = top_ + "/program";
        profile.storageCard.clear();
        profile.runtime = top_ + "/run";
    }
    ~Sandbox() {
        std::error_code error;
        std::filesystem::permissions(top_, std::filesystem::perms::all, std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(top_, error);
    }
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    const std::string &top() const { return top_; }
    std::string Host(const std::string &relative) const { return top_ + "/" + relative; }
    void InsertCard() { PlatformMutableProfile().storageCard = top_ + "/card"; }

    void Write(const std::string &relative, const std::string &bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        std::ofstream out(Host(relative), std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string &relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string &relative) const {
        std::error_code error;
        return std::filesystem::exists(Host(relative), error);
    }

private:
    std::string top_;
};
