/*
 * Starts programs with fork and execv, their output going to files, and polls for their end.
 * Child::pid carries the state: positive while a child is still to be reaped, -1 afterwards, which
 * turns later calls into no-ops. RunProcess chains StartProcess, StopProcess without a signal, and
 * reading both files back.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/temp_folder.h"

namespace {

// Runs in the forked child and never returns. It leaves through _exit, so the test program's exit
// handlers do not run a second time: 126 when a file cannot be opened, 127 when execv fails.
[[noreturn]] void ExecChild(const std::vector<std::string> &argv,
                            const std::map<std::string, std::string> &env, const std::string &outPath,
                            const std::string &errPath) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || null < 0) _exit(126);
    dup2(null, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Own process group, so a stop reaches whatever the child started.
    setpgid(0, 0);
    for (const auto &[key, value] : env) setenv(key.c_str(), value.c_str(), 1);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // execv does no PATH search, so argv[0] must be a path.
    execv(args[0], args.data());
    _exit(127);
}

int DecodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

Child StartProcess(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
                   const std::string &outPath, const std::string &errPath) {
    Child child;
    child.outPath = outPath;
    child.errPath = errPath;
    std::fflush(nullptr);
    child.pid = fork();
    if (child.pid == 0) ExecChild(argv, env, outPath, errPath);
    return child;
}

bool ProcessRunning(Child &child, int *status) {
    if (child.pid <= 0) return false;
    int raw = 0;
    pid_t got = waitpid(child.pid, &raw, WNOHANG);
    if (got == 0) return true;
    if (got == child.pid && status) *status = DecodeStatus(raw);
    // The number may be reused once the child is reaped, so it must not be signalled again.
    child.pid = -1;
    return false;
}

int StopProcess(Child &child, int signal, int limitSeconds) {
    if (child.pid <= 0) return -1;
    if (signal) kill(child.pid, signal);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int status = -1;
    while (ProcessRunning(child, &status)) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The negative pid reaches the whole group; the second kill covers a child that has
            // not yet called setpgid.
            kill(-child.pid, SIGKILL);
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
            child.pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

ProcessResult RunProcess(const std::vector<std::string> &argv,
                         const std::map<std::string, std::string> &env, int limitSeconds) {
    TempFolder io("satrova-process");
    Child child = StartProcess(argv, env, io.File("out"), io.File("err"));
    ProcessResult result;
    result.exitCode = StopProcess(child, 0, limitSeconds);
    // Read before `io` goes out of scope and removes the files.
    result.out = ReadWholeFile(io.File("out"));
    result.err = ReadWholeFile(io.File("err"));
    return result;
}

std::string RunnerPath() { return std::string(SATROVA_BINARY_DIR) + "/satrova-script"; }
std::string ProgramPath() { return std::string(SATROVA_BINARY_DIR) + "/satrova"; }
