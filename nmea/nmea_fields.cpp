#include "nmea/nmea_fields.h"

#include <cstdlib>

void StartFields(NmeaFieldCursor *cursor, const char *body, const char *star) {
    cursor->next = body;
    cursor->end = star;
    cursor->done = false;
}

bool NextField(NmeaFieldCursor *cursor, const char **start, size_t *length) {
    if (cursor->done) return false;
    const char *p = cursor->next;
    while (p < cursor->end && *p != ',') ++p;
    *start = cursor->next;
    *length = static_cast<size_t>(p - cursor->next);
    if (p >= cursor->end) {
        cursor->done = true;
    } else {
        cursor->next = p + 1;
    }
    return true;
}

void ChecksumText(unsigned char checksum, char out[3]) {
    static const char digits[] = "0123456789ABCDEF";
    out[0] = digits[checksum >> 4];
    out[1] = digits[checksum & 0x0F];
    out[2] = 0;
}

int FieldToInt(const char *text) { return std::atoi(text); }
