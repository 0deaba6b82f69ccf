// The track layers drawn onto a bottom-up 32-bit back buffer larger than the map area, and the
// track timer's tick with the link gone.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/track_lists.h"
#include "shell/settings.h"
#include "app/start_stop.h"
#include "shell/key_state.h"
#include "mapview/map_zoom.h"
#include "mapview/pan_step.h"
#include "mapview/track_draw.h"
#include "mapview/track_log.h"
#include "mapview/track_reader.h"
#include "platform/internal/profile.h"
#include "platform/win.h"
#include "tests/mapmodel/map_model_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Draws tracks into an off-screen buffer and checks single pixels, counts of coloured pixels or
// whole pictures against a plain reference drawing. The tests work on global state (mapModel, the
// four point lists, settings, the log paths), so the fixtures reset it first and AddAt relies on
// the origin and view centre that reset has set. BackBuffer gives the drawing code one picture by
// two routes, a DC for the lines and a raw pixel pointer for the squares. PlainTrack and
// PlainLayer form the reference, and TrackFiles adds a temporary device root for the tests that
// read and write logs.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kWidth = 260, kHeight = 300;  // the map area is 240 x 250 of it

// A memory DC over a bottom-up DIB section, white, as the Map view's back buffer.
class BackBuffer {
public:
    BackBuffer() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        // A positive height makes the section bottom-up: the first row in memory is the lowest row
        // of the picture. At and the squares drawn through pixels() both depend on this.
        info.bmiHeader.biHeight = kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t *>(bits);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
        Fill();
    }
    ~BackBuffer() {
        // The bitmap has to leave the DC before it can be deleted. Its pixel memory goes with it,
        // so bits_ and any TrackPixels taken from pixels() are dead after this.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    void Fill() {
        for (int i = 0; i < kWidth * kHeight; i++) bits_[i] = kWhite;
    }
    HDC dc() const { return dc_; }
    std::vector<uint32_t> Copy() const { return std::vector<uint32_t>(bits_, bits_ + kWidth * kHeight); }
    // Shares the DC's pixel memory instead of copying it, so lines drawn by GDI and squares
    // written straight into the array land in one picture. Copy() is the one that takes a
    // snapshot.
    TrackPixels pixels() const { return TrackPixels{bits_, kWidth, kHeight}; }
    // Screen pixel (x, y), as the copy to the screen shows it.
    uint32_t At(int x, int y) const { return bits_[(kHeight - 1 - y) * kWidth + x] & 0xFFFFFF; }
    // Counts non-white pixels where a track may not draw. The band of LayoutUnit rows at the top
    // of the area counts as outside, and the right and bottom edges are exclusive, so for kArea
    // column 239 is inside and column 240 is not.
    int CountOutside(const RECT &area) const {
        int n = 0;
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++) {
                bool inside = x >= area.left && x < area.right && y >= area.top + screenMetrics.LayoutUnit && y < area.bottom;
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
    // The lists are globals that outlive a test, so they are emptied here as well as in TearDown.
    // The model is reset first because AddAt reads its origin, and world mode is chosen so that
    // points in the world lists are the ones drawn.
    void SetUp() override {
        ResetMapModel(kArea);
        ResetMapViews(0, 1);
        mapModel.MapMode = MAP_MODE_WORLD;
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
        Append(list, TrackPoint{static_cast<int32_t>(x - mapModel.WorldOrigin.viewX + screenMetrics.ViewCentre.x),
                                static_cast<int32_t>(y - mapModel.WorldOrigin.viewY + screenMetrics.ViewCentre.y), SYSTEMTIME{}});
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
    DrawRecordedTrack(nullptr, buffer_.dc(), kArea, mapModel.FixOnMap, mapModel.FixOnWorld, buffer_.pixels());
    EXPECT_EQ(SquareCount(buffer_, 50, 100, kRecordedTrackColour), 36);
    EXPECT_EQ(SquareCount(buffer_, 150, 100, kRecordedTrackColour), 36);
    // Column 47 is the square's first, so 46 and 53 are just outside it. Pixel (53, 101) is read
    // one row below the joining line, which runs along row 100 and would otherwise colour it.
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
    // Far outside the buffer in both directions. A square written there without clipping would
    // fall outside the pixel array, and the line towards it must still stop at the edges of the
    // area.
    AddAt(&recordedTrackWorld, -40000, 900000);
    DrawRecordedTrack(nullptr, buffer_.dc(), kArea, mapModel.FixOnMap, mapModel.FixOnWorld, buffer_.pixels());
    // The square about (238, 16) would span columns 235 to 240 and rows 13 to 18. Clipping leaves
    // columns up to 239 and rows from 15, the first row below the top band.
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
    mapModel.FixOnWorld.valid = 1;
    // The fix is given in fractional screen coordinates; cutting off the fractions puts the line's
    // end at (150, 200).
    mapModel.FixOnWorld.viewX = 150.7;
    mapModel.FixOnWorld.viewY = 200.2;
    DrawRecordedTrack(nullptr, buffer_.dc(), kArea, mapModel.FixOnMap, mapModel.FixOnWorld, buffer_.pixels());
    // Polyline leaves out its final pixel, so the check reads column 149, one short of the end at
    // 150.
    EXPECT_EQ(buffer_.At(149, 200), kBlack);
    EXPECT_EQ(SquareCount(buffer_, 150, 200, kRecordedTrackColour), 0);
    // All 36 pixels keep the track colour although the black line starts at the centre of this
    // square, which shows that squares are drawn after the line.
    EXPECT_EQ(SquareCount(buffer_, 50, 200, kRecordedTrackColour), 36);
}

TEST_F(TrackDraw, TheViewedLogIsRedAndOnlyWhileLoaded) {
    AddAt(&viewedLogWorld, 60, 60);
    // The list holds a point, but viewedLogLoaded is still 0 from SetUp, so nothing may appear.
    // The second call differs only in that flag. One point gives a square and no line.
    DrawViewedLog(nullptr, buffer_.dc(), kArea, buffer_.pixels());
    EXPECT_EQ(SquareCount(buffer_, 60, 60, kViewedLogColour), 0);
    viewedLogLoaded = 1;
    DrawViewedLog(nullptr, buffer_.dc(), kArea, buffer_.pixels());
    EXPECT_EQ(SquareCount(buffer_, 60, 60, kViewedLogColour), 36);
}

TEST_F(TrackDraw, WithoutACalibratedMapTheLoadedMapModeDrawsNoTrack) {
    AddAt(&recordedTrackWorld, 50, 100);
    mapModel.MapMode = MAP_MODE_LOADED;
    DrawRecordedTrack(nullptr, buffer_.dc(), kArea, mapModel.FixOnMap, mapModel.FixOnWorld, buffer_.pixels());
    // With left equal to right no pixel is inside this rectangle, so CountOutside checks the whole
    // buffer for anything that is not white.
    EXPECT_EQ(buffer_.CountOutside(RECT{0, -1000, 0, -1000}), 0);
}

// A layer as mapping every point on every paint draws it: each stored point mapped on its own,
// the line through all of them and the fix, then a square at each point.
void PlainLayer(const BackBuffer &b, const RECT &area, const PointList<TrackPoint> &list, bool world,
                const POINT *extra, uint32_t colour) {
    std::vector<POINT> v;
    for (const PointNode<TrackPoint> *n = list.head; n; n = n->next)
        v.push_back(world ? WorldTrackToScreen(n->payload.x, n->payload.y) : MapTrackToScreen(n->payload.x, n->payload.y));
    // Taken before the live fix is appended: the fix becomes the end of the line but gets no
    // square.
    const size_t marked = v.size();
    if (extra) v.push_back(*extra);
    if (v.size() >= 2) {
        // The clip serves the line alone and must not stay on the DC for the next layer.
        // MarkTrackSquare writes to memory, where a DC's clip has no effect, so it is handed the
        // area and the band height instead.
        const int saved = SaveDC(b.dc());
        IntersectClipRect(b.dc(), area.left, area.top + screenMetrics.LayoutUnit, area.right, area.bottom);
        Polyline(b.dc(), v.data(), static_cast<int>(v.size()));
        RestoreDC(b.dc(), saved);
    }
    for (size_t i = 0; i < marked; i++) MarkTrackSquare(b.pixels(), area, screenMetrics.LayoutUnit, v[i].x, v[i].y, colour);
}

// Both layers drawn plainly, under the same conditions as DrawRecordedTrack and DrawViewedLog.
void PlainTrack(const BackBuffer &b, const RECT &area) {
    const bool world = mapModel.MapMode == MAP_MODE_WORLD;
    const bool loaded = mapModel.MapMode == MAP_MODE_LOADED && calibration.Calibrated;
    const MapPoint &fix = world ? mapModel.FixOnWorld : mapModel.FixOnMap;
    const POINT live = {TruncToPixel(fix.viewX), TruncToPixel(fix.viewY)};
    const POINT *extra = LinkRunning() && LinkValidFix() ? &live : nullptr;
    // On the loaded map the world list must hold points too, even though the map list is the one
    // drawn. The recorded track goes first, so the viewed log lies over it where they cross.
    if (recordedTrackWorld.count > 0 && (world || (loaded && recordedTrackMap.count > 0)))
        PlainLayer(b, area, world ? recordedTrackWorld : recordedTrackMap, world, extra, kRecordedTrackColour);
    if (viewedLogLoaded && viewedLogWorld.count > 0 && (world || (loaded && viewedLogMap.count > 0)))
        PlainLayer(b, area, world ? viewedLogWorld : viewedLogMap, world, nullptr, kViewedLogColour);
}

// Compares whole 32-bit values, top byte included, unlike At. Both buffers have the same size
// here, so stopping at the shorter one leaves nothing out.
int Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    return n;
}

