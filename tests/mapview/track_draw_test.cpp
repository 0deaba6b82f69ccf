// The track layers drawn onto a bottom-up 32-bit back buffer larger than the map area, and the
// track timer's tick with the link gone.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/global_objects.h"
#include "shell/settings.h"
#include "app/start_stop.h"
#include "mapview/track_draw.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "platform/internal/profile.h"
#include "platform/win.h"
#include "tests/mapmodel/map_model_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kWidth = 260, kHeight = 300;  // the map area is 240 x 250 of it

// A memory DC over a bottom-up DIB section, white, as the Map view's back buffer.
class BackBuffer {
public:
    BackBuffer() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t *>(bits);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < kWidth * kHeight; i++) bits_[i] = kWhite;
    }
    ~BackBuffer() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    TrackPixels pixels() const { return TrackPixels{bits_, kWidth, kHeight}; }
    // Screen pixel (x, y), as the copy to the screen shows it.
    uint32_t At(int x, int y) const { return bits_[(kHeight - 1 - y) * kWidth + x] & 0xFFFFFF; }
    int CountOutside(const RECT &area) const {
        int n = 0;
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++) {
                bool inside = x >= area.left && x < area.right && y >= area.top + LayoutUnit && y < area.bottom;
                n += !inside && At(x, y) != kWhite;
            }
        return n;
    }

private:
    HBITMAP bitmap_;
    uint32_t *bits_;
    HDC dc_;
    HGDIOBJ old_;
};

const RECT kArea = {0, 0, 240, 250};

class TrackDraw : public testing::Test {
protected:
    void SetUp() override {
        ResetMapModel(kArea);
        ResetMapViews(0, 1);
        MapMode = MAP_MODE_WORLD;
        CreateTrackLock();
        Clear(&recordedTrackWorld);
        Clear(&recordedTrackMap);
        Clear(&viewedLogWorld);
        Clear(&viewedLogMap);
        viewedLogLoaded = 0;
    }
    void TearDown() override {
        Clear(&recordedTrackWorld);
        Clear(&viewedLogWorld);
        viewedLogLoaded = 0;
        SetStandInLink(0, 0);
    }
    // A base world point that lands on screen pixel (x, y) at zoom 0.
    static void AddAt(PointList<TrackPoint> *list, int x, int y) {
        Append(list, TrackPoint{static_cast<int32_t>(x - WorldOrigin.viewX + ViewCentre.x),
                                static_cast<int32_t>(y - WorldOrigin.viewY + ViewCentre.y), SYSTEMTIME{}});
    }
    BackBuffer buffer_;
};

// Pixels of the 6 x 6 square about (x, y) that have the colour.
int SquareCount(const BackBuffer &b, int x, int y, uint32_t colour) {
    int n = 0;
    for (int k = y - 3; k <= y + 2; k++)
        for (int j = x - 3; j <= x + 2; j++) n += b.At(j, k) == colour;
    return n;
}

TEST_F(TrackDraw, SquaresMarkTheSampledPlacesOnTheWorldMap) {
    AddAt(&recordedTrackWorld, 50, 100);
    AddAt(&recordedTrackWorld, 150, 100);
    DrawRecordedTrack(nullptr, buffer_.dc(), kArea, FixOnMap, FixOnWorld, buffer_.pixels());
    EXPECT_EQ(SquareCount(buffer_, 50, 100, kRecordedTrackColour), 36);
    EXPECT_EQ(SquareCount(buffer_, 150, 100, kRecordedTrackColour), 36);
    EXPECT_EQ(buffer_.At(47, 100), kRecordedTrackColour);
    EXPECT_EQ(buffer_.At(46, 100), kWhite);
    EXPECT_EQ(buffer_.At(53, 101), kWhite);
    EXPECT_EQ(buffer_.At(50, 96), kWhite);
    EXPECT_EQ(buffer_.At(50, 103), kWhite);
    // The line between them, in the DC's pen.
    EXPECT_EQ(buffer_.At(100, 100), kBlack);
    EXPECT_EQ(buffer_.At(100, 101), kWhite);
}

TEST_F(TrackDraw, SquaresAndTheLineAreClippedToTheMapArea) {
    AddAt(&recordedTrackWorld, 238, 16);   // over the right edge and into the top band
    AddAt(&recordedTrackWorld, 120, 249);  // over the bottom edge
    AddAt(&recordedTrackWorld, 255, 280);  // outside the area, inside the buffer
    AddAt(&recordedTrackWorld, -40000, 900000);
    DrawRecordedTrack(nullptr, buffer_.dc(), kArea, FixOnMap, FixOnWorld, buffer_.pixels());
    EXPECT_EQ(buffer_.At(239, 15), kRecordedTrackColour);
    EXPECT_EQ(buffer_.At(239, 14), kWhite);
    EXPECT_EQ(buffer_.At(240, 16), kWhite);
    EXPECT_EQ(buffer_.At(120, 249), kRecordedTrackColour);
    EXPECT_EQ(buffer_.At(120, 250), kWhite);
    EXPECT_EQ(buffer_.CountOutside(kArea), 0);
}

