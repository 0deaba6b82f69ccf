// GPX files read by the program itself: gpsbabel's tracks give exactly the points and times it
// wrote, in order; a real file cut at every 1 KiB is refused each time with the log viewed
// before kept whole; gpsbabel's waypoints are drawn on a calibrated map with their own icons.
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/poi_records.h"
#include "mapview/track_lists.h"
#include "mapmodel/calibration.h"
#include "mapview/map_adoption.h"
#include "mapmodel/projection.h"
#include "mapview/gpx_files.h"
#include "mapview/gpx_reader.h"
#include "mapview/poi_layer.h"
#include "mapview/point_caps.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "platform/internal/profile.h"
#include "platform/ui/msgbox.h"
#include "tests/mapview/gpx_files.h"
#include "tests/mapmodel/map_model_fixture.h"
#include "tests/mapview/map_fixture.h"
#include "tests/mapview/poi_icon_shot.h"
#include "tests/support/temp_folder.h"
#include "tests/views/test_canvas.h"
#include "tests/views/view_screen.h"

namespace {

// Checks the program's own GPX reading against files that gpsbabel writes from a demo drive or
// from a small table. The first test feeds the bytes straight to the reader, while the two
// fixtures go through the loaders for a viewed log and for points of interest. Those loaders work
// on global state (the viewed log's lists and path, the POI list, the map and its calibration), so
// the fixtures set it up before a test and clear it afterwards. Both fixtures point the profile's
// root at a temporary folder, so a path such as \cut.gpx names a file there.
std::string DemoNmea() { return std::string(SATROVA_SOURCE_DIR) + "/resources/demo/demo.nmea"; }

// The context is the vector given to StartGpxReader. Returning 1 asks for the next point, so this
// sink never ends the read early.
int Take(void *context, const GpxPoint &p) {
    static_cast<std::vector<GpxPoint> *>(context)->push_back(p);
    return 1;
}

TEST(GpxFiles, GpsbabelTracksOfBothVersionsGiveExactlyItsPointsAndTimesInOrder) {
    TempFolder temp("satrova-gpx-files");
    for (const char *version : {"gpx,gpxver=1.0", "gpx,gpxver=1.1"}) {
        SCOPED_TRACE(version);
        // Both versions share this name, so the second run replaces the first file; writing,
        // reading and comparing have to stay within one pass.
        const std::string file = temp.File("track.gpx");
        ASSERT_EQ(Gpsbabel({"-i", "nmea", "-f", DemoNmea(), "-o", version, "-F", file}), 0);
        const std::string gpx = ReadWholeFile(file);
        const std::vector<ScannedPoint> expected = ScanPoints(gpx, "trkpt");
        // The floor keeps the loop below from passing on an empty or nearly empty track.
        ASSERT_GT(expected.size(), 1000u);
        std::vector<GpxPoint> points;
        GpxReader reader;
        // Route points are asked for as well, so a route point delivered by mistake would upset
        // the count compared below.
        ASSERT_EQ(StartGpxReader(&reader, GPX_TRACK_POINT | GPX_ROUTE_POINT, Take, &points), 1);
        FeedGpxReader(&reader, reinterpret_cast<const unsigned char *>(gpx.data()), gpx.size());
        const GpxReadResult result = FinishGpxReader(&reader);
        ASSERT_EQ(result.status, GPX_READ_DONE) << result.error;
        EXPECT_EQ(result.skippedTrackPoints, 0);
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); i++) {
            // The doubles are compared exactly, without a tolerance, so a parser that rounds the
            // last digit differently fails here.
            EXPECT_EQ(points[i].latitude, expected[i].latitude) << i;
            EXPECT_EQ(points[i].longitude, expected[i].longitude) << i;
            char time[64];
            // The calendar fields go back into the text form the file uses, with zeros filled in,
            // so one comparison covers all six. Milliseconds are not part of it.
            std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:%02dZ", points[i].utc.wYear, points[i].utc.wMonth,
                          points[i].utc.wDay, points[i].utc.wHour, points[i].utc.wMinute, points[i].utc.wSecond);
            EXPECT_EQ(points[i].hasTime, 1) << i;
            EXPECT_EQ(time, expected[i].time) << i;
        }
    }
}

