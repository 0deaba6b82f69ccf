// GPX through the script runner: View Log File and Add POI list .gpx files; gpsbabel's tracks of
// both versions are viewed as a log is, with their times; a recorded log round-tripped through
// satrova-gpx views as the log itself; waypoints become POIs with their own categories; bad
// files are refused with their line and leave what was shown; a huge file stops at the cap.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/options_record.h"
#include "tests/mapview/gpx_files.h"
#include "tests/support/runner_sandbox.h"

namespace {

// Drives the program with scripts in a sandbox and checks the lines it prints: one for each
// message box, one for each dump, and one more at the end. A test first writes its files into the
// sandbox's document folders, then builds the script with ViewLog or AddPoi and hands it to Play,
// which stores the options and runs the program. Has, Field and ListObject pick the expected
// values out of a dump. The scripts choose files by their row in a list, so a file's name decides
// which row reaches it.
class GpxRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(box_.Path().empty());
        // The fixed time zone makes the local times in the dumps the same on every machine. The
        // port entry belongs with the comPort of 5 set below, and the two have to change together.
        profile_ = box_.WriteProfile(96, "[ports]\nCOM5 = script\n", "Europe/Berlin");
        options_ = DefaultOptionsRecord();
        options_.useBluetooth = 0;
        options_.comPort = 5;
        options_.keepBacklightOn = 0;
        // With the logger on, a run can add a log to the folder that ViewLog lists and so shift
        // its rows. The test that needs a recording switches it on for itself.
        options_.trackLoggerEnabled = 0;
        // ViewLog walks into this folder, so it has to exist even in a test that would otherwise
        // write nothing there.
        std::filesystem::create_directories(box_.File(kTrackFolder));
    }
    std::string Track(const std::string &name) const { return box_.File(std::string(kTrackFolder) + "/" + name); }
    void Write(const std::string &name, const std::string &bytes) { box_.Write(name, bytes); }
    // The options are encoded anew on every call, so a test may change options_ at any time before
    // it plays. Each call is a run of its own, but the sandbox's files stay, which lets one run
    // view what an earlier one recorded. Anything on the error output counts as a failure.
    std::vector<std::string> Play(const std::string &script) {
        BYTE bytes[OPTIONS_RECORD_SIZE];
        EncodeOptionsRecord(&options_, bytes);
        // The record is binary, so its size is passed along; built from a plain C string, it would
        // end at the first zero byte.
        Write("appdata/Satrova/options", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
        const ProcessResult result = box_.Play(profile_, script);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        return OutputLines(result.out);
    }
    static constexpr const char *kTrackFolder = "documents/My GPS/Track Log";
    RunnerSandbox box_;
    std::string profile_;
    OptionsRecord options_;
};

// View Log File of the file on row `row` of the Track Log folder (row 0 is "..").
std::string ViewLog(int row) {
    // The list's id switches between 40025 and 40026 with each folder opened, so a further level
    // in the path would need the other id. The fixed rows 1, 1 and 3 rest on the sandbox's folder
    // layout, and a new folder sorted before one of them would shift them.
    return "menu Menu>Track>View Log File\n"
           "dialog select 40025 1\ndialog press 40025\n"   // My Documents
           "dialog select 40026 1\ndialog press 40026\n"   // My GPS
           "dialog select 40025 3\ndialog press 40025\n"   // Track Log
           "dialog select 40026 " + std::to_string(row) + "\ndialog press 40026\n";
}

bool Has(const std::string &line, const std::string &part) { return line.find(part) != std::string::npos; }

// The dump's object of one track list: {"count":..,"points":[..],"times":[..]}.
std::string ListObject(const std::string &dump, const std::string &name) {
    const size_t at = dump.find("\"" + name + "\":{");
    if (at == std::string::npos) return "<none>";
    // The opening quote, the closing quote and the colon make up the 3, so the cut starts at the
    // brace. It ends at the first closing brace, which suits these lists because they hold no
    // object inside.
    const size_t from = at + name.size() + 3;
    return dump.substr(from, dump.find('}', from) - from + 1);
}

std::string Field(const std::string &dump, const std::string &name) {
    const size_t at = dump.find("\"" + name + "\":");
    if (at == std::string::npos) return "<none>";
    // The value runs up to the first comma or brace. A text keeps its quotes, which is why the
    // tests compare with a quoted word, and a text with a comma in it would come out short.
    const size_t from = at + name.size() + 3;
    return dump.substr(from, dump.find_first_of(",}", from) - from);
}

