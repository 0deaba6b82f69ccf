// GPGSV assembly across the sentences of a cycle, the PRN sort, and the twelve-slot limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fix_fields.h"
#include "nmea/nmea_parser.h"

namespace {

// Feeds GSV sentences to the parser and checks two results: the satellite table in the fix record
// and the GsvAssembly in the parser, which remembers how far a cycle has come. A cycle may span
// several calls, so its sentences must go through the same parser and the same record. The
// sentence constants are paired with the sorted tables they should leave, and a guarded record
// shows that surplus satellites write nowhere else. The last two tests call SortSatellitesByPrn
// directly to fix its limits and its order for equal PRNs.
const std::string kCycle10[3] = {
    Nmea("GPGSV,3,1,10,20,78,331,45,01,59,235,47,22,41,069,,13,32,252,45"),
    Nmea("GPGSV,3,2,10,04,28,069,41,23,19,290,37,31,16,178,,11,09,183,30"),
    Nmea("GPGSV,3,3,10,32,07,047,,05,02,352,"),
};
// Each entry lists PRN, elevation, azimuth and SNR. A satellite sent without SNR keeps its place
// with an empty text.
const std::vector<std::vector<std::string>> kCycle10Sorted = {
    {"01", "59", "235", "47"}, {"04", "28", "069", "41"}, {"05", "02", "352", ""},
    {"11", "09", "183", "30"}, {"13", "32", "252", "45"}, {"20", "78", "331", "45"},
    {"22", "41", "069", ""},   {"23", "19", "290", "37"}, {"31", "16", "178", ""},
    {"32", "07", "047", ""},
};

// Sixteen in view over four sentences: the fourth sentence's groups have no slot.
const std::string kCycle16[4] = {
    Nmea("GPGSV,4,1,16,30,10,010,11,29,20,020,12,28,30,030,13,27,40,040,14"),
    Nmea("GPGSV,4,2,16,26,50,050,15,25,60,060,16,24,70,070,17,23,80,080,18"),
    Nmea("GPGSV,4,3,16,22,11,110,19,21,12,120,20,20,13,130,21,19,14,140,22"),
    Nmea("GPGSV,4,4,16,01,15,150,23,02,16,160,24,03,17,170,25,04,18,180,26"),
};
// The first three sentences send PRN 30 down to 19, so the sort has to reverse the table
// completely. The fourth sends 01 to 04, which would sort to the top if any of them had been
// stored.
const std::vector<std::vector<std::string>> kCycle16Stored = {
    {"19", "14", "140", "22"}, {"20", "13", "130", "21"}, {"21", "12", "120", "20"},
    {"22", "11", "110", "19"}, {"23", "80", "080", "18"}, {"24", "70", "070", "17"},
    {"25", "60", "060", "16"}, {"26", "50", "050", "15"}, {"27", "40", "040", "14"},
    {"28", "30", "030", "13"}, {"29", "20", "020", "12"}, {"30", "10", "010", "11"},
};

// The count is expected as the text that was sent, apart from the number of entries: "16" goes
// with twelve stored satellites.
FieldList InView(const std::string &count, const std::vector<std::vector<std::string>> &entries) {
    FieldList f = SatelliteFields(entries);
    f.push_back({"satellitesInView", count});
    return f;
}

// The state lists nextSlot, expectedCount, currentMessage and inViewStored. expectedCount is the
// number of sentences as a character, not the number of satellites: after two of the three
// sentences for 10 satellites it reads {8, '3', '2', 1}.
struct GsvCase {
    const char *name;
    std::vector<std::string> sentences;  // parsed as separate batches, one a second
    FieldList expected;
    GsvAssembly state;                   // the assembly afterwards
};

// A state of all zeros means that no cycle is open, either because the last sentence arrived and
// the table was sorted, or because the sentence count changed and everything was dropped. Sorting
// waits for the last sentence, so a cycle in progress is expected in the order sent.
std::vector<GsvCase> GsvCases() {
    return {
        {"a three-sentence cycle of 10 is sorted by PRN after the third",
         {kCycle10[0], kCycle10[1], kCycle10[2]}, InView("10", kCycle10Sorted), {0, 0, 0, 0}},
        {"a cycle in progress is partly filled and unsorted",
         {kCycle10[0], kCycle10[1]},
         InView("10", {{"20", "78", "331", "45"}, {"01", "59", "235", "47"},
                       {"22", "41", "069", ""},   {"13", "32", "252", "45"},
                       {"04", "28", "069", "41"}, {"23", "19", "290", "37"},
                       {"31", "16", "178", ""},   {"11", "09", "183", "30"}}),
         {8, '3', '2', 1}},
        {"the whole cycle in one batch",
         {kCycle10[0] + kCycle10[1] + kCycle10[2]}, InView("10", kCycle10Sorted), {0, 0, 0, 0}},
        {"the GSV after a complete cycle starts from an empty table",
         {kCycle10[0], kCycle10[1], kCycle10[2], Nmea("GPGSV,2,1,05,09,10,100,,03,20,200,")},
         InView("05", {{"09", "10", "100", ""}, {"03", "20", "200", ""}}), {2, '2', '1', 1}},
        {"a different message count empties the table and is itself ignored",
         {kCycle10[0], Nmea("GPGSV,2,2,05,09,10,100,,03,20,200,")}, {}, {0, 0, 0, 0}},
        {"after a count change the next cycle assembles normally",
         {kCycle10[0], Nmea("GPGSV,2,2,05,09,10,100,,03,20,200,"),
          Nmea("GPGSV,1,1,02,09,10,100,,03,20,200,")},
         InView("02", {{"03", "20", "200", ""}, {"09", "10", "100", ""}}), {0, 0, 0, 0}},
        {"00 in view stores 00, no satellites, and leaves the cycle unfinished",
         {Nmea("GPGSV,1,1,00")}, {{"satellitesInView", "00"}}, {0, '1', '1', 1}},
        {"a single-sentence cycle completes at once",
         {Nmea("GPGSV,1,1,03,12,10,100,30,02,20,200,31,07,30,300,32")},
         InView("03", {{"02", "20", "200", "31"}, {"07", "30", "300", "32"},
                       {"12", "10", "100", "30"}}),
         {0, 0, 0, 0}},
        {"four sentences of 16 store the first 12, sorted, and complete",
         {kCycle16[0], kCycle16[1], kCycle16[2], kCycle16[3]}, InView("16", kCycle16Stored),
         {0, 0, 0, 0}},
        {"a trailing signal-id field after the last group does not touch the sorted table",
         {Nmea("GPGSV,1,1,02,12,10,100,30,02,20,200,31,1")},
         InView("02", {{"02", "20", "200", "31"}, {"12", "10", "100", "30"}}), {0, 0, 0, 0}},
        {"a message number without a slot stores nothing",
         {Nmea("GPGSV,3,0,10,20,78,331,45,01,59,235,47,22,41,069,,13,32,252,45")},
         {{"satellitesInView", "10"}}, {0, '3', '0', 1}},
    };
}

TEST(GsvAssembly, CyclesFillTheSatelliteTable) {
    for (const GsvCase &c : GsvCases()) {
        SCOPED_TRACE(c.name);
        GpsFix fix;
        NmeaParser parser{};
        ResetFix(&fix);
        // One call for each string, with the parser and record kept, so the assembly has to carry
        // the cycle from batch to batch.
        for (const std::string &s : c.sentences) ParseNmeaBuffer(&parser, &fix, s.c_str());
        EXPECT_EQ(CompareFields(fix, c.expected), "");
        EXPECT_EQ(parser.gsvAssembly.nextSlot, c.state.nextSlot);
        EXPECT_EQ(parser.gsvAssembly.expectedCount, c.state.expectedCount);
        EXPECT_EQ(parser.gsvAssembly.currentMessage, c.state.currentMessage);
        EXPECT_EQ(parser.gsvAssembly.inViewStored, c.state.inViewStored);
    }
}

// The fourth sentence of a 16-satellite cycle addresses slots 12 to 15: nothing after the
// table, in the record or around it, may change.
TEST(GsvAssembly, SixteenInViewOverrunsNothing) {
    NmeaParser parser{};
    // Four entries too many would reach 4 * 21 = 84 bytes past the table, first into the rest of
    // the record and then beyond it. The tail copy watches the former and the after bytes the
    // latter.
    struct Guarded {
        unsigned char before[64];
        GpsFix fix;
        unsigned char after[64];
    } g;
    // The pattern goes in before the reset, which then touches just the record and leaves both
    // guards at 0xA5.
    std::memset(&g, 0xA5, sizeof g);
    ResetFix(&g.fix);
    // None of these bytes is zero, so cleared memory shows as well as stray text.
    g.fix.localTime = 0x0123456789ABCDEFull;
    // Neither the reset nor a parsed RMC gives 7, so a write to the flag cannot go unnoticed.
    g.fix.rmcSyncPending = 7;
    unsigned char tail[sizeof(GpsFix) - offsetof(GpsFix, localTime)];
    std::memcpy(tail, reinterpret_cast<unsigned char *>(&g.fix) + offsetof(GpsFix, localTime),
                sizeof tail);

    for (const std::string &s : kCycle16) ParseNmeaBuffer(&parser, &g.fix, s.c_str());
    // Again, now with all four in one batch and the assembly mid-cycle from a lone fourth.
    ParseNmeaBuffer(&parser, &g.fix, kCycle16[3].c_str());
    // The final table check sees the result of this batch, so anything left over from the lone
    // fourth sentence would show there.
    ParseNmeaBuffer(&parser, &g.fix, (kCycle16[0] + kCycle16[1] + kCycle16[2] + kCycle16[3]).c_str());

    for (unsigned char b : g.before) ASSERT_EQ(b, 0xA5);
    for (unsigned char b : g.after) ASSERT_EQ(b, 0xA5);
    EXPECT_EQ(std::memcmp(tail, reinterpret_cast<unsigned char *>(&g.fix) +
                                    offsetof(GpsFix, localTime), sizeof tail), 0);
    EXPECT_EQ(CompareFields(g.fix, InView("16", kCycle16Stored)), "");
}

// Counts above twelve are cut to the table and a negative count sorts nothing. PRNs compare as
// integers, so "9" comes before "10".
TEST(GsvAssembly, SortIsTheExchangePassOverAtMostTwelve) {
    struct Case {
        std::vector<const char *> prns;
        int count;
        std::vector<const char *> sorted;
    } cases[] = {
        {{"3", "1", "2"}, 3, {"1", "2", "3"}},
        {{"10", "9", "", "02"}, 4, {"", "02", "9", "10"}},  // read as integers: "" is 0
        {{"5", "4", "3", "2"}, 2, {"4", "5", "3", "2"}},    // only the first count entries
        {{"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}, 16,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {{"2", "1"}, -1, {"2", "1"}},
    };
    for (const Case &c : cases) {
        // The spare entry holds PRN "0", which would move to the front if a count of 16 were taken
        // literally.
        SatelliteEntry entries[GPS_SATELLITE_SLOTS + 1];
        std::memset(entries, 0, sizeof entries);
        std::strcpy(entries[GPS_SATELLITE_SLOTS].prn, "0");  // beyond the table: never sorted in
        for (size_t i = 0; i < c.prns.size(); ++i) {
            // The prn field has three bytes, so a PRN in these cases may have at most two
            // characters.
            std::strcpy(entries[i].prn, c.prns[i]);
            std::snprintf(entries[i].snr, sizeof entries[i].snr, "%d", static_cast<int>(i % 100));  // travels with its entry
        }
        SortSatellitesByPrn(entries, c.count);
        for (size_t i = 0; i < c.sorted.size(); ++i) {
            EXPECT_STREQ(entries[i].prn, c.sorted[i]) << "count " << c.count << " entry " << i;
            // Finds where the expected PRN stood originally, which is the number written into its
            // snr. For "10", "9", "", "02" the first sorted entry is "" from index 2, so its snr
            // must be "2". This needs distinct PRNs within a case, and each sorted one must occur
            // in prns.
            size_t from = 0;
            while (std::strcmp(c.prns[from], c.sorted[i]) != 0) ++from;
            EXPECT_EQ(std::string(entries[i].snr), std::to_string(from));
        }
        EXPECT_STREQ(entries[GPS_SATELLITE_SLOTS].prn, "0");
    }
}

// Equal PRNs (a receiver repeating a satellite, or "7" beside "07") end where the exchange pass
// puts them, which is not the order a stable sort would keep.
TEST(GsvAssembly, EqualPrnsKeepTheExchangePassOrder) {
    // The pass compares each place with every later one and swaps when the later PRN is smaller.
    // For "2", "02", "1" the first place swaps with the third, which carries "2" behind "02": the
    // order is 2, 1, 0, where a stable sort would give 2, 0, 1.
    struct Case {
        std::vector<const char *> prns;
        std::vector<int> from;  // the entry each place holds afterwards, by its original index
    } cases[] = {
        {{"2", "02", "1"}, {2, 1, 0}},
        {{"5", "3", "5", "3"}, {1, 3, 2, 0}},
        {{"07", "9", "7", "1"}, {3, 2, 0, 1}},
    };
    for (const Case &c : cases) {
        SatelliteEntry entries[GPS_SATELLITE_SLOTS];
        std::memset(entries, 0, sizeof entries);
        for (size_t i = 0; i < c.prns.size(); ++i) {
            std::strcpy(entries[i].prn, c.prns[i]);
            std::snprintf(entries[i].snr, sizeof entries[i].snr, "%d", static_cast<int>(i));
        }
        SortSatellitesByPrn(entries, static_cast<int>(c.prns.size()));
        for (size_t i = 0; i < c.from.size(); ++i) {
            // The text tells "07" from "7"; the snr on the next line tells two identical texts
            // apart.
            EXPECT_STREQ(entries[i].prn, c.prns[c.from[i]]) << c.prns[0] << " place " << i;
            EXPECT_EQ(std::string(entries[i].snr), std::to_string(c.from[i])) << c.prns[0] << " place " << i;
        }
    }
}

}  // namespace
