// RMC time synchronisation: the local date-time it sets and the WM_APP_RMC_TIME the reader sends
// for it.
#include <gtest/gtest.h>

#include <string>

#include "shell/notify_window.h"
#include "fix_fields.h"
#include "gps/serial_link.h"
#include "nmea/nmea_parser.h"
#include "nmea/rmc_time.h"
#include "platform/internal/profile.h"
#include "platform/internal/timefmt.h"
#include "platform/timefmt.h"
#include "platform/window.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(RmcTime, CalendarFieldsFromTheText) {
    struct Case {
        const char *date, *time;
        int year, month, day, hour, minute, second, ms;
    } cases[] = {
        {"190107", "143045.250", 2007, 1, 19, 14, 30, 45, 250},
        {"190107", "143045.5", 2007, 1, 19, 14, 30, 45, 5},  // digits read as written
        {"190107", "143045.50", 2007, 1, 19, 14, 30, 45, 50},
        {"190107", "143045", 2007, 1, 19, 14, 30, 45, 0},
        {"311299", "235959.999", 2099, 12, 31, 23, 59, 59, 999},
        {"010100", "000000.000", 2000, 1, 1, 0, 0, 0, 0},
        {"", "", 20, 0, 0, 0, 0, 0, 0},                       // an empty date
        {"1901", "14", 20, 1, 19, 14, 0, 0, 0},               // short fields read what is there
    };
    for (const Case &c : cases) {
        SYSTEMTIME t;
        RmcCalendarTime(c.date, c.time, &t);
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        EXPECT_EQ(t.wYear, c.year);
        EXPECT_EQ(t.wMonth, c.month);
        EXPECT_EQ(t.wDay, c.day);
        EXPECT_EQ(t.wHour, c.hour);
        EXPECT_EQ(t.wMinute, c.minute);
        EXPECT_EQ(t.wSecond, c.second);
        EXPECT_EQ(t.wMilliseconds, c.ms);
    }
}

int rmcTimeMessages = 0;
// The record being parsed, and its GGA quality as the last time message found it.
const GpsFix *parsedFix = nullptr;
char qualityAtMessage = 'X';

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_APP_RMC_TIME) {
        ++rmcTimeMessages;
        if (parsedFix != nullptr) qualityAtMessage = parsedFix->ggaQuality;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A stand-in for the main window that counts the time messages it gets.
class RmcTimeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetTimeZone("Europe/Berlin"));
        // The window is listed in a runtime folder of its own, not in the user's.
        PlatformMutableProfile().runtime = runtime.Path();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = L"RmcTimeTest";
        ASSERT_NE(RegisterClassW(&wc), 0u);
        window = CreateWindowExW(0, L"RmcTimeTest", L"test", 0, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        notificationWindow = window;
        rmcTimeMessages = 0;
        ResetFix(&fix);
    }
    void TearDown() override {
        notificationWindow = nullptr;
        if (window) DestroyWindow(window);
        UnregisterClassW(L"RmcTimeTest", nullptr);
    }
    TempFolder runtime{"satrova-nmea"};
    HWND window = nullptr;
    GpsFix fix;
    NmeaParser parser{};
};

const std::string kRmc = Nmea("GPRMC,143045.250,A,4807.0380,N,01131.0000,E,0.0,0.0,190107,,");
// 2007-01-19 14:30:45.250 UTC in 100 ns units since 1601, and one hour later for Berlin.
const uint64_t kUtcFileTime = 128136906452500000ull;
const uint64_t kBerlinFileTime = kUtcFileTime + 36000000000ull;

TEST_F(RmcTimeWindow, FirstRmcSetsLocalTimeAndSendsOnce) {
    ParseLinkBatch(&parser, &fix, (kRmc + kRmc).c_str(), nullptr);
    EXPECT_EQ(rmcTimeMessages, 1);
    EXPECT_EQ(fix.rmcSyncPending, 0);
    EXPECT_EQ(fix.localTime, kBerlinFileTime);

    // The clock moves it on; the next RMC leaves it alone until the watchdog re-arms.
    AdvanceLocalTime(&fix, 10000000);
    ParseLinkBatch(&parser, &fix, kRmc.c_str(), nullptr);
    EXPECT_EQ(rmcTimeMessages, 1);
    EXPECT_EQ(fix.localTime, kBerlinFileTime + 10000000);

    ArmRmcSync(&fix);
    ParseLinkBatch(&parser, &fix, kRmc.c_str(), nullptr);
    EXPECT_EQ(rmcTimeMessages, 2);
    EXPECT_EQ(fix.localTime, kBerlinFileTime);
}

