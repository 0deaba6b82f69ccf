// Maps that place themselves, made by GDAL from a raster whose corners and colours the tests
// know: a 400 x 300 image of 4 x 3 blocks of 100 pixels, each its own colour, from 8 E 48 N to
// 10 E 46.5 N (0.005 degrees a pixel). Loaded through the script runner and read back from
// `dump`, the message boxes and screenshots.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/png_file.h"
#include "tests/support/runner_sandbox.h"

namespace placed {

constexpr double kWest = 8.0, kNorth = 48.0, kEast = 10.0, kSouth = 46.5;
constexpr int kWidth = 400, kHeight = 300, kBlock = 100;

inline uint32_t BlockColour(int bx, int by) {
    static const uint32_t kColours[12] = {0xC81E1E, 0x1EC81E, 0x1E1EC8, 0xC8C81E, 0xC81EC8, 0x1EC8C8,
                                          0x783C00, 0x00783C, 0x3C0078, 0xFA8C00, 0x8C00FA, 0x00FA8C};
    return kColours[by * 4 + bx];
}

inline std::vector<std::string> Dumps(const std::string &out) {
    std::vector<std::string> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') dumps.push_back(line);
    return dumps;
}

inline double Number(const std::string &dump, const std::string &object, const std::string &member) {
    size_t at = object.empty() ? 0 : dump.find("\"" + object + "\":");
    EXPECT_NE(at, std::string::npos) << object;
    if (at == std::string::npos) return NAN;
    at = dump.find("\"" + member + "\":", at);
    EXPECT_NE(at, std::string::npos) << object << "." << member;
    if (at == std::string::npos) return NAN;
    return std::strtod(dump.c_str() + at + member.size() + 3, nullptr);
}

// The numbers of a JSON array member, e.g. "TileBounds".
inline std::vector<double> Array(const std::string &dump, const std::string &member) {
    std::vector<double> values;
    size_t at = dump.find("\"" + member + "\":[");
    if (at == std::string::npos) return values;
    const char *p = dump.c_str() + at + member.size() + 4;
    while (*p && *p != ']') {
        char *end = nullptr;
        values.push_back(std::strtod(p, &end));
        if (end == p) break;
        p = *end == ',' ? end + 1 : end;
    }
    return values;
}

inline std::string Text(const std::string &dump, const std::string &member) {
    size_t at = dump.find("\"" + member + "\":\"");
    if (at == std::string::npos) return "<none>";
    at += member.size() + 4;
    return dump.substr(at, dump.find('"', at) - at);
}

inline bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// An RMC sentence at a position, for a `script` port.
inline std::string Fix(double latitude, double longitude) {
    auto dm = [](double v, int degreeDigits) {
        const double a = std::fabs(v);
        const int d = static_cast<int>(a);
        char text[32];
        std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, d, (a - d) * 60.0);
        return std::string(text);
    };
    const std::string body = "GPRMC,153046.00,A," + dm(latitude, 2) + "," + (latitude < 0 ? "S" : "N") + "," +
                             dm(longitude, 3) + "," + (longitude < 0 ? "W" : "E") + ",0.0,54.7,190107,,";
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char tail[16];
    std::snprintf(tail, sizeof tail, "*%02X\\r\\n", sum);
    return "nmea $" + body + tail + "\nwait 1000\n";
}

inline int Shell(const std::string &command) { return std::system(("set -e; " + command + " >/dev/null 2>&1").c_str()); }

inline int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
inline bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int s : {0, 8, 16})
        if (std::abs(Channel(a, s) - Channel(b, s)) > tolerance) return false;
    return true;
}

class PlacedMap : public testing::Test {
protected:
    RunnerDevice device;
    // A wired receiver on COM0, so that Start GPS opens the script port.
    PlacedMap() { device.WriteOptions({{16, 0}, {24, 0}}); }

    std::string Root(const std::string &name) const { return device.Path("root/" + name); }
    // The GeoTIFF of the known raster in the sandbox (made once per test).
    std::string SourceTiff() {
        const std::string tif = device.Path("src.tif");
        if (std::filesystem::exists(tif)) return tif;
        std::string ppm = "P6 " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " 255\n";
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++) {
                const uint32_t c = BlockColour(x / kBlock, y / kBlock);
                ppm += static_cast<char>(c >> 16);
                ppm += static_cast<char>(c >> 8);
                ppm += static_cast<char>(c);
            }
        std::filesystem::create_directories(device.Path("root"));
        std::ofstream(device.Path("src.ppm"), std::ios::binary) << ppm;
        EXPECT_EQ(Shell("gdal_translate -q -of GTiff -a_srs EPSG:4326 -a_ullr 8 48 10 46.5 '" + device.Path("src.ppm") +
                        "' '" + tif + "'"),
                  0)
            << "gdal-bin (scripts/setup.sh) is needed";
        return tif;
    }
    void Put(const std::string &name, const std::string &bytes) {
        std::filesystem::create_directories(std::filesystem::path(Root(name)).parent_path());
        std::ofstream(Root(name), std::ios::binary) << bytes;
    }
    // Load Map of the root's file at `index` among its files (after its three folders).
    static std::string LoadRootFile(int index) {
        return "menu Menu>Map>Load Map\ndialog select 40025 " + std::to_string(3 + index) + "\ndialog press 40025\n";
    }
    ProcessResult Play(const std::string &script) {
        ProcessResult run = device.Play(script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    }
    PngImage Shot(const std::string &name) {
        PngImage image;
        EXPECT_TRUE(ReadPng(device.Path("out/" + name), image)) << name;
        return image;
    }
    // The screen colour at a position on the loaded map at zoom 0, from the corners' view
    // positions and degrees in `dump`.
    static uint32_t ColourAt(const PngImage &shot, const std::string &dump, double latitude, double longitude) {
        const double w = Number(dump, "MapCornerTopLeft", "longitude"), n = Number(dump, "MapCornerTopLeft", "latitude");
        const double e = Number(dump, "MapCornerBottomRight", "longitude");
        const double s = Number(dump, "MapCornerBottomRight", "latitude");
        const double x0 = Number(dump, "MapCornerTopLeft", "viewX"), y0 = Number(dump, "MapCornerTopLeft", "viewY");
        const double x1 = Number(dump, "MapCornerBottomRight", "viewX");
        const double y1 = Number(dump, "MapCornerBottomRight", "viewY");
        const int x = static_cast<int>(x0 + (longitude - w) / (e - w) * (x1 - x0));
        const int y = static_cast<int>(y0 + (n - latitude) / (n - s) * (y1 - y0));
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return 0xFF000000u;
        return shot.At(x, y);
    }
};

}  // namespace placed
