// The track log on storage that fills up after any byte of a line, and on a folder that turns
// read-only: the lines already in the file stay whole and byte for byte as they were, the sample
// is still kept in memory, nothing is shown, and the window's thread is not held; once there is
// room again the log goes on at its end.
#include <unistd.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "mapview/track_lists.h"
#include "shell/settings.h"
#include "mapview/track_line.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "platform/internal/files_fault.h"
#include "platform/internal/profile.h"
#include "platform/ui/msgbox.h"
#include "platform/win.h"
#include "tests/mapmodel/map_model_fixture.h"

namespace {

class TrackFault : public testing::Test {
protected:
    void SetUp() override {
        ResetMapModel();
        mapModel.MapMode = MAP_MODE_WORLD;
        CreateTrackLock();
        Clear(&recordedTrackWorld);
        Clear(&recordedTrackMap);
        char pattern[] = "/tmp/satrova-trackfault-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top_ = pattern;
        std::filesystem::create_directories(top_ + "/Track Log");
        saved_ = PlatformMutableProfile();
        PlatformMutableProfile().root = top_;
        SetStandInLink(1, 1);
        settings.trackLoggerEnabled = 1;
        std::wcscpy(trackLogPath, L"\\Track Log\\20070102030405.log");
        PlatformStartMessageBoxRecorder();
    }
    void TearDown() override {
        PlatformStopMessageBoxRecorder();
        PlatformClearStorageFaults();
        settings.trackLoggerEnabled = 0;
        trackLogPath[0] = 0;
        SetStandInLink(0, 0);
        Clear(&recordedTrackWorld);
        PlatformMutableProfile() = saved_;
        std::error_code error;
        std::filesystem::remove_all(top_, error);
    }
    std::string LogPath() const { return top_ + "/Track Log/20070102030405.log"; }
    std::string Log() const {
        std::ifstream in(LogPath(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Sample n at its own place: records it and returns the line the log should get for it.
    std::string Record(int n) {
        MapPoint fix = {1, 50.0 + n * 0.001, 8.0 + n * 0.001, 0, 0, 0, 0};
        SYSTEMTIME local;
        LocalSampleTime(&local);
        char timeText[TRACK_TIME_CHARS];
        TrackTimeText(local, timeText);
        char line[TRACK_LINE_BYTES];
        const int length = FormatTrackLine(fix.longitude, fix.latitude, timeText, line);
        const DWORD before = GetTickCount();
        RecordTrackSample(nullptr, MapPoint{}, fix);
        EXPECT_EQ(GetTickCount(), before) << "the window's thread waited";
        return std::string(line, static_cast<size_t>(length));
    }

    std::string top_;
    DeviceProfile saved_;
};

TEST_F(TrackFault, StorageFullAfterAnyByteOfALineKeepsTheLinesBefore) {
    std::string kept = Record(0);
    kept += Record(1);
    ASSERT_EQ(Log(), kept);
    ASSERT_EQ(kept.substr(0, 20), "8.000000,50.000000,,");
    const size_t lineBytes = Record(2).size();
    const std::string three = Log();
    ASSERT_EQ(three.size(), kept.size() + lineBytes);
    for (size_t room = 0; room < lineBytes; ++room) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        const int inMemory = recordedTrackWorld.count;
        PlatformSetDiskSpace(static_cast<int64_t>(room));
        Record(3);
        EXPECT_EQ(Log(), three);
        EXPECT_EQ(recordedTrackWorld.count, inMemory + 1) << "the sample is kept in memory";
    }
    PlatformSetDiskSpace(-1);  // room again: the next line starts where the whole ones end
    const std::string next = Record(4);
    EXPECT_EQ(Log(), three + next);
    EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());

    // The log reads back point for point.
    std::wcscpy(viewedLogPath, L"\\Track Log\\20070102030405.log");
    ASSERT_EQ(ReadViewedLog(nullptr), 1);
    EXPECT_EQ(viewedLogWorld.count, 4);
    Clear(&viewedLogWorld);
    viewedLogPath[0] = 0;
}

TEST_F(TrackFault, FirstLineOnFullStorageLeavesAnEmptyLog) {
    PlatformSetDiskSpace(10);
    Record(0);
    EXPECT_EQ(Log(), "");
    PlatformSetDiskSpace(-1);
    const std::string line = Record(1);
    EXPECT_EQ(Log(), line);
    EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

TEST_F(TrackFault, ReadOnlyFolderKeepsTheLogAsItWasUntilItIsWritableAgain) {
    std::string kept = Record(0);
    kept += Record(1);
    PlatformSetReadOnlyFolder(top_ + "/Track Log");
    for (int n = 2; n < 5; ++n) Record(n);
    EXPECT_EQ(Log(), kept);
    EXPECT_EQ(recordedTrackWorld.count, 5);
    PlatformSetReadOnlyFolder("");
    const std::string next = Record(5);
    EXPECT_EQ(Log(), kept + next);
    EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

TEST_F(TrackFault, ReadOnlyFolderFromTheStartMakesNoFile) {
    PlatformSetReadOnlyFolder(top_ + "/Track Log");
    for (int n = 0; n < 3; ++n) Record(n);
    EXPECT_TRUE(std::filesystem::is_empty(top_ + "/Track Log"));
    EXPECT_EQ(recordedTrackWorld.count, 3);
    EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

// The timer's tick goes the same way: silent, the link and the logger left running.
TEST_F(TrackFault, TheTimersTickOnFullStorageGoesOn) {
    const std::string kept = Record(0);
    PlatformSetDiskSpace(0);
    mapModel.FixOnWorld = MapPoint{1, 50.5, 8.5, 0, 0, 0, 0};
    const DWORD before = GetTickCount();
    TrackTimerTick(nullptr);
    EXPECT_EQ(GetTickCount(), before);
    EXPECT_EQ(Log(), kept);
    EXPECT_EQ(settings.trackLoggerEnabled, 1);
    EXPECT_EQ(recordedTrackWorld.count, 2);
    EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

}  // namespace
