/*
 * Writes the device.ini that describes a device, runs the runner on it with a script file, and
 * splits up what it printed. RunnerSandbox::Play takes a profile path from its caller, while
 * RunnerDevice builds the profile anew from its public fields at every Play or Start, so a field
 * changed between two runs counts in the second. Files left in the sandbox's folders carry over
 * from one run to the next.
 */
#include "tests/support/runner_sandbox.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

std::string RunnerSandbox::WriteProfile(int dpi, const std::string &extra, const std::string &zone) const {
    // Only 192 dpi and above double the size: 128 still gives 240 x 320.
    int scale = dpi >= 192 ? 2 : 1;
    std::filesystem::create_directories(File("root"));
    std::filesystem::create_directories(File("documents"));
    std::filesystem::create_directories(File("appdata"));
    std::filesystem::create_directories(File("runtime"));
    std::ostringstream ini;
    ini << "[screen]\nwidth = " << 240 * scale << "\nheight = " << 320 * scale << "\ndpi = " << dpi
        << "\n[folders]\nroot = " << File("root") << "\ndocuments = " << File("documents")
        << "\nappdata = " << File("appdata") << "\nruntime = " << File("runtime")
        << "\nstorage_card =\n[clock]\nstart = 2007-01-19 15:30:45\nzone = " << zone << "\n"
        << extra;
    return Write("device.ini", ini.str());
}

ProcessResult RunnerSandbox::Play(const std::string &profile, const std::string &script) const {
    const std::string path = Write("script.txt", script);
    return RunProcess({RunnerPath(), "--device", profile, "--out", File("out"), path});
}

std::vector<std::string> OutputLines(const std::string &out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // Empty lines are kept, but the newline that ends the output adds no extra entry.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

RunnerDevice::RunnerDevice() {
    for (const char *folder : {"root", "documents", "appdata", "runtime"}) fs::create_directories(Path(folder));
    program_ = std::string(SATROVA_BINARY_DIR) + "/resources";
}

void RunnerDevice::RemoveBitmaps(const std::vector<int> &ids) {
    std::string copy = Path("program");
    // The copy is made once. A second fs::copy would fail on the files already there, so later
    // calls just delete more bitmaps from the same copy, and the build's own resources stay whole.
    if (program_ != copy) {
        fs::copy(program_, copy, fs::copy_options::recursive);
        program_ = copy;
    }
    for (int id : ids) fs::remove(copy + "/bitmaps/" + std::to_string(id) + ".bmp");
}

void RunnerDevice::WriteOptions(const std::vector<std::pair<int, uint32_t>> &words) {
    std::vector<unsigned char> bytes(600, 0);
    // Stores the lowest byte first: 10000, which is 0x2710, becomes 10 27 00 00. The offset is not
    // checked, so the highest one that fits into the 600 bytes is 596.
    auto put = [&](int offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(offset + i)] = static_cast<unsigned char>(value >> (8 * i));
    };
    for (int offset : {0, 4, 8, 12, 16, 40, 588}) put(offset, 1);
    put(32, 10000);
    put(36, 50);
    // The caller's words come last so that they win over the defaults above.
    for (const auto &[offset, value] : words) put(offset, value);
    fs::create_directories(Path("appdata/Satrova"));
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the method returns.
    std::ofstream(Path("appdata/Satrova/options"), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> RunnerDevice::ReadOptions() const {
    std::ifstream in(Path("appdata/Satrova/options"), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RunnerDevice::ProfilePath() {
    int scale = dpi >= 192 ? 2 : 1;
    int width = (landscape ? 320 : 240) * scale, height = (landscape ? 240 : 320) * scale;
    if (storageCard) fs::create_directories(Path("card"));
    std::ostringstream ini;
    // `ports` and `bluetooth` are pasted in as they are and the next section header follows
    // directly, so their last line must end with a newline.
    ini << "[screen]\nwidth = " << width << "\nheight = " << height << "\ndpi = " << dpi << "\n"
        << "[folders]\nroot = " << Path("root") << "\ndocuments = " << Path("documents")
        << "\nappdata = " << Path("appdata") << "\nruntime = " << Path("runtime")
        << "\nprogram = " << program_ << "\nstorage_card = " << (storageCard ? Path("card") : "") << "\n"
        << "[ports]\nCOM0 = script\n" << ports
        << (bluetooth.empty() ? "" : "[bluetooth]\n" + bluetooth)
        << "[clock]\nstart = 2007-01-19 15:30:45\nzone = UTC\n" << extra;
    return box_.Write("device.ini", ini.str());
}

ProcessResult RunnerDevice::Play(const std::string &script, const std::string &name) {
    std::string profile = ProfilePath();
    std::string path = box_.Write(name, script + "\n");
    return RunProcess({RunnerPath(), "--device", profile, "--out", Path("out"), path});
}

Child RunnerDevice::Start(const std::string &script, const std::string &name) {
    std::string profile = ProfilePath();
    // `name` is a stem here, unlike in Play: "a" gives a.txt, a.out and a.err. Children running at
    // the same time need different names to keep their output apart.
    std::string path = box_.Write(name + ".txt", script + "\n");
    return StartProcess({RunnerPath(), "--device", profile, "--out", Path("out"), path}, {}, Path(name + ".out"),
                        Path(name + ".err"));
}

std::string DumpLine(const std::string &out) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') return line;
    return "";
}

std::vector<std::string> DumpLines(const std::string &out) {
    std::vector<std::string> dumps;
    for (const std::string &line : OutputLines(out))
        if (!line.empty() && line[0] == '{') dumps.push_back(line);
    return dumps;
}
