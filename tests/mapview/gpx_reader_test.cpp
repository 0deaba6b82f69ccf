// The GPX reader on small documents: which points it takes from where, their coordinates, times,
// texts and categories; what it skips; what it refuses, and that pieces read as the whole.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/gpx_reader.h"

namespace {

struct Read {
    GpxReadResult result = {};
    std::vector<GpxPoint> points;
    int stopAfter = -1;  // the sink stops reading at this point (-1: never)
};

// The limit is checked before the point is stored. With stopAfter at 10, ten calls store their
// point and the eleventh returns 0, which ends the read with ten points kept.
int Take(void *context, const GpxPoint &p) {
    Read *read = static_cast<Read *>(context);
    if (read->stopAfter >= 0 && static_cast<int>(read->points.size()) >= read->stopAfter) return 0;
    read->points.push_back(p);
    return 1;
}

// The document read in pieces of `piece` bytes (0: whole).
Read ReadDoc(const std::string &doc, int kinds, size_t piece = 0, int stopAfter = -1) {
    Read read;
    read.stopAfter = stopAfter;
    GpxReader reader;
    // The reader keeps a pointer to the local Read as its sink's context, so that object must stay
    // in place until FinishGpxReader has returned.
    EXPECT_EQ(StartGpxReader(&reader, kinds, Take, &read), 1);
    // Size plus one makes a single pass cover the whole document and keeps the step above 0 for an
    // empty one, where the loop does not run and only the finish call is made.
    if (piece == 0) piece = doc.size() + 1;
    // The last piece may be shorter: 10 bytes in pieces of 7 go in as 7 and 3. Feeding goes on
    // after a refusal or a stop, so the reader has to hold on to its first outcome until the
    // finish call.
    for (size_t at = 0; at < doc.size(); at += piece)
        FeedGpxReader(&reader, reinterpret_cast<const unsigned char *>(doc.data()) + at, std::min(piece, doc.size() - at));
    read.result = FinishGpxReader(&reader);
    return read;
}

// The two heads differ in the version and in the namespace, and the reader has to accept both.
const char k11[] = "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
const char k10[] = "<gpx version=\"1.0\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/0\">";

std::string Doc(const std::string &body, const char *head = k11) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + head + body + "</gpx>\n";
}

const int kAll = GPX_WAYPOINT | GPX_ROUTE_POINT | GPX_TRACK_POINT;

struct PointCase {
    const char *what;
    std::string doc;
    int kinds;
    // kind, lat, lon per point taken, in order
    std::vector<std::tuple<int, double, double>> points;
    long skipped;  // all kinds together
    // Says whether the document has a track at all, not whether a point came from one: a track
    // whose points are all misplaced still gives 1.
    int trackSeen;
};