// `count` points of a spiral about (cx, cy) out to `reach`, turned by `turn`, in steps small
// enough that many fall on the pixel of the one before.
void Spiral(PointList<TrackPoint> *list, int count, double cx, double cy, double reach, double turn) {
    for (int i = 0; i < count; i++) {
        const double t = static_cast<double>(i) / count, a = turn + t * 6 * 3.14159265358979;
        Append(list, TrackPoint{static_cast<int32_t>(cx + reach * t * std::cos(a)),
                                static_cast<int32_t>(cy + reach * t * std::sin(a)), SYSTEMTIME{}});
    }
}

// The kept screen points draw what mapping every point afresh draws, through each change that
// must make them again; each change alters the picture, so points kept past it would show.
TEST_F(TrackDraw, KeptScreenPointsDrawAsEveryPointMappedAfresh) {
    BackBuffer plain;
    RECT area = kArea;
    const double cx = screenMetrics.ViewCentre.x, cy = screenMetrics.ViewCentre.y;
    HPEN wide = CreatePen(PS_SOLID, 9, RGB(0, 128, 0));
    HGDIOBJ keptPen = nullptr, plainPen = nullptr;
    viewedLogLoaded = 1;
    SetStandInLink(1, 1);
    mapModel.FixOnWorld = MapPoint{1, 0, 0, cx + 30.4, cy - 20.6, 0, 0};
    mapModel.FixOnMap = MapPoint{1, 0, 0, cx - 10.2, cy + 40.7, 0, 0};
    // The steps build on one another: the lambdas capture by reference, so the smaller area, the
    // wide pen and the zoom stay in force for the steps after them. Their order therefore matters.
    const struct {
        const char *change;
        std::function<void()> make;
    } steps[] = {
        {"the first paint", [&] {
             Spiral(&recordedTrackWorld, 3000, cx, cy, 200, 0);
             Spiral(&viewedLogWorld, 2000, cx + 20, cy, 150, 1);
         }},
        {"points appended", [&] {
             Spiral(&recordedTrackWorld, 40, cx - 60, cy + 60, 40, 2);
             Spiral(&viewedLogWorld, 40, cx + 50, cy - 70, 30, 2);
         }},
        {"cleared and refilled to the same count", [&] {
             Clear(&recordedTrackWorld);
             // 3040 is the 3000 points of the first step plus the 40 appended, and 2040 likewise
             // for the log. A check that compares nothing but counts would take the new points for
             // the old ones.
             Spiral(&recordedTrackWorld, 3040, cx, cy, 190, 0.5);
             Clear(&viewedLogWorld);
             Spiral(&viewedLogWorld, 2040, cx + 20, cy, 160, 1.5);
         }},
        {"moved in place, then appended to", [&] {
             for (PointNode<TrackPoint> *n = viewedLogWorld.head; n; n = n->next) n->payload.x += 7;
             // Changing payloads through the nodes leaves the count as it was, so the list has to
             // be told. The append that follows would otherwise look like ten new points behind
             // 2040 unchanged ones.
             MarkRewritten(&viewedLogWorld);
             Spiral(&viewedLogWorld, 10, cx - 40, cy - 40, 20, 0);
         }},
        {"zoomed in", [&] {
             ++mapModel.WorldZoomSteps;
             keyState.zoomRequest = ZOOM_IN;
             ApplyPendingZoom(area);
         }},
        {"panned", [&] { PanStep(nullptr, area.left, area.top, area.right, area.bottom, 4, screenMetrics.LayoutUnit); }},
        {"a smaller map area", [&] { area = RECT{10, 5, 200, 230}; }},
        {"a pen nine wide, wider than a square", [&] {
             // At nine pixels the line shows on both sides of the six-pixel squares, so a piece of
             // line left out because a square would hide it now makes a difference. Both DCs get
             // the pen, or the pictures could not match.
             keptPen = SelectObject(buffer_.dc(), wide);
             plainPen = SelectObject(plain.dc(), wide);
         }},
        {"the calibrated loaded map", [&] {
             mapModel.MapMode = MAP_MODE_LOADED;
             calibration.Calibrated = 1;
             // The map is shown at 1000 / 800 = 1.25 of its image size, and the next step raises
             // that to 1400 / 800 = 1.75. The map lists are filled here for the first time; the
             // world lists keep their points, which the loaded mode also requires.
             mapModel.MapImageSize = SIZE{800, 600};
             mapModel.MapShownSize = SizeD{1000, 750};
             mapModel.MapCentreImagePoint = PointD{400, 300};
             Spiral(&recordedTrackMap, 2500, 400, 300, 180, 0.2);
             Spiral(&viewedLogMap, 1500, 380, 320, 120, 0.7);
         }},
        {"the loaded map zoomed", [&] { mapModel.MapShownSize = SizeD{1400, 1050}; }},
        {"back to the world map", [&] { mapModel.MapMode = MAP_MODE_WORLD; }},
    };
    // Still the white buffer, so the first step has to draw something to pass the check for a
    // difference.
    std::vector<uint32_t> before = buffer_.Copy();
    for (const auto &step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        buffer_.Fill();
        DrawRecordedTrack(nullptr, buffer_.dc(), area, mapModel.FixOnMap, mapModel.FixOnWorld, buffer_.pixels());
        DrawViewedLog(nullptr, buffer_.dc(), area, buffer_.pixels());
        plain.Fill();
        PlainTrack(plain, area);
        const std::vector<uint32_t> now = buffer_.Copy();
        EXPECT_EQ(Differing(now, plain.Copy()), 0);
        // Guards the test itself: a step that left the picture unchanged could not reveal points
        // wrongly kept from the step before.
        EXPECT_GT(Differing(now, before), 0);
        before = now;
    }
    // The pen must be out of both DCs before it is deleted. The map lists and the calibration flag
    // are put back here because the fixture's TearDown does not touch them.
    SelectObject(buffer_.dc(), keptPen);
    SelectObject(plain.dc(), plainPen);
    DeleteObject(wide);
    Clear(&recordedTrackMap);
    Clear(&viewedLogMap);
    calibration.Calibrated = 0;
}

