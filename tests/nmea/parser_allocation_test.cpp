// The parser allocates nothing: every global operator new of this test program is counted while
// a full batch is parsed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "fix_fields.h"
#include "nmea/nmea_parser.h"
#include "nmea/talker_filter.h"
#include "tests/support/alloc_counter.h"

namespace {

// About a second of a receiver's output, repeated to fill a whole 2047-byte batch and cut there.
std::string FullBatch() {
    // One sentence of each fix type plus a full three-part GSV cycle, so the batch takes the
    // parser through its sort as well.
    std::string second =
        Nmea("GPRMC,143045.000,A,4807.0380,N,01131.0000,E,12.5,87.3,190107,,") +
        Nmea("GPGGA,143045.000,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,") +
        Nmea("GPGSA,A,3,20,01,22,13,04,23,31,11,,,,,1.8,0.9,1.5") +
        Nmea("GPGSV,3,1,10,20,78,331,45,01,59,235,47,22,41,069,,13,32,252,45") +
        Nmea("GPGSV,3,2,10,04,28,069,41,23,19,290,37,31,16,178,,11,09,183,30") +
        Nmea("GPGSV,3,3,10,32,07,047,,05,02,352,");
    std::string batch;
    while (batch.size() < 2047) batch += second;
    // The cut may fall inside a sentence, as it can when a read fills the buffer.
    batch.resize(2047);
    return batch;
}

TEST(NmeaParser, FullBatchAllocatesNothing) {
    // Built before the counter is read, because the string itself allocates.
    std::string batch = FullBatch();
    ASSERT_EQ(batch.size(), 2047u);
    GpsFix fix;
    NmeaParser parser{};
    ResetFix(&fix);
    // With the sync already used up, no RMC takes the time-setting path and the count covers plain
    // parsing.
    fix.rmcSyncPending = 0;
    long before = allocations.load();
    // Repeating the batch also carries the GSV assembly over from its cut end to its start.
    for (int i = 0; i < 10; ++i) ParseNmeaBuffer(&parser, &fix, batch.c_str());
    long after = allocations.load();
    EXPECT_EQ(after - before, 0);
    // Shows that the batch was really parsed; a parser that skipped everything would allocate
    // nothing too.
    EXPECT_EQ(Text(fix.satellitesInView), "10");
    EXPECT_EQ(Text(fix.utcTime), "143045.000");
}

// Every talker listed: a GN receiver's batch, GSV cycles of four constellations merged.
TEST(NmeaParser, GnBatchWithEveryTalkerAllocatesNothing) {
    // Five GPS satellites, three GL, two GA and two GB add up to the twelve expected below.
    std::string second =
        Nmea("GNRMC,153045.00,A,5332.7510,N,00956.2200,E,14.2,71.4,190107,,,A,V") +
        Nmea("GNGGA,153045.00,5332.7510,N,00956.2200,E,1,11,0.8,12.6,M,42.1,M,,") +
        Nmea("GNGSA,A,3,02,05,12,25,,,,,,,,,1.4,0.8,1.1,1") +
        Nmea("GPGSV,2,1,05,02,71,268,44,05,33,061,41,12,18,312,37,25,52,155,43,1") +
        Nmea("GPGSV,2,2,05,29,09,199,,1") + Nmea("GLGSV,1,1,03,68,41,287,39,75,64,102,42,84,22,033,33,1") +
        Nmea("GAGSV,1,1,02,07,47,131,40,19,28,240,36,7") + Nmea("GBGSV,1,1,02,14,36,074,38,33,59,189,41,1");
    std::string batch;
    while (batch.size() < 2047) batch += second;
    batch.resize(2047);
    // Each talker is two bare characters without a terminator, so the number of entries is passed
    // along.
    const char talkers[6][2] = {{'G', 'P'}, {'G', 'N'}, {'G', 'L'}, {'G', 'A'}, {'G', 'B'}, {'G', 'Q'}};
    // Must come before parsing, since these sentences are taken only from listed talkers.
    SetTalkerFilter(talkers, 6);
    GpsFix fix;
    NmeaParser parser{};
    ResetFix(&fix);
    fix.rmcSyncPending = 0;
    long before = allocations.load();
    for (int i = 0; i < 10; ++i) ParseNmeaBuffer(&parser, &fix, batch.c_str());
    long after = allocations.load();
    EXPECT_EQ(after - before, 0);
    EXPECT_EQ(Text(fix.satellitesInView), "12");
    // 84 is the highest PRN sent, so finding it in the last slot shows one sort across the merged
    // talkers.
    EXPECT_EQ(Text(fix.satellites[11].prn), "84");
}

}  // namespace
