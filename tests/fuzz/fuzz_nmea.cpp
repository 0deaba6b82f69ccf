// ParseNmeaBuffer on the reader's batches: the input is cut at each NUL (and every 2047 bytes,
// the reader's largest batch) and the pieces are parsed in turn into one fix record, so state
// kept between batches (satellites in view assembled over several GSV sentences) is fuzzed too.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nmea/nmea_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static GpsFix fix;
    static NmeaParser parser;
    std::memset(&fix, 0, sizeof fix);
    ResetNmeaParser(&parser);
    char batch[2048];
    size_t at = 0;
    while (at < size) {
        size_t n = 0;
        while (at < size && n < sizeof batch - 1 && data[at] != 0) batch[n++] = static_cast<char>(data[at++]);
        if (at < size && data[at] == 0) ++at;
        batch[n] = '\0';
        ParseNmeaBuffer(&parser, &fix, batch);
    }
    return 0;
}
