// One program per device: the named mutex and the main window seen from a second process.
//
// The second process is this test executable again, running only SecondInstance.* with the
// first one's runtime folder in SATROVA_CORE_SECOND_RUNTIME. That case exists only in the second
// process: listed on its own it could do nothing but skip.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "core_fixture.h"

extern char **environ;

namespace {

const wchar_t kClass[] = L"Corvanta_Satrova";
const wchar_t kTitle[] = L"Satrova";
const char kRuntimeVar[] = "SATROVA_CORE_SECOND_RUNTIME";

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class InstanceTest : public CoreTest {};

// Starts the second instance; returns its pid.
pid_t StartSecond(const std::string &runtime) {
    std::string filter = "--gtest_filter=SecondInstance.FindsTheFirstAndRaisesIt";
    std::string var = std::string(kRuntimeVar) + "=" + runtime;
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(var);
    std::vector<char *> envp;
    for (auto &s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char *argv[] = {exe, filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

// A folder another user made under the runtime folder's name (everyone may write into it) sends
// both processes to the same fall-back: the second still finds the first.
TEST_F(InstanceTest, AFolderAnotherUserPreparedDoesNotSplitTwoRuns) {
    const std::string prepared = runtime_ + "/prepared", xdg = runtime_ + "/xdg";
    ASSERT_TRUE(std::filesystem::create_directory(prepared));
    ASSERT_EQ(chmod(prepared.c_str(), 0777), 0);
    ASSERT_TRUE(std::filesystem::create_directory(xdg));
    ASSERT_EQ(chmod(xdg.c_str(), 0700), 0);
    const char *saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);  // the child inherits it
    PlatformMutableProfile().runtime = prepared;

    testing::internal::CaptureStderr();
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kClass);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("This run uses " + xdg + "/satrova instead."), std::string::npos) << said;
    ASSERT_NE(mutex, nullptr);
    RegisterTestClass(kClass, MainProc);
    HWND main = CreateWindowExW(0, kClass, kTitle, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);

    const int raisesBefore = PlatformRemoteRaiseCount();
    pid_t child = StartSecond(prepared);
    if (saved != nullptr) setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    ASSERT_GT(child, 0);
    int status = -1;
    bool exited = false;
    for (int i = 0; i < 30000 && !(exited && PlatformRemoteRaiseCount() > raisesBefore); ++i) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
        if (!exited || PlatformRemoteRaiseCount() == raisesBefore)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(exited);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "second instance failed";
    EXPECT_EQ(PlatformRemoteRaiseCount(), raisesBefore + 1);
    EXPECT_EQ(PlatformLastRemoteRaise(nullptr), main);
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(prepared, ec));
    DestroyWindow(main);
    CloseHandle(mutex);
}

TEST_F(InstanceTest, SecondProcessSeesTheMutexFindsTheWindowAndRaisesIt) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kClass);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    RegisterTestClass(kClass, MainProc);
    HWND main = CreateWindowExW(0, kClass, kTitle, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);

    pid_t child = StartSecond(runtime_);
    ASSERT_GT(child, 0);
    // Pump until the other process has finished and its request has been handled. Bounded in
    // real time only as a guard against a hang; nothing here is timed.
    int status = -1;
    bool exited = false;
    for (int i = 0; i < 30000 && !(exited && PlatformRemoteRaiseCount() > 0); ++i) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
        if (!exited || PlatformRemoteRaiseCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(exited);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "second instance failed";
    EXPECT_EQ(PlatformRemoteRaiseCount(), 1);
    bool restore = false;
    EXPECT_EQ(PlatformLastRemoteRaise(&restore), main);
    EXPECT_TRUE(restore);
    EXPECT_EQ(GetForegroundWindow(), main);

    DestroyWindow(main);
    CloseHandle(mutex);
    // With the last handle closed the name is free again.
    HANDLE again = CreateMutexW(nullptr, FALSE, kClass);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(again);
}

class SecondInstance : public ::testing::Test {
public:
    void TestBody() override {
        PlatformMutableProfile().runtime = std::getenv(kRuntimeVar);
        HANDLE mutex = CreateMutexW(nullptr, FALSE, kClass);
        ASSERT_NE(mutex, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
        CloseHandle(mutex);
        EXPECT_EQ(FindWindowW(kClass, L"Another title"), nullptr);
        HWND first = FindWindowW(kClass, kTitle);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(IsWindow(first));
        EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(first) | 1)));
    }
};

[[maybe_unused]] const bool kSecondRegistered =
    std::getenv(kRuntimeVar) != nullptr &&
    ::testing::RegisterTest("SecondInstance", "FindsTheFirstAndRaisesIt", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test * { return new SecondInstance; }) != nullptr;

TEST_F(InstanceTest, MutexNamesAreSharedWithinTheProcessAndOwnershipIsPerThread) {
    HANDLE a = CreateMutexW(nullptr, TRUE, L"Some\\Name/With:Odd*Characters");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE b = CreateMutexW(nullptr, FALSE, L"Some\\Name/With:Odd*Characters");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);  // this thread owns it already: recursive
    EXPECT_TRUE(ReleaseMutex(b));
    static HANDLE shared;
    shared = b;
    HANDLE t = CreateThread(
        nullptr, 0, [](void *) -> DWORD { return WaitForSingleObject(shared, 500); }, nullptr, 0, nullptr);
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(a));
    EXPECT_FALSE(ReleaseMutex(a));
    CloseHandle(t);
    CloseHandle(a);
    CloseHandle(b);
}

TEST_F(InstanceTest, RegistryEntriesOfVanishedProcessesAreIgnored) {
    std::filesystem::create_directories(runtime_ + "/windows");
    // A pid that cannot exist (beyond the kernel's limit).
    std::ofstream(runtime_ + "/windows/2000000000.win") << "2\tCorvanta_Satrova\tSatrova\n";
    EXPECT_EQ(FindWindowW(kClass, kTitle), nullptr);
    EXPECT_FALSE(std::filesystem::exists(runtime_ + "/windows/2000000000.win"));
}

}  // namespace
