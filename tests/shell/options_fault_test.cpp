// The options file on storage that fills up after any byte of the save, and on a read-only
// folder: the file on disk stays whole (the old one, or none on a first save), nothing is left
// beside it, and the tries end.
#include <gtest/gtest.h>

#include <filesystem>

#include "options_test_util.h"
#include "platform/clock.h"
#include "platform/internal/files_fault.h"

namespace {

// Puts faults into the storage beneath the options file and checks that a save either completes or
// leaves the folder as it was. The tests compare the raw bytes before and after a failed save, and
// look for leftover temporary files. Teardown clears the faults before the base class cleans up,
// so that neither its work nor the next test meets them.
class OptionsFault : public OptionsSandbox {
protected:
    void TearDown() override {
        PlatformClearStorageFaults();
        OptionsSandbox::TearDown();
    }
};

TEST_F(OptionsFault, StorageFullAfterAnyByteKeepsTheFileAsItWas) {
    SaveOptions();
    const Bytes before = ReadFile();
    ASSERT_EQ(before.size(), static_cast<size_t>(OPTIONS_RECORD_SIZE));
    // Runs from 0 to one byte short of a full record, so no pass has room enough. The changed
    // settings make any replaced byte visible.
    for (int room = 0; room < OPTIONS_RECORD_SIZE; ++room) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        settings.showMap = 0;
        settings.speedAlarmLimit = 120;
        PlatformSetDiskSpace(room);
        SaveOptions();
        EXPECT_EQ(ReadFile(), before);
        EXPECT_FALSE(std::filesystem::exists(hostFile.string() + ".new"));
        EXPECT_FALSE(std::filesystem::exists(hostFile.parent_path() / "opt.new"));
    }
    PlatformSetDiskSpace(OPTIONS_RECORD_SIZE);  // just enough
    SaveOptions();
    settings.showMap = 1;
    // Values unlike the saved ones, so that 0 and 120 below can only come from the file.
    settings.speedAlarmLimit = 50;
    LoadOptions();
    EXPECT_EQ(settings.showMap, 0);
    EXPECT_EQ(settings.speedAlarmLimit, 120);
}

TEST_F(OptionsFault, FirstSaveOnFullStorageLeavesNoFile) {
    for (int room : {0, 1, 299, 599}) {
        SCOPED_TRACE(room);
        PlatformSetDiskSpace(room);
        SaveOptions();
        EXPECT_FALSE(std::filesystem::exists(hostFile));
        EXPECT_FALSE(std::filesystem::exists(hostFile.string() + ".new"));
        EXPECT_FALSE(std::filesystem::exists(hostFile.parent_path() / "opt.new"));
    }
}

TEST_F(OptionsFault, ReadOnlyFolderKeepsTheFileAndStillLoadsIt) {
    SaveOptions();
    const Bytes before = ReadFile();
    PlatformSetReadOnlyFolder(hostFile.parent_path().string());
    settings.showMap = 0;
    const DWORD start = GetTickCount();
    SaveOptions();
    // 5 * 200 = 1000 ms, not 800: a wait is counted for the last failed try too.
    EXPECT_EQ(GetTickCount() - start, 5u * 200u) << "five tries, then given up";
    EXPECT_EQ(ReadFile(), before);
    EXPECT_FALSE(std::filesystem::exists(hostFile.string() + ".new"));
    EXPECT_FALSE(std::filesystem::exists(hostFile.parent_path() / "opt.new"));
    LoadOptions();
    EXPECT_EQ(settings.showMap, 1) << "the file as it was loads";
}

TEST_F(OptionsFault, ReadOnlyFolderWithoutAFileLeavesNone) {
    PlatformSetReadOnlyFolder(hostFile.parent_path().string());
    SaveOptions();
    EXPECT_FALSE(std::filesystem::exists(hostFile));
    // An empty folder rules out a leftover under any name.
    EXPECT_TRUE(std::filesystem::is_empty(hostFile.parent_path()));
}

}  // namespace
