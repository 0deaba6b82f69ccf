// Splitting a checked sentence into its fields, and the checksum's text form.
//
//   $GPRMC,153045.000,A,4807.0380,N,01131.0000,E,0.0,0.0,190107,,*hh
//          ^ field 1  ^2 ^3        ^4 ...                        ^ the fields end at '*'
//
// Fields are separated by ','; empty fields (",,") count. The last field ends at the '*'.
#pragma once
#include <cstddef>

struct NmeaFieldCursor {
    const char *next;  // start of the next field
    const char *end;   // the '*' that ends the sentence
    bool done;         // the field that ended at '*' has been handed out
};

// The first ',' in [from, end), or end. Fields are short, so a plain loop beats memchr here.
inline const char *FindComma(const char *from, const char *end) {
    while (from < end && *from != ',') ++from;
    return from;
}
// `body` is the text after the header's comma, `star` the '*' after it (star >= body).
inline void StartFields(NmeaFieldCursor *cursor, const char *body, const char *star) {
    cursor->next = body;
    cursor->end = star;
    cursor->done = false;
}
// Hands out the next field (its start and length); false when the sentence has no more fields.
inline bool NextField(NmeaFieldCursor *cursor, const char **start, size_t *length) {
    if (cursor->done) return false;
    const char *from = cursor->next;
    const char *comma = FindComma(from, cursor->end);
    *start = from;
    *length = static_cast<size_t>(comma - from);
    if (comma == cursor->end)
        cursor->done = true;
    else
        cursor->next = comma + 1;
    return true;
}
// A one-character field: its first character, 0 when empty.
inline char FirstChar(const char *start, size_t length) { return length > 0 ? start[0] : 0; }

// The checksum as it must be transmitted: two upper-case hex digits, leading '0' below 0x10.
// out receives the two characters and a NUL.
inline void ChecksumText(unsigned char checksum, char out[3]) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out[0] = digits[checksum >> 4];
    out[1] = digits[checksum & 0x0F];
    out[2] = 0;
}

// The value of a short text field read as an integer, like atoi: leading blanks, an optional
// sign, then decimal digits; anything else ends the number, an empty field gives 0.
int FieldToInt(const char *text);
