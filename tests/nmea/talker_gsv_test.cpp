// More talkers than GP: GSV cycles of several constellations sharing the table, the GN fix, and
// a GP-only receiver giving exactly what it gives with GP alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fix_fields.h"
#include "nmea/gsv_talkers.h"
#include "nmea/nmea_parser.h"
#include "nmea/talker_filter.h"

namespace {

// The codes array is not bounds checked here, so a list must hold at most
// PLATFORM_NMEA_TALKERS_MAX names of two letters each. SetTalkerFilter takes no parser: the list
// applies to whichever parser runs next, so two runs with different lists have to follow one
// another, not alternate.
void UseTalkers(const std::vector<std::string> &list) {
    char codes[PLATFORM_NMEA_TALKERS_MAX][2];
    int count = 0;
    for (const std::string &t : list) {
        // Two bare letters without a terminator; the count passed below is what bounds the array.
        codes[count][0] = t[0];
        codes[count][1] = t[1];
        ++count;
    }
    SetTalkerFilter(codes, count);
}

// GN has to be in the list for the GN captures to yield a fix: their position and DOP sentences
// come under that talker, not under GP.
const std::vector<std::string> kAllTalkers = {"GP", "GN", "GL", "GA", "GB", "GQ"};

// Record, parser and talker list are all set anew, so one parser object can serve several runs
// without satellites or half cycles left from the run before.
void StartParser(NmeaParser *parser, GpsFix *fix, const std::vector<std::string> &talkers) {
    ResetFix(fix);
    // Set after ResetFix, so the reset cannot overwrite it.
    fix->rmcSyncPending = 0;
    ResetNmeaParser(parser);
    UseTalkers(talkers);
}

// One GSV cycle of `talker` with the given PRNs (elevation, azimuth and SNR made from the PRN).
std::vector<std::string> Cycle(const std::string &talker, const std::vector<int> &prns) {
    std::vector<std::string> out;
    // Rounds up to four satellites a message: 5 PRNs give (5 + 3) / 4 = 2 messages, 4 give 1, 8
    // give 2. An empty list gives no message at all, so a caller that takes element 0 must pass at
    // least one PRN.
    const int messages = static_cast<int>((prns.size() + 3) / 4);
    for (int m = 0; m < messages; ++m) {
        char head[32];
        // Each message repeats the cycle's full count, not the number of groups it carries: both
        // messages of a five-satellite GP cycle end their head with 05.
        std::snprintf(head, sizeof head, "%sGSV,%d,%d,%02d", talker.c_str(), messages, m + 1,
                      static_cast<int>(prns.size()));
        std::string body = head;
        // Message m carries PRNs m * 4 to m * 4 + 3, and the last one stops at the end of the
        // list. With five PRNs, message 0 has four groups and message 1 a single one.
        for (size_t i = m * 4; i < prns.size() && i < static_cast<size_t>(m * 4 + 4); ++i) {
            char group[32];
            // PRN 84 becomes ",84,84,252,44": elevation 84 % 90, azimuth 84 * 3, SNR 20 + 84 % 30.
            // Each satellite's values follow from its PRN, so a row mixed up with another
            // satellite's shows.
            std::snprintf(group, sizeof group, ",%02d,%02d,%03d,%02d", prns[i], prns[i] % 90,
                          prns[i] * 3, 20 + prns[i] % 30);
            body += group;
        }
        out.push_back(Nmea(body));
    }
    return out;
}

// The row the table should show for a PRN of Cycle. Formulas and digit widths have to stay the
// same as there, because the fields are compared as text: PRN 5 is "05", "05", "015", "25".
std::vector<std::string> Entry(int prn) {
    char p[8], e[8], a[8], s[8];
    std::snprintf(p, sizeof p, "%02d", prn);
    std::snprintf(e, sizeof e, "%02d", prn % 90);
    std::snprintf(a, sizeof a, "%03d", prn * 3);
    std::snprintf(s, sizeof s, "%02d", 20 + prn % 30);
    return {p, e, a, s};
}

// The in-view count is passed separately because it can exceed the rows: the table has room for 12
// satellites, while the count covers all that the talkers report.
FieldList Table(const std::string &inView, const std::vector<int> &prns) {
    std::vector<std::vector<std::string>> entries;
    for (int prn : prns) entries.push_back(Entry(prn));
    FieldList f = SatelliteFields(entries);
    f.push_back({"satellitesInView", inView});
    return f;
}

std::string Join(std::initializer_list<std::string> sentences) {
    std::string out;
    for (const std::string &s : sentences) out += s;
    return out;
}

// The in-view count is the sum over the talkers, 5 + 6 = 11 for gp5 with gl6. When the table is
// full, a later talker keeps only its lowest PRNs: gp6 and gl8 announce 6 + 8 = 14, so GL gets six
// slots, 65 to 70, and 71 and 72 drop out. An unfinished cycle already counts in full: gp5[0]
// brings four rows but five in view, hence "07" with two GL satellites.
TEST(TalkerGsv, CyclesOfSeveralTalkersShareTheTable) {
    // Sent out of order and split 29, 2, 12, 25 and then 5; the expected tables list the PRNs in
    // ascending order.
    const auto gp5 = Cycle("GP", {29, 2, 12, 25, 5});
    const auto gl6 = Cycle("GL", {84, 68, 75, 70, 66, 79});
    const auto gl8 = Cycle("GL", {72, 71, 70, 69, 68, 67, 66, 65});
    const auto gp6 = Cycle("GP", {30, 1, 17, 9, 22, 4});
    // Four PRNs fit one message, so gp4[0] alone is a complete GP cycle and stands for one second
    // in the cases where GL goes missing.
    const auto gp4 = Cycle("GP", {8, 3, 21, 14});
    const auto gb5 = Cycle("GB", {40, 36, 38, 37, 39});
    const auto ga5 = Cycle("GA", {33, 31, 35, 32, 34});
    struct Case {
        const char *name;
        std::vector<std::string> talkers;
        std::vector<std::string> batches;
        FieldList expected;
    } cases[] = {
        {"two talkers interleaved in one batch, each with its own message count",
         kAllTalkers, {Join({gp5[0], gl6[0], gp5[1], gl6[1]})},
         Table("11", {2, 5, 12, 25, 29, 66, 68, 70, 75, 79, 84})},
        {"the same interleaving message by message over four batches",
         kAllTalkers, {gp5[0], gl6[0], gp5[1], gl6[1]},
         Table("11", {2, 5, 12, 25, 29, 66, 68, 70, 75, 79, 84})},
        {"GP keeps the first slots even when another talker completes before it",
         kAllTalkers, {Join({gl8[0], gl8[1], gp6[0], gp6[1]})},
         Table("14", {1, 4, 9, 17, 22, 30, 65, 66, 67, 68, 69, 70})},
        {"the others take the slots left in the order they complete",
         kAllTalkers, {Join({gp4[0], gb5[0], gb5[1], ga5[0], ga5[1]})},
         Table("14", {3, 8, 14, 21, 31, 32, 33, 36, 37, 38, 39, 40})},
        {"GP's cycle in progress shows its entries as they came, then the other talker's",
         kAllTalkers, {Join({gp5[0], Cycle("GL", {70, 65})[0]})},
         Table("07", {2, 12, 25, 29, 65, 70})},
        {"a count change abandons that talker's cycle only",
         kAllTalkers,
         {Join({gp5[0], gl6[0], Nmea("GLGSV,3,2,06,70,70,210,20,66,66,198,26"), gp5[1]})},
         Table("05", {2, 5, 12, 25, 29})},
        {"a talker that is not listed is ignored",
         {"GP", "GL"}, {Join({gp4[0], gb5[0], gb5[1], gl6[0], gl6[1]})},
         Table("10", {3, 8, 14, 21, 66, 68, 70, 75, 79, 84})},
        {"without GP listed its cycles are ignored",
         {"GN", "GL"}, {Join({gp5[0], gp5[1], gl6[0], gl6[1]})},
         Table("06", {66, 68, 70, 75, 79, 84})},
        {"a talker missing for one second stays",
         kAllTalkers, {Join({gp4[0], gl6[0], gl6[1]}), gp4[0]},
         Table("10", {3, 8, 14, 21, 66, 68, 70, 75, 79, 84})},
        {"a talker missing for two seconds has left",
         kAllTalkers, {Join({gp4[0], gl6[0], gl6[1]}), gp4[0], gp4[0]},
         Table("04", {3, 8, 14, 21})},
        {"a new cycle of a talker replaces its last one",
         kAllTalkers, {Join({gp4[0], gl6[0], gl6[1]}), Join({gp4[0], Cycle("GL", {90})[0]})},
         Table("05", {3, 8, 14, 21, 90})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GpsFix fix;
        NmeaParser parser;
        StartParser(&parser, &fix, c.talkers);
        // The same parser takes all batches of a case, so a cycle begun in one batch can be
        // completed in a later one. Only the record after the last batch is compared.
        for (const std::string &batch : c.batches) ParseNmeaBuffer(&parser, &fix, batch.c_str());
        // CompareFields returns a text of the differences, empty when there are none.
        EXPECT_EQ(CompareFields(fix, c.expected), "");
    }
}

// Stop GPS clears the record: the other talkers' cycles do not come back with GP's next one.
TEST(TalkerGsv, ClearedRecordDropsTheOtherTalkers) {
    GpsFix fix;
    NmeaParser parser;
    StartParser(&parser, &fix, kAllTalkers);
    const auto gp4 = Cycle("GP", {8, 3, 21, 14});
    const auto gl2 = Cycle("GL", {70, 65});
    ParseNmeaBuffer(&parser, &fix, (gp4[0] + gl2[0]).c_str());
    // GL's satellites must be in the table first, otherwise their absence at the end would prove
    // nothing.
    ASSERT_EQ(CompareFields(fix, Table("06", {3, 8, 14, 21, 65, 70})), "");
    // Only the record is passed, the parser is not reset. GL's completed cycle must still not
    // return: if it did, the next GP cycle would give "03" with 65 and 70 instead of "01".
    ClearFixGroups(&fix);
    ParseNmeaBuffer(&parser, &fix, Cycle("GP", {9})[0].c_str());
    EXPECT_EQ(CompareFields(fix, Table("01", {9})), "");
}

// A file that cannot be opened gives an empty string, not an error, so callers have to check that
// something was read. Binary mode keeps the line ends as they are in the file.
std::string ReadSource(const std::string &name) {
    std::ifstream in(std::string(SATROVA_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The capture cut before each line starting with `first`: one batch a second.
std::vector<std::string> Seconds(const std::string &capture, const std::string &first) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < capture.size()) {
        // The search wants a line end before `first`, so a batch that itself starts with `first`
        // is not cut at its own start, and each pass moves forward. Lines ahead of the first match
        // form a batch of their own; without a match the rest is one batch.
        size_t next = capture.find("\n" + first, at);
        next = next == std::string::npos ? capture.size() : next + 1;
        out.push_back(capture.substr(at, next - at));
        at = next;
    }
    return out;
}

// Batches of at least `size` bytes ending at a line end: seconds and cycles cut anywhere, no
// sentence cut (a sentence cut by a batch's end is lost, whatever the talker).
std::vector<std::string> Chunks(const std::string &capture, size_t size) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < capture.size()) {
        // Searching from at + size puts the cut at the first line end at or beyond that offset, so
        // no sentence is split. The last batch may be shorter than size.
        size_t end = capture.find('\n', at + size);
        end = end == std::string::npos ? capture.size() : end + 1;
        out.push_back(capture.substr(at, end - at));
        at = end;
    }
    return out;
}

// The first list is taken by value, so the caller's list stays unchanged. Fields are appended as
// they are; a name present in both lists would appear twice.
FieldList With(FieldList a, const FieldList &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Values are the text of the sentences, leading zeros and decimals included. The 12 satellites
// just fill the table, in PRN order across the constellations; 29 has no SNR, which must stay
// empty and not become 0.
const FieldList kFourSystemsLastSecond = With(
    {{"utcTime", "153047.00"}, {"utcDate", "190107"}, {"rmcStatus", "A"},
     {"latitude", "5332.7552"}, {"latHemisphere", "N"}, {"longitude", "00956.2270"},
     {"lonHemisphere", "E"}, {"speedKnots", "14.2"}, {"courseDegrees", "71.4"},
     {"ggaQuality", "1"}, {"satellitesUsed", "11"}, {"altitude", "12.6"}, {"altitudeUnit", "M"},
     {"geoidSeparation", "42.1"}, {"geoidUnit", "M"},
     {"fixMode", "3"}, {"pdop", "1.4"}, {"hdop", "0.8"}, {"vdop", "1.1"},
     {"satellitesInView", "12"}},
    SatelliteFields({{"02", "71", "268", "44"}, {"05", "33", "061", "41"},
                     {"07", "47", "131", "40"}, {"12", "18", "312", "37"},
                     {"14", "36", "074", "38"}, {"19", "28", "240", "36"},
                     {"25", "52", "155", "43"}, {"29", "09", "199", ""},
                     {"33", "59", "189", "41"}, {"68", "41", "287", "39"},
                     {"75", "64", "102", "42"}, {"84", "22", "033", "33"}}));

// The time keeps this receiver's three decimals, where the other capture has two. PRNs 19 and 76
// are in view without an SNR.
const FieldList kGpsGlonassLastSecond = With(
    {{"utcTime", "091213.000"}, {"utcDate", "190107"}, {"rmcStatus", "A"},
     {"latitude", "5315.0451"}, {"latHemisphere", "N"}, {"longitude", "01024.3387"},
     {"lonHemisphere", "E"}, {"speedKnots", "22.7"}, {"courseDegrees", "188.0"},
     {"ggaQuality", "1"}, {"satellitesUsed", "10"}, {"altitude", "18.3"}, {"altitudeUnit", "M"},
     {"geoidSeparation", "43.0"}, {"geoidUnit", "M"},
     {"fixMode", "3"}, {"pdop", "2.0"}, {"hdop", "1.0"}, {"vdop", "1.7"},
     {"satellitesInView", "12"}},
    SatelliteFields({{"03", "12", "041", "31"}, {"06", "48", "276", "42"},
                     {"11", "67", "118", "45"}, {"17", "23", "302", "38"},
                     {"19", "05", "355", ""},   {"22", "39", "203", "40"},
                     {"28", "56", "087", "44"}, {"30", "14", "160", "29"},
                     {"66", "31", "250", "36"}, {"67", "72", "011", "41"},
                     {"76", "18", "143", ""},   {"82", "44", "318", "39"}}));

// GN receivers with every talker listed: the fix, the DOPs and every constellation's satellites,
// whether the reader's batches hold whole seconds or cut them anywhere.
TEST(TalkerCaptures, GnReceiversGiveTheFixAndEveryConstellation) {
    // `file` is only the label shown when a case fails; the capture itself is already cut into
    // `batches`.
    struct Case {
        const char *file;
        std::vector<std::string> batches;
        const FieldList *expected;
    };
    const std::string four = ReadSource("tests/fixtures/receivers/gn_four_systems.nmea");
    const std::string two = ReadSource("tests/fixtures/receivers/gn_gps_glonass.nmea");
    // Stops here when a capture could not be read, rather than reporting every field of an empty
    // record as a parser difference.
    ASSERT_FALSE(four.empty());
    ASSERT_FALSE(two.empty());
    const Case cases[] = {
        {"four systems by the second", Seconds(four, "$GNRMC"), &kFourSystemsLastSecond},
        {"four systems in batches of about 100 bytes", Chunks(four, 100), &kFourSystemsLastSecond},
        {"four systems in batches of about 300 bytes", Chunks(four, 300), &kFourSystemsLastSecond},
        {"four systems in one batch", {four}, &kFourSystemsLastSecond},
        {"GPS and GLONASS by the second", Seconds(two, "$GNGGA"), &kGpsGlonassLastSecond},
        {"GPS and GLONASS in batches of about 250 bytes", Chunks(two, 250), &kGpsGlonassLastSecond},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        GpsFix fix;
        NmeaParser parser;
        StartParser(&parser, &fix, kAllTalkers);
        for (const std::string &batch : c.batches) ParseNmeaBuffer(&parser, &fix, batch.c_str());
        EXPECT_EQ(CompareFields(fix, *c.expected), "");
    }
}

// With GP alone (the default) the same receiver gives no fix and only its GPS satellites.
TEST(TalkerCaptures, GnReceiverWithGpAloneGivesOnlyGpSatellites) {
    GpsFix fix;
    NmeaParser parser;
    // The expected list below holds no position, time or DOP, only the five rows that are GP's
    // share of the twelve in kFourSystemsLastSecond.
    StartParser(&parser, &fix, {"GP"});
    for (const std::string &batch : Seconds(ReadSource("tests/fixtures/receivers/gn_four_systems.nmea"), "$GNRMC"))
        ParseNmeaBuffer(&parser, &fix, batch.c_str());
    EXPECT_EQ(CompareFields(fix, With({{"satellitesInView", "05"}},
                                      SatelliteFields({{"02", "71", "268", "44"},
                                                       {"05", "33", "061", "41"},
                                                       {"12", "18", "312", "37"},
                                                       {"25", "52", "155", "43"},
                                                       {"29", "09", "199", ""}}))),
              "");
}

// A GP-only receiver with every talker listed: after every batch the record and the GSV state
// are those of GP alone, the odd cycles included.
TEST(TalkerCaptures, GpReceiverWithEveryTalkerGivesWhatGpAloneGives) {
    // The cut at 120000 bytes may fall inside a sentence; both runs are fed the same incomplete
    // end, so the comparison still holds.
    const std::string demo = ReadSource("resources/demo/demo.nmea").substr(0, 120000);
    // The last run is made of single GSV sentences that do not form regular cycles: a second
    // message without its first, a cycle of no satellites, a message numbered 0, an extra field
    // after the last group. Each is a batch of its own, so the state is compared after every one.
    std::vector<std::vector<std::string>> runs = {
        Seconds(demo, "$GPRMC"),
        Chunks(demo, 1500),
        Seconds(ReadSource("tests/fixtures/devices/gpsfake_drive.nmea"), "$GPRMC"),
        Chunks(ReadSource("tests/fixtures/devices/gpsfake_drive.nmea"), 173),
        {Nmea("GPGSV,3,1,10,20,78,331,45,01,59,235,47,22,41,069,,13,32,252,45"),
         Nmea("GPGSV,2,2,05,09,10,100,,03,20,200,"), Nmea("GPGSV,1,1,00"),
         Nmea("GPGSV,4,4,16,01,15,150,23,02,16,160,24,03,17,170,25,04,18,180,26"),
         Nmea("GPGSV,3,0,10,20,78,331,45"), Nmea("GPGSV,1,1,02,12,10,100,30,02,20,200,31,1")},
    };
    // An empty demo file would give no batches, and the loops below would then pass without
    // comparing anything.
    ASSERT_GT(runs[0].size(), 100u);
    for (const auto &batches : runs) {
        GpsFix alone, every;
        NmeaParser parser;
        StartParser(&parser, &alone, {"GP"});
        // The GP-only run goes through to its end first, with the record and the GSV state copied
        // after each batch, because the parser and the talker list are then reused for the second
        // run.
        std::vector<GpsFix> expected;
        std::vector<GsvAssembly> states;
        for (const std::string &batch : batches) {
            ParseNmeaBuffer(&parser, &alone, batch.c_str());
            expected.push_back(alone);
            states.push_back(parser.gsvAssembly);
        }
        StartParser(&parser, &every, kAllTalkers);
        for (size_t i = 0; i < batches.size(); ++i) {
            ParseNmeaBuffer(&parser, &every, batches[i].c_str());
            // Compares raw bytes up to localTime, which is checked by value on the next line. A
            // member placed after localTime would be covered by neither check.
            ASSERT_EQ(std::memcmp(&every, &expected[i], offsetof(GpsFix, localTime)), 0) << "batch " << i;
            ASSERT_EQ(every.localTime, expected[i].localTime);
            // Equal records are not enough: a differing slot or message number would show only in
            // a later batch, so the assembly state is compared as well.
            ASSERT_EQ(parser.gsvAssembly.nextSlot, states[i].nextSlot) << "batch " << i;
            ASSERT_EQ(parser.gsvAssembly.expectedCount, states[i].expectedCount);
            ASSERT_EQ(parser.gsvAssembly.currentMessage, states[i].currentMessage);
            ASSERT_EQ(parser.gsvAssembly.inViewStored, states[i].inViewStored);
        }
    }
}

}  // namespace
