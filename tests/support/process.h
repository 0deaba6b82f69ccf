// Child processes for the tests that drive the built runner or program: run one to its end with
// its output, or start one and stop it later.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;  // the exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Runs `argv` to its end (bounded: a child still running after `limitSeconds` is killed and
// reported as exit code -1) with `env` added to the environment.
ProcessResult RunProcess(const std::vector<std::string> &argv,
                         const std::map<std::string, std::string> &env = {},
                         int limitSeconds = 60);

// A child left running: started with its output in files, ended by the caller.
struct Child {
    pid_t pid = -1;
    std::string outPath, errPath;
};
Child StartProcess(const std::vector<std::string> &argv, const std::map<std::string, std::string> &env,
                   const std::string &outPath, const std::string &errPath);
// Sends `signal` (0: none) and waits up to limitSeconds for the end; kills it after that.
// Returns the exit status (128 + signal), or -1 when it had to be killed.
int StopProcess(Child &child, int signal, int limitSeconds);
// True while the child has not ended (reaps it when it has; *status gets its exit status).
bool ProcessRunning(Child &child, int *status);

// The built runner and program.
std::string RunnerPath();
std::string ProgramPath();