// A device root of its own for the files these cases read.
class TrackFiles : public TrackDraw {
protected:
    void SetUp() override {
        TrackDraw::SetUp();
        ASSERT_FALSE(temp_.Path().empty());
        top_ = temp_.Path();
        // The whole profile is saved, not just the root, so a test may also switch on
        // failureCauses and have it undone in TearDown.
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
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and each byte comes from bits 23 to 30 because the low bits
    // of such a generator repeat after short cycles.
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
    // The mask keeps the icon bits of the box type and ignores the button bits below them.
    EXPECT_EQ(boxes[0].type & 0xF0u, static_cast<UINT>(MB_ICONERROR));
}

// With the profile's causes on, the box ends with the file's host path and the system's reason,
// and stderr gets the same line.
TEST_F(TrackFiles, AFailedOpenEndsTheBoxWithTheCause) {
    PlatformMutableProfile().failureCauses = 1;
    Write("in-the-way", "a file where a folder should be");
    // An ordinary open of a FIFO for reading waits until a writer appears. The reader is expected
    // to refuse it with an error, so the test would hang here if it did not.
    ASSERT_EQ(mkfifo((top_ + "/pipe.log").c_str(), 0644), 0);
    const struct {
        const wchar_t *path;
        std::string cause;
    } cases[] = {
        {L"\\missing.log", top_ + "/missing.log: No such file or directory"},
        {L"\\in-the-way\\x.log", top_ + "/in-the-way/x.log: Not a directory"},
        {L"\\pipe.log", top_ + "/pipe.log: Permission denied"},
        {L"\\missing.gpx", top_ + "/missing.gpx: No such file or directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cause);
        AddAt(&viewedLogWorld, 60, 60);
        std::wcscpy(viewedLogPath, c.path);
        PlatformStartMessageBoxRecorder();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadViewedLog(nullptr), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformRecordedMessageBoxes();
        PlatformStopMessageBoxRecorder();
        EXPECT_EQ(viewedLogWorld.count, 1);
        ASSERT_EQ(boxes.size(), 1u);
        // Widening byte by byte is correct for plain ASCII paths and messages such as these.
        const std::wstring cause(c.cause.begin(), c.cause.end());
        EXPECT_EQ(boxes[0].text, L"Open Track Log failed!\n" + cause);
        EXPECT_EQ(boxes[0].type & 0xF0u, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(err, "satrova: " + c.cause + "\n");
        // Leaves the list empty so that the next case again starts from exactly one point.
        Clear(&viewedLogWorld);
    }
}

TEST_F(TrackFiles, AWriteThatFailsLosesOnlyThatSample) {
    Write("kept.log", "1.000000,2.000000,,20070102 03:04:05\r\n");
    SetStandInLink(1, 1);
    settings.trackLoggerEnabled = 1;
    std::wcscpy(trackLogPath, L"\\gone\\x.log");  // a folder that is not there
    // Latitude comes before longitude in MapPoint, while a log line has longitude first, so 2.5
    // and 1.5 appear swapped in the file.
    MapPoint fix = {1, 2.5, 1.5, 0, 0, 0, 0};
    RecordTrackSample(nullptr, MapPoint{}, fix);
    EXPECT_EQ(recordedTrackWorld.count, 1) << "the sample is kept in memory";
    std::wcscpy(trackLogPath, L"\\kept.log");
    RecordTrackSample(nullptr, MapPoint{}, fix);
    std::ifstream in(top_ + "/kept.log", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 38), "1.000000,2.000000,,20070102 03:04:05\r\n");
    EXPECT_EQ(bytes.substr(38, 20), "1.500000,2.500000,,2");
    // A line is 38 bytes: two numbers with their commas take 18, the empty field's comma 1, the
    // time 17 and the line end 2. The time comes from the clock, so apart from the leading 2 of
    // its year only its length is checked.
    EXPECT_EQ(bytes.size(), 38u + 38u);
    EXPECT_EQ(bytes.substr(74), "\r\n");
    settings.trackLoggerEnabled = 0;
    trackLogPath[0] = 0;
}

TEST_F(TrackDraw, ATickWithTheLinkGoneDropsTheTrackAndSwitchesTheLoggerOff) {
    AddAt(&recordedTrackWorld, 50, 100);
    AddAt(&recordedTrackMap, 50, 100);
    settings.trackLoggerEnabled = 1;
    std::wcscpy(trackLogPath, L"\\x.log");
    // With no window SetTimer ignores the id passed in and returns one of its own, so the test
    // asks only that it is not zero.
    trackTimer = SetTimer(nullptr, 1027, 10000, nullptr);
    ASSERT_NE(trackTimer, 0u);
    TrackTimerTick(nullptr);
    EXPECT_EQ(settings.trackLoggerEnabled, 0);
    EXPECT_EQ(trackTimer, 0u);
    EXPECT_STREQ(trackLogPath, L"");
    EXPECT_EQ(recordedTrackWorld.count, 0);
    EXPECT_EQ(recordedTrackMap.count, 0);
}

}  // namespace
