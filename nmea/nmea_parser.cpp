#include "nmea/nmea_parser.h"

#include <cstring>

#include "nmea/nmea_fields.h"
#include "nmea/rmc_time.h"
#include "nmea/text_copy.h"

namespace {

enum SentenceType { SENTENCE_NONE, SENTENCE_RMC, SENTENCE_GGA, SENTENCE_GSA, SENTENCE_GSV };

SentenceType RecognisedType(const char *header) {
    if (std::memcmp(header, "GPRMC,", 6) == 0) return SENTENCE_RMC;
    if (std::memcmp(header, "GPGGA,", 6) == 0) return SENTENCE_GGA;
    if (std::memcmp(header, "GPGSA,", 6) == 0) return SENTENCE_GSA;
    if (std::memcmp(header, "GPGSV,", 6) == 0) return SENTENCE_GSV;
    return SENTENCE_NONE;
}

void ClearHeader(GpsFix *fix) { std::memset(fix->header, 0, sizeof fix->header); }

void ParseRmcFields(GpsFix *fix, NmeaFieldCursor *fields) {
    ClearRmcGroup(fix);
    const char *start;
    size_t length;
    for (int number = 1; number <= 9 && NextField(fields, &start, &length); ++number) {
        switch (number) {
        case 1: CopyText(fix->utcTime, start, length); break;
        case 2: fix->rmcStatus = FirstChar(start, length); break;
        case 3: CopyText(fix->latitude, start, length); break;
        case 4: fix->latHemisphere = FirstChar(start, length); break;
        case 5: CopyText(fix->longitude, start, length); break;
        case 6: fix->lonHemisphere = FirstChar(start, length); break;
        case 7: CopyText(fix->speedKnots, start, length); break;
        case 8: CopyText(fix->courseDegrees, start, length); break;
        case 9: CopyText(fix->utcDate, start, length); break;
        }
    }
}

void ParseGgaFields(GpsFix *fix, NmeaFieldCursor *fields) {
    ClearGgaGroup(fix);
    const char *start;
    size_t length;
    for (int number = 1; number <= 12 && NextField(fields, &start, &length); ++number) {
        switch (number) {
        case 6: fix->ggaQuality = FirstChar(start, length); break;
        case 7: CopyText(fix->satellitesUsed, start, length); break;
        case 9: CopyText(fix->altitude, start, length); break;
        case 10: fix->altitudeUnit = FirstChar(start, length); break;
        case 11: CopyText(fix->geoidSeparation, start, length); break;
        case 12: fix->geoidUnit = FirstChar(start, length); break;
        }
    }
}

void ParseGsaFields(GpsFix *fix, NmeaFieldCursor *fields) {
    ClearGsaGroup(fix);
    const char *start;
    size_t length;
    for (int number = 1; number <= 17 && NextField(fields, &start, &length); ++number) {
        switch (number) {
        case 2: fix->fixMode = FirstChar(start, length); break;
        case 15: CopyText(fix->pdop, start, length); break;
        case 16: CopyText(fix->hdop, start, length); break;
        case 17: CopyText(fix->vdop, start, length); break;
        }
    }
}

}  // namespace

void ParseNmeaBuffer(GpsFix *fix, const char *text) {
    if (fix == nullptr || text == nullptr) return;
    const char *p = text;
    for (;;) {
        // Find the start of a sentence. Every path below that meets a '$' comes back here with
        // p on it, so a broken sentence gives way to the one that interrupted it.
        while (*p != 0 && *p != '$') ++p;
        if (*p == 0) return;
        if (p[1] == 0) return;

        // The six header characters, comma included.
        ClearHeader(fix);
        const char *q = p + 1;
        int taken = 0;
        while (taken < 6 && *q != 0 && *q != '$') fix->header[taken++] = *q++;
        if (taken < 6) {
            ClearHeader(fix);
            if (*q == 0) return;
            p = q;
            continue;
        }
        SentenceType type = RecognisedType(fix->header);
        if (type == SENTENCE_NONE) {
            ClearHeader(fix);
            ++p;
            continue;
        }

        // Checksum over the header and the body up to the '*'.
        unsigned char sum = 0;
        for (int i = 0; i < 6; ++i) sum ^= static_cast<unsigned char>(fix->header[i]);
        const char *body = q;
        while (*q != 0 && *q != '*' && *q != '$') sum ^= static_cast<unsigned char>(*q++);
        if (*q == 0) {
            ClearHeader(fix);
            return;
        }
        if (*q == '$') {
            ClearHeader(fix);
            p = q;
            continue;
        }
        const char *star = q;
        if (star[1] == 0 || star[2] == 0) {
            ClearHeader(fix);
            return;
        }
        if (star[1] == '$' || star[2] == '$') {
            ClearHeader(fix);
            p = star[1] == '$' ? star + 1 : star + 2;
            continue;
        }

        char expected[3];
        ChecksumText(sum, expected);
        if (star[1] == expected[0] && star[2] == expected[1]) {
            NmeaFieldCursor fields;
            StartFields(&fields, body, star);
            switch (type) {
            case SENTENCE_RMC:
                ParseRmcFields(fix, &fields);
                SyncLocalTimeFromRmc(fix);
                break;
            case SENTENCE_GGA: ParseGgaFields(fix, &fields); break;
            case SENTENCE_GSA: ParseGsaFields(fix, &fields); break;
            case SENTENCE_GSV: ParseGsvFields(fix, &fields); break;
            case SENTENCE_NONE: break;
            }
        }
        ClearHeader(fix);
        p = star + 3;
    }
}
