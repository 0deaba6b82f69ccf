// Test helpers: NMEA sentences with their checksum, and every field of a GpsFix by name.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "nmea/gps_fix.h"

// "$" + body + "*" + the XOR of the body as two upper-case hex digits + CR LF.
inline std::string Nmea(const std::string &body) {
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex + "\r\n";
}

// A text field read no further than its width, so a missing terminator shows as a failure
// instead of a read past the field.
template <size_t N>
std::string Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
inline std::string Text(char c) { return c == 0 ? std::string() : std::string(1, c); }

typedef std::vector<std::pair<std::string, std::string>> FieldList;

// Every text field of the record, named as in the record ("satellites[3].prn").
inline FieldList AllFields(const GpsFix &fix) {
    FieldList f = {
        {"header", Text(fix.header)},
        {"utcTime", Text(fix.utcTime)},
        {"utcDate", Text(fix.utcDate)},
        {"rmcStatus", Text(fix.rmcStatus)},
        {"latitude", Text(fix.latitude)},
        {"latHemisphere", Text(fix.latHemisphere)},
        {"longitude", Text(fix.longitude)},
        {"lonHemisphere", Text(fix.lonHemisphere)},
        {"speedKnots", Text(fix.speedKnots)},
        {"courseDegrees", Text(fix.courseDegrees)},
        {"ggaQuality", Text(fix.ggaQuality)},
        {"satellitesUsed", Text(fix.satellitesUsed)},
        {"altitude", Text(fix.altitude)},
        {"altitudeUnit", Text(fix.altitudeUnit)},
        {"geoidSeparation", Text(fix.geoidSeparation)},
        {"geoidUnit", Text(fix.geoidUnit)},
        {"hdop", Text(fix.hdop)},
        {"pdop", Text(fix.pdop)},
        {"vdop", Text(fix.vdop)},
        {"fixMode", Text(fix.fixMode)},
        {"satellitesInView", Text(fix.satellitesInView)},
    };
    for (int i = 0; i < GPS_SATELLITE_SLOTS; ++i) {
        std::string s = "satellites[" + std::to_string(i) + "].";
        f.push_back({s + "prn", Text(fix.satellites[i].prn)});
        f.push_back({s + "elevation", Text(fix.satellites[i].elevation)});
        f.push_back({s + "azimuth", Text(fix.satellites[i].azimuth)});
        f.push_back({s + "snr", Text(fix.satellites[i].snr)});
    }
    return f;
}

// The fields a satellite table gives, from "prn,elevation,azimuth,snr" quadruples in order.
inline FieldList SatelliteFields(const std::vector<std::vector<std::string>> &entries) {
    FieldList f;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string s = "satellites[" + std::to_string(i) + "].";
        f.push_back({s + "prn", entries[i][0]});
        f.push_back({s + "elevation", entries[i][1]});
        f.push_back({s + "azimuth", entries[i][2]});
        f.push_back({s + "snr", entries[i][3]});
    }
    return f;
}

// Compares every field of the record: those named in `expected` must hold their text, all
// others must be empty. Returns a report of the differences ("" when none).
inline std::string CompareFields(const GpsFix &fix, const FieldList &expected) {
    std::string report;
    for (const auto &[name, value] : AllFields(fix)) {
        std::string want;
        for (const auto &[n, v] : expected)
            if (n == name) want = v;
        if (value != want) report += "  " + name + ": got \"" + value + "\", want \"" + want + "\"\n";
    }
    for (const auto &[n, v] : expected) {
        bool known = false;
        for (const auto &[name, value] : AllFields(fix)) known |= name == n;
        if (!known) report += "  unknown field " + n + "\n";
    }
    return report;
}
