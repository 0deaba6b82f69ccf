// satrova-gpx: the GPX text of a track log, read back by gpsbabel; the zone; what is left out;
// an empty log and an unreadable one.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/track_gpx.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs the satrova-gpx program as a child process on logs written to a temporary folder and
// compares its exit code, output and messages exactly. The fixture's env_ goes to every such run,
// so a test that needs another zone or device profile changes env_ before calling Convert.
// ReadBack then has gpsbabel parse the GPX, which checks it by a second reader and not only
// against expected text. The GpxText tests at the end skip the process and call the conversion
// functions directly.
std::string GpxPath() { return std::string(SATROVA_BINARY_DIR) + "/satrova-gpx"; }

// gpsbabel as the shell would find it.
std::string GpsbabelPath() {
    // An unset PATH falls back to /usr/bin:/bin. Empty entries are skipped, and the first folder
    // with an executable match wins.
    const char *path = getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/gpsbabel").c_str(), X_OK) == 0) return folder + "/gpsbabel";
    // With no match the bare name is handed on, and ReadBack's check of the exit code is where a
    // failed run shows.
    return "gpsbabel";
}

// gtest builds a new fixture for each test, so files and changes to env_ do not carry over from
// one test to the next.
class GpxExport : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running. With an empty path, Write would
        // build names such as "/t.log" at the root of the file system.
        ASSERT_FALSE(temp_.Path().empty());
        top_ = temp_.Path();
        // No device profile unless a test writes one; the host zone is fixed too.
        env_ = {{"XDG_CONFIG_HOME", top_ + "/config"}, {"SATROVA_DEVICE", ""}, {"TZ", "UTC"}};
    }
    // Creates missing parent folders, replaces a file of the same name and returns the full path.
    // Binary mode keeps CR LF and NUL bytes as given, and the stream closes on return, so the
    // child process finds the complete file.
    std::string Write(const std::string &name, const std::string &bytes) {
        std::filesystem::create_directories(std::filesystem::path(top_ + "/" + name).parent_path());
        std::ofstream out(top_ + "/" + name, std::ios::binary);
        out << bytes;
        return top_ + "/" + name;
    }
    // The arguments are taken by value so that the program's path can be put in front without
    // changing the caller's list.
    ProcessResult Convert(std::vector<std::string> args) {
        args.insert(args.begin(), GpxPath());
        return RunProcess(args, env_);
    }
    // gpsbabel's reading of a GPX file: "lat,lon,YYYY/MM/DD,hh:mm:ss" a point, in UTC.
    std::vector<std::string> ReadBack(const std::string &gpx) {
        const std::string file = Write("back.gpx", gpx);
        ProcessResult r = RunProcess({GpsbabelPath(), "-t", "-i", "gpx", "-f", file, "-o", "unicsv,utc=0", "-F", "-"},
                                     {{"TZ", "UTC"}});
        // A non-fatal check, since gtest's ASSERT macros need a function that returns void.
        EXPECT_EQ(r.exitCode, 0) << "gpsbabel (scripts/setup.sh installs it): " << r.err;
        std::vector<std::string> points;
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);  // the column names
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // "1,53.545885,9.937058,2007/01/19,14:30:45" becomes
            // "53.545885,9.937058,2007/01/19,14:30:45". A line without a comma would be kept
            // whole, because npos + 1 wraps to 0.
            points.push_back(line.substr(line.find(',') + 1));  // without gpsbabel's number
        }
        return points;
    }
    TempFolder temp_{"satrova-gpx"};
    std::string top_;
    std::map<std::string, std::string> env_;
};

// Stops inside the open name element: each test appends the track's name, its end tag and the
// trkseg start tag, then any points and kTail.
const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"Satrova\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "  <trk>\n    <name>";
const char kTail[] = "    </trkseg>\n  </trk>\n</gpx>\n";

// A log as the logger writes it, with the lines the track reader drops between its points.
const char kLog[] =
    "9.937058,53.545885,,20070119 15:30:45\r\n"
    "garbage without fields\r\n"
    "9.938120,53.541200,,\r\n"                  // no time text: still a point, no calendar time
    "9.939000,53.540000\r\n"                     // no time field
    "\r\n"
    "-0.127700,51.507400,,20070701 23:59:59\r\n"  // crosses midnight in UTC
    "9.940000,,,20070119 15:31:05\r\n"           // empty latitude: a missing one, no point
    "200.000000,95.000000,,20070119 15:31:10\r\n"  // a point GPX cannot hold
    "9.941000,53.539000,,20070119 15:31:15";     // cut by the end of the file

