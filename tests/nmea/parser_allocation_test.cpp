// The parser allocates nothing: every global operator new of this test program is counted while
// a full batch is parsed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "fix_fields.h"
#include "nmea/nmea_parser.h"
#include "tests/support/alloc_counter.h"

namespace {

// About a second of a receiver's output, repeated to fill a whole 2047-byte batch and cut there.
std::string FullBatch() {
    std::string second =
        Nmea("GPRMC,143045.000,A,4807.0380,N,01131.0000,E,12.5,87.3,190107,,") +
        Nmea("GPGGA,143045.000,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,") +
        Nmea("GPGSA,A,3,20,01,22,13,04,23,31,11,,,,,1.8,0.9,1.5") +
        Nmea("GPGSV,3,1,10,20,78,331,45,01,59,235,47,22,41,069,,13,32,252,45") +
        Nmea("GPGSV,3,2,10,04,28,069,41,23,19,290,37,31,16,178,,11,09,183,30") +
        Nmea("GPGSV,3,3,10,32,07,047,,05,02,352,");
    std::string batch;
    while (batch.size() < 2047) batch += second;
    batch.resize(2047);
    return batch;
}

TEST(NmeaParser, FullBatchAllocatesNothing) {
    std::string batch = FullBatch();
    ASSERT_EQ(batch.size(), 2047u);
    GpsFix fix;
    ResetFix(&fix);
    fix.rmcSyncPending = 0;
    long before = allocations.load();
    for (int i = 0; i < 10; ++i) ParseNmeaBuffer(&fix, batch.c_str());
    long after = allocations.load();
    EXPECT_EQ(after - before, 0);
    EXPECT_EQ(Text(fix.satellitesInView), "10");
    EXPECT_EQ(Text(fix.utcTime), "143045.000");
}

}  // namespace