// The times text of a scanned point in the log's form, local time in Berlin in January (UTC+1).
std::string BerlinLogTime(const std::string &utc) {
    int y, mo, d, h, mi, s;
    // The parse stops after the seconds, so the closing Z does not matter. A text without all six
    // numbers gives an empty string, which then fails the comparison in the caller.
    if (std::sscanf(utc.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return "";
    h += 1;  // the demo drive stays inside one day
    char text[32];
    std::snprintf(text, sizeof text, "%d%02d%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return text;
}

TEST_F(GpxRun, GpsbabelTracksOfBothVersionsAreViewedAsALogWithTheirLocalTimes) {
    const std::string nmea = std::string(SATROVA_SOURCE_DIR) + "/resources/demo/demo.nmea";
    // The prefixes a_ and b_ fix the order in the list: row 1 is the 1.0 file and row 2 the 1.1
    // file.
    ASSERT_EQ(Gpsbabel({"-i", "nmea", "-f", nmea, "-o", "gpx,gpxver=1.0", "-F", Track("a_v10.gpx")}), 0);
    ASSERT_EQ(Gpsbabel({"-i", "nmea", "-f", nmea, "-o", "gpx,gpxver=1.1", "-F", Track("b_v11.gpx")}), 0);
    Write(std::string(kTrackFolder) + "/c_notes.txt", "not listed");
    const std::vector<ScannedPoint> points = ScanPoints(ReadWholeFile(Track("a_v10.gpx")), "trkpt");
    ASSERT_GT(points.size(), 1000u);
    // With the same number of points in both files, the times scanned from the first can serve for
    // both.
    ASSERT_EQ(ScanPoints(ReadWholeFile(Track("b_v11.gpx")), "trkpt").size(), points.size());
    std::string expectTimes = "\"times\":[";
    // The dump lists the first 100 times of a track however long it is, so the expected text
    // closes its bracket after 100 although there are more than 1000 points.
    for (size_t i = 0; i < 100; i++) expectTimes += (i ? ",\"" : "\"") + BerlinLogTime(points[i].time) + "\"";
    expectTimes += "]";

    const std::vector<std::string> lines =
        Play(ViewLog(1) + "dump\n" + ViewLog(2) + "dump\nmenu Menu>Track>Close b_v11.gpx\ndump\n");
    // Three dumps and the closing line make four.
    ASSERT_EQ(lines.size(), 4u);
    for (int v = 0; v < 2; v++) {
        SCOPED_TRACE(v);
        const std::string &d = lines[static_cast<size_t>(v)];
        EXPECT_EQ(Field(d, "viewedLogSource"), "\"gpx\"");
        EXPECT_EQ(Field(d, "viewedLogSkipped"), "0");
        EXPECT_EQ(Field(d, "viewedLogLoaded"), "1");
        EXPECT_TRUE(Has(ListObject(d, "viewedLogWorld"), "{\"count\":" + std::to_string(points.size()) + ","));
        EXPECT_TRUE(Has(ListObject(d, "viewedLogWorld"), expectTimes));
        EXPECT_TRUE(Has(d, std::string("{\"text\":\"Close ") + (v == 0 ? "a_v10" : "b_v11") + ".gpx\",\"command\":40041"));
        EXPECT_TRUE(Has(d, "\"ViewId\":4"));
    }
    // Closing the log has to empty the source, the path and the points together; a leftover in one
    // of them would show in this dump.
    EXPECT_EQ(Field(lines[2], "viewedLogSource"), "\"\"");
    EXPECT_TRUE(Has(lines[2], "\"viewedLogLoaded\":0,\"viewedLogPath\":\"\""));
    EXPECT_EQ(ListObject(lines[2], "viewedLogWorld"), "{\"count\":0,\"points\":[],\"times\":[]}");
}

TEST_F(GpxRun, TheBrowserListsGpxBesideTrackLogsAndPoiFiles) {
    // The files are empty, hence the 0B in the rows below. The names cover upper case and a gpx
    // that is not at the end.
    for (const char *name : {"a.log", "B.GPX", "c.gpx.txt", "d.csv"}) Write(std::string(kTrackFolder) + "/" + name, "");
    for (const char *name : {"Park.gpx", "Bank.csv", "x.log"}) Write(std::string("documents/") + name, "");
    // The script for row 0 is cut just before it selects a file, so the dump shows the list still
    // open. Row 0 makes the search text unique, since the step into My GPS selects row 1 of the
    // same list.
    const std::vector<std::string> lines =
        Play(ViewLog(0).substr(0, ViewLog(0).find("dialog select 40026 0")) + "dump\nsoftkey 2\n"
             "menu Menu>POI>Add POI\ndialog select 40025 1\ndialog press 40025\ndump\nsoftkey 2\n");
    ASSERT_EQ(lines.size(), 3u);
    // a.log stands before B.GPX, which plain byte order would reverse. c.gpx.txt and d.csv must
    // not be listed here.
    EXPECT_TRUE(Has(lines[0], R"("rows":[[".."],["a.log","0B"],["B.GPX","0B"]])")) << lines[0].substr(0, 1500);
    EXPECT_TRUE(Has(lines[0], R"({"id":0,"class":"STATIC","text":" Track Log [*.log]")"));
    // The folder comes before the files, and x.log is left out, since a track log is no POI file.
    EXPECT_TRUE(Has(lines[1], R"("rows":[[".."],["My GPS"],["Bank.csv","0B"],["Park.gpx","0B"]])")) << lines[1].substr(0, 1500);
}

// A log recorded by the program, converted by satrova-gpx, views as the log: the same points
// and the same times.
TEST_F(GpxRun, ARecordedLogThroughSatrovaGpxViewsAsTheLogItself) {
    options_.trackLoggerEnabled = 1;
    // The divisions are whole-number ones: seconds 0 to 9 stay at latitude 50, seconds 10 to 19 at
    // 49, and the last ones reach 44, while the longitude goes from 8 to 11.
    std::string script = "key 0x30\n";
    // A fix a second, a degree further south every ten seconds: the samples lie apart on the map.
    for (int i = 0; i <= 61; i++) script += "wait 1000\n" + Rmc(i, 50 - i / 10, 8 + i / 20);
    Play(script);
    const std::string log = Track("20070119153045.log");
    const std::string recorded = ReadWholeFile(log);
    ASSERT_GE(std::count(recorded.begin(), recorded.end(), '\n'), 5) << recorded;
    // The log holds Berlin's local time, so the converter is told the offset that applies in
    // January. Viewing the GPX file adds the same hour back, and a wrong zone would shift every
    // time compared at the end.
    const ProcessResult gpx = RunProcess({std::string(SATROVA_BINARY_DIR) + "/satrova-gpx", log, "--zone", "+01:00"});
    ASSERT_EQ(gpx.exitCode, 0) << gpx.err;
    Write(std::string(kTrackFolder) + "/20070119153045.gpx", gpx.out);

    // The two files differ just in their ending, and gpx sorts before log, so row 2 is the
    // recorded log and row 1 the converted copy.
    const std::vector<std::string> lines = Play(ViewLog(2) + "dump\n" + ViewLog(1) + "dump\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Field(lines[0], "viewedLogSource"), "\"log\"");
    EXPECT_EQ(Field(lines[1], "viewedLogSource"), "\"gpx\"");
    const std::string fromLog = ListObject(lines[0], "viewedLogWorld");
    // The samples lie ten seconds apart. Checking two of them first makes sure that the comparison
    // below is not between two empty lists.
    EXPECT_TRUE(Has(fromLog, "\"times\":[\"20070119 15:30:55\",\"20070119 15:31:05\","));
    EXPECT_EQ(ListObject(lines[1], "viewedLogWorld"), fromLog);
}

TEST_F(GpxRun, BadFilesAreRefusedWithTheirLineAndTheLogViewedBeforeStays) {
    // The prefix a_ puts the good log on row 1 and leaves rows 2 to 6 to the bad files in table
    // order.
    Write(std::string(kTrackFolder) + "/a_good.log", "1.5,2.5,,20070102 03:04:05\r\n10.0,53.5,,20070102 03:04:15\r\n");
    const struct {
        const char *name;
        std::string bytes;
        const char *message;
    } bad[] = {
        {"b_log_text.gpx", "1.5,2.5,,20070102 03:04:05\r\n", "syntax error at line 1"},
        {"c_laughs.gpx", BillionLaughs(), "a document type declaration is not read at line 2"},
        {"d_deep.gpx", DeepNesting(10000), "elements nested too deep at line 2"},
        {"e_cut.gpx", SmallTrack(3).substr(0, SmallTrack(3).size() - 30), "unclosed token at line 6"},
        {"f_unclosed.gpx", SmallTrack(3).substr(0, SmallTrack(3).size() - 7), "no element found at line 8"},
    };
    // One run views every file, so the good log has to survive five refusals in a row without
    // being loaded again.
    std::string script = ViewLog(1) + "dump\n";
    for (size_t i = 0; i < std::size(bad); i++) {
        Write(std::string(kTrackFolder) + "/" + bad[i].name, bad[i].bytes);
        // Row 0 is the parent folder and row 1 the good log, so entry i of the table is on row i +
        // 2. A new entry needs a name that sorts after the others.
        script += ViewLog(static_cast<int>(i) + 2) + "dump\n";
    }
    const std::vector<std::string> lines = Play(script);
    ASSERT_EQ(lines.size(), 2 + 2 * std::size(bad)) << testing::PrintToString(lines).substr(0, 3000);
    const std::string before = ListObject(lines[0], "viewedLogWorld");
    EXPECT_TRUE(Has(before, "{\"count\":2,"));
    for (size_t i = 0; i < std::size(bad); i++) {
        SCOPED_TRACE(bad[i].name);
        // The doubled backslashes are meant: the output writes a line break inside a message as a
        // backslash and an n, which keeps each box on one line.
        EXPECT_EQ(lines[1 + 2 * i], std::string("msgbox caption=\"Satrova\" icon=error buttons=ok text=\"") + bad[i].name +
                                        " cannot be read as GPX: " + bad[i].message + ".\\n\\nPress OK to continue...\"");
        const std::string &d = lines[2 + 2 * i];
        EXPECT_EQ(ListObject(d, "viewedLogWorld"), before);
        EXPECT_TRUE(Has(d, "\"viewedLogTitle\":\"a_good.log\",\"viewedLogSource\":\"log\""));
        EXPECT_TRUE(Has(d, "{\"text\":\"Close a_good.log\",\"command\":40041"));
    }
}

TEST_F(GpxRun, CoordinatesThatAreNoDegreesAreSkippedAndCounted) {
    // Latitude 91 is out of range, abc is no number, and 1e2 is refused for its exponent although
    // 100 would be a valid longitude. That makes three skipped and one taken. The bad route point
    // is not counted, because the file has a track.
    Write(std::string(kTrackFolder) + "/odd.gpx",
          GpxDocument("<trk><trkseg><trkpt lat=\"91\" lon=\"0\"/><trkpt lat=\"48.1\" lon=\"11.5\"/>"
                      "<trkpt lat=\"abc\" lon=\"0\"/><trkpt lat=\"1\" lon=\"1e2\"/></trkseg></trk>"
                      "<rte><rtept lat=\"bad\" lon=\"0\"/></rte>"));
    const std::vector<std::string> lines = Play(ViewLog(1) + "dump\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Field(lines[0], "viewedLogSkipped"), "3");
    EXPECT_TRUE(Has(ListObject(lines[0], "viewedLogWorld"), "{\"count\":1,"));
}

// 200 MB of track points: two million are viewed, and the cut is said with the line of the next.
TEST_F(GpxRun, TwoHundredMegabytesOfTrackPointsStopAtTheCapAndTheCutIsSaid) {
    {
        // The stream lives in a block of its own so that it is closed, and its last bytes written,
        // before the program opens the file.
        std::ofstream out(Track("big.gpx"), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
        const std::string line =
            "<trkpt lat=\"48.117300000\" lon=\"11.516666667\"><time>2007-01-19T15:30:45Z</time></trkpt>\n";
        // Writing 10,000 lines at a time keeps the number of write calls in the hundreds instead
        // of the millions.
        std::string block;
        for (int i = 0; i < 10000; i++) block += line;
        // A line has 87 bytes, which gives 2,298,851 lines. Whole blocks round that down to 229
        // times 10,000, so 2,290,000 points are written, still above the limit of 2,000,000. A
        // longer line would lower this number, and the check below guards the margin.
        const long long lines = 200LL * 1000 * 1000 / static_cast<long long>(line.size()) + 1;
        ASSERT_GT(lines, 2000001);
        for (long long i = 0; i < lines / 10000; i++) out.write(block.data(), static_cast<std::streamsize>(block.size()));
        out << "</trkseg></trk></gpx>\n";
    }
    const std::vector<std::string> lines = Play(ViewLog(1) + "dump\n");
    ASSERT_EQ(lines.size(), 3u);
    // Point n is on line 3 + n: the two million and first on line 2000003.
    EXPECT_EQ(lines[0], "msgbox caption=\"Satrova\" icon=warning buttons=ok text=\"big.gpx was cut at line 2000003: "
                        "only the 2000000 points before that line were loaded.\\n\\nPress OK to continue...\"");
    // The points before the cut are kept and viewed; unlike a refusal, the limit leaves a warning
    // and a loaded track.
    EXPECT_TRUE(Has(ListObject(lines[1], "viewedLogWorld"), "{\"count\":2000000,"));
    EXPECT_EQ(Field(lines[1], "viewedLogSource"), "\"gpx\"");
}

// ---- Waypoints as points of interest ----------------------------------------------------------

// Add POI, then into My Documents and the file on row `row` of its list ("..", "My GPS", files).
std::string AddPoi(int row) {
    // Here the file is picked one folder down, so a single step into My Documents is enough. With
    // My GPS on row 1, the files start at row 2.
    return "menu Menu>POI>Add POI\ndialog select 40025 1\ndialog press 40025\ndialog select 40026 " +
           std::to_string(row) + "\ndialog press 40026\n";
}

TEST_F(GpxRun, GpsbabelWaypointsBecomePoisWithTheirNamesAndCategories) {
    const std::string csv = box_.Write("points.csv",
                                       "lat,lon,name,desc,symbol\n"
                                       "53.5501,9.9301,Fischhaus,Fish by the river,Restaurant\n"
                                       "53.5402,9.9852,Ueberseebruecke,,Bridge\n"
                                       "53.5603,10.0003,Alsterpark,,park\n"
                                       "53.5704,9.9504,Eine sehr lange Bezeichnung,,Flag\n");
    // The file's own name matters too: Bank gives the file category 4, which a waypoint takes when
    // its symbol names none.
    ASSERT_EQ(Gpsbabel({"-i", "unicsv", "-f", csv, "-o", "gpx", "-F", box_.File("documents/Bank.gpx")}), 0);
    const std::vector<ScannedPoint> wpts = ScanPoints(ReadWholeFile(box_.File("documents/Bank.gpx")), "wpt");
    ASSERT_EQ(wpts.size(), 4u);
    // gpsbabel gives each waypoint its name as <desc> when the column is empty: the comment.
    Write("documents/Bad.gpx", "<gpx><wpt lat=\"1\" lon=\"1\">");
    // Bad.gpx sorts before Bank.gpx, so the good file is on row 3 and the broken one on row 2. The
    // good file is added first, so there is something for the refusal to leave in place.
    const std::vector<std::string> lines = Play(AddPoi(3) + "dump\n" + AddPoi(2) + "dump\n");
    ASSERT_EQ(lines.size(), 4u);
    const std::string &d = lines[0];
    // The symbols Restaurant, Bridge and park give 17, 11 and 30, the last in spite of its small
    // letter, while Flag falls back to the file's 4. The long name is cut to its first 19 bytes,
    // "Eine sehr lange Bez".
    EXPECT_TRUE(Has(d, "\"poiFiles\":{\"count\":1,\"files\":[{\"iconIndex\":4,\"count\":4,\"entries\":["
                       "{\"latitude\":53.5501,\"longitude\":9.9301,\"name\":\"Fischhaus\",\"comment\":\"Fish by the river\",\"iconIndex\":17},"
                       "{\"latitude\":53.5402,\"longitude\":9.9852,\"name\":\"Ueberseebruecke\",\"comment\":\"Ueberseebruecke\",\"iconIndex\":11},"
                       "{\"latitude\":53.5603,\"longitude\":10.0003,\"name\":\"Alsterpark\",\"comment\":\"Alsterpark\",\"iconIndex\":30},"
                       "{\"latitude\":53.5704,\"longitude\":9.9504,\"name\":\"Eine sehr lange Bez\",\"comment\":\"Eine sehr lange Bez\",\"iconIndex\":4}],"
                       "\"source\":\"gpx\",\"skipped\":0}]}"))
        << d.substr(d.find("\"poi\""), 900);
    EXPECT_TRUE(Has(d, "\"showPoi\":1"));
    EXPECT_TRUE(Has(d, "\"ViewId\":4"));
    // A broken file adds nothing and says where it broke; the file added before stays.
    EXPECT_EQ(lines[1], "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"Bad.gpx cannot be read as GPX: "
                        "no element found at line 1.\\n\\nPress OK to continue...\"");
    EXPECT_TRUE(Has(lines[2], "\"poiFiles\":{\"count\":1,\"files\":[{\"iconIndex\":4,\"count\":4,"));
}

}  // namespace
