// The POI file's byte rules, the category lookup by file name and the label's place, as tables;
// and bad input fed byte by byte: random bytes, one huge line, NUL bytes, many points.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "mapview/poi_categories.h"
#include "mapview/poi_file.h"
#include "mapview/poi_layer.h"
#include "mapview/poi_reader.h"

namespace {

// One point as the tests compare it. It owns its strings, so points already collected stay as they
// were when the next entry is read.
struct Point {
    double longitude, latitude;
    std::wstring name, comment;
};

// Feeds the bytes one at a time through a fresh reader and collects a point whenever a call
// reports one. The finishing call can add one more, for a last line without an LF. The one entry
// `e` is shared by both calls and read only after a nonzero result.
std::vector<Point> Read(const std::string &bytes) {
    PoiReader reader;
    StartPoiReader(&reader);
    std::vector<Point> out;
    PoiEntry e;
    // Building a wstring from the entry's text stops at the first NUL, so anything behind a NUL
    // byte in a name does not reach the comparison.
    auto take = [&] { out.push_back(Point{e.longitude, e.latitude, e.name, e.comment}); };
    for (unsigned char c : bytes)
        if (FeedPoiByte(&reader, c, &e)) take();
    if (FinishPoiReader(&reader, &e)) take();
    return out;
}

// One row: the bytes of a whole file and the points expected from them, in file order.
struct ByteCase {
    const char *what;
    std::string bytes;
    std::vector<Point> points;
};

// 25 letters, more than the 19 a name keeps. It has to stay above the table, whose rows are built
// from it at start-up in order of definition.
const std::string k25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";

// Rows holding a NUL pass their length, since a string made from a bare literal would end there.
// Columns run longitude, latitude, name, comment. A fourth column anywhere changes how an
// unterminated last value is read: after "1,2,N,C", the open "Solo" of "3,4,Solo" becomes the
// comment and the name stays empty. A closing CR leaves no open column, so "1,2,N\r" gives no
// point.
const ByteCase kByteCases[] = {
    {"lines ended by CR LF", "9.99,53.55,Fischhaus\r\n10.5,-3.25,Zum Anker\r\n",
     {{9.99, 53.55, L"Fischhaus", L""}, {10.5, -3.25, L"Zum Anker", L""}}},
    {"LF alone ends the open column", "1,2,Name\n", {{1, 2, L"Name", L""}}},
    {"a ';' line adds nothing", ";a comment, with commas\n1,2,A\n", {{1, 2, L"A", L""}}},
    {"a blank line is a point at 0, 0", "1,2,A\r\n\r\n", {{1, 2, L"A", L""}, {0, 0, L"", L""}}},
    {"an empty line of LF alone too", "\n", {{0, 0, L"", L""}}},
    {"quotes are dropped", "1,2,\"Quoted Name\"\n", {{1, 2, L"Quoted Name", L""}}},
    {"quotes inside numbers too", "\"1.5\",\"2.5\",N\n", {{1.5, 2.5, L"N", L""}}},
    {"an unterminated last name is kept", "1,2,First\r\n3,4,Last", {{1, 2, L"First", L""}, {3, 4, L"Last", L""}}},
    {"after a fourth column the unterminated value is the comment", "1,2,N,C\r\n3,4,M,Last",
     {{1, 2, L"N", L"C"}, {3, 4, L"M", L"Last"}}},
    {"the flag holds for the rest of the file", "1,2,N,C\n3,4,Solo", {{1, 2, L"N", L"C"}, {3, 4, L"", L"Solo"}}},
    {"'@' ends a column", "1@2@At\n", {{1, 2, L"At", L""}}},
    {"a ';' as the last byte", "1,2,A\n;", {{1, 2, L"A", L""}}},
    {"a comment keeps the column and the point", "1,2,Na;skipped\nme\n", {{1, 2, L"Name", L""}}},
    {"a NUL ends a comment", std::string("1,2,A;c\0B\n", 10), {{1, 2, L"AB", L""}}},
    {"a comment up to the end keeps the open column", "1,2,Tail;rest", {{1, 2, L"Tail", L""}}},
    {"names keep 19 bytes", "1,2," + k25 + "," + k25 + "\n",
     {{1, 2, L"ABCDEFGHIJKLMNOPQRS", L"ABCDEFGHIJKLMNOPQRS"}}},
    {"a column of 98 bytes is kept", "1,2," + std::string(98, 'x') + "\n", {{1, 2, std::wstring(19, L'x'), L""}}},
    {"a column reaching 99 bytes starts again", "1,2," + std::string(99, 'x') + "Yz\n", {{1, 2, L"Yz", L""}}},
    {"columns after the fourth are ignored", "1,2,N,C,E,F\n", {{1, 2, L"N", L"C"}}},
    {"malformed numbers give their numeric start", "abc,12.5xyz,N\n", {{0, 12.5, L"N", L""}}},
    {"nan, inf and hex are no numbers", "nan,inf,N\n0x1p4,-INFINITY,M\n", {{0, 0, L"N", L""}, {0, 0, L"M", L""}}},
    {"a CR without LF completes nothing", "1,2,N\r", {}},
    {"a name stops at a NUL byte", std::string("1,2,A\0B\n", 8), {{1, 2, L"A", L""}}},
    {"nothing at all", "", {}},
};

class PoiBytes : public testing::TestWithParam<ByteCase> {};

TEST_P(PoiBytes, ReadAsTheRulesSay) {
    const ByteCase &c = GetParam();
    // The sizes must agree before the loop, which indexes both lists by the same `i`.
    const std::vector<Point> got = Read(c.bytes);
    ASSERT_EQ(got.size(), c.points.size());
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_DOUBLE_EQ(got[i].longitude, c.points[i].longitude) << i;
        EXPECT_DOUBLE_EQ(got[i].latitude, c.points[i].latitude) << i;
        EXPECT_EQ(got[i].name, c.points[i].name) << i;
        EXPECT_EQ(got[i].comment, c.points[i].comment) << i;
    }
}

