// The raw NMEA log: its name, its folder by storage location, and its bytes.
#include <atomic>
#include <filesystem>
#include <string>

#include "shell/settings.h"
#include "gps/serial_link.h"
#include "link_fixture.h"
#include "gps/nmea_log.h"

namespace {

struct NameCase {
    // The third field is the day of the week, which does not appear in the name.
    SYSTEMTIME local;
    const wchar_t *name;
};

TEST(NmeaLogName, IsTheLocalDateAndTimeWithTwoDigitFields) {
    // The second case shows that 999 ms do not round the second up, the last that a year below
    // 1000 is not padded to four digits.
    const NameCase cases[] = {
        {{2007, 1, 5, 19, 15, 30, 45, 0}, L"\\20070119153045_NMEA0183.log"},
        {{2006, 12, 0, 31, 23, 59, 5, 999}, L"\\20061231235905_NMEA0183.log"},
        {{2010, 3, 1, 1, 0, 0, 0, 0}, L"\\20100301000000_NMEA0183.log"},
        {{987, 10, 1, 9, 8, 7, 6, 0}, L"\\9871009080706_NMEA0183.log"},
    };
    for (const NameCase &c : cases) {
        wchar_t name[NMEA_LOG_NAME_CHARS];
        NmeaLogFileName(c.local, name);
        EXPECT_EQ(std::wstring(name), c.name);
    }
}

class NmeaLog : public LinkTest {};

TEST_F(NmeaLog, HoldsExactlyTheBytesReceivedInAFileNamedFromTheLocalStartTime) {
    settings.logNmea = 1;
    // The rest of this sentence comes in bytes2, so the log must join the parts without adding or
    // dropping anything.
    const std::string bytes1 = Burst(0) + "$GPGSV,3,1,12,01,40,083,4";  // broken off
    // The length 9 is needed: six characters up to the line end, then 00, 01 and FF. Without it
    // the string would stop at the zero byte.
    const std::string bytes2 = std::string("6*7A\r\n\0\x01\xff", 9) + Burst(1);
    const std::string bytes3 = "$GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1*39\r\n";
    Start();
    EXPECT_EQ(std::wstring(serialLink.logPath), L"\\My Documents\\My GPS\\NMEA0183\\20070119153045_NMEA0183.log");
    Push(bytes1);
    // Time for the link to write the first batch, so the file is built from more than one write.
    Advance(1000);
    Push(bytes2);
    Push(bytes3);  // not flushed yet when the GPS stops
    Stop();
    EXPECT_EQ(FilesBelow("docs/My GPS/NMEA0183"), std::vector<std::string>{"20070119153045_NMEA0183.log"});
    EXPECT_EQ(ReadHostFile(Host("docs/My GPS/NMEA0183/20070119153045_NMEA0183.log")), bytes1 + bytes2 + bytes3);
}

TEST_F(NmeaLog, TwoStartsInTheSameSecondAppendToOneFileAndALaterStartMakesANewOne) {
    settings.logNmea = 1;
    Start();
    Push(Burst(1));
    Stop();
    Start();  // 200 ms later
    Push(Burst(2));
    Stop();
    EXPECT_EQ(FilesBelow("docs/My GPS/NMEA0183"), std::vector<std::string>{"20070119153045_NMEA0183.log"});
    EXPECT_EQ(ReadHostFile(Host("docs/My GPS/NMEA0183/20070119153045_NMEA0183.log")), Burst(1) + Burst(2));
    // Moves the local time on to 15:30:46, which changes the name and so the file.
    Advance(1000);
    Start();
    Push(Burst(3));
    Stop();
    EXPECT_EQ(FilesBelow("docs/My GPS/NMEA0183"),
              (std::vector<std::string>{"20070119153045_NMEA0183.log", "20070119153046_NMEA0183.log"}));
    EXPECT_EQ(ReadHostFile(Host("docs/My GPS/NMEA0183/20070119153046_NMEA0183.log")), Burst(3));
}

TEST_F(NmeaLog, GoesToTheStorageCardWhenChosenAndPresent) {
    settings.logNmea = 1;
    settings.storageLocation = 1;
    settings.storageCardPresent = 1;
    Start();
    Push(Burst(1));
    Stop();
    // Nothing may land in the main storage as well.
    EXPECT_TRUE(FilesBelow("docs").empty());
    EXPECT_EQ(ReadHostFile(Host("card/My Documents/My GPS/NMEA0183/20070119153045_NMEA0183.log")), Burst(1));
}

struct MissingCardCase {
    const char *name;
    // Goes into settings.storageCardPresent as it stands; the card's folder is removed in both
    // cases.
    int cardPresentAtStartUp;
};

void PrintTo(const MissingCardCase &c, std::ostream *out) { *out << c.name; }

class NmeaLogMissingCard : public LinkTest, public testing::WithParamInterface<MissingCardCase> {};

TEST_P(NmeaLogMissingCard, LogsNothingAndBreaksNothing) {
    settings.logNmea = 1;
    settings.storageLocation = 1;
    settings.storageCardPresent = GetParam().cardPresentAtStartUp;
    std::error_code error;
    std::filesystem::remove_all(Host("card"), error);  // the card is pulled
    Start();
    // A log that cannot be written must not keep the GPS from starting.
    ASSERT_EQ(serialLink.running, 1);
    for (int second = 0; second < 4; second++) {
        Push(Burst(second));
        Advance(1000);
    }
    EXPECT_EQ(gWindowLog.fixUpdates, 3);
    Stop();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(FilesBelow("docs").empty());
    // Checks the device's root too, where a log written to a path without a card might otherwise
    // turn up.
    EXPECT_TRUE(FilesBelow("root").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NmeaLogMissingCard,
                         testing::Values(MissingCardCase{"RemovedAfterStartUp", 1},
                                         MissingCardCase{"AbsentAtStartUp", 0}),
                         [](const testing::TestParamInfo<MissingCardCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(NmeaLog, SwitchingLoggingOffStopsAppendingAtTheNextBatch) {
    settings.logNmea = 1;
    Start();
    Push(Burst(0));
    Advance(1000);
    Push(Burst(1));
    // An atomic store, because the reader thread may read the setting at the same moment.
    std::atomic_ref<int>(settings.logNmea).store(0);  // as the Options dialog does while the reader runs
    Advance(1000);
    Push(Burst(2));
    Stop();
    // Burst 1 was received while logging was still on and is kept; burst 2 came after the switch
    // and is not.
    EXPECT_EQ(ReadHostFile(Host("docs/My GPS/NMEA0183/20070119153045_NMEA0183.log")), Burst(0) + Burst(1));
}

}  // namespace
