/*
 * Turns a fix and a list of satellites into NMEA text lines. Each sentence function assembles its
 * body from the '$' to the last field and hands it to WithChecksum, which adds the checksum and
 * line end. Without a valid fix the position fields stay empty but their commas remain, because
 * readers find fields by position. Nothing is kept between calls.
 */
#include "sentences.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// The attribute lets the compiler check the arguments against the format string.
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char *format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    // A text longer than 255 characters is cut here, still terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// ddmm.mmmm (degreeDigits 2) or dddmm.mmmm (3), with the minutes rounded first so that 59.99995
// carries into the degrees instead of printing 60.0000.
std::string DegreesMinutes(double value, int degreeDigits) {
    double a = std::fabs(value);
    // The sign is dropped, as the callers write the hemisphere letter. 53.7345 becomes 32240700,
    // which splits into 53 degrees and 440700, printed as 5344.0700.
    long tenThousandths = std::lround(a * 60.0 * 10000.0);
    long degrees = tenThousandths / (60L * 10000L);
    long rest = tenThousandths % (60L * 10000L);
    return Format("%0*ld%02ld.%04ld", degreeDigits, degrees, rest / 10000, rest % 10000);
}

std::string Time(const DemoFix &f) { return Format("%02d%02d%02d.000", f.hour, f.minute, f.second); }

}  // namespace

std::string WithChecksum(const std::string &body) {
    unsigned char sum = 0;
    // The XOR starts at index 1 because the '$' is not part of the checksum.
    for (size_t i = 1; i < body.size(); i++) sum ^= static_cast<unsigned char>(body[i]);
    return body + Format("*%02X\r\n", sum);
}

std::string RmcSentence(const DemoFix &f) {
    std::string date = Format("%02d%02d%02d", f.day, f.month, f.year % 100);
    // Time and date are still sent without a fix.
    if (!f.valid) return WithChecksum("$GPRMC," + Time(f) + ",V,,,,,,," + date + ",,,N");
    return WithChecksum("$GPRMC," + Time(f) + ",A," + DegreesMinutes(f.latitude, 2) + (f.latitude < 0 ? ",S," : ",N,") +
                        DegreesMinutes(f.longitude, 3) + (f.longitude < 0 ? ",W," : ",E,") +
                        Format("%.2f,%.2f,", f.speedKnots, f.courseDegrees) + date + ",,,A");
}

std::string GgaSentence(const DemoFix &f, int used) {
    if (!f.valid) return WithChecksum("$GPGGA," + Time(f) + ",,,,,0," + Format("%02d", used) + ",,,M,,M,,");
    return WithChecksum("$GPGGA," + Time(f) + "," + DegreesMinutes(f.latitude, 2) + (f.latitude < 0 ? ",S," : ",N,") +
                        DegreesMinutes(f.longitude, 3) + (f.longitude < 0 ? ",W," : ",E,") +
                        Format("1,%02d,%.1f,%.1f,M,39.6,M,,0000", used, f.hdop, f.altitude));
}

std::string GsaSentence(const DemoFix &f, const std::vector<SkySatellite> &sky) {
    int used = 0;
    std::string prns;
    for (const SkySatellite &s : sky) {
        if (!s.used || used == 12) continue;
        prns += Format("%02d,", s.prn);
        used++;
    }
    // Unused slots still need their commas: 9 satellites leave 3 bare ones, so the dilution values
    // keep their place.
    for (int i = used; i < 12; i++) prns += ",";
    if (!f.valid) return WithChecksum("$GPGSA,A,1," + prns + ",,");
    // A fix in three dimensions needs at least four satellites.
    const char *mode = used >= 4 ? "3" : "2";
    return WithChecksum(std::string("$GPGSA,A,") + mode + "," + prns + Format("%.1f,%.1f,%.1f", f.pdop, f.hdop, f.vdop));
}

std::vector<std::string> GsvSentences(const std::vector<SkySatellite> &sky) {
    int n = static_cast<int>(sky.size());
    if (n > 12) n = 12;
    // Rounds up to four satellites per sentence: 9 give 3 sentences, 8 give 2.
    int messages = n == 0 ? 1 : (n + 3) / 4;
    std::vector<std::string> out;
    for (int m = 0; m < messages; m++) {
        std::string body = Format("$GPGSV,%d,%d,%02d", messages, m + 1, n);
        for (int i = m * 4; i < n && i < m * 4 + 4; i++) {
            const SkySatellite &s = sky[static_cast<size_t>(i)];
            body += Format(",%02d,%02d,%03d,", s.prn, s.elevation, s.azimuth);
            // An untracked satellite leaves this field empty after its comma.
            if (s.snr > 0) body += Format("%02d", s.snr);
        }
        out.push_back(WithChecksum(body));
    }
    return out;
}
