// The reader thread and the batch: one parse and one WM_APP_FIX_UPDATE per watchdog second, the
// overflow rule, NUL bytes, and a fix record the user-interface thread always sees whole.
#include <string>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "link_fixture.h"
#include "platform/internal/serial_script.h"

namespace {

class Reader : public LinkTest {};

TEST_F(Reader, OneBurstPerSecondGivesOneParseAndOneUpdatePerSecond) {
    const int t0 = static_cast<int>(GetTickCount());
    Start();
    ASSERT_EQ(serialLink.running, 1);
    for (int second = 0; second <= 5; second++) {
        Push(Burst(second));
        Advance(1000);
    }
    // The first burst waits for the first tick; from then on each burst is parsed as it comes.
    ASSERT_EQ(gWindowLog.fixUpdates, 5);
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(FromOneBurst(gWindowLog.fixes[i]));
        EXPECT_EQ(BurstSecond(gWindowLog.fixes[i]), i + 1);
        EXPECT_EQ(gWindowLog.updateTicks[i] - t0, 1000 * (i + 1));
    }
    EXPECT_EQ(serialLink.validFix, 1);
    EXPECT_EQ(std::string(DisplayFix().utcTime), "153005.00");
}

TEST_F(Reader, MoreThan2047BytesBeforeATickDropTheReadAndFlushAtOnce) {
    settings.logNmea = 1;
    std::string first, dropped;
    while (first.size() + Burst(1).size() < 1500) first += Burst(1);
    while (first.size() + dropped.size() < 2048) dropped += Burst(2);
    ASSERT_LE(dropped.size(), 1024u);  // one read

    Start();
    Push(first);
    EXPECT_EQ(gWindowLog.fixUpdates, 0);
    Push(dropped);
    // Flushed without a tick; the read that did not fit is not parsed.
    ASSERT_EQ(gWindowLog.fixUpdates, 1);
    EXPECT_EQ(BurstSecond(gWindowLog.fixes[0]), 1);
    EXPECT_TRUE(FromOneBurst(gWindowLog.fixes[0]));

    Advance(1000);
    Push(Burst(3));
    ASSERT_EQ(gWindowLog.fixUpdates, 2);
    EXPECT_EQ(BurstSecond(gWindowLog.fixes[1]), 3);
    Stop();
    // The log misses nothing, the dropped read included.
    EXPECT_EQ(ReadHostFile(Host("docs/My GPS/NMEA0183/20070119153045_NMEA0183.log")), first + dropped + Burst(3));
}

TEST_F(Reader, ANulByteEndsTheTextOfItsReadWhileTheLogKeepsEveryByte) {
    settings.logNmea = 1;
    const std::string rmc = Sentence("GPRMC,153001.00,A,4807.0001,N,01131.0000,E,12.5,54.7,190107,,");
    const std::string hidden = Sentence("GPGGA,153007.00,4807.0007,N,01131.0000,E,1,08,0.9,7.0,M,46.9,M,,");
    const std::string gga = Sentence("GPGGA,153002.00,4807.0002,N,01131.0000,E,1,08,0.9,99.0,M,46.9,M,,");
    const std::string read1 = rmc + std::string(1, '\0') + hidden;
    Start();
    Push(read1);
    Advance(1000);
    Push(gga);
    ASSERT_EQ(gWindowLog.fixUpdates, 1);
    const GpsFix &fix = gWindowLog.fixes[0];
    EXPECT_EQ(std::string(fix.utcTime), "153001.00");
    // The GGA after the NUL is gone; the next read's GGA follows the text before the NUL.
    EXPECT_EQ(std::string(fix.altitude), "99.0");
    Stop();
    EXPECT_EQ(ReadHostFile(Host("docs/My GPS/NMEA0183/20070119153045_NMEA0183.log")), read1 + gga);
}

TEST_F(Reader, TheDisplayedFixIsNeverTornWhileTheReaderParses) {
    Start();
    for (int round = 0; round < 20; round++) {
        Advance(1000);
        // No settling: the reader reads and parses while this thread reads the record.
        const std::string burst = Burst(round);
        PlatformScriptPortPush(5, burst.data(), burst.size());
        for (int i = 0; i < 2000; i++) {
            const GpsFix &fix = DisplayFix();
            if (fix.utcTime[0] != 0) {
                ASSERT_TRUE(FromOneBurst(fix)) << "round " << round;
            }
        }
        ASSERT_TRUE(PlatformSettle());
        ASSERT_EQ(BurstSecond(DisplayFix()), round);
    }
    EXPECT_EQ(gWindowLog.fixUpdates, 20);
}

TEST_F(Reader, TheRmcTimeReachesTheShownRecordOnlyWhenItWasSynchronised) {
    auto LocalTimeOf = [](int second) {
        SYSTEMTIME utc = {2007, 1, 0, 19, 15, 30, static_cast<WORD>(second), 0};
        FILETIME u, l;
        EXPECT_TRUE(SystemTimeToFileTime(&utc, &u));
        EXPECT_TRUE(FileTimeToLocalFileTime(&u, &l));
        return (static_cast<uint64_t>(l.dwHighDateTime) << 32) | l.dwLowDateTime;
    };
    Start();
    Push(Burst(0));
    Advance(1000);
    Push(Burst(1));
    EXPECT_EQ(gWindowLog.rmcTimes, 1);
    EXPECT_EQ(LocalTime(&DisplayFix()), LocalTimeOf(0));  // the first RMC of the batch
    // The window that starts its clock on the message finds the new time already shown.
    ASSERT_EQ(gWindowLog.rmcShownTimes.size(), 1u);
    EXPECT_EQ(gWindowLog.rmcShownTimes[0], LocalTimeOf(0));
    // The clock timer moves the shown time on; batches without a synchronisation leave it.
    AdvanceLocalTime(LinkFix(), 3 * 10000000ull);
    for (int second = 2; second <= 9; second++) {
        Advance(1000);
        Push(Burst(second));
        EXPECT_EQ(LocalTime(&DisplayFix()), LocalTimeOf(3)) << second;
    }
    EXPECT_EQ(gWindowLog.rmcTimes, 1);
    // The tenth tick asks for a new synchronisation.
    Advance(1000);
    Push(Burst(10));
    EXPECT_EQ(gWindowLog.rmcTimes, 2);
    EXPECT_EQ(LocalTime(&DisplayFix()), LocalTimeOf(10));
    ASSERT_EQ(gWindowLog.rmcShownTimes.size(), 2u);
    EXPECT_EQ(gWindowLog.rmcShownTimes[1], LocalTimeOf(10));
}

}  // namespace
