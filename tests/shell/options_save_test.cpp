// A save that cannot be completed (the storage is full) leaves the options file as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "options_test_util.h"
#include "platform/internal/files_fault.h"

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

    settings.speedAlarmOn = 1;  // byte 44: inside the part a short write would still reach
    settings.showMap = 0;
    {
        FileSizeLimit full(100);
        SaveOptions();
    }
    EXPECT_EQ(ReadFile(), before) << "neither short nor half new";
    EXPECT_FALSE(std::filesystem::exists(hostFile.string() + ".new"));
    EXPECT_FALSE(std::filesystem::exists(hostFile.parent_path() / "opt.new"));

    SaveOptions();
    LoadOptions();
    EXPECT_EQ(settings.speedAlarmOn, 1) << "the next save that can complete goes through";
    EXPECT_EQ(settings.showMap, 0);
}

TEST_F(OptionsSandbox, FirstSaveThatCannotCompleteLeavesNoFile) {
    {
        FileSizeLimit full(100);
        SaveOptions();
    }
    EXPECT_FALSE(std::filesystem::exists(hostFile));
    EXPECT_FALSE(std::filesystem::exists(hostFile.string() + ".new"));
    EXPECT_FALSE(std::filesystem::exists(hostFile.parent_path() / "opt.new"));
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

// A record unlike the initial values: Nautical, the alarm on at 90, no map.
OptionsRecord UserRecord() {
    OptionsRecord r = DefaultOptionsRecord();
    r.showMap = 0;
    r.speedAlarmLimit = 90;
    r.speedAlarmOn = 1;
    r.unitSystem = UNIT_NAUTICAL;
    r.comPort = 4;
    return r;
}

void PutBytes(const std::filesystem::path &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes GetBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first save killed once its record is whole beside the file, before the rename: no empty
// options file stands in for it, and the next start takes the record and puts it in place.
TEST_F(OptionsSandbox, FirstSaveKilledBeforeItsRenameIsTakenAtTheNextStart) {
    const std::filesystem::path side = hostFile.parent_path() / "opt.new";
    settings.showMap = 0;
    settings.speedAlarmLimit = 90;
    settings.speedAlarmOn = 1;
    settings.unitSystem = UNIT_NAUTICAL;
    const SettingsSnapshot saved = Snapshot();
    PlatformSetStopBeforeRename(true);
    SaveOptions();
    PlatformClearStorageFaults();
    EXPECT_FALSE(std::filesystem::exists(hostFile)) << "no empty file made first";
    OptionsRecord expected = DefaultOptionsRecord();
    OptionsRecordFromSettings(&expected);
    ASSERT_EQ(GetBytes(side), Encoded(expected));

    Restore(InitialSettings());
    LoadOptions();
    EXPECT_TRUE(Snapshot() == saved) << Describe(Snapshot());
    EXPECT_EQ(ReadFile(), Encoded(expected));
    EXPECT_FALSE(std::filesystem::exists(side));
}

// What a start makes of the files a kill can leave: a whole record beside a missing or empty
// options file is taken (under this version's side name or the "options.new" of earlier ones);
// a side file that is not whole, or one beside a usable file, is not.
TEST_F(OptionsSandbox, AStartTakesAWholeSideRecordOnlyWithoutAUsableFile) {
    enum Options { Missing, Empty, Whole };
    struct Case {
        const char *name;
        Options options;
        const char *side;
        size_t sideSize;
        bool taken;
    } cases[] = {
        {"missing beside a whole side file", Missing, "opt.new", 600, true},
        {"empty beside a whole side file", Empty, "opt.new", 600, true},
        {"empty beside an earlier version's whole options.new", Empty, "options.new", 600, true},
        {"missing beside an earlier version's whole options.new", Missing, "options.new", 600, true},
        {"a side file one byte short", Missing, "opt.new", 599, false},
        {"a longer side file", Empty, "options.new", 601, false},
        {"an empty side file", Empty, "opt.new", 0, false},
        {"a usable file beside a whole side file", Whole, "opt.new", 600, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(hostFile.parent_path());
        std::filesystem::create_directories(hostFile.parent_path());
        OptionsRecord own = DefaultOptionsRecord();
        own.baudIndex = 2;
        if (c.options == Empty) WriteFile(Bytes());
        if (c.options == Whole) WriteFile(Encoded(own));
        Bytes sideBytes = Encoded(UserRecord());
        sideBytes.resize(c.sideSize, 0);
        const std::filesystem::path side = hostFile.parent_path() / c.side;
        PutBytes(side, sideBytes);
        const Bytes before = ReadFile();

        Restore(InitialSettings());
        LoadOptions();
        if (c.taken) {
            EXPECT_EQ(settings.unitSystem, UNIT_NAUTICAL);
            EXPECT_EQ(settings.speedAlarmOn, 1);
            EXPECT_EQ(settings.comPort, 4);
            EXPECT_EQ(ReadFile(), Encoded(UserRecord()));
            EXPECT_FALSE(std::filesystem::exists(side));
        } else {
            EXPECT_EQ(settings.unitSystem, UNIT_METRIC);
            EXPECT_EQ(settings.comPort, 0);
            EXPECT_EQ(settings.baudIndex, c.options == Whole ? 2 : 0);
            EXPECT_EQ(settings.speedAlarmOn, c.options == Missing ? 0 : 1) << "an empty file reads as the record's defaults";
            EXPECT_EQ(ReadFile(), before);
            EXPECT_EQ(GetBytes(side), sideBytes);
        }
    }
}

}  // namespace
