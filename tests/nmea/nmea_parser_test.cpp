// The sentence parser: which sentences are taken and the fields they leave in the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fix_fields.h"
#include "nmea/nmea_parser.h"

namespace {

// Runs batches of sentences through ParseNmeaBuffer and compares the whole record with a list of
// expected fields, so a value stored in the wrong place fails as well as a missing one. The
// constants pair one valid sentence of a type with the fields it leaves; With and Join derive the
// other expectations from them. The table cases each start from a fresh parser and record. The
// tests after them keep both across calls, to show what survives from one batch to the next.
const std::string kRmc =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const FieldList kRmcFields = {
    {"utcTime", "123519"},  {"rmcStatus", "A"},     {"latitude", "4807.038"},
    {"latHemisphere", "N"}, {"longitude", "01131.000"}, {"lonHemisphere", "E"},
    {"speedKnots", "022.4"}, {"courseDegrees", "084.4"}, {"utcDate", "230394"},
};
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
// The time, position and 0.9 HDOP of the GGA are not expected in the record: time and position
// come from the RMC and hdop from the GSA.
const FieldList kGgaFields = {
    {"ggaQuality", "1"}, {"satellitesUsed", "08"}, {"altitude", "545.4"},
    {"altitudeUnit", "M"}, {"geoidSeparation", "46.9"}, {"geoidUnit", "M"},
};
const std::string kGsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n";
// The satellite numbers in a GSA are skipped; the record takes the mode and the three dilution
// values, sent in the order PDOP, HDOP, VDOP.
const FieldList kGsaFields = {{"fixMode", "3"}, {"pdop", "2.5"}, {"hdop", "1.3"}, {"vdop", "2.1"}};

// Concatenates without merging, so the lists passed in should name different fields.
FieldList Join(std::initializer_list<FieldList> lists) {
    FieldList all;
    for (const FieldList &l : lists) all.insert(all.end(), l.begin(), l.end());
    return all;
}

// Works on its own copy, so the shared constants stay as they are. It replaces a value but adds
// nothing: a name that is not in the list has no effect. An empty value means that the field must
// be empty.
FieldList With(FieldList fields, const std::string &name, const std::string &value) {
    for (auto &[n, v] : fields)
        if (n == name) v = value;
    return fields;
}

struct ParseCase {
    const char *name;
    std::string batch;
    FieldList expected;  // every other field must be empty
};

// A group is replaced only once the checksum has matched. That is why a rejected or cut-off RMC
// after a good one leaves the earlier values, while an empty RMC with a valid checksum clears
// them. A '$' begins a new sentence wherever it appears, even in the header or between the
// checksum digits.
std::vector<ParseCase> ParseCases() {
    // The same RMC with speed 100.4, whose checksum 0x6B has a letter digit.
    const std::string rmc6B = "GPRMC,123519,A,4807.038,N,01131.000,E,100.4,084.4,230394,003.1,W";
    // The checksum is the XOR of the characters between '$' and '*'. Going from 022.4 to 100.4
    // changes three characters by 1, 2 and 2, which leaves 1, so 6A becomes 6B. Dropping the
    // altitude unit 'M' (0x4D) from the GGA turns 47 into 0A, which gives the leading zero to
    // test.
    return {
        {"checksum in upper-case hex is accepted", kRmc, kRmcFields},
        {"checksum letter in upper case is accepted", "$" + rmc6B + "*6B\r\n",
         With(kRmcFields, "speedKnots", "100.4")},
        {"checksum letter in lower case is rejected", "$" + rmc6B + "*6b\r\n", {}},
        {"checksum 0x0A is sent as 0A",
         "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,,46.9,M,,*0A\r\n",
         With(kGgaFields, "altitudeUnit", "")},
        {"checksum 0x0A without its leading 0 is rejected",
         "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,,46.9,M,,*A\r\n", {}},
        {"wrong checksum is rejected",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B\r\n", {}},
        {"RMC of another talker is ignored",
         Nmea("GNRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), {}},
        {"GLL is ignored", Nmea("GPGLL,4916.45,N,12311.12,W,225444,A"), {}},
        {"unknown sentence before a known one", Nmea("GPZDA,201530.00,04,07,2002,00,00") + kGsa,
         kGsaFields},
        {"RMC broken off in its time field gives way to the GGA after it",
         "$GPRMC,12" + kGga, kGgaFields},
        {"sentence without checksum gives way to the next",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W\r\n" + kGga,
         kGgaFields},
        {"a '$' among the checksum digits gives way to the next sentence",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6" + kGga, kGgaFields},
        {"a '$' among the header characters gives way to the next sentence", "$GPR" + kGsa,
         kGsaFields},
        {"GGA ending before field 12 leaves the rest of its group empty",
         kGga + Nmea("GPGGA,123520,4807.038,N,01131.000,E,2,07,1.0,612.0"),
         {{"ggaQuality", "2"}, {"satellitesUsed", "07"}, {"altitude", "612.0"}}},
        {"11-character longitude is cut to 10",
         Nmea("GPRMC,123519,A,4807.038,N,01131.00000,E,022.4,084.4,230394,003.1,W"),
         With(kRmcFields, "longitude", "01131.0000")},
        {"over-long fields are cut and the rest of the field skipped",
         Nmea("GPGGA,123519,4807.038,N,01131.000,E,1,123,0.9,545.4,M,46.9,M,,") +
             Nmea("GPGSA,A,3,,,,,,,,,,,,,12.345678,1.3,2.1"),
         Join({With(kGgaFields, "satellitesUsed", "12"), With(kGsaFields, "pdop", "12.3456")})},
        {"GSA", kGsa, kGsaFields},
        {"one-character fields take the first character",
         Nmea("GPGSA,A,3D,,,,,,,,,,,,,2.5,1.3,2.1"), kGsaFields},
        {"a rejected RMC keeps the previous RMC values",
         kRmc + "$GPRMC,130000,V,0000.000,S,00000.000,W,0.0,0.0,010100,,*00\r\n", kRmcFields},
        {"an RMC cut off by the end of the batch keeps the previous values",
         kRmc + "$GPRMC,130000,V,0000.000,S,00000.000,W,0.0,0.0,0101", kRmcFields},
        {"an empty RMC clears its group",
         kRmc + Nmea("GPRMC,"), {}},
        {"the four types in one batch, with noise between",
         "noise$$GP\r\n" + kRmc + "\r\n" + kGga + "junk*00" + kGsa +
             Nmea("GPGSV,1,1,02,05,10,100,20,02,20,200,"),
         Join({kRmcFields, kGgaFields, kGsaFields, {{"satellitesInView", "02"}},
               SatelliteFields({{"02", "20", "200", ""}, {"05", "10", "100", "20"}})})},
        {"empty batch", "", {}},
        {"a lone '$'", "$", {}},
        {"a header cut off by the end", "$GPRMC", {}},
        {"a checksum cut off by the end", "$GPGSA,A,3,,,,,,,,,,,,,2.5,1.3,2.1*3", {}},
    };
}

TEST(NmeaParser, SentencesLeaveTheirFields) {
    for (const ParseCase &c : ParseCases()) {
        SCOPED_TRACE(c.name);
        GpsFix fix;
        NmeaParser parser{};
        ResetFix(&fix);
        ParseNmeaBuffer(&parser, &fix, c.batch.c_str());
        // CompareFields returns a description of the differences, so an empty string means
        // agreement.
        EXPECT_EQ(CompareFields(fix, c.expected), "") << "batch: " << c.batch;
    }
}

TEST(NmeaParser, NullTextDoesNothing) {
    GpsFix fix;
    NmeaParser parser{};
    ResetFix(&fix);
    // The record is filled first, so a null batch that cleared anything would show.
    ParseNmeaBuffer(&parser, &fix, kRmc.c_str());
    ParseNmeaBuffer(&parser, &fix, nullptr);
    EXPECT_EQ(CompareFields(fix, kRmcFields), "");
}

// A sentence that straddles two batches is lost in both.
TEST(NmeaParser, SentenceSplitAcrossBatchesIsLost) {
    GpsFix fix;
    NmeaParser parser{};
    ResetFix(&fix);
    // Thirty characters end just after "01131", inside the longitude. The second part therefore
    // has no '$' to start from, and the parser keeps no partial sentence between calls.
    std::string first = kGga.substr(0, 30);
    std::string second = kGga.substr(30);
    ParseNmeaBuffer(&parser, &fix, first.c_str());
    ParseNmeaBuffer(&parser, &fix, second.c_str());
    EXPECT_EQ(CompareFields(fix, {}), "");
}

// The group cleared before an RMC is exactly its own: GGA, GSA and GSV values stay.
TEST(NmeaParser, EachTypeClearsOnlyItsGroup) {
    GpsFix fix;
    NmeaParser parser{};
    ResetFix(&fix);
    std::string gsv = Nmea("GPGSV,1,1,01,07,45,090,33");
    ParseNmeaBuffer(&parser, &fix, (kGga + kGsa + gsv).c_str());
    // This RMC carries just time, status and date. Its status V does not stop these from being
    // stored.
    ParseNmeaBuffer(&parser, &fix, Nmea("GPRMC,235959.999,V,,,,,,,311299,,").c_str());
    EXPECT_EQ(CompareFields(fix, Join({kGgaFields, kGsaFields, {{"satellitesInView", "01"}},
                                       SatelliteFields({{"07", "45", "090", "33"}}),
                                       {{"utcTime", "235959.999"}, {"rmcStatus", "V"},
                                        {"utcDate", "311299"}}})),
              "");
}

}  // namespace