class GpxOnDevice : public testing::Test {
protected:
    void SetUp() override {
        ResetMapModel();
        mapModel.MapMode = MAP_MODE_WORLD;
        CreateTrackLock();
        // The copy must be taken before the root changes, or TearDown would put the temporary
        // folder back as the profile's root.
        saved_ = PlatformMutableProfile();
        PlatformMutableProfile().root = temp_.Path();
        PlatformStartMessageBoxRecorder();
    }
    // The lists and the path are globals that outlive the fixture, so points left here would show
    // up in the next test.
    void TearDown() override {
        PlatformStopMessageBoxRecorder();
        Clear(&viewedLogWorld);
        Clear(&viewedLogMap);
        viewedLogPath[0] = 0;
        PlatformMutableProfile() = saved_;
    }
    TempFolder temp_{"satrova-gpx-device"};
    DeviceProfile saved_;
};

// The viewed log's points as numbers and times, to compare whole.
std::vector<std::string> Viewed() {
    // One string per node, in list order, lets a single vector comparison cover the count, the
    // order, the coordinates and the times.
    std::vector<std::string> all;
    for (const PointNode<TrackPoint> *n = viewedLogWorld.head; n; n = n->next) {
        char text[96];
        const SYSTEMTIME &t = n->payload.time;
        std::snprintf(text, sizeof text, "%d %d %d-%d-%d %d:%d:%d", n->payload.x, n->payload.y, t.wYear, t.wMonth, t.wDay,
                      t.wHour, t.wMinute, t.wSecond);
        all.push_back(text);
    }
    return all;
}

TEST_F(GpxOnDevice, ARealFileCutAtEvery1KiBIsRefusedAndTheLogViewedBeforeStaysWhole) {
    ASSERT_EQ(Gpsbabel({"-i", "nmea", "-f", DemoNmea(), "-o", "gpx,gpxver=1.1", "-F", temp_.File("whole.gpx")}), 0);
    const std::string gpx = ReadWholeFile(temp_.File("whole.gpx"));
    ASSERT_GT(gpx.size(), 100000u);
    std::wcscpy(viewedLogPath, L"\\whole.gpx");
    ASSERT_EQ(ReadViewedLog(nullptr), 1);
    ASSERT_TRUE(PlatformRecordedMessageBoxes().empty());
    const std::vector<std::string> before = Viewed();
    // This proves that the whole track was loaded, so the comparisons in the loop are made against
    // a full log and not a partial one.
    ASSERT_EQ(before.size(), ScanPoints(gpx, "trkpt").size());
    // The sizes start at 0, the empty file, and stop below the full length: a file of 100,001
    // bytes would be cut at 0, 1024 and so on up to 99,328.
    for (size_t size = 0; size < gpx.size(); size += 1024) {
        SCOPED_TRACE(size);
        temp_.Write("cut.gpx", gpx.substr(0, size));
        // Without the clearing, the boxes of earlier passes would add up and the count of one
        // below would fail on the second pass.
        PlatformClearRecordedMessageBoxes();
        std::wcscpy(viewedLogPath, L"\\cut.gpx");
        ASSERT_EQ(ReadViewedLog(nullptr), 0);
        ASSERT_EQ(PlatformRecordedMessageBoxes().size(), 1u);
        const PlatformMessageBoxRecord &box = PlatformRecordedMessageBoxes()[0];
        // Searching backwards from position 0 tests for a prefix. The reason after the colon
        // depends on where the cut fell, so it is left open.
        EXPECT_EQ(box.text.rfind(L"cut.gpx cannot be read as GPX: ", 0), 0u);
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        ASSERT_EQ(Viewed(), before);
    }
}

