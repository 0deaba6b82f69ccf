// A save that cannot be completed (the storage is full) leaves the options file as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "options_test_util.h"

namespace {

// Limits how large this process may make a file, as a nearly full card would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(OptionsSandbox, SaveThatCannotCompleteKeepsTheFileAsItWas) {
    SaveOptions();
    const Bytes before = ReadFile();
    ASSERT_EQ(before.size(), static_cast<size_t>(OPTIONS_RECORD_SIZE));

    speedAlarmOn = 1;  // byte 44: inside the part a short write would still reach
    showMap = 0;
    {
        FileSizeLimit full(100);
        SaveOptions();
    }
    EXPECT_EQ(ReadFile(), before) << "neither short nor half new";
    EXPECT_FALSE(std::filesystem::exists(hostFile.string() + ".new"));

    SaveOptions();
    LoadOptions();
    EXPECT_EQ(speedAlarmOn, 1) << "the next save that can complete goes through";
    EXPECT_EQ(showMap, 0);
}

TEST_F(OptionsSandbox, FirstSaveThatCannotCompleteLeavesNoFile) {
    {
        FileSizeLimit full(100);
        SaveOptions();
    }
    EXPECT_FALSE(std::filesystem::exists(hostFile));
    EXPECT_FALSE(std::filesystem::exists(hostFile.string() + ".new"));
}

TEST_F(OptionsSandbox, SaveLeavesOnlyTheOptionsFile) {
    SaveOptions();
    SaveOptions();
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(hostFile.parent_path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "options");
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(ReadFile().size(), static_cast<size_t>(OPTIONS_RECORD_SIZE));
}

}  // namespace