// Test names may not hold spaces or punctuation, so a case is named by its row counted from 0:
// case2 is the ';' line. A row inserted higher up renumbers those below.
INSTANTIATE_TEST_SUITE_P(Table, PoiBytes, testing::ValuesIn(kByteCases),
                         [](const testing::TestParamInfo<ByteCase> &info) { return "case" + std::to_string(info.index); });

struct CategoryCase {
    const wchar_t *name;
    int icon;
};

// Icon 0 is the answer for no match, the empty name included. A code and its name lead to the same
// icon, as "00011" and "Restaurant" both give 17. Names match whole, so "Parks" finds nothing, and
// "Informaion" is matched exactly as spelt here.
const CategoryCase kCategories[] = {
    {L"Restaurant", 17}, {L"restaurant", 17}, {L"00011", 17}, {L"Park", 30}, {L"park", 30}, {L"PARK", 30},
    {L"00159", 30},      {L"Parks", 0},       {L"", 0},       {L"Informaion", 6}, {L"Information", 0},
    {L"Car", 13},        {L"car repair", 12}, {L"Swimming Area", 1}, {L"00163", 1}, {L"16392", 23},
    {L"Waypoint", 29},   {L"Gas Station", 19}, {L"Shopping Center", 28}, {L"Shopping Centre", 0},
};

TEST(PoiCategories, TheFirstRowWhoseCodeOrNameMatchesWithoutCase) {
    for (const CategoryCase &c : kCategories) EXPECT_EQ(FindPoiCategory(c.name), c.icon) << static_cast<const void *>(c.name);
}

