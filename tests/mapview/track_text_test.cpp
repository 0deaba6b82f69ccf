// The track log's text: the line written for a sample, the file name, and the reader that takes
// lines back into points.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/track_line.h"
#include "mapview/track_reader.h"

namespace {

// Checks the text form of the track log in both directions, with no program run and no files.
// Going out, a SYSTEMTIME becomes the time text, which goes with the position into one line of the
// log, or it becomes the log's file name. Coming back, ReadAll hands bytes one at a time to a
// reader that keeps its state between calls and reports a point once a line is complete. The
// reader's bound on the field length is checked after each byte, so the tests that use ReadAll
// check it too.
SYSTEMTIME Time(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME t = {};
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    return t;
}

// Coordinates have six decimals and the parts of the time are padded with zeros. The returned
// length covers the CR LF but not the terminator, so the string built from it is the exact line.
TEST(TrackLine, TheLineIsLongitudeLatitudeAnEmptyFieldAndTheLocalTime) {
    const struct {
        double longitude, latitude;
        SYSTEMTIME time;
        const char *line;
    } cases[] = {
        {121.5, 25.05, Time(2006, 12, 31, 23, 59, 5), "121.500000,25.050000,,20061231 23:59:05\r\n"},
        {-0.1276, 51.5072, Time(2007, 1, 2, 3, 4, 5), "-0.127600,51.507200,,20070102 03:04:05\r\n"},
        {-179.999999, -89.5, Time(2010, 10, 10, 0, 0, 0), "-179.999999,-89.500000,,20101010 00:00:00\r\n"},
    };
    for (const auto &c : cases) {
        char timeText[TRACK_TIME_CHARS];
        TrackTimeText(c.time, timeText);
        char line[TRACK_LINE_BYTES];
        int length = FormatTrackLine(c.longitude, c.latitude, timeText, line);
        EXPECT_EQ(std::string(line, static_cast<size_t>(length)), c.line);
    }
}

// In fixed notation 1e300 has 301 digits before the point. The line is dropped whole, with length
// 0 and an empty buffer, so no half-written record can reach a file.
TEST(TrackLine, APositionTooLongForTheBufferWritesNothing) {
    char line[TRACK_LINE_BYTES];
    EXPECT_EQ(FormatTrackLine(1e300, 1.0, "20070102 03:04:05", line), 0);
    EXPECT_STREQ(line, "");
}

TEST(TrackLine, TheFileIsNamedAfterTheMomentRecordingStarted) {
    wchar_t name[TRACK_FILE_NAME_CHARS];
    TrackLogFileName(Time(2007, 1, 9, 5, 3, 7), name);
    // The leading backslash belongs to the name, which can therefore be put straight after a
    // folder path.
    EXPECT_EQ(std::wstring(name), L"\\20070109050307.log");
}

// The digits count by position, and the characters between them are not looked at:
// "19991231-23x59y58" still gives 23:59:58. Parts that are missing or hold no digits read as 0, so
// "2007" gives a year with month and day 0.
TEST(TrackLine, TheTimeIsCutAtFixedPositions) {
    const struct {
        const char *field;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {"20070102 03:04:05", 2007, 1, 2, 3, 4, 5},
        {"19991231-23x59y58", 1999, 12, 31, 23, 59, 58},
        {"2007", 2007, 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0},
        {"abcdefghijklmnopq", 0, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SYSTEMTIME t = ParseTrackTime(c.field, static_cast<int>(std::strlen(c.field)));
        EXPECT_EQ(t.wYear, c.year) << c.field;
        EXPECT_EQ(t.wMonth, c.month) << c.field;
        EXPECT_EQ(t.wDay, c.day) << c.field;
        EXPECT_EQ(t.wHour, c.hour) << c.field;
        EXPECT_EQ(t.wMinute, c.minute) << c.field;
        EXPECT_EQ(t.wSecond, c.second) << c.field;
        EXPECT_EQ(t.wDayOfWeek, 0);
        EXPECT_EQ(t.wMilliseconds, 0);
    }
}

// Nothing tells the reader that the input has ended, so a last line without its line end yields no
// point.
std::vector<TrackReadPoint> ReadAll(const std::string &bytes) {
    TrackLineReader reader;
    StartTrackLineReader(&reader);
    std::vector<TrackReadPoint> points;
    // Unsigned bytes keep values above 127 from turning negative on the way to the reader.
    for (unsigned char b : bytes) {
        TrackReadPoint p;
        // The point is read only when the call reports one.
        if (FeedTrackByte(&reader, b, &p)) points.push_back(p);
        EXPECT_LT(reader.length, TRACK_FIELD_LIMIT);
    }
    return points;
}

TEST(TrackReader, ALineReadsBackAsExactlyItsValues) {
    std::vector<TrackReadPoint> points = ReadAll("1.5,2.5,,20070102 03:04:05\r\n");
    ASSERT_EQ(points.size(), 1u);
    // 1.5 and 2.5 have exact binary forms, so plain equality is right here.
    EXPECT_EQ(points[0].longitude, 1.5);
    EXPECT_EQ(points[0].latitude, 2.5);
    EXPECT_EQ(points[0].time.wYear, 2007);
    EXPECT_EQ(points[0].time.wMonth, 1);
    EXPECT_EQ(points[0].time.wDay, 2);
    EXPECT_EQ(points[0].time.wHour, 3);
    EXPECT_EQ(points[0].time.wMinute, 4);
    EXPECT_EQ(points[0].time.wSecond, 5);
}

// An empty coordinate drops the line, while one that is no number reads as 0 and keeps it. LF
// without CR completes no point but does start a new line. Of 300 nines the last 41 remain, about
// 1e41, and "0x1p4" gives 0 where strtod would give 16.
TEST(TrackReader, EachLineGivesAPointOnlyWhenItsFieldsAreThere) {
    const std::string field300(300, '9');
    const struct {
        const char *what;
        std::string bytes;
        std::vector<double> longitudes;  // of the points read, in order
    } cases[] = {
        {"two lines", "1,2,,20070102 03:04:05\r\n3,4,,20070102 03:04:15\r\n", {1, 3}},
        {"the last line without its CR LF", "1,2,,20070102 03:04:05\r\n3,4,,20070102 03:04:15", {1}},
        {"the last line with LF but no CR", "1,2,,20070102 03:04:05\r\n3,4,,20070102 03:04:15\n", {1}},
        {"text in the third field", "5,6,note,20070102 03:04:05\r\n", {5}},
        {"only two fields", "5,6\r\n7,8,,20070102 03:04:05\r\n", {7}},
        {"no latitude", "5\r\n", {}},
        {"more fields after the time", "5,6,,20070102 03:04:05,x,y\r\n", {5}},
        {"no line end at all", std::string(5000, '7'), {}},
        {"a field of 300 bytes keeps its last 41", field300 + ",2,,20070102 03:04:05\r\n", {9.99999999999999999e40}},
        {"a cut field does not run into the next line", "1,2,,2007\n3,4,,20070102 03:04:05\r\n", {3}},
        {"empty lines", "\r\n\r\n\n", {}},
        {"an empty longitude", ",2.5,,20070102 03:04:05\r\n", {}},
        {"an empty latitude", "1.5,,,20070102 03:04:05\r\n", {}},
        {"empty fields only", ",,,\r\n,,,\r\n", {}},
        {"a coordinate that is no number still reads 0", "x,2,,20070102 03:04:05\r\n", {0}},
        {"nan, inf and hex are no numbers", "nan,2,,20070102 03:04:05\r\ninf,2,,x\r\n0x1p4,2,,x\r\n", {0, 0, 0}},
    };
    for (const auto &c : cases) {
        std::vector<TrackReadPoint> points = ReadAll(c.bytes);
        // Must be fatal, since the loop below indexes the expected values by the number of points
        // read.
        ASSERT_EQ(points.size(), c.longitudes.size()) << c.what;
        for (size_t i = 0; i < points.size(); i++) EXPECT_DOUBLE_EQ(points[i].longitude, c.longitudes[i]) << c.what;
    }
}

// The points are ignored; what counts is the length check inside ReadAll after each byte.
TEST(TrackReader, TenMegabytesOfRandomBytesStayInsideTheFieldBuffer) {
    std::string random(10 * 1024 * 1024, '\0');
    uint32_t state = 99;
    for (char &c : random) {
        state = state * 1664525u + 1013904223u;
        // The top byte of the state varies best in this kind of generator, and the fixed seed
        // keeps the bytes the same in each run.
        c = static_cast<char>(state >> 24);
    }
    ReadAll(random);
}

}  // namespace
