// Helpers of the runner's tests: a sandbox folder with a device profile, child processes with
// their output, and PNG files read back.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A fresh folder below the system's temp folder, removed with everything in it at the end.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;
    const std::string &Path() const { return path_; }
    std::string File(const std::string &name) const { return path_ + "/" + name; }
    // Writes `text` to a file in the sandbox and returns its path.
    std::string Write(const std::string &name, const std::string &text) const;
    // A device profile whose folders (runtime, documents, appdata, root) all lie in the sandbox.
    // `extra` is appended (more sections); `dpi` 192 doubles the screen to 480 x 640.
    std::string WriteProfile(int dpi = 96, const std::string &extra = "") const;

private:
    std::string path_;
};

std::string ReadWholeFile(const std::string &path);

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

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// Reads an 8-bit RGB or RGBA PNG; false when the file is no such PNG.
bool ReadPng(const std::string &path, PngImage &image);