const std::string kGga = Nmea("GPGGA,143045.250,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,");

// The message comes between the RMC and the sentences after it in the batch.
TEST_F(RmcTimeWindow, MessageComesBeforeTheSentencesAfterTheRmc) {
    parsedFix = &fix;
    EXPECT_EQ(ParseLinkBatch(&parser, &fix, (kRmc + kGga).c_str(), nullptr), 1);
    parsedFix = nullptr;
    EXPECT_EQ(rmcTimeMessages, 1);
    EXPECT_EQ(qualityAtMessage, 0);
    EXPECT_EQ(fix.ggaQuality, '1');
}

// Without anyone to tell, the parser says where it synchronised and goes on from there.
TEST(RmcTime, ParserStopsAfterTheSynchronisingRmc) {
    ASSERT_TRUE(PlatformSetTimeZone("UTC"));
    notificationWindow = nullptr;
    GpsFix fix;
    ResetFix(&fix);
    NmeaParser parser{};
    const std::string batch = kRmc + kGga + kRmc;
    NmeaParseResult first = ParseNmeaSentences(&parser, &fix, batch.c_str());
    EXPECT_EQ(first.rmcTimeSynced, 1);
    EXPECT_EQ(first.rest, batch.c_str() + kRmc.size() - 2);  // just after the checksum
    EXPECT_EQ(fix.ggaQuality, 0);
    EXPECT_EQ(fix.localTime, kUtcFileTime);
    NmeaParseResult second = ParseNmeaSentences(&parser, &fix, first.rest);
    EXPECT_EQ(second.rmcTimeSynced, 0);
    EXPECT_EQ(second.rest, nullptr);
    EXPECT_EQ(fix.ggaQuality, '1');

    ArmRmcSync(&fix);
    EXPECT_EQ(ParseNmeaBuffer(&parser, &fix, batch.c_str()), 1);
    EXPECT_EQ(ParseNmeaBuffer(&parser, &fix, batch.c_str()), 0);
}

TEST_F(RmcTimeWindow, SummerTimeShiftsTwoHours) {
    ParseLinkBatch(&parser, &fix, Nmea("GPRMC,143045.250,A,,,,,,,190707,,").c_str(), nullptr);
    // 2007-07-19 14:30:45.250 UTC = the January instant + 181 days; CEST is UTC+2.
    EXPECT_EQ(fix.localTime, kUtcFileTime + 181ull * 864000000000ull + 72000000000ull);
}

TEST_F(RmcTimeWindow, VoidStatusStillSynchronises) {
    ParseLinkBatch(&parser, &fix, Nmea("GPRMC,143045.250,V,,,,,,,190107,,").c_str(), nullptr);
    EXPECT_EQ(rmcTimeMessages, 1);
    EXPECT_EQ(fix.localTime, kBerlinFileTime);
}

TEST_F(RmcTimeWindow, RejectedRmcDoesNotSynchronise) {
    std::string bad = kRmc;
    bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
    ParseLinkBatch(&parser, &fix, bad.c_str(), nullptr);
    ParseLinkBatch(&parser, &fix, kGga.c_str(), nullptr);
    EXPECT_EQ(rmcTimeMessages, 0);
    EXPECT_EQ(fix.rmcSyncPending, 1);
    EXPECT_EQ(fix.localTime, 0u);
}

// An empty date is no date the platform accepts: the file time is 0 before the shift to local
// time, and the sync is still used up and announced.
TEST_F(RmcTimeWindow, EmptyDateStillClearsThePendingSyncAndSends) {
    ASSERT_TRUE(PlatformSetTimeZone("UTC"));
    fix.localTime = 99;
    ParseLinkBatch(&parser, &fix, Nmea("GPRMC,143045.250,A,4807.0380,N,01131.0000,E,0.0,0.0,,,").c_str(), nullptr);
    EXPECT_EQ(rmcTimeMessages, 1);
    EXPECT_EQ(fix.rmcSyncPending, 0);
    EXPECT_EQ(fix.localTime, 0u);
}

TEST(RmcTime, NoNotificationWindowSendsNothingButSynchronises) {
    ASSERT_TRUE(PlatformSetTimeZone("UTC"));
    notificationWindow = nullptr;
    GpsFix fix;
    ResetFix(&fix);
    NmeaParser parser{};
    ParseLinkBatch(&parser, &fix, kRmc.c_str(), nullptr);
    EXPECT_EQ(fix.rmcSyncPending, 0);
    EXPECT_EQ(fix.localTime, kUtcFileTime);
}

}  // namespace
