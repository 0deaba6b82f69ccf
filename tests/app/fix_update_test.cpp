// The fix-update handler: the fix placed on the maps, the alarm checked, the window repainted;
// and the statistics table's cell texts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/fix_update.h"
#include "shell/settings.h"
#include "gps/serial_link.h"
#include "mapmodel/map_state.h"
#include "mapmodel/projection.h"
#include "shell/screen_metrics.h"
#include "nmea/speed_alarm.h"
#include "shell/text_copy.h"
#include "platform/internal/backend.h"
#include "platform/internal/sound.h"
#include "platform/internal/profile.h"
#include "platform/sound.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_internal.h"
#include "platform/win.h"
#include "resources/program_resources.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks how a GPS fix reaches the screen, first as cell texts and then through OnFixUpdate and
// RefreshStatisticsTable working on a window. The fixture sets the metrics, map state, settings
// and the link's fix by hand, and SetStandInLink chooses the running and valid-fix states, so the
// handler can be called directly with no receiver. Results are read from mapModel, the recorded
// sound calls, the paint counter and the cells' texts. Much of this state is global, so SetUp puts
// it back before each test.
struct CellCase {
    const char *field;
    int width;
    const wchar_t *expected;
};

TEST(StatisticsCellText, FieldOrDash) {
    // Leaves no room for a terminating zero, so the width is the only thing that can stop the
    // read.
    const char noTerminator[3] = {'1', '2', '3'};
    // The width counts bytes, not characters: C3 A9 are two bytes that make the single character
    // U+00E9. FF cannot occur in UTF-8, so it becomes the replacement character U+FFFD.
    const CellCase cases[] = {
        {"", 3, L"-"},
        {"07", 3, L"07"},
        {"359", 7, L"359"},
        {"45", 6, L"45"},
        {noTerminator, 3, L"123"},          // a full field is read up to its width
        {"\xC3\xA9x", 5, L"\u00E9x"},        // 8-bit text is UTF-8 here
        {"\xFF", 5, L"\uFFFD"},
    };
    for (const CellCase &c : cases) {
        wchar_t out[STATS_CELL_CHARS + 1];
        // Filled first so that a missing terminator shows: the leftover X characters would join
        // the text and fail the comparison.
        for (wchar_t &ch : out) ch = L'X';
        StatisticsCellText(c.field, c.width, out);
        EXPECT_EQ(std::wstring(out), std::wstring(c.expected));
    }
}

// Counts the WM_PAINT messages that CountingProc handles. SetUp clears it after the window's first
// paint, so a test sees only its own.
int paints = 0;

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair validates the update region. Without it the window
        // would stay invalid, WM_PAINT would keep coming and the count would mean nothing.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        paints++;
        return 0;
    }
    // A nonzero answer says the background is dealt with; the class has no background brush.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class FixUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        top_ = temp_.Path();
        // Both folders lie under the temporary one and nothing is put into them here, which is why
        // the alarm sound cannot be found later.
        PlatformMutableProfile().runtime = top_ + "/run";
        PlatformMutableProfile().program = top_ + "/program";
        PlatformSoundReset();
        // TearDown destroys the window but leaves the class registered, and registering the same
        // name twice fails. In the first test there is nothing to remove, so the result is
        // ignored.
        UnregisterClassW(L"FixUpdateTest", nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = L"FixUpdateTest";
        wc.hInstance = GetModuleHandleW(nullptr);
        ASSERT_NE(RegisterClassW(&wc), 0u);
        window_ = CreateWindowW(L"FixUpdateTest", L"t", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        // Brings the first paint forward, so that the counter is cleared after it and not before.
        UpdateWindow(window_);
        paints = 0;

        // These come first because the lines below build on them: ViewCentreOf takes the rectangle
        // and the unit, and FitWorld takes the same rectangle.
        screenMetrics.LayoutUnit = 15;
        screenMetrics.ScaleBarLength = 45;
        screenMetrics.MapViewRect = RECT{0, 0, 240, 250};
        screenMetrics.ViewCentre = ViewCentreOf(screenMetrics.MapViewRect, screenMetrics.LayoutUnit);
        BuildParallelScale();
        FitWorld(screenMetrics.MapViewRect);
        ResetMapViews(0, 1);
        mapModel.MapMode = MAP_MODE_WORLD;
        // Starts with no fix placed and following not paused, so valid turning 1 must come from
        // the handler and the world map is free to move along.
        mapModel.FixOnWorld = MapPoint{};
        mapModel.FollowPaused = 0;

        GpsFix *fix = LinkFix();
        ResetFix(fix);
        fix->rmcStatus = 'A';
        // Degrees and minutes are run together in the text: 5334.3300 is 53 degrees 34.33 minutes,
        // and 00954.6000 is 9 degrees 54.6 minutes.
        CopyText(fix->latitude, "5334.3300");
        fix->latHemisphere = 'N';
        CopyText(fix->longitude, "00954.6000");
        fix->lonHemisphere = 'E';
        CopyText(fix->speedKnots, "64.80");  // 119.9 km/h
        settings.speedAlarmOn = 1;
        // Below the speed set above once that is in metric units, so a running link with a valid
        // fix has to ask for the alarm.
        settings.speedAlarmLimit = 100;
        settings.unitSystem = UNIT_METRIC;
        alarmPlaying = 0;
        wcscpy(alarmSoundPath, L"\\Program Files\\Satrova\\alarm.wav");
    }
    void TearDown() override {
        DestroyWindow(window_);
    }
    HWND window_ = nullptr;
    TempFolder temp_{"satrova-fixupdate"};
    std::string top_;
};

