// Devices for the built runner and program, each in its own temp folder: a profile file naming
// folders in the sandbox, for tests that start the runner as a child process.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

// A temp folder with a plain device profile.
class RunnerSandbox : public TempFolder {
public:
    RunnerSandbox() : TempFolder("satrova-script") {}
    // A device profile whose folders (runtime, documents, appdata, root) all lie in the sandbox.
    // `extra` is appended (more sections); `dpi` 192 doubles the screen to 480 x 640; `zone` is the
    // clock's time zone.
    std::string WriteProfile(int dpi = 96, const std::string &extra = "", const std::string &zone = "UTC") const;
    // Runs the runner on the device `profile` with `script` (kept as script.txt), its shots in out/.
    ProcessResult Play(const std::string &profile, const std::string &script) const;
};

// The lines of a run's output.
std::vector<std::string> OutputLines(const std::string &out);

// The program started through the script runner on a device set up field by field: its folders
// in the sandbox, optionally a storage card, an options file and a program folder with bitmaps
// taken away.
class RunnerDevice {
public:
    RunnerDevice();

    int dpi = 96;
    bool landscape = false;
    bool storageCard = false;
    std::string ports;  // extra [ports] lines
    std::string bluetooth;  // [bluetooth] lines, if any
    std::string extra;      // more sections, appended to the profile

    std::string Path(const std::string &name) const { return box_.File(name); }
    // Writes `bytes` to the file `name` of the sandbox, its folders made first.
    void Put(const std::string &name, const std::string &bytes) const { box_.Write(name, bytes); }
    // The program folder becomes a copy of the build's resources without these bitmaps.
    void RemoveBitmaps(const std::vector<int> &ids);
    // Writes a 600-byte options file; `words` are (offset, value) pairs over the built-in
    // defaults of the record.
    void WriteOptions(const std::vector<std::pair<int, uint32_t>> &words);
    std::vector<unsigned char> ReadOptions() const;
    // Writes the profile (at first use) and plays `script`.
    ProcessResult Play(const std::string &script, const std::string &name = "script.txt");
    // Starts the runner on `script` without waiting; its output goes to NAME.out / NAME.err.
    Child Start(const std::string &script, const std::string &name);
    std::string ProfilePath();

private:
    RunnerSandbox box_;
    std::string program_;
};

// The JSON line that `dump` printed (the first line starting with '{'), "" if none.
std::string DumpLine(const std::string &out);
// Every line that `dump` printed, in order.
std::vector<std::string> DumpLines(const std::string &out);