TEST(GpxReader, TakesThePointsOfEachKindFromTheirPlacesOnly) {
    // The track has two segments, negative coordinates, and points written both as empty elements
    // and as tag pairs, so one body covers the usual spellings.
    const std::string trk = "<trk><name>T</name><trkseg><trkpt lat=\"1.5\" lon=\"2.5\"/><trkpt lat=\"-3\" lon=\"-4\"/>"
                            "</trkseg><trkseg><trkpt lat=\"5\" lon=\"6\"></trkpt></trkseg></trk>";
    const std::string rte = "<rte><rtept lat=\"7\" lon=\"8\"/></rte>";
    const std::string wpt = "<wpt lat=\"9\" lon=\"10\"><name>W</name></wpt>";
    // The last case holds 18 points, of which 4 are taken and 14 counted as skipped. The limits
    // 90, -180 and 180 belong to the range, and blanks around a number, a leading plus, and a
    // missing digit on one side of the dot are accepted. Exponents, hexadecimal, nan, inf, a
    // decimal comma and a missing attribute are not. Forty digits that come to 45 are still a good
    // latitude, while a 1 followed by 400 zeros is not.
    const PointCase cases[] = {
        {"GPX 1.1: track points in file order", Doc(wpt + rte + trk), GPX_TRACK_POINT,
         {{GPX_TRACK_POINT, 1.5, 2.5}, {GPX_TRACK_POINT, -3, -4}, {GPX_TRACK_POINT, 5, 6}}, 0, 1},
        {"GPX 1.0 the same", Doc(wpt + rte + trk, k10), GPX_TRACK_POINT,
         {{GPX_TRACK_POINT, 1.5, 2.5}, {GPX_TRACK_POINT, -3, -4}, {GPX_TRACK_POINT, 5, 6}}, 0, 1},
        {"no namespace the same", Doc(wpt + rte + trk, "<gpx version=\"1.1\">"), GPX_TRACK_POINT,
         {{GPX_TRACK_POINT, 1.5, 2.5}, {GPX_TRACK_POINT, -3, -4}, {GPX_TRACK_POINT, 5, 6}}, 0, 1},
        {"a prefix of the GPX namespace",
         "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:wpt lat=\"1\" lon=\"2\"/></g:gpx>", GPX_WAYPOINT,
         {{GPX_WAYPOINT, 1, 2}}, 0, 0},
        {"every kind asked for", Doc(wpt + rte + trk), kAll,
         {{GPX_WAYPOINT, 9, 10}, {GPX_ROUTE_POINT, 7, 8}, {GPX_TRACK_POINT, 1.5, 2.5}, {GPX_TRACK_POINT, -3, -4},
          {GPX_TRACK_POINT, 5, 6}},
         0, 1},
        {"routes without a track", Doc(wpt + rte + rte), GPX_ROUTE_POINT | GPX_TRACK_POINT,
         {{GPX_ROUTE_POINT, 7, 8}, {GPX_ROUTE_POINT, 7, 8}}, 0, 0},
        {"points out of their places are none",
         Doc("<trkpt lat=\"1\" lon=\"1\"/><trk><trkpt lat=\"1\" lon=\"1\"/><rtept lat=\"1\" lon=\"1\"/></trk>"
             "<rte><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></rte><metadata><wpt lat=\"1\" lon=\"1\"/></metadata>"),
         kAll, {}, 0, 1},
        {"another namespace is skipped whole, points in it too",
         Doc("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><extensions><x:e xmlns:x=\"urn:x\"><trkpt lat=\"3\" lon=\"4\"/>"
             "</x:e></extensions></trkpt><x:trkpt xmlns:x=\"urn:x\" lat=\"5\" lon=\"6\"/>"
             "<trkpt xmlns=\"http://www.topografix.com/GPX/1/2\" lat=\"7\" lon=\"8\"/></trkseg></trk>"),
         GPX_TRACK_POINT, {{GPX_TRACK_POINT, 1, 2}}, 0, 1},
        {"coordinates that are no degrees in range are skipped and counted",
         Doc("<trk><trkseg>"
             "<trkpt lat=\"90\" lon=\"-180\"/><trkpt lat=\" +45.25 \" lon=\"180.0\"/><trkpt lat=\".5\" lon=\"7.\"/>"
             "<trkpt lat=\"90.000001\" lon=\"0\"/><trkpt lat=\"0\" lon=\"-180.5\"/><trkpt lat=\"1e1\" lon=\"0\"/>"
             "<trkpt lat=\"nan\" lon=\"0\"/><trkpt lat=\"0\" lon=\"inf\"/><trkpt lat=\"0x10\" lon=\"0\"/>"
             "<trkpt lat=\"north\" lon=\"0\"/><trkpt lat=\"\" lon=\"0\"/><trkpt lat=\"1\"/><trkpt lon=\"1\"/>"
             "<trkpt lat=\"1,5\" lon=\"0\"/><trkpt lat=\"--1\" lon=\"0\"/><trkpt lat=\".\" lon=\"0\"/>"
             "<trkpt lat=\"0000000000000000000000000000000000000045\" lon=\"0\"/>"
             "<trkpt lat=\"1" + std::string(400, '0') + "\" lon=\"0\"/>"
             "</trkseg></trk>"),
         GPX_TRACK_POINT, {{GPX_TRACK_POINT, 90, -180}, {GPX_TRACK_POINT, 45.25, 180}, {GPX_TRACK_POINT, 0.5, 7},
                           {GPX_TRACK_POINT, 45, 0}},
         14, 1},
    };
    for (const PointCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadDoc(c.doc, c.kinds);
        EXPECT_EQ(read.result.status, GPX_READ_DONE) << read.result.error << " at " << read.result.errorLine;
        // This has to end the test on a mismatch, because the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(read.points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); i++) {
            EXPECT_EQ(read.points[i].kind, std::get<0>(c.points[i])) << i;
            EXPECT_EQ(read.points[i].latitude, std::get<1>(c.points[i])) << i;
            EXPECT_EQ(read.points[i].longitude, std::get<2>(c.points[i])) << i;
        }
        // The reader counts skipped points by kind, while the table holds a single total, so the
        // three counters are added up.
        EXPECT_EQ(read.result.skippedWaypoints + read.result.skippedRoutePoints + read.result.skippedTrackPoints,
                  c.skipped);
        EXPECT_EQ(read.result.trackSeen, c.trackSeen);
    }
}