TEST_F(FixUpdate, RunningWithAValidFixPlacesItAndRepaints) {
    // The first argument is the running state, the second whether the fix is valid.
    SetStandInLink(1, 1);
    OnFixUpdate(window_);
    EXPECT_EQ(mapModel.FixOnWorld.valid, 1);
    EXPECT_DOUBLE_EQ(mapModel.FixOnWorld.latitude, 53 + 34.33 / 60);
    // Minutes become a fraction of a degree: 54.6 / 60 is 0.91, so the longitude is 9.91.
    EXPECT_DOUBLE_EQ(mapModel.FixOnWorld.longitude, 9 + 54.6 / 60);
    EXPECT_EQ(mapModel.WorldCentre.latitude, mapModel.FixOnWorld.latitude);  // the world map follows
    // No message loop runs in this test, so the paint must have happened before OnFixUpdate
    // returned.
    EXPECT_EQ(paints, 1);
    // Above the limit: the alarm was asked for (no alarm.wav here, so it was refused).
    ASSERT_GE(PlatformSoundCallCount(), 1);
    PlatformSoundCall call = PlatformSoundCallAt(0);
    EXPECT_FALSE(call.stop);
    // The loop flag keeps the sound going until a stop call, and the asynchronous flag lets the
    // handler return while it plays.
    EXPECT_EQ(call.flags, static_cast<DWORD>(SND_ASYNC | SND_LOOP | SND_FILENAME));
}

TEST_F(FixUpdate, WithoutAValidFixNothingIsPlacedButTheViewRepaints) {
    SetStandInLink(1, 0);
    OnFixUpdate(window_);
    EXPECT_EQ(mapModel.FixOnWorld.valid, 0);
    EXPECT_EQ(paints, 1);
    SetStandInLink(0, 0);
    OnFixUpdate(window_);
    EXPECT_EQ(mapModel.FixOnWorld.valid, 0);
    // The counter is not cleared between the two halves, so each call has added one paint.
    EXPECT_EQ(paints, 2);
    // Not running: the alarm check only stops the sound.
    int count = PlatformSoundCallCount();
    // Ends the test when nothing was recorded, as count - 1 would then be no valid index.
    ASSERT_GE(count, 1);
    EXPECT_TRUE(PlatformSoundCallAt(count - 1).stop);
}

TEST_F(FixUpdate, StatisticsTableShowsEachSatelliteField) {
    PlatformUiInit();
    for (int column = 0; column < 4; column++) {
        for (int i = 0; i < GPS_SATELLITE_SLOTS; i++) {
            // A child window carries its control id in the menu parameter, and GetDlgItemTextW
            // finds it by that id. The question mark differs from both a value and a dash, so a
            // cell that was not refreshed shows.
            HWND cell = CreateWindowW(WC_STATICW, L"?", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window_,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(StatisticsCellId(1 + i, column))),
                                      GetModuleHandleW(nullptr), nullptr);
            ASSERT_NE(cell, nullptr);
        }
    }
    // A local fix, separate from the link's: the table must show the one it is handed.
    GpsFix fix;
    ResetFix(&fix);
    CopyText(fix.satellites[0].prn, "04");
    CopyText(fix.satellites[0].elevation, "38");
    CopyText(fix.satellites[0].azimuth, "065");
    CopyText(fix.satellites[0].snr, "41");
    CopyText(fix.satellites[1].prn, "10");
    CopyText(fix.satellites[1].elevation, "4");
    CopyText(fix.satellites[1].azimuth, "25");  // not tracked: empty SNR
    RefreshStatisticsTable(window_, fix);
    auto cell = [&](int id) {
        wchar_t text[32];
        GetDlgItemTextW(window_, id, text, 32);
        return std::wstring(text);
    };
    // Ids run down a column and the columns lie 13 apart: 1052 + slot + 13 * column. The azimuth
    // of slot 1 is 1052 + 1 + 26 = 1079.
    EXPECT_EQ(cell(1052), L"04");
    EXPECT_EQ(cell(1065), L"38");
    EXPECT_EQ(cell(1078), L"065");
    EXPECT_EQ(cell(1091), L"41");
    EXPECT_EQ(cell(1053), L"10");
    EXPECT_EQ(cell(1066), L"4");
    EXPECT_EQ(cell(1079), L"25");
    EXPECT_EQ(cell(1092), L"-");
    EXPECT_EQ(cell(1063), L"-");  // slot 11, empty
    EXPECT_EQ(cell(1102), L"-");
}

}  // namespace
