// A fresh folder below the system's temp folder, removed with everything in it at the end.
#pragma once
#include <string>

class TempFolder {
public:
    // `prefix` names the folder ("satrova-files" gives /tmp/satrova-files-XXXXXX).
    explicit TempFolder(const char *prefix);
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &Path() const { return path_; }
    std::string File(const std::string &relative) const { return path_ + "/" + relative; }
    // Writes `bytes` to a file (its folders made first) and returns the file's path.
    std::string Write(const std::string &relative, const std::string &bytes) const;
    std::string Read(const std::string &relative) const;
    bool Exists(const std::string &relative) const;

private:
    std::string path_;
};

// The whole file, "" when it cannot be read.
std::string ReadWholeFile(const std::string &path);
