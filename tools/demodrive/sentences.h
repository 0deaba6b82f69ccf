// NMEA 0183 sentences of the demo receiver, each with its upper-case checksum and CR LF.
//
//   $GPRMC,143045.000,A,5344.0700,N,00956.4000,E,64.80,181.20,190107,,,A*hh
//   $GPGGA,143045.000,5344.0700,N,00956.4000,E,1,09,0.9,21.0,M,39.6,M,,0000*hh
//   $GPGSA,A,3,02,04,05,07,09,13,17,23,24,,,,1.7,0.9,1.4*hh
//   $GPGSV,3,1,11,02,62,295,45,04,38,065,40,05,12,210,31,07,71,140,47*hh
#pragma once
#include <string>
#include <vector>

#include "sky.h"

struct DemoFix {
    int hour, minute, second;  // UTC
    int day, month, year;      // year 2000..2099
    bool valid;                // a position fix
    double latitude, longitude, altitude;
    double speedKnots, courseDegrees;
    double hdop, pdop, vdop;
};

// "*hh\r\n" appended to the sentence body that starts with '$'.
std::string WithChecksum(const std::string &body);

std::string RmcSentence(const DemoFix &fix);
std::string GgaSentence(const DemoFix &fix, int satellitesUsed);
std::string GsaSentence(const DemoFix &fix, const std::vector<SkySatellite> &sky);
// One to three sentences for up to 12 satellites (one sentence for none).
std::vector<std::string> GsvSentences(const std::vector<SkySatellite> &sky);
