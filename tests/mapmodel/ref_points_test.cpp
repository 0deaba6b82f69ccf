// Reference points: degrees, minutes and seconds both ways, the .rpt lines and their token rule,
// the file's name, and the Set Ref. Point dialog's layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/device_folders.h"
#include "shell/text_copy.h"
#include "mapmodel/dms.h"
#include "mapmodel/map_names.h"
#include "mapview/ref_point_dialog.h"
#include "mapmodel/ref_point_file.h"

namespace {

// Each test walks a table of literal inputs and expected results through the reference point
// functions, so a new case is usually one more row. Narrow turns wide text into bytes that gtest
// can compare and print; it keeps the low byte of each character, which is enough for the ASCII
// texts used here. The file name test is the exception to independent rows: it fills the shared
// mapName and refPointFolder, and both must be set before a path is built from them.
std::string Narrow(const wchar_t *w) {
    std::string s;
    for (; *w; ++w) s += static_cast<char>(*w);
    return s;
}

// The fields arrive as text and are summed as degrees + minutes / 60 + seconds / 3600, then
// negated for hemisphere 1 if the sum is above zero. So 8, 15, 36 with hemisphere 1 gives -(8 +
// 0.25 + 0.01) = -8.26, and 200, 75, 90 gives 201.275.
TEST(Dms, FieldsToDegrees) {
    struct Case {
        const wchar_t *d, *m, *s;
        int hemisphere;
        double expected;
    } cases[] = {
        {L"47", L"30", L"0", 0, 47.5},
        {L"33", L"30", L"0", 1, -33.5},
        {L"-10", L"0", L"0", 0, -10},      // typed negative with North stays negative
        {L"-10", L"0", L"0", 1, -10},      // and is not negated back with South
        {L"8", L"15", L"36", 1, -(36.0 * (1.0 / 3600) + 15.0 * (1.0 / 60) + 8)},
        {L"abc", L"x", L"", 0, 0},         // text that is no number reads as 0
        {L"0", L"0", L"0", 1, 0},          // zero is not negated
        {L"200", L"75", L"90", 0, (90.0 / 3600 + 75.0 / 60) + 200},  // nothing range-limited
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(DmsToDegrees(c.d, c.m, c.s, c.hemisphere), c.expected) << Narrow(c.d) << " " << Narrow(c.m);
}

// The sign moves into the hemisphere and the three fields stay non-negative. For -8.26 the
// fraction 0.26 * 60 = 15.6 gives 15 minutes, and 0.6 * 60 gives 36 seconds. Zero counts as
// hemisphere 0.
TEST(Dms, DegreesToFields) {
    struct Case {
        double value;
        const char *d, *m, *s;
        int hemisphere;
    } cases[] = {
        {47.5, "47.000000", "30.000000", "0.000000", 0},
        {-33.5, "33.000000", "30.000000", "0.000000", 1},
        {0.0, "0.000000", "0.000000", "0.000000", 0},
        {-8.26, "8.000000", "15.000000", "36.000000", 1},
        {500.25, "500.000000", "15.000000", "0.000000", 0},
    };
    for (const Case &c : cases) {
        const Dms dms = DegreesToDms(c.value);
        wchar_t text[64];
        // Comparing the six-decimal text instead of the double hides the tiny binary error that a
        // fraction such as 0.26 leaves in the seconds.
        FormatDmsField(dms.degrees, text, 64);
        EXPECT_EQ(Narrow(text), c.d) << c.value;
        FormatDmsField(dms.minutes, text, 64);
        EXPECT_EQ(Narrow(text), c.m) << c.value;
        FormatDmsField(dms.seconds, text, 64);
        EXPECT_EQ(Narrow(text), c.s) << c.value;
        EXPECT_EQ(dms.hemisphere, c.hemisphere) << c.value;
        // The truncating variant has to agree on degrees and minutes only; its seconds are left
        // uncompared.
        const Dms cut = DegreesToDmsTruncated(c.value);
        EXPECT_EQ(cut.degrees, dms.degrees) << c.value;
        EXPECT_EQ(cut.minutes, dms.minutes) << c.value;
    }
}

// The round trip goes through the text of the fields, as six decimals lose a little. Half a unit
// in the last place of the seconds is 0.0000005 / 3600, about 1.4e-10 degrees, which stays below
// the 1e-9 allowed.
TEST(Dms, AStoredValueReadsBackUnchanged) {
    for (double value : {-33.5, 47.5, 8.25, -122.41, 0.0001}) {
        const Dms dms = DegreesToDms(value);
        wchar_t d[64], m[64], s[64];
        FormatDmsField(dms.degrees, d, 64);
        FormatDmsField(dms.minutes, m, 64);
        FormatDmsField(dms.seconds, s, 64);
        EXPECT_NEAR(DmsToDegrees(d, m, s, dms.hemisphere), value, 1e-9) << value;
    }
}

TEST(RefPointLines, FormatFiveLines) {
    MapPoint points[5] = {};
    // The two zeros after the longitude are members that do not appear in the text; a line holds
    // the flag, latitude, longitude, imageX and imageY.
    points[0] = MapPoint{1, 47.5, -8.25, 0, 0, 120.5, 64};
    points[3] = MapPoint{0, -33.5, 151.2, 0, 0, 0.25, 1024};
    char text[1024];
    const int length = FormatReferencePoints(points, text, sizeof text);
    const std::string expected =
        "1,47.500000,-8.250000,120.500000,64.000000,\r\n"
        "0,0.000000,0.000000,0.000000,0.000000,\r\n"
        "0,0.000000,0.000000,0.000000,0.000000,\r\n"
        "0,-33.500000,151.200000,0.250000,1024.000000,\r\n"
        "0,0.000000,0.000000,0.000000,0.000000,\r\n";
    EXPECT_EQ(std::string(text), expected);
    EXPECT_EQ(length, static_cast<int>(expected.size()));
    // The first line alone takes 45 characters with its CR LF, so 40 bytes cannot hold even that,
    // and the result is -1 instead of a shortened length.
    EXPECT_EQ(FormatReferencePoints(points, text, 40), -1) << "too small a buffer is refused";
}

// Tokens are counted straight through the text, five to a record, and line ends do not start a new
// record. In the two-line case the sixth token therefore opens record 1. A flag other than 1
// leaves valid at 0, yet the coordinates after it are still stored.
TEST(RefPointLines, ParseTokens) {
    struct Case {
        const char *text;
        int point;
        int valid;
        double latitude, longitude, imageX, imageY;
        // Expected return value: how many records came out enabled, not how many were read.
        int enabled;
    } cases[] = {
        {"1,47.500000,8.250000,120.500000,64.000000,\r\n", 0, 1, 47.5, 8.25, 120.5, 64, 1},
        {"2,47.5,8.25,120.5,64,\r\n", 0, 0, 47.5, 8.25, 120.5, 64, 0},  // only 1 enables
        {"0,1,2,3,4,\r\n1,5,6,7,8,\r\n", 1, 1, 5, 6, 7, 8, 1},
        {"1,2,3,4,5", 0, 1, 2, 3, 4, 5, 1},                            // the last token ends at the end
        {"1,2,3\0,4,5,", 0, 1, 2, 3, 0, 0, 1},                         // a NUL ends the parse
        // 19 characters start the token over: of 30 only the last 11 count.
        {"1,123456789012345678901234567.25,3,4,5,", 0, 1, 1234567.25, 3, 4, 5, 1},
        {"1,1234567890123456789,3,4,5,", 0, 1, 0, 3, 4, 5, 1},         // exactly 19: empty
        {"1,500,-500,1e6,-7,", 0, 1, 500, -500, 1e6, -7, 1},
        {"\r\n\r\n1,\r\n2,3,4,5,", 0, 1, 2, 3, 4, 5, 1},                // CR LF between tokens are skipped
        {"1,4\r\n7,3,4,5,", 0, 1, 4, 3, 4, 5, 1},                       // inside one they stay in it
    };
    for (const Case &c : cases) {
        MapPoint points[5] = {};
        // The NUL case is 11 bytes long; the others end at their terminator.
        const size_t length = std::strlen(c.text) == 5 ? 11 : std::strlen(c.text);
        // The length reaches past the NUL, so the parser itself has to stop there. That row is
        // recognised by its five characters before the NUL; another row of exactly five characters
        // would also be given length 11 and be read beyond its end.
        const int enabled = ParseReferencePoints(c.text, length, points);
        EXPECT_EQ(points[c.point].valid, c.valid) << c.text;
        EXPECT_DOUBLE_EQ(points[c.point].latitude, c.latitude) << c.text;
        EXPECT_DOUBLE_EQ(points[c.point].longitude, c.longitude) << c.text;
        EXPECT_DOUBLE_EQ(points[c.point].imageX, c.imageX) << c.text;
        EXPECT_DOUBLE_EQ(points[c.point].imageY, c.imageY) << c.text;
        EXPECT_EQ(enabled, c.enabled) << c.text;
    }
}

TEST(RefPointLines, MoreThanTwentyFiveTokensAndRandomBytesStayInsideTheRecords) {
    std::string many;
    // Five records take 25 tokens, so the last 15 of these 40 are surplus and must be dropped
    // without touching the sixth element.
    for (int i = 0; i < 40; i++) many += "1,";
    MapPoint points[6] = {};
    points[5].latitude = 99;  // a guard after the five
    EXPECT_EQ(ParseReferencePoints(many.data(), many.size(), points), 5);
    EXPECT_EQ(points[5].latitude, 99);

    // A fixed seed makes every run see the same bytes, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the shift takes higher bits because the low bits of such
    // a generator repeat after short periods.
    unsigned state = 12345;
    for (int run = 0; run < 200; run++) {
        char bytes[300];
        for (char &b : bytes) {
            state = state * 1103515245u + 12345u;
            b = static_cast<char>(state >> 16);
        }
        MapPoint five[6] = {};
        // The guard now sits in imageY, the member that a record's fifth token fills.
        five[5].imageY = 7;
        const int enabled = ParseReferencePoints(bytes, sizeof bytes, five);
        EXPECT_GE(enabled, 0);
        EXPECT_LE(enabled, 5);
        EXPECT_EQ(five[5].imageY, 7);
    }
}

TEST(RefPointFile, NamedAfterTheMapUpToItsFirstFullStop) {
    struct Case {
        const wchar_t *file;
        const char *name;
    } cases[] = {{L"harbour.old.jpg", "harbour"}, {L"harbour.jpg", "harbour"}, {L"noext", "noext"}, {L".jpg", ""}};
    for (const Case &c : cases) {
        MapNameOf(c.file, mapName, MAP_NAME_CHARS);
        EXPECT_EQ(Narrow(mapName), c.name);
    }
    // The loop ended with ".jpg" and left mapName empty, so it has to be set again before the path
    // is built.
    MapNameOf(L"harbour.old.jpg", mapName, MAP_NAME_CHARS);
    CopyText(refPointFolder, L"\\My Documents\\My GPS\\Referent Points");
    wchar_t path[MAX_PATH];
    ASSERT_EQ(BuildReferenceFilePath(path, 0), 1);
    EXPECT_EQ(Narrow(path), "\\My Documents\\My GPS\\Referent Points\\Ref Pt_harbour.rpt");
    // The second argument 1 puts \Storage Card in front of the same folder; 0 uses the folder as
    // it stands.
    ASSERT_EQ(BuildReferenceFilePath(path, 1), 1);
    EXPECT_EQ(Narrow(path), "\\Storage Card\\My Documents\\My GPS\\Referent Points\\Ref Pt_harbour.rpt");
    // The size counts the terminator, so four characters leave room for three letters.
    wchar_t shortName[4];
    MapNameOf(L"harbour.jpg", shortName, 4);
    EXPECT_EQ(Narrow(shortName), "har");
}

TEST(RefPointDialogLayout, ControlsInLayoutUnits) {
    // u = 15, client 240 x 268, lw = 52: iw = 240 - 60 - 52 = 128, gw = 7 + 240 - 30 = 217.
    const RefPointDialogLayout l = ComputeRefPointDialogLayout(15, RECT{0, 0, 240, 268}, 52);
    struct Case {
        int id;
        // Edges, not sizes: {89, 52, 217, 67} is 128 wide and 15 high. The longitude controls
        // repeat the latitude ones 123 lower, such as 52 and 175.
        RECT r;
    } cases[] = {
        {IDC_REF_ENABLED, {12, 5, 229, 24}},
        {IDC_LAT_GROUP, {12, 30, 229, 145}},
        {IDC_LAT_HEMISPHERE_LABEL, {22, 52, 74, 67}},
        {IDC_LAT_HEMISPHERE, {89, 52, 217, 67}},
        {IDC_LAT_DEGREE_LABEL, {22, 74, 74, 89}},
        {IDC_LAT_DEGREES, {89, 74, 217, 89}},
        {IDC_LAT_MINUTES, {89, 97, 217, 112}},
        {IDC_LAT_SECONDS, {89, 119, 217, 134}},
        {IDC_LON_GROUP, {12, 153, 229, 268}},
        {IDC_LON_HEMISPHERE, {89, 175, 217, 190}},
        {IDC_LON_DEGREES, {89, 197, 217, 212}},
        {IDC_LON_MINUTES, {89, 220, 217, 235}},
        {IDC_LON_SECONDS, {89, 242, 217, 257}},
        {IDC_REF_TEXT_LINE, {0, 288, 128, 303}},
    };
    for (const Case &c : cases) {
        // Looking a control up by its id keeps the table independent of the order of the layout's
        // arrays. The assertion below must come before the rectangle is read, or a missing id
        // would index with -1.
        int found = -1;
        for (int i = 0; i < REF_DIALOG_CONTROLS; i++)
            if (l.ids[i] == c.id) found = i;
        ASSERT_GE(found, 0) << c.id;
        const RECT &r = l.rects[found];
        EXPECT_EQ(r.left, c.r.left) << c.id;
        EXPECT_EQ(r.top, c.r.top) << c.id;
        EXPECT_EQ(r.right, c.r.right) << c.id;
        EXPECT_EQ(r.bottom, c.r.bottom) << c.id;
    }
}

}  // namespace