// gpsbabel's waypoints on a 400 x 300 map from 54 N 9 E to 53 N 11 E: each icon cell where the
// calibration puts its point.
class GpxWaypointsOnMap : public testing::Test {
protected:
    // The order matters: the screen comes first because its window is handed to the icon loading
    // and the calibration, and the image and both reference points must be in place before
    // CalibrateAdoptedMap runs.
    void SetUp() override {
        screen_ = new ViewScreen(kPortraitLow);
        ResetMapModelForShots(kPortraitLow.dpi);
        mapModel.MapMode = MAP_MODE_LOADED;
        ASSERT_EQ(LoadPoiIcons(screen_->window()), 1);
        saved_ = PlatformMutableProfile();
        PlatformMutableProfile().root = temp_.Path();
        PlatformStartMessageBoxRecorder();
        ASSERT_EQ(AdoptMapImage(SolidImage(400, 300, 0xFFFFFF), screenMetrics.MapViewRect), 1);
        // Two opposite corners fix both scales: 2 degrees of longitude over 400 pixels and 1
        // degree of latitude over 300.
        calibration.ReferencePoints[0] = Ref(54, 9, 0, 0);
        calibration.ReferencePoints[1] = Ref(53, 11, 400, 300);
        mapModel.EnabledRefPointCount = 2;
        CalibrateAdoptedMap(screen_->window(), 1);
        ASSERT_EQ(calibration.Calibrated, 1);
    }
    void TearDown() override {
        PlatformStopMessageBoxRecorder();
        Clear(&poiFiles);
        DeletePoiIcons();
        if (mapModel.MapImage) DeleteObject(mapModel.MapImage);
        // The global handle is set to null after the deletion, so nothing that runs later can pick
        // up a freed bitmap.
        mapModel.MapImage = nullptr;
        PlatformMutableProfile().root = saved_.root;
        delete screen_;
    }
    // Takes a position through the current calibration to map pixels and then to view pixels, cut
    // to whole numbers. It gives a meaningful answer once SetUp has calibrated the map.
    static POINT Where(double latitude, double longitude) {
        MapPoint target = {};
        const PointD v = MapImageToView(GeoToImage(latitude, longitude, &target));
        return POINT{TruncToPixel(v.x), TruncToPixel(v.y)};
    }
    int IconPixelsShown(POINT p, int icon) { return PoiIconPixelsShown(*screen_, p, icon); }
    TempFolder temp_{"satrova-gpx-map"};
    DeviceProfile saved_;
    ViewScreen *screen_ = nullptr;
};

TEST_F(GpxWaypointsOnMap, EachWaypointIsDrawnWithItsOwnCategoryAtItsCalibratedPixel) {
    // The points share a longitude and lie 0.1 degree of latitude apart, about 30 map pixels, so
    // the icons stand in one column clear of each other.
    const std::string csv = temp_.Write("w.csv", "lat,lon,name,symbol\n"
                                                 "53.6,9.6,A,Airport\n"
                                                 "53.5,9.6,B,Church\n"
                                                 "53.7,9.6,C,Anchor\n");
    ASSERT_EQ(Gpsbabel({"-i", "unicsv", "-f", csv, "-o", "gpx,gpxver=1.1", "-F", temp_.File("Bank.gpx")}), 0);
    PoiFile file;
    file.iconIndex = 4;  // the category of the file's name
    ASSERT_EQ(ReadGpxPoiFile(nullptr, L"\\Bank.gpx", &file, POI_FILE_POINT_CAP), 1);
    ASSERT_EQ(file.count, 3);
    // The list takes over the file's contents, so the local must not be used after this. The list
    // has to be filled before Paint for the icons to appear.
    Append(&poiFiles, std::move(file));
    screen_->Paint();
    EXPECT_EQ(IconPixelsShown(Where(53.6, 9.6), 21), 256);
    EXPECT_EQ(IconPixelsShown(Where(53.5, 9.6), 18), 256);
    // Anchor names no category of its own, so its point takes the 4 that was set on the file
    // above.
    EXPECT_EQ(IconPixelsShown(Where(53.7, 9.6), 4), 256);
    EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

}  // namespace
