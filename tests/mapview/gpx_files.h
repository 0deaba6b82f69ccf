// GPX documents for the tests: gpsbabel as the shell finds it, a scan of a document's points
// that needs no XML parser (gpsbabel writes one point element per line start), small and
// hostile documents, and RMC sentences for the script port.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

inline std::string GpsbabelPath() {
    const char *path = getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/gpsbabel").c_str(), X_OK) == 0) return folder + "/gpsbabel";
    return "gpsbabel";
}

// gpsbabel's exit code (scripts/setup.sh installs it).
inline int Gpsbabel(std::vector<std::string> args) {
    args.insert(args.begin(), GpsbabelPath());
    const ProcessResult r = RunProcess(args, {{"TZ", "UTC"}});
    return r.exitCode;
}

struct ScannedPoint {
    double latitude, longitude;
    std::string time;  // the text of its <time>, "" without one
};

// Every <TAG lat=".." lon=".."> in order, with the <time> before its end tag.
inline std::vector<ScannedPoint> ScanPoints(const std::string &gpx, const std::string &tag) {
    std::vector<ScannedPoint> points;
    const std::string open = "<" + tag + " ", close = "</" + tag + ">";
    for (size_t at = gpx.find(open); at != std::string::npos; at = gpx.find(open, at + 1)) {
        ScannedPoint p = {};
        const size_t lat = gpx.find("lat=\"", at), lon = gpx.find("lon=\"", at);
        p.latitude = std::strtod(gpx.c_str() + lat + 5, nullptr);
        p.longitude = std::strtod(gpx.c_str() + lon + 5, nullptr);
        const size_t end = gpx.find(close, at), time = gpx.find("<time>", at);
        if (time != std::string::npos && time < end) p.time = gpx.substr(time + 6, gpx.find("</time>", time) - time - 6);
        points.push_back(p);
    }
    return points;
}

inline std::string GpxDocument(const std::string &body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" + body + "\n</gpx>\n";
}

// A track of n points, one a line from line 4.
inline std::string SmallTrack(int n) {
    std::string body = "<trk><trkseg>\n";
    for (int i = 0; i < n; i++) {
        char line[160];
        std::snprintf(line, sizeof line, "<trkpt lat=\"%d.5\" lon=\"%d.25\"><time>2007-01-19T14:30:%02dZ</time></trkpt>\n",
                      40 + i, i, i % 60);
        body += line;
    }
    return GpxDocument(body + "</trkseg></trk>");
}

// Ten entities of ten each, nine deep: a billion "lol"s were it expanded.
inline std::string BillionLaughs() {
    std::string s = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n <!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; i++) {
        s += " <!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; j++) s += i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        s += "\">\n";
    }
    return s + "]>\n<gpx><wpt lat=\"1\" lon=\"1\"><name>&lol9;</name></wpt></gpx>\n";
}

// A <gpx> holding `depth` nested elements from its second line.
inline std::string DeepNesting(int depth) {
    std::string s = "<gpx>\n";
    for (int i = 0; i < depth; i++) s += "<trk>";
    for (int i = 0; i < depth; i++) s += "</trk>";
    return s + "</gpx>\n";
}

// The `nmea` line of an RMC at whole degrees north and east, second `second` after 15:30:00.
inline std::string Rmc(int second, int latitude, int longitude) {
    char body[128];
    std::snprintf(body, sizeof body, "GPRMC,15%02d%02d.00,A,%02d07.0000,N,%03d31.0000,E,12.5,54.7,190107,,",
                  30 + second / 60, second % 60, latitude, longitude);
    unsigned sum = 0;
    for (const char *c = body; *c; c++) sum ^= static_cast<unsigned char>(*c);
    char tail[16];
    std::snprintf(tail, sizeof tail, "*%02X\\r\\n", sum);
    return std::string("nmea $") + body + tail + "\n";
}
