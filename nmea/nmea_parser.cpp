#include "nmea/nmea_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nmea/nmea_fields.h"
#include "nmea/rmc_time.h"
#include "nmea/talker_filter.h"
#include "shell/text_copy.h"

namespace {

// Where one field of a sentence lands in the record. A width of 1 is a one-character field
// (its first character); wider ones are NUL-terminated text cut to width - 1 characters.
struct FieldSlot {
    uint8_t number;   // NMEA field number, 1 = the first after the header's comma
    uint16_t offset;  // in GpsFix
    uint8_t width;
};

#define SLOT(number, member) {number, offsetof(GpsFix, member), sizeof(GpsFix::member)}
const FieldSlot kRmcSlots[] = {
    SLOT(1, utcTime),   SLOT(2, rmcStatus),     SLOT(3, latitude),   SLOT(4, latHemisphere),
    SLOT(5, longitude), SLOT(6, lonHemisphere), SLOT(7, speedKnots), SLOT(8, courseDegrees),
    SLOT(9, utcDate),
};
const FieldSlot kGgaSlots[] = {
    SLOT(6, ggaQuality),       SLOT(7, satellitesUsed), SLOT(9, altitude), SLOT(10, altitudeUnit),
    SLOT(11, geoidSeparation), SLOT(12, geoidUnit),
};
const FieldSlot kGsaSlots[] = {SLOT(2, fixMode), SLOT(15, pdop), SLOT(16, hdop), SLOT(17, vdop)};
#undef SLOT

static_assert(sizeof(GpsFix::rmcStatus) == 1 && sizeof(GpsFix::latHemisphere) == 1 &&
                  sizeof(GpsFix::ggaQuality) == 1 && sizeof(GpsFix::fixMode) == 1,
              "one-character fields are single chars");

enum SentenceType { SENTENCE_NONE, SENTENCE_RMC, SENTENCE_GGA, SENTENCE_GSA, SENTENCE_GSV };

SentenceType RecognisedType(const char *header) {
    // Every recognised header is a listed talker, a type and ',': test those once, then the type.
    if (header[5] != ',' || !TalkerTaken(header)) return SENTENCE_NONE;
    if (std::memcmp(header + 2, "RMC", 3) == 0) return SENTENCE_RMC;
    if (std::memcmp(header + 2, "GGA", 3) == 0) return SENTENCE_GGA;
    if (std::memcmp(header + 2, "GSA", 3) == 0) return SENTENCE_GSA;
    if (std::memcmp(header + 2, "GSV", 3) == 0) return SENTENCE_GSV;
    return SENTENCE_NONE;
}

// One pass from `from` to the first '*' or '$' before `to`: the XOR of the bytes before it into
// *sum, eight at a time. Returns that '*' or '$', or `to` when there is neither.
const char *SumToStarOrDollar(const char *from, const char *to, unsigned char *sum) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    constexpr uint64_t kDollars = kOnes * '$', kStars = kOnes * '*';
    uint64_t wide = 0;
    while (to - from >= 8) {
        uint64_t word;
        std::memcpy(&word, from, 8);
        uint64_t dollars = word ^ kDollars, stars = word ^ kStars;  // a zero byte where found
        if ((((dollars - kOnes) & ~dollars) | ((stars - kOnes) & ~stars)) & kHighs) break;
        wide ^= word;
        from += 8;
    }
    wide ^= wide >> 32;
    wide ^= wide >> 16;
    wide ^= wide >> 8;
    unsigned char narrow = static_cast<unsigned char>(wide);
    while (from < to && *from != '*' && *from != '$') narrow ^= static_cast<unsigned char>(*from++);
    *sum = narrow;
    return from;
}

// Stores the fields the table names (`count` slots in field order) from the checked sentence.
void StoreFields(GpsFix *fix, const FieldSlot *slots, size_t count, NmeaFieldCursor *sentence) {
    char *record = reinterpret_cast<char *>(fix);
    // A copy of the caller's cursor that no text store below can alias, so it stays in registers.
    NmeaFieldCursor cursor = *sentence;
    NmeaFieldCursor *fields = &cursor;
    int number = 1;
    for (const FieldSlot *slot = slots; slot < slots + count; ++slot) {
        // Skip to the slot's field; a sentence that ends first leaves the rest empty.
        for (; number < slot->number; ++number)
            if (PassField(fields) == nullptr) return;
        bool present = slot->width == 1 ? FirstCharOfNextField(fields, record + slot->offset)
                                        : CutNextField(fields, record + slot->offset, slot->width);
        if (!present) return;
        ++number;
    }
}
template <size_t Count>
void StoreFields(GpsFix *fix, const FieldSlot (&slots)[Count], NmeaFieldCursor *fields) {
    StoreFields(fix, slots, Count, fields);
}

