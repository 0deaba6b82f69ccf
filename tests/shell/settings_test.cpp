// The settings' initial values and the index-safe accessors.
#include <gtest/gtest.h>

#include "options_test_util.h"

namespace {

// Needs a fresh process, as CTest runs every case.
TEST(Settings, InitialValuesFromProcessStart) {
    EXPECT_TRUE(Snapshot() == InitialSettings()) << Describe(Snapshot());
    EXPECT_EQ(settings.btDeviceName[0], L'\0');
    // The options record also holds 258 name units, 0 to 257.
    EXPECT_EQ(sizeof settings.btDeviceName / sizeof settings.btDeviceName[0], 258u);
}

TEST(Settings, AccessorsKeepValuesInRangeAndFallBackOtherwise) {
    struct Case {
        int value;
        int baudIndex;
        DWORD baudRate;
        int comPort;
        int unitSystem;
        int storageLocation;
    } cases[] = {
        {0, 0, 4800, 0, 0, 0},     {1, 1, 9600, 1, 1, 1},      {2, 2, 14400, 2, 2, 0},
        {3, 3, 19200, 3, 0, 0},    {4, 4, 38400, 4, 0, 0},     {5, 5, 57600, 5, 0, 0},
        {6, 0, 4800, 6, 0, 0},     {9, 0, 4800, 9, 0, 0},      {10, 0, 4800, 0, 0, 0},
        {12, 0, 4800, 0, 0, 0},    {40, 0, 4800, 0, 0, 0},     {-1, 0, 4800, 0, 0, 0},
        {INT32_MIN, 0, 4800, 0, 0, 0},
    };
    // One raw value goes through all the accessors, each with its own range: 9 is a valid port but
    // no baud index. A value outside falls back to 0 and is not clamped to the nearest choice, so
    // baud index 6 becomes 0 and not 5.
    for (const Case &c : cases) {
        EXPECT_EQ(ValidBaudIndex(c.value), c.baudIndex) << c.value;
        // The raw index is passed in, so the lookup must handle bad ones itself: 40 and -1 give
        // 4800, the rate of index 0.
        EXPECT_EQ(BaudRateFromIndex(c.value), c.baudRate) << c.value;
        EXPECT_EQ(ValidComPort(c.value), c.comPort) << c.value;
        EXPECT_EQ(ValidUnitSystem(c.value), c.unitSystem) << c.value;
        EXPECT_EQ(ValidStorageLocation(c.value), c.storageLocation) << c.value;
    }
    // 15000 lies between two choices and still becomes 10000, so there is no rounding.
    const int intervals[][2] = {{10000, 10000}, {20000, 20000}, {30000, 30000}, {60000, 60000},
                                {0, 10000},     {15000, 10000}, {-10000, 10000}};
    for (const auto &i : intervals) EXPECT_EQ(ValidTrackIntervalMs(i[0]), i[1]) << i[0];
}

}  // namespace
