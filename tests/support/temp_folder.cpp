/*
 * Makes a uniquely named folder with mkdtemp and deletes it in the destructor; the file helpers
 * work on paths relative to it. An empty path_ means that the folder could not be made.
 */
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TempFolder::TempFolder(const char *prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp needs a writable, null-terminated buffer, where it replaces the XXXXXX.
    buffer.push_back('\0');
    if (const char *made = mkdtemp(buffer.data())) {
        path_ = made;
    } else {
        // The test is marked failed but goes on, so callers check Path() before using it.
        ADD_FAILURE() << "no temp folder " << pattern;
    }
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    // A test may have taken the folder's permissions away to see a refusal.
    std::error_code ignored;
    // The error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string &relative, const std::string &bytes) const {
    const std::string path = File(relative);
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // `out` is closed on return, so the caller finds the complete file.
    return path;
}

std::string TempFolder::Read(const std::string &relative) const { return ReadWholeFile(File(relative)); }

bool TempFolder::Exists(const std::string &relative) const {
    std::error_code ignored;
    return fs::exists(File(relative), ignored);
}

std::string ReadWholeFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}