// The log holds longitude before latitude, and GPX gets them the other way round. The zone is
// subtracted to reach UTC: 15:30:45 at +01:00 becomes 14:30:45Z.
TEST_F(GpxExport, WrittenLogReadsBackIntoTheSamePointsAndTimes) {
    const std::string log = Write("My GPS/20070119153045.log", kLog);
    ProcessResult r = Convert({log, "--zone", "+01:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the point at 200, 95 is counted as left out. Lines that never parsed as a point, such
    // as the one with no latitude or the unfinished last one, are dropped without a message.
    EXPECT_EQ(r.err, "satrova-gpx: 1 point(s) left out: not a latitude and longitude\n");
    EXPECT_EQ(r.out, std::string(kHead) + "20070119153045</name>\n    <trkseg>\n"
                         "      <trkpt lat=\"53.545885\" lon=\"9.937058\"><time>2007-01-19T14:30:45Z</time></trkpt>\n"
                         "      <trkpt lat=\"53.541200\" lon=\"9.938120\"></trkpt>\n"
                         "      <trkpt lat=\"51.507400\" lon=\"-0.127700\"><time>2007-07-01T22:59:59Z</time></trkpt>\n" +
                         kTail);
    const std::vector<std::string> expected = {
        "53.545885,9.937058,2007/01/19,14:30:45",
        "53.541200,9.938120,,",
        "51.507400,-0.127700,2007/07/01,22:59:59",
    };
    // The point without a time comes back with empty date and time columns, hence the two trailing
    // commas.
    EXPECT_EQ(ReadBack(r.out), expected);
}

TEST_F(GpxExport, ZoneComesFromTheOptionElseTheDeviceProfile) {
    // One sample in winter and one in summer tell a fixed offset from a zone with daylight saving:
    // +01:00 shifts both by one hour, while Europe/Berlin shifts the second by two.
    const std::string log = Write("t.log", "9.937058,53.545885,,20070119 15:30:45\r\n"
                                           "9.937058,53.545885,,20070701 15:30:45\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string profile;  // [clock] zone of the device profile, "" for none
        std::string hostZone;
        std::vector<std::string> times;
    } cases[] = {
        {{"--zone", "+01:00"}, "", "UTC", {"14:30:45", "14:30:45"}},
        {{"--zone", "-05:30"}, "Europe/Berlin", "UTC", {"21:00:45", "21:00:45"}},
        {{"--zone=Z"}, "", "America/New_York", {"15:30:45", "15:30:45"}},
        {{}, "Europe/Berlin", "UTC", {"14:30:45", "13:30:45"}},
        {{}, "", "America/New_York", {"20:30:45", "19:30:45"}},
        {{}, "", "UTC", {"15:30:45", "15:30:45"}},
    };
    // The rows fix the order of precedence: the option beats the profile, the profile beats the
    // host's TZ, and TZ counts when neither of the others is given.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.profile + " " + c.hostZone);
        env_["TZ"] = c.hostZone;
        env_["SATROVA_DEVICE"] = c.profile.empty() ? "" : Write("device.ini", "[clock]\nzone = " + c.profile + "\n");
        std::vector<std::string> args = {log};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = Convert(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> points = ReadBack(r.out);
        // Fatal, because the loop below indexes both points.
        ASSERT_EQ(points.size(), 2u);
        // Only the text after the last comma is compared, which is the time; the date is not
        // looked at.
        for (size_t i = 0; i < 2; ++i) EXPECT_EQ(points[i].substr(points[i].rfind(',') + 1), c.times[i]);
    }
}

// A log the logger opened but wrote no sample to yet.
TEST_F(GpxExport, EmptyLogGivesAnEmptyTrack) {
    const std::string log = Write("empty.log", "");
    ProcessResult r = Convert({log});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Without samples the document is still complete, with an empty trkseg, so gpsbabel can read
    // it.
    EXPECT_EQ(r.out, std::string(kHead) + "empty</name>\n    <trkseg>\n" + kTail);
    EXPECT_EQ(ReadBack(r.out), std::vector<std::string>{});
}

// Bytes of which no line is one of a track log: a message and no GPX at all; a line whose
// coordinates GPX cannot hold still makes it a track log.
TEST_F(GpxExport, InputThatIsNoTrackLogExitsOneWithoutOutput) {
    // The second input fails on both lines: the first has no time field and the last has no line
    // end. The third needs its explicit length of 16, since it contains NUL bytes that would
    // otherwise end the string early.
    for (const std::string &bytes : {std::string("no points here\r\n\r\n\n"),
                                     std::string("9.9,53.5\r\n9.9,53.5,,20070119 15:30:45"),
                                     std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                                     std::string(200000, 'x') + "\r\n"}) {
        const std::string log = Write("not a log.log", bytes);
        ProcessResult r = Convert({log});
        // Only the first 20 bytes go into the failure message, as one input is over 200000 long.
        EXPECT_EQ(r.exitCode, 1) << bytes.substr(0, 20);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "satrova-gpx: " + log + " is not a track log: no line holds a longitude and latitude\n");
    }
    ProcessResult held = Convert({Write("far.log", "200.000000,95.000000,,20070119 15:31:10\r\n")});
    EXPECT_EQ(held.exitCode, 0) << held.err;
    EXPECT_EQ(held.out, std::string(kHead) + "far</name>\n    <trkseg>\n" + kTail);
}

TEST_F(GpxExport, HelpExitsZero) {
    for (const char *option : {"--help", "-h"}) {
        ProcessResult r = Convert({option});
        EXPECT_EQ(r.exitCode, 0) << option;
        // rfind with position 0 can match only at the start, so this checks the beginning of the
        // help and leaves the text after it open.
        EXPECT_EQ(r.out.rfind("usage: satrova-gpx TRACK.log [--zone +HH:MM] > track.gpx\n\n", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(GpxExport, UnreadableFileOrBadArgumentsExitOne) {
    // A folder with a log's name exists but cannot be read as a file, which gives a different
    // system message from a missing one.
    std::filesystem::create_directories(top_ + "/folder.log");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{top_ + "/missing.log"}, "satrova-gpx: cannot read " + top_ + "/missing.log: No such file or directory\n"},
        {{top_ + "/folder.log"}, "satrova-gpx: cannot read " + top_ + "/folder.log: Is a directory\n"},
        {{}, "usage: satrova-gpx TRACK.log [--zone +HH:MM] > track.gpx\n"},
        {{Write("a.log", ""), "--zone"}, "usage: satrova-gpx TRACK.log [--zone +HH:MM] > track.gpx\n"},
        {{Write("a.log", ""), "--zone", "Europe/Berlin"},
         "satrova-gpx: --zone must be an offset like +01:00 or -05:30, not \"Europe/Berlin\"\n"},
    };
    // Usage caused by bad arguments goes to the error stream with exit code 1, unlike the help,
    // which goes to the output with 0. A zone name that a device profile may hold is refused as an
    // option, where only offsets count.
    for (const Case &c : cases) {
        ProcessResult r = Convert(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.message);
    }
}

// A sign and two-digit hours are required, while the colon may be left out. The minutes carry the
// sign too: -05:30 is -(5 * 60 + 30) = -330. Hours end at 14, and 60 minutes are refused.
TEST(GpxText, ZoneOffsets) {
    struct Case {
        const char *text;
        bool ok;
        int minutes;
    } cases[] = {
        {"+01:00", true, 60}, {"-05:30", true, -330}, {"+0545", true, 345}, {"Z", true, 0},
        {"+14:00", true, 840}, {"+15:00", false, 0}, {"01:00", false, 0}, {"+1:00", false, 0},
        {"+01:60", false, 0}, {"+01-00", false, 0}, {"", false, 0}, {"UTC", false, 0},
    };
    for (const Case &c : cases) {
        // A start value that no row expects shows up if a successful call leaves the result
        // unwritten.
        int minutes = 12345;
        EXPECT_EQ(ParseZoneOffset(c.text, &minutes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(minutes, c.minutes) << c.text;
        }
    }
}

TEST(GpxText, PointsAndNames) {
    // SYSTEMTIME has the day of the week third, before the day of the month, so 0 is the weekday
    // and 19 the day.
    const SYSTEMTIME t = {2007, 1, 0, 19, 14, 30, 45, 0};
    char line[GPX_POINT_BYTES];
    // The return value is the number of bytes written, and the string is built from exactly that
    // many.
    EXPECT_EQ(std::string(line, GpxPointText(-33.8688, 151.2093, &t, line)),
              "      <trkpt lat=\"-33.868800\" lon=\"151.209300\"><time>2007-01-19T14:30:45Z</time></trkpt>\n");
    EXPECT_EQ(GpxPointText(90.5, 0, &t, line), 0);
    EXPECT_EQ(GpxPointText(0, -180.1, nullptr, line), 0);
    // NaN compares false with every bound, so a range check has to be written in a way that
    // refuses it as well.
    EXPECT_EQ(GpxPointText(std::nan(""), 0, nullptr, line), 0);

    // Each byte that is not valid UTF-8 and the control character \x01 become U+FFFD, the bytes EF
    // BF BD. The literals with \xBC are split because the "be" after it would be read as more hex
    // digits.
    struct Case {
        std::string name, text;
    } names[] = {
        {"20070119153045", "20070119153045"},
        {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d'"},
        {"Fahrt \xC3\xBC" "ber die Elbe", "Fahrt \xC3\xBC" "ber die Elbe"},
        {"bad\xFF\x01", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut\xC3", "cut\xEF\xBF\xBD"},
    };
    for (const Case &c : names) {
        char out[GPX_NAME_BYTES];
        EXPECT_EQ(std::string(out, GpxNameText(c.name.c_str(), out)), c.text);
    }
    char out[GPX_NAME_BYTES];
    // Each & grows to the five bytes of its escape, and 204 * 5 = 1020; the output ends there and
    // not partway through the next escape.
    EXPECT_EQ(GpxNameText(std::string(2000, '&').c_str(), out), 1020);  // whole escapes only
}

}  // namespace
