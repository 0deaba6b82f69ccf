// gpsd: a real gpsd started by gpsfake plays a small log; a "gpsd:" port must hand over exactly
// the log's sentences, without gpsd's JSON, and notice when gpsd goes away.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform_devices/com_port.h"

extern char **environ;

namespace {

const char kLog[] = SATROVA_SOURCE_DIR "/tests/fixtures/devices/gpsfake_drive.nmea";

bool FindGpsfake(std::string *path) {
    for (const char *candidate : {"/usr/bin/gpsfake", "/usr/local/bin/gpsfake"}) {
        if (access(candidate, X_OK) == 0) {
            *path = candidate;
            return true;
        }
    }
    return false;
}

int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

std::set<std::string> LogSentences() {
    std::ifstream in(kLog);
    std::set<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.insert(line + "\r\n");
    }
    return lines;
}

class GpsdPort : public testing::Test {
protected:
    void SetUp() override {
        std::string gpsfake;
        if (!FindGpsfake(&gpsfake)) GTEST_SKIP() << "gpsfake (gpsd-clients) is not installed";
        port_ = FreeLoopbackPort();
        ASSERT_GT(port_, 0);
        const std::string portText = std::to_string(port_);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const char *argv[] = {gpsfake.c_str(), "-q", "-c", "0.05", "-P", portText.c_str(), kLog, nullptr};
        int r = posix_spawn(&child_, gpsfake.c_str(), &files, &attr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        ASSERT_EQ(r, 0);
        PlatformMutableProfile().ports[7] = "gpsd:127.0.0.1:" + portText;
        // gpsfake needs a moment to bring its gpsd up: try to open the port until gpsd listens.
        for (int attempt = 0; attempt < 100 && com_ == INVALID_HANDLE_VALUE; ++attempt) {
            com_ = OpenCom(L"COM7:");
            if (com_ == INVALID_HANDLE_VALUE) usleep(100 * 1000);
        }
        ASSERT_NE(com_, INVALID_HANDLE_VALUE) << "gpsd did not come up on port " << port_;
        ConfigureLikeTheLink(com_);
    }
    void TearDown() override {
        if (com_ != INVALID_HANDLE_VALUE) CloseHandle(com_);
        StopGpsfake();
    }
    void StopGpsfake() {
        if (child_ <= 0) return;
        kill(-child_, SIGTERM);  // gpsfake and the gpsd it started share the process group
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
    }
    // Reads whole lines until `enough` says stop or the port fails; returns the lines.
    template <typename Enough>
    std::vector<std::string> ReadLines(Enough enough) {
        std::vector<std::string> lines;
        std::string pending;
        while (!enough(lines)) {
            DWORD events = 0;
            if (!WaitCommEvent(com_, &events, nullptr)) break;
            pending += ReadWaiting(com_);
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                lines.push_back(pending.substr(0, end + 1));
                pending.erase(0, end + 1);
            }
        }
        return lines;
    }

    ProfileSandbox sandbox_;
    pid_t child_ = -1;
    int port_ = -1;
    HANDLE com_ = INVALID_HANDLE_VALUE;
};

TEST_F(GpsdPort, DeliversTheReceiversSentencesAndNoJson) {
    const std::set<std::string> expected = LogSentences();
    ASSERT_EQ(expected.size(), 7u);  // eight lines, the GSA twice
    std::set<std::string> seen;
    std::vector<std::string> lines = ReadLines([&](const std::vector<std::string> &got) {
        for (const std::string &l : got) seen.insert(l);
        return seen.size() >= expected.size() || got.size() > 200;
    });
    EXPECT_EQ(seen, expected);
    // Nothing but the log's own sentences: no JSON reports, nothing gpsd made up.
    for (const std::string &l : lines) EXPECT_EQ(expected.count(l), 1u) << l;
}

TEST_F(GpsdPort, AStoppedGpsdIsAVanishedDevice) {
    ReadLines([](const std::vector<std::string> &got) { return !got.empty(); });
    StopGpsfake();
    // Whatever was still on its way is read; then the port reports the device gone.
    ReadLines([](const std::vector<std::string> &) { return false; });
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    DWORD mask = 0;
    EXPECT_FALSE(GetCommMask(com_, &mask));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
}

TEST(GpsdOpen, NobodyListeningDoesNotOpen) {
    ProfileSandbox sandbox;
    PlatformMutableProfile().ports[7] = "gpsd:127.0.0.1:" + std::to_string(FreeLoopbackPort());
    EXPECT_EQ(OpenCom(L"COM7:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
}

}  // namespace