TEST(PoiCategories, TheKeyIsTheNameUpToItsFirstFullStopAndAtMost19Characters) {
    const struct {
        const wchar_t *file, *key;
    } cases[] = {
        {L"Restaurant.csv", L"Restaurant"}, {L"Park.old.csv", L"Park"}, {L"NoExtension", L"NoExtension"},
        {L".csv", L""}, {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ.csv", L"ABCDEFGHIJKLMNOPQRS"},
    };
    for (const auto &c : cases) {
        // Room for 19 characters and the terminator.
        wchar_t key[20];
        PoiCategoryKey(c.file, key);
        EXPECT_STREQ(key, c.key);
    }
}

// For the point (100, 50) and a text of 40 x 13, the bottom is 50 + 8 = 58 and the top 58 - 13 =
// 45; the left is 100 + 9, one pixel clear of the 16-pixel icon centred on the point.
TEST(PoiLabel, RightOfTheIconWithItsBottomOnTheIconsBottomEdge) {
    const RECT r = PoiLabelRect(100, 50, SIZE{40, 13});
    EXPECT_EQ(r.left, 109);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.right, 149);
    EXPECT_EQ(r.bottom, 58);
    EXPECT_EQ(PoiLabelFontHeight(15), 11);
    EXPECT_EQ(PoiLabelFontHeight(30), 21);
}

void ExpectWellFormed(const std::vector<Point> &points) {
    for (const Point &p : points) {
        EXPECT_LE(p.name.size(), 19u);
        EXPECT_LE(p.comment.size(), 19u);
    }
}

// The fixed seed gives the same bytes on every run. A point needs an LF or the end of the input,
// hence at most one more than the LFs; an LF that ends a ';' comment completes none, so there may
// be fewer.
TEST(PoiBadInput, TenMegabytesOfRandomBytes) {
    std::mt19937 random(20070119);
    std::string bytes(10 * 1024 * 1024, 0);
    for (char &c : bytes) c = static_cast<char>(random() & 0xFF);
    const std::vector<Point> points = Read(bytes);
    size_t lineEnds = 0;
    for (char c : bytes) lineEnds += c == '\n';
    EXPECT_GT(points.size(), 0u);
    EXPECT_LE(points.size(), lineEnds + 1);
    ExpectWellFormed(points);
}

TEST(PoiBadInput, OneLineOf100000BytesKeepsWhatFollowsTheLastDrop) {
    const std::vector<Point> points = Read("1,2," + std::string(100000, 'x') + "\n3,4,Next\n");
    ASSERT_EQ(points.size(), 2u);
    // The column empties each time it reaches 99 bytes: 1010 times for 99990 bytes, leaving 10,
    // which is below the 19-character limit.
    EXPECT_EQ(points[0].name, std::wstring(100000 % 99, L'x'));
    EXPECT_EQ(points[1].name, L"Next");
}

// Each comma closes a column, so at the end none is open and no LF has completed a point.
TEST(PoiBadInput, OneLineOfCommasAndNoLineEnd) {
    const std::vector<Point> points = Read(std::string(100000, ','));
    EXPECT_TRUE(points.empty());
}

TEST(PoiBadInput, NulBytesEverywhere) {
    std::string bytes(4096, '\0');
    bytes += std::string("5,6,\0Hidden\n7,8,Seen\n", 21);
    const std::vector<Point> points = Read(bytes);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].name, L"");  // the name starts with NUL bytes
    EXPECT_DOUBLE_EQ(points[1].longitude, 7);
    EXPECT_EQ(points[1].name, L"Seen");
}

TEST(PoiBadInput, TenThousandPointsInFileOrder) {
    std::string bytes;
    // to_string writes six decimals, enough for these steps: the last row reads
    // 99.990000,-49.995000,P9999.
    for (int i = 0; i < 10000; i++) bytes += std::to_string(i * 0.01) + "," + std::to_string(-i * 0.005) + ",P" + std::to_string(i) + "\r\n";
    const std::vector<Point> points = Read(bytes);
    ASSERT_EQ(points.size(), 10000u);
    EXPECT_EQ(points[0].name, L"P0");
    EXPECT_EQ(points[9999].name, L"P9999");
    EXPECT_NEAR(points[9999].longitude, 99.99, 1e-9);
    EXPECT_NEAR(points[9999].latitude, -49.995, 1e-9);
}

}  // namespace