TEST(GpxReader, TimesAreUtcInWholeSecondsOrNone) {
    // An offset is subtracted to reach UTC and may change the date: 00:30:45 at +01:00 becomes
    // 23:30:45 of the day before, and 23:30 on 31 December at -05:30 becomes 05:00 on 1 January. A
    // time without a zone counts as UTC, and a fraction is cut off, not rounded. The refused rows
    // leave the numbers at 0.
    struct {
        const char *text;
        bool ok;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    } cases[] = {
        {"2007-01-19T14:30:45Z", true, 2007, 1, 19, 14, 30, 45},
        {"2007-01-19T14:30:45.999Z", true, 2007, 1, 19, 14, 30, 45},
        {"2007-01-19T14:30:45", true, 2007, 1, 19, 14, 30, 45},
        {"2007-01-19T00:30:45+01:00", true, 2007, 1, 18, 23, 30, 45},
        {"2006-12-31T23:30:00-05:30", true, 2007, 1, 1, 5, 0, 0},
        {"2008-02-29T12:00:00Z", true, 2008, 2, 29, 12, 0, 0},
        {"2007-02-29T12:00:00Z", false},
        {"2007-01-19 14:30:45Z", false},
        {"2007-01-19T14:30Z", false},
        {"2007-13-19T14:30:45Z", false},
        {"2007-01-19T24:00:00Z", false},
        {"2007-01-19T14:30:45.Z", false},
        {"2007-01-19T14:30:45+0100", false},
        {"2007-01-19T14:30:45Zjunk", false},
        {"2007-01-19T14:30:45+0", false},
        {"2007-01-19T14:30:45-1", false},
        {"2007-01-19T14:30:45+01:0", false},
        {"2007-01-19T14:30:45+", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        SYSTEMTIME t = {};
        // An exactly sized heap copy, so a read past the text's end shows under the sanitizer.
        const std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        ASSERT_EQ(ParseGpxTime(text.data(), &t), c.ok);
        // For a refused text just the return value is checked; what the call leaves in the time is
        // left open.
        if (!c.ok) continue;
        EXPECT_EQ(t.wYear, c.y);
        EXPECT_EQ(t.wMonth, c.mo);
        EXPECT_EQ(t.wDay, c.d);
        EXPECT_EQ(t.wHour, c.h);
        EXPECT_EQ(t.wMinute, c.mi);
        EXPECT_EQ(t.wSecond, c.s);
        // The .999 of the second row leaves no trace here, and the day of the week stays 0 even
        // where an offset moved the date.
        EXPECT_EQ(t.wMilliseconds, 0);
        EXPECT_EQ(t.wDayOfWeek, 0);
    }
    // In a document: blanks around the text count for nothing; a point without a time has none.
    const Read read = ReadDoc(Doc("<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>\n 2007-01-19T14:30:45Z \n</time>"
                                  "</trkpt><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1\" lon=\"2\"><time>soon</time>"
                                  "</trkpt></trkseg></trk>"),
                              GPX_TRACK_POINT);
    // A time that cannot be read does not cost the point: the one with the text "soon" is still
    // delivered, merely without a time.
    ASSERT_EQ(read.points.size(), 3u);
    EXPECT_EQ(read.points[0].hasTime, 1);
    EXPECT_EQ(read.points[0].utc.wHour, 14);
    EXPECT_EQ(read.points[1].hasTime, 0);
    EXPECT_EQ(read.points[2].hasTime, 0);
}

TEST(GpxReader, WaypointTextsAreCutAsPoiColumnsAndTheirCategoryComesFromTypeThenSym) {
    // Names are kept to 19 bytes of UTF-8, not 19 characters. In the Fluss row 17 bytes come
    // before the first a-umlaut, which fills bytes 18 and 19, so the next one is dropped whole. In
    // the 99-byte row the 98 x's and the 0 fill the column, the text starts again at 1, and 19 of
    // the remaining 23 bytes are kept. A category is looked for in the type first and in the sym
    // if that gives none, and 0 stands for none.
    struct {
        const char *what;
        std::string inner;
        const wchar_t *name, *comment;
        int category;
    } cases[] = {
        {"desc before cmt", "<name>Fischhaus</name><cmt>c</cmt><desc>d</desc>", L"Fischhaus", L"d", 0},
        {"cmt without desc", "<cmt>only cmt</cmt><name> \n Anker \n</name>", L"Anker", L"only cmt", 0},
        {"19 bytes kept", "<name>abcdefghijklmnopqrstuvwxyz</name>", L"abcdefghijklmnopqrs", L"", 0},
        {"a cut falls before a whole character", "<name>Stra\xc3\x9f" "e am Fluss \xc3\xa4\xc3\xa4\xc3\xa4</name>",
         L"Stra\u00dfe am Fluss \u00e4", L"", 0},
        {"99 bytes start the text again, as in a POI column",
         "<name>" + std::string(98, 'x') + "0123456789ABCDEFGHIJKLMN</name>", L"123456789ABCDEFGHIJ", L"", 0},
        {"entities and CDATA are text", "<name>A&amp;B &lt;C&gt; <![CDATA[&D]]></name>", L"A&B <C> &D", L"", 0},
        {"type names a category", "<type>Restaurant</type><sym>Park</sym>", L"", L"", 17},
        {"sym when type names none", "<type>Eatery</type><sym>  gas station </sym>", L"", L"", 19},
        {"names without regard to case", "<sym>SHOPPING CENTER</sym>", L"", L"", 28},
        {"codes are not names", "<type>00011</type>", L"", L"", 0},
        {"the spelling of the table", "<sym>Informaion</sym>", L"", L"", 6},
        {"a text in an element of its own is not the point's",
         "<name>N<b>bold</b></name><extensions><name>no</name><type>Bank</type></extensions>", L"N", L"", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadDoc(Doc("<wpt lat=\"53.5\" lon=\"9.9\">" + c.inner + "</wpt>"), GPX_WAYPOINT);
        ASSERT_EQ(read.result.status, GPX_READ_DONE) << read.result.error;
        ASSERT_EQ(read.points.size(), 1u);
        // A missing name or comment has to arrive as an empty string, which is what the table
        // holds for it.
        EXPECT_STREQ(read.points[0].name, c.name);
        EXPECT_STREQ(read.points[0].comment, c.comment);
        EXPECT_EQ(read.points[0].category, c.category);
    }
}

TEST(GpxReader, RefusesWhatIsNoWellFormedGpxWithTheLineAndAsksNoMore) {
    std::string deep = "<gpx>\n";
    for (int i = 0; i < 10000; i++) deep += "<a>";
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n <!ENTITY lol \"lol\">\n";
    laughs += " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n";
    for (int i = 2; i <= 9; i++) {
        laughs += " <!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; j++) laughs += "&lol" + std::to_string(i - 1) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<gpx><wpt lat=\"1\" lon=\"1\"><name>&lol9;</name></wpt></gpx>\n";
    // The line is where the trouble is noticed. A document that merely ends early reports its last
    // line, so the one cut after a line break gives 4, while a tag broken off in the middle
    // reports the line on which that tag began, 3.
    struct {
        const char *what;
        std::string doc;
        const char *error;
        int line;
    } cases[] = {
        {"not XML", "1.5,2.5,,20070102 03:04:05\r\n", "syntax error", 1},
        {"empty", "", "no element found", 1},
        {"cut short", std::string("<?xml version=\"1.0\"?>\n") + k11 + "<trk><trkseg>\n<trkpt lat=\"1\" lon=\"2\"/>\n",
         "no element found", 4},
        {"cut in a tag", std::string("<?xml version=\"1.0\"?>\n") + k11 + "\n<trk><trkseg><trkpt lat=\"1\" lo",
         "unclosed token", 3},
        {"a mismatched tag", Doc("\n\n<trk></trkseg>"), "mismatched tag", 4},
        {"an undeclared entity", Doc("<wpt lat=\"1\" lon=\"1\"><name>&nbsp;</name></wpt>"), "undefined entity", 2},
        {"another root", "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><gpx/></kml>", "the document is not <gpx>", 1},
        {"10,000 elements deep", deep, "elements nested too deep", 2},
        {"a billion laughs", laughs, "a document type declaration is not read", 2},
        {"an external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx SYSTEM \"file:///etc/passwd\">\n<gpx>&x;</gpx>",
         "a document type declaration is not read", 2},
        {"a namespace URI with the reader's separator", "<gpx xmlns=\"urn:a|b\"/>", "", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Pieces of one byte split every tag, name and entity, and pieces of 7 split them at
        // shifting places. The message and the line must come out the same as for the whole
        // document.
        for (size_t piece : {size_t(0), size_t(1), size_t(7)}) {
            const Read read = ReadDoc(c.doc, kAll, piece);
            EXPECT_EQ(read.result.status, GPX_READ_REFUSED) << piece;
            // An empty error in the table leaves the wording open and asks just for some message.
            if (c.error[0] != 0) EXPECT_STREQ(read.result.error, c.error) << piece;
            else EXPECT_STRNE(read.result.error, "") << piece;
            EXPECT_EQ(read.result.errorLine, c.line) << piece;
        }
    }
    wchar_t text[300];
    Read read = ReadDoc("<gpx>", kAll);
    // The message names the file without its folder, so \My Documents\a.gpx appears as a.gpx. The
    // 300 is the buffer's length in characters and has to follow the array above.
    FormatGpxRefusal(text, 300, L"\\My Documents\\a.gpx", read.result);
    EXPECT_STREQ(text, L"a.gpx cannot be read as GPX: no element found at line 1.\n\nPress OK to continue...");
}

TEST(GpxReader, PiecesOfAnySizeReadAsTheWholeAndTheSinkCanStopIt) {
    std::string body = "<trk><trkseg>";
    // Fifty points at one-second steps stay within one minute, so the seconds need nothing more
    // than a leading zero below 10. The line break after each point gives it a line of its own.
    for (int i = 0; i < 50; i++)
        body += "<trkpt lat=\"" + std::to_string(i) + ".25\" lon=\"" + std::to_string(-i) +
                ".5\"><time>2007-01-19T14:30:" + (i < 10 ? "0" : "") + std::to_string(i) + "Z</time></trkpt>\n";
    const std::string doc = Doc(body + "</trkseg></trk>");
    const Read whole = ReadDoc(doc, GPX_TRACK_POINT);
    ASSERT_EQ(whole.points.size(), 50u);
    for (size_t piece : {size_t(1), size_t(3), size_t(64), size_t(1000)}) {
        SCOPED_TRACE(piece);
        const Read read = ReadDoc(doc, GPX_TRACK_POINT, piece);
        ASSERT_EQ(read.points.size(), 50u);
        for (size_t i = 0; i < 50; i++) {
            // The comparison takes in every byte of the struct, including what lies behind the end
            // of a short text and any padding. A change to GpxPoint, or to how the reader clears
            // it, can therefore fail here although the visible fields agree.
            EXPECT_EQ(std::memcmp(&read.points[i], &whole.points[i], sizeof(GpxPoint)), 0) << i;
            EXPECT_EQ(read.points[i].line, static_cast<int>(2 + i));
        }
    }
    // Stopped at the 11th point: what comes after, even a broken end, is not read.
    const Read stopped = ReadDoc(doc.substr(0, doc.size() - 20) + "<<<", GPX_TRACK_POINT, 0, 10);
    // The broken tail arrives in the same piece as the points, yet the status must be stopped and
    // not refused: once the sink has returned 0, a later syntax error no longer counts.
    EXPECT_EQ(stopped.result.status, GPX_READ_STOPPED);
    EXPECT_EQ(stopped.points.size(), 10u);
}

TEST(GpxReader, FileNamesEndingInGpx) {
    EXPECT_TRUE(IsGpxName(L"\\a.gpx"));
    EXPECT_TRUE(IsGpxName(L"TRACK.GPX"));
    EXPECT_TRUE(IsGpxName(L".Gpx"));
    EXPECT_FALSE(IsGpxName(L"a.gpx.log"));
    EXPECT_FALSE(IsGpxName(L"agpx"));
    EXPECT_FALSE(IsGpxName(L"gpx"));
    EXPECT_FALSE(IsGpxName(nullptr));
}

}  // namespace
