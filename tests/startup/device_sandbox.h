// A device for the program started through the script runner: its folders in a temp folder,
// a profile naming them, optionally a storage card, an options file and a program folder
// with bitmaps taken away.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/script/script_process.h"

class DeviceSandbox {
public:
    DeviceSandbox();

    int dpi = 96;
    bool landscape = false;
    bool storageCard = false;
    std::string ports;  // extra [ports] lines

    std::string Path(const std::string &name) const { return box_.File(name); }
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
    Sandbox box_;
    std::string program_;
};

// The JSON line that `dump` printed (the first line starting with '{'), "" if none.
std::string DumpLine(const std::string &out);