void ClearHeader(GpsFix *fix) { std::memset(fix->header, 0, sizeof fix->header); }

// The next '$' in [from, to); null when there is none. It is mostly a line end away.
const char *FindDollar(const char *from, const char *to) {
    for (int i = 0; i < 4 && from < to; ++i, ++from)
        if (*from == '$') return from;
    return static_cast<const char *>(std::memchr(from, '$', static_cast<size_t>(to - from)));
}

}  // namespace

void ResetNmeaParser(NmeaParser *parser) {
    parser->gsvAssembly = GsvAssembly{0, 0, 0, 0};
    ResetTalkerGsv(&parser->talkerGsv);
}

int ParseNmeaBuffer(NmeaParser *parser, GpsFix *fix, const char *text) {
    int synced = 0;
    for (NmeaParseResult part = ParseNmeaSentences(parser, fix, text); part.rmcTimeSynced;
         part = ParseNmeaSentences(parser, fix, part.rest))
        ++synced;
    return synced;
}

NmeaParseResult ParseNmeaSentences(NmeaParser *parser, GpsFix *fix, const char *text) {
    constexpr NmeaParseResult kDone = {0, nullptr};
    if (parser == nullptr || fix == nullptr || text == nullptr) return kDone;
    // The batch ends at its NUL; every scan below stops there.
    const char *end = text + std::strlen(text);
    const char *p = text;
    for (;;) {
        // p moves to the start of a sentence. Every path below that meets a '$' comes back here
        // with p on it, so a broken sentence gives way to the one that interrupted it.
        p = FindDollar(p, end);
        if (p == nullptr || p + 1 == end) return kDone;

        // The six header characters, comma included. A recognised header holds no '$' (its type
        // letters and comma are none), so only the others need the careful look.
        ClearHeader(fix);
        const char *header = p + 1;
        SentenceType type = SENTENCE_NONE;
        if (end - header >= 6 && header[0] != '$' && header[1] != '$') type = RecognisedType(header);
        if (type == SENTENCE_NONE) {
            size_t taken = end - header < 6 ? static_cast<size_t>(end - header) : 6;
            size_t clean = 0;
            while (clean < taken && header[clean] != '$') ++clean;
            if (clean < taken) {
                p = header + clean;
                continue;
            }
            if (taken < 6) return kDone;
            p = header + 6;  // none of the six is a '$'
            continue;
        }
        std::memcpy(fix->header, header, 6);

        // The body runs to the '*'; a '$' before it breaks the sentence off. The sum covers the
        // header and the body.
        const char *body = header + 6;
        unsigned char sum = 0;
        const char *star = SumToStarOrDollar(header, end, &sum);
        if (star < end && *star == '$') {
            ClearHeader(fix);
            p = star;
            continue;
        }
        if (end - star < 3) {
            ClearHeader(fix);
            return kDone;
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
                ClearRmcGroup(fix);
                StoreFields(fix, kRmcSlots, &fields);
                if (SyncLocalTimeFromRmc(fix)) {
                    ClearHeader(fix);
                    return NmeaParseResult{1, star + 3};
                }
                break;
            case SENTENCE_GGA:
                ClearGgaGroup(fix);
                StoreFields(fix, kGgaSlots, &fields);
                break;
            case SENTENCE_GSA:
                ClearGsaGroup(fix);
                StoreFields(fix, kGsaSlots, &fields);
                break;
            case SENTENCE_GSV:
                if (talkerFilter.beyondGp)
                    ParseTalkerGsvFields(&parser->talkerGsv, &parser->gsvAssembly, fix, header, &fields);
                else
                    ParseGsvFields(&parser->gsvAssembly, fix, &fields);
                break;
            case SENTENCE_NONE: break;
            }
        }
        ClearHeader(fix);
        p = star + 3;
    }
}
