// The fix record: its layout, the reset, and the groups cleared by sentence type and by Stop GPS.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "fix_fields.h"
#include "nmea/gps_fix.h"
#include "nmea/nmea_parser.h"

namespace {

// Pins the byte layout of the fix record, then checks the operations that reset, clear and
// time-stamp it. Text fields are compared through CompareFields, where an empty expected list
// means that the fields must be empty. The clearing test depends on its order: ResetFix arms the
// time sync, parsing an RMC uses it up, and a local time set after that can be told apart from one
// set by the parser.
TEST(GpsFix, FieldsLieInTheirDeclaredOrderAndWidths) {
    // The text fields lie without gaps, so each offset is the previous offset plus its size:
    // utcTime at 7 with 11 bytes puts utcDate at 18. Widening one field moves those behind it. The
    // last four rows are offsets inside SatelliteEntry, whose 21 bytes times 12 slots give the 252
    // of satellites.
    struct Case {
        const char *name;
        size_t offset, size, expectedOffset, expectedSize;
    } cases[] = {
        {"header", offsetof(GpsFix, header), sizeof(GpsFix::header), 0, 7},
        {"utcTime", offsetof(GpsFix, utcTime), sizeof(GpsFix::utcTime), 7, 11},
        {"utcDate", offsetof(GpsFix, utcDate), sizeof(GpsFix::utcDate), 18, 7},
        {"rmcStatus", offsetof(GpsFix, rmcStatus), sizeof(GpsFix::rmcStatus), 25, 1},
        {"latitude", offsetof(GpsFix, latitude), sizeof(GpsFix::latitude), 26, 10},
        {"latHemisphere", offsetof(GpsFix, latHemisphere), 1, 36, 1},
        {"longitude", offsetof(GpsFix, longitude), sizeof(GpsFix::longitude), 37, 11},
        {"lonHemisphere", offsetof(GpsFix, lonHemisphere), 1, 48, 1},
        {"speedKnots", offsetof(GpsFix, speedKnots), sizeof(GpsFix::speedKnots), 49, 7},
        {"courseDegrees", offsetof(GpsFix, courseDegrees), sizeof(GpsFix::courseDegrees), 56, 7},
        {"ggaQuality", offsetof(GpsFix, ggaQuality), 1, 63, 1},
        {"satellitesUsed", offsetof(GpsFix, satellitesUsed), sizeof(GpsFix::satellitesUsed), 64, 3},
        {"altitude", offsetof(GpsFix, altitude), sizeof(GpsFix::altitude), 67, 10},
        {"altitudeUnit", offsetof(GpsFix, altitudeUnit), 1, 77, 1},
        {"geoidSeparation", offsetof(GpsFix, geoidSeparation), sizeof(GpsFix::geoidSeparation), 78, 10},
        {"geoidUnit", offsetof(GpsFix, geoidUnit), 1, 88, 1},
        {"hdop", offsetof(GpsFix, hdop), sizeof(GpsFix::hdop), 89, 8},
        {"pdop", offsetof(GpsFix, pdop), sizeof(GpsFix::pdop), 97, 8},
        {"vdop", offsetof(GpsFix, vdop), sizeof(GpsFix::vdop), 105, 8},
        {"fixMode", offsetof(GpsFix, fixMode), 1, 113, 1},
        {"satellitesInView", offsetof(GpsFix, satellitesInView), sizeof(GpsFix::satellitesInView), 114, 3},
        {"satellites", offsetof(GpsFix, satellites), sizeof(GpsFix::satellites), 117, 252},
        {"prn", offsetof(SatelliteEntry, prn), sizeof(SatelliteEntry::prn), 0, 3},
        {"elevation", offsetof(SatelliteEntry, elevation), sizeof(SatelliteEntry::elevation), 3, 6},
        {"azimuth", offsetof(SatelliteEntry, azimuth), sizeof(SatelliteEntry::azimuth), 9, 7},
        {"snr", offsetof(SatelliteEntry, snr), sizeof(SatelliteEntry::snr), 16, 5},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.offset, c.expectedOffset) << c.name;
        EXPECT_EQ(c.size, c.expectedSize) << c.name;
    }
    // For these two the width is pinned but not the offset.
    EXPECT_EQ(sizeof(GpsFix::localTime), 8u);
    EXPECT_EQ(sizeof(GpsFix::rmcSyncPending), 4u);
}

TEST(GpsFix, ResetClearsTextAndArmsTheTimeSync) {
    GpsFix fix;
    // Filling the record with 'X' first makes a field that the reset forgets show up as text.
    std::memset(&fix, 'X', sizeof fix);
    ResetFix(&fix);
    EXPECT_EQ(CompareFields(fix, {}), "");
    EXPECT_EQ(fix.localTime, 0u);
    EXPECT_EQ(fix.rmcSyncPending, 1);
    EXPECT_EQ(RmcSyncPending(&fix), 1);
}

// Stop GPS clears the four sentence groups and nothing else.
TEST(GpsFix, ClearFixGroupsKeepsTimeSyncAndAssembly) {
    GpsFix fix;
    ResetFix(&fix);
    NmeaParser parser{};
    std::string batch =
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n" +
        Nmea("GPGSV,2,1,05,09,10,100,,03,20,200,");
    ParseNmeaBuffer(&parser, &fix, batch.c_str());
    // The RMC must have used up the sync here; otherwise the later check for 0 could not show that
    // clearing leaves it alone.
    ASSERT_EQ(fix.rmcSyncPending, 0);
    // Set after parsing, because the synchronising RMC writes localTime itself.
    SetLocalTime(&fix, 1234);
    GsvAssembly before = parser.gsvAssembly;
    // The GSV is the first of two, so the cycle is still open with two entries placed. A non-zero
    // slot is needed to notice an assembly that was reset.
    ASSERT_EQ(before.nextSlot, 2);

    ClearFixGroups(&fix);
    EXPECT_EQ(CompareFields(fix, {}), "");
    EXPECT_EQ(LocalTime(&fix), 1234u);
    EXPECT_EQ(fix.rmcSyncPending, 0);
    EXPECT_EQ(parser.gsvAssembly.nextSlot, before.nextSlot);
    EXPECT_EQ(parser.gsvAssembly.expectedCount, before.expectedCount);
    EXPECT_EQ(parser.gsvAssembly.inViewStored, before.inViewStored);
}

TEST(GpsFix, ClockAndWatchdogAccessors) {
    GpsFix fix;
    ResetFix(&fix);
    SetLocalTime(&fix, 128136906452500000ull);
    AdvanceLocalTime(&fix, 10000000);
    EXPECT_EQ(LocalTime(&fix), 128136906462500000ull);
    // ResetFix has already armed the flag, so it is lowered first to make the effect of ArmRmcSync
    // visible.
    fix.rmcSyncPending = 0;
    ArmRmcSync(&fix);
    EXPECT_EQ(fix.rmcSyncPending, 1);
}

}  // namespace