TEST_F(TrackDraw, WhileRunningTheLineReachesTheFixWithoutASquareThere) {
    SetStandInLink(1, 1);
    AddAt(&recordedTrackWorld, 50, 200);
    FixOnWorld.valid = 1;
    FixOnWorld.viewX = 150.7;
    FixOnWorld.viewY = 200.2;
    DrawRecordedTrack(nullptr, buffer_.dc(), kArea, FixOnMap, FixOnWorld, buffer_.pixels());
    EXPECT_EQ(buffer_.At(149, 200), kBlack);
    EXPECT_EQ(SquareCount(buffer_, 150, 200, kRecordedTrackColour), 0);
    EXPECT_EQ(SquareCount(buffer_, 50, 200, kRecordedTrackColour), 36);
}

TEST_F(TrackDraw, TheViewedLogIsRedAndOnlyWhileLoaded) {
    AddAt(&viewedLogWorld, 60, 60);
    DrawViewedLog(nullptr, buffer_.dc(), kArea, buffer_.pixels());
    EXPECT_EQ(SquareCount(buffer_, 60, 60, kViewedLogColour), 0);
    viewedLogLoaded = 1;
    DrawViewedLog(nullptr, buffer_.dc(), kArea, buffer_.pixels());
    EXPECT_EQ(SquareCount(buffer_, 60, 60, kViewedLogColour), 36);
}

TEST_F(TrackDraw, WithoutACalibratedMapTheLoadedMapModeDrawsNoTrack) {
    AddAt(&recordedTrackWorld, 50, 100);
    MapMode = MAP_MODE_LOADED;
    DrawRecordedTrack(nullptr, buffer_.dc(), kArea, FixOnMap, FixOnWorld, buffer_.pixels());
    EXPECT_EQ(buffer_.CountOutside(RECT{0, -1000, 0, -1000}), 0);
}

// A device root of its own for the files these cases read.
class TrackFiles : public TrackDraw {
protected:
    void SetUp() override {
        TrackDraw::SetUp();
        ASSERT_FALSE(temp_.Path().empty());
        top_ = temp_.Path();
        saved_ = PlatformMutableProfile();
        PlatformMutableProfile().root = top_;
    }
    void TearDown() override {
        PlatformMutableProfile() = saved_;
        viewedLogPath[0] = 0;
        TrackDraw::TearDown();
    }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream out(top_ + "/" + name, std::ios::binary);
        out << bytes;
    }
    TempFolder temp_{"satrova-trackfiles"};
    std::string top_;
    DeviceProfile saved_;
};

TEST_F(TrackFiles, TenMegabytesOfRandomBytesAreReadAndNothingIsDrawnOutsideTheMap) {
    std::string random(10 * 1024 * 1024, '\0');
    uint32_t state = 7;
    for (char &c : random) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    Write("random.log", random);
    std::wcscpy(viewedLogPath, L"\\random.log");
    ASSERT_EQ(ReadViewedLog(nullptr), 1);
    viewedLogLoaded = 1;
    DrawViewedLog(nullptr, buffer_.dc(), kArea, buffer_.pixels());
    EXPECT_EQ(buffer_.CountOutside(kArea), 0);
}

TEST_F(TrackFiles, AFileThatCannotBeOpenedKeepsTheViewedLog) {
    AddAt(&viewedLogWorld, 60, 60);
    std::wcscpy(viewedLogPath, L"\\missing.log");
    PlatformStartMessageBoxRecorder();
    EXPECT_EQ(ReadViewedLog(nullptr), 0);
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformRecordedMessageBoxes();
    PlatformStopMessageBoxRecorder();
    EXPECT_EQ(viewedLogWorld.count, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Open Track Log failed!");
    EXPECT_EQ(boxes[0].caption, L"Satrova");
    EXPECT_EQ(boxes[0].type & 0xF0u, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(TrackFiles, AWriteThatFailsLosesOnlyThatSample) {
    Write("kept.log", "1.000000,2.000000,,20070102 03:04:05\r\n");
    SetStandInLink(1, 1);
    trackLoggerEnabled = 1;
    std::wcscpy(trackLogPath, L"\\gone\\x.log");  // a folder that is not there
    MapPoint fix = {1, 2.5, 1.5, 0, 0, 0, 0};
    RecordTrackSample(nullptr, MapPoint{}, fix);
    EXPECT_EQ(recordedTrackWorld.count, 1) << "the sample is kept in memory";
    std::wcscpy(trackLogPath, L"\\kept.log");
    RecordTrackSample(nullptr, MapPoint{}, fix);
    std::ifstream in(top_ + "/kept.log", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 38), "1.000000,2.000000,,20070102 03:04:05\r\n");
    EXPECT_EQ(bytes.substr(38, 20), "1.500000,2.500000,,2");
    EXPECT_EQ(bytes.size(), 38u + 38u);
    EXPECT_EQ(bytes.substr(74), "\r\n");
    trackLoggerEnabled = 0;
    trackLogPath[0] = 0;
}

TEST_F(TrackDraw, ATickWithTheLinkGoneDropsTheTrackAndSwitchesTheLoggerOff) {
    AddAt(&recordedTrackWorld, 50, 100);
    AddAt(&recordedTrackMap, 50, 100);
    trackLoggerEnabled = 1;
    std::wcscpy(trackLogPath, L"\\x.log");
    trackTimer = SetTimer(nullptr, 1027, 10000, nullptr);
    ASSERT_NE(trackTimer, 0u);
    TrackTimerTick(nullptr);
    EXPECT_EQ(trackLoggerEnabled, 0);
    EXPECT_EQ(trackTimer, 0u);
    EXPECT_STREQ(trackLogPath, L"");
    EXPECT_EQ(recordedTrackWorld.count, 0);
    EXPECT_EQ(recordedTrackMap.count, 0);
}

}  // namespace
